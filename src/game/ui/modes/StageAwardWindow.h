#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

namespace DBConfig {
class MainAward;
}

namespace Engine {
class LineLayout;
class RecyclingScrollView;
} // namespace Engine

namespace TansyGame {

namespace Msg {
struct StageMain;
}

class EquipItem;

/// The campaign's awards in a carousel around the player's progress: the award in the middle shows its stage, its
/// condition or state and its reward, and the one that comes next in the chain can be claimed.
class StageAwardWindow final : public UIWindow {
    ENGINE_TYPE(StageAwardWindow, UIWindow);

public:
    /// Below this horizontal speed a coasting list snaps.
    static constexpr float kSnapSpeed = 400;

    /// The awards the carousel lists, in table order: those waiting to be claimed, and those of the stage the chain
    /// has reached and the one after it.
    static OrvenKit::List<Row<DBConfig::MainAward>> ListedAwards(const Engine::Shared<Msg::StageMain>& info);
    /// The award to claim next, or 0 when the chain names one that does not exist.
    static int32_t CurrentAward(const Engine::Shared<Msg::StageMain>& info);
    static bool IsClaimable(const Engine::Shared<Msg::StageMain>& info, int32_t award);

protected:
    void OnAwake() override;
    void OnEnabled() override;
    void OnBeforeOpen() override;
    void OnFrame() override;

private:
    void Rebuild();
    void FillCell(int32_t index, Ref<Transform> cell);
    void ShowDetails(int32_t index);
    float CellX(Ref<Transform> cell) const;
    void Snap();

    Ref<RecyclingScrollView> m_ScrollRect;
    Ref<LineLayout> m_HorizontalLayoutGroup;
    Ref<Button> m_BtnGet;
    Ref<EquipItem> m_Item;
    Ref<UIText> m_TitleText;
    Ref<UIText> m_AwardGetDesText;

    Engine::Shared<Msg::StageMain> m_StageMain;
    OrvenKit::List<Row<DBConfig::MainAward>> m_RewardIds;
    float m_ScreenCenterX = 0;
    bool m_Scrolling = false;
    bool m_IsAutoSelect = false;
};

} // namespace TansyGame
