#pragma once

#include "engine/core/Shared.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/refs/HandleRef.h"

namespace DBConfig {
class MainMaps;
}

namespace OrvenKit {
class Timer;
}

namespace TansyGame {

namespace Msg {
struct Item;
}

struct PatrolData;

/// What the patrol yields, at a stage's rates and with the player's bonuses in percent.
namespace PatrolRewards {

struct Bonuses {
    int32_t monthly = 0;
    int32_t collectionGold = 0;
    int32_t collectionExp = 0;
    int32_t rankGold = 0;
    int32_t rankExp = 0;
    int32_t rankCollection = 0;

    /// Those of the player now.
    static Bonuses OfPlayer();
};

/// Gold, experience and the special items of the periods, the collection items (listed even at none), and the drops
/// already won.
OrvenKit::List<Engine::Shared<Msg::Item>> Accrued(const DBConfig::MainMaps& stage, const PatrolData& patrol,
                                                  const Bonuses& bonuses);
/// What one quick patrol of `periods` gives, with the stage's extra items.
OrvenKit::List<Engine::Shared<Msg::Item>> Quick(const DBConfig::MainMaps& stage, int32_t periods,
                                                const Bonuses& bonuses);
/// An hour's yield of something that each period of `unitMinutes` yields `perPeriod` of; 0 for periods of 0.
int32_t PerHour(int32_t perPeriod, int32_t unitMinutes, int32_t bonusPercent);

} // namespace PatrolRewards

/// The patrol: what it has gathered, how long it has run, the rates per hour, its cap, the quick patrols left, and the
/// button that claims once the first period is complete.
class PatrolWindow final : public UIWindow {
    ENGINE_TYPE(PatrolWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAfterClose() override;
    void OnDispose() override;

private:
    void Refresh();
    void StartClock(int32_t periods);
    void StopClock();
    void ShowClaim(float seconds);
    void ShowTime(float seconds);

    Ref<UIText> m_PatrolTimeText;
    Ref<UIText> m_Res1Text;
    Ref<UIText> m_Res2Text;
    Ref<UIText> m_PatrolCount;
    Ref<UIText> m_PatrolMaxTime;
    Ref<Button> m_BtnGet;
    Ref<CommonList> m_ItemList;
    Ref<Button> m_BtnClose;

    HandleRef<OrvenKit::Timer> m_TimerRef;
};

/// A quick patrol: its rewards and energy cost, the quick patrols left of each kind, and the buttons that pay for one
/// with energy or with an advert.
class QuickPatrolWindow final : public UIWindow {
    ENGINE_TYPE(QuickPatrolWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnEnabled() override;

private:
    void RefreshCounts();
    void PayWithEnergy();
    void PayWithAdvert();

    Ref<CommonList> m_AwardsList;
    Ref<UIText> m_QuickCostText;
    Ref<UIText> m_EnergyCount;
    Ref<UIText> m_AdvCount;
    Ref<UIText> m_RewardTime;
    Ref<Button> m_BtnCostEnergy;
    Ref<Button> m_BtnAdvertising;
};

} // namespace TansyGame
