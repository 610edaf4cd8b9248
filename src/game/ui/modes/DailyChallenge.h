#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Widget.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/runtime/refs/HandleRef.h"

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
    Engine::Subscription m_refresh;
};

} // namespace TansyGame
