#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Widget.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/refs/HandleRef.h"

namespace DBConfig {
class DailyMaps;
}

namespace OrvenKit {
class Timer;
}

namespace TansyGame {

class BtnCost;

namespace Msg {
struct G2U_StageChallengeDayInfo;
}

/// The daily challenge on the campaign's page: today's stage with a blessing for the player and a curse on the
/// monsters, a box for each of its three bosses, and, once they are beaten or the boxes claimed, a paid reset.
class DailyChallenge final : public Widget {
    ENGINE_TYPE(DailyChallenge, Widget);

public:
    /// The day of the year of a server time, to tell whether the buffs were shown today.
    static int32_t DayOfYear(int32_t serverTime);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Refresh(const Msg::G2U_StageChallengeDayInfo& info);
    void StartTimer();
    void ShowRefreshTime(int32_t seconds);
    void ShowBuffNotice();

    Ref<UIText> m_RefreshTime;
    Ref<UIText> m_TxtStartBattle;
    Ref<UIText> m_TxtCount;
    Ref<Button> m_BtnPlayerBuff;
    Ref<Button> m_BtnMonsterBuff;
    Ref<Button> m_BtnStart;
    Ref<CommonList> m_BoxList;
    Ref<BtnCost> m_Cost;

    HandleRef<OrvenKit::Timer> m_TimerRef;
};

/// The daily stages: the highest tier of each stage that the campaign has unlocked, or its first, with its entries left
/// today. Opened from the game modes' page, and again after a daily stage's battle.
class DailyStageWindow final : public UIWindow {
    ENGINE_TYPE(DailyStageWindow, UIWindow);

public:
    using Tiers = OrvenKit::List<Row<DBConfig::DailyMaps>>;

    /// One tier of each stage, in the order in which the stages first come: the highest that `finished` unlocks.
    static Tiers ShownTiers(int32_t finished);

protected:
    void OnEnabled() override;

private:
    Ref<CommonList> m_StageList;
};

} // namespace TansyGame
