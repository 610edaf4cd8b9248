#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/base/values/ID.h"

#include <optional>
#include <string>

namespace DBConfig {
class ActivityTv;
}

namespace OrvenKit {
class Timer;
}

namespace Engine {
class RecyclingScrollView;
}

namespace TansyGame {

namespace Msg {
struct Item;
}

class CommonList;
class EquipItem;
class LoopList;
class UIText;

/// The advert rewards: a reward for each video watched, so many a day with a cool-down between, stars for the days
/// on which every video was watched, and a carousel of what the videos may give, which turns by itself. A month card
/// claims without a video. Opened by its `MainMenu` row, whose `sp_value` names the activity.
class WatchTVWindow final : public UIWindow {
    ENGINE_TYPE(WatchTVWindow, UIWindow);

public:
    /// The activity's first `ActivityTv` row, or none.
    static Row<DBConfig::ActivityTv> GetTVConfig(int32_t activityId);
    /// "mm:ss"; hours are not shown.
    static std::string CoolDownText(float seconds);

    int32_t scrollIndex() const { return m_ScrollIndex; }

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;
    void OnFrame() override;

private:
    void SetTVUI();
    void SetClaimsUsable(bool usable);
    void StartCoolDown(float seconds);
    void StopCoolDown();
    /// False while the last click's guard runs; otherwise starts it.
    bool PassGuard();
    void Claim();
    void Watch(bool closeAtClick);
    void WatchTvSuccess_slot();
    int32_t LeftToday() const;

    Ref<UIText> m_TxtTitle;
    Ref<UIText> m_TodayCount;
    Ref<LoopList> m_AwardList;
    Ref<EquipItem> m_FinalAward;
    Ref<Button> m_BtnAdv;
    Ref<Button> m_BtnAdv2;
    Ref<Button> m_BtnFree;
    Ref<Button> m_BtnClose;
    Ref<UIText> m_TxtCd1;
    Ref<UIText> m_TxtCd2;
    Ref<CommonList> m_StarList;

    float m_Interval = 2;
    float m_LastScrollTime = 0;
    int32_t m_ScrollIndex = 100000;
    float m_ScrollSpeed = 1;
    int32_t m_ActivityId = 0;
    Row<DBConfig::ActivityTv> m_Config;
    std::optional<List<Shared<Msg::Item>>> m_itemList;
    HandleRef<OrvenKit::Timer> m_TimerRef;
    float m_CoolDownLeft = 0;
    bool isDrag = false;
    float m_GetCD = 2;
    float m_CurTime = 0;
    OrvenKit::ID64 m_closeBack;
    OrvenKit::ID64 m_redraw;
};

} // namespace TansyGame
