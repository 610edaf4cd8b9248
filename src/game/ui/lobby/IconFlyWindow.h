#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/Shared.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"

#include <vector>

namespace TansyGame {

/// Where icons of one item fly from, or land.
struct FlyIconData {
    int32_t id = 0;
    Vector3 resPos;
    Ref<Transform> obj;
};

using FlyIconMap = OrvenKit::Dictionary<int32_t, FlyIconData>;

/// Which screens show which items: reward cells register as where icons start, counters as where they land. Both
/// last for the run, one entry an item; an entry's transform may be gone by the time it is read.
namespace IconFlyDataManager {

void RegisterFlyIconFromItem(int32_t cfgId, Ref<Transform> resCom);
void RegisterFlyIconToItem(int32_t cfgId, Ref<Transform> resCom);
void ClearFlyFromCache();
void ClearFlyToCache();
FlyIconMap& fromItems();
FlyIconMap& toItems();

} // namespace IconFlyDataManager

/// A shower of item icons that flies into the counters of those items and closes when the last has landed. Opened
/// with copies of the two registries, so that what a screen registers later does not change a flight.
class IconFlyWindow final : public UIWindow {
    ENGINE_TYPE(IconFlyWindow, UIWindow);

public:
    static constexpr int32_t kFewestIcons = 5;
    static constexpr int32_t kMostIcons = 9;

    void SetProperties(HandleRef<Dataset> properties) override;
    int32_t animaCount() const { return m_AnimaCount; }

protected:
    void OnAfterOpen() override;
    void OnDispose() override;

private:
    /// The number of flights started.
    int32_t StartFlights(const Shared<FlyIconMap>& from, const Shared<FlyIconMap>& to);
    bool Fly(const FlyIconData& from, const FlyIconData& to);
    void Landed(Ref<Transform> icon, int32_t id, Ref<Transform> target);
    void FlightOver();
    Ref<Transform> TakeIcon(int32_t id);
    void ReturnIcon(int32_t id, Ref<Transform> icon);

    Ref<Transform> m_ResCoinItem;
    Ref<Transform> m_Root;
    bool m_isCanPlayEndSound = false;
    OrvenKit::Dictionary<int32_t, std::vector<Ref<Transform>>> m_ResFlyIcon;
    OrvenKit::List<Tween> m_ListFlySequence;
    int32_t m_AnimaCount = 0;
};

} // namespace TansyGame
