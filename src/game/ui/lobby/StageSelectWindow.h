#pragma once

#include "engine/core/Event.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/runtime/refs/HandleRef.h"

namespace DBConfig {
class Maintask;
}

namespace OrvenKit {
class Timer;
}

namespace Engine {
class Sequencer;
}

namespace TansyGame {

/// The campaign's page of the lobby: the stage to play next, the button that starts it, and the main task.
class StageSelectWindow final : public UIWindow {
    ENGINE_TYPE(StageSelectWindow, UIWindow);

public:
    /// Presses closer together than this, in ticks of 100 ns, start one battle.
    static constexpr int64_t kStartInterval = 10'000'000;

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnAfterOpen() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDispose() override;
    void OnFrame() override;

private:
    void RefreshStage();
    void RefreshMainTask();
    void StartBattle();
    /// Reopens the feature of the battle just left; false for a main-stage battle, which stays here.
    bool ReturnToLastBattle();
    /// The daily challenge's panel in place of the main one, or the main one back.
    void OpenDailyChallenge();
    void ShowDailyChallenge(bool shown);
    void StopTimer();
    void Claim();
    void FillRewards(const DBConfig::Maintask& task);

    Ref<Button> m_BtnStartBattle;
    Ref<Button> m_BtnSelectStage;
    Ref<UIText> m_StageTitleText;
    Ref<UIText> m_ChallengeCost;
    Ref<Image> m_StageIcon;
    Ref<SceneObject> m_StageSpecialTag;
    Ref<UIText> m_ChallengeTimeText;
    Ref<SceneObject> m_MainTaskNode;
    Ref<UIText> m_MainTaskDesc;
    Ref<Slider> m_TaskSlider;
    Ref<SceneObject> m_MainTaskComplete;
    Ref<Button> m_MainTaskGetReward;
    Ref<Button> m_GoToTask;
    Ref<CommonList> m_TaskReward;
    Ref<SceneObject> m_MainNode;
    Ref<Button> m_BtnDailyChallenge;
    Ref<Button> m_BtnBackToMain;
    Ref<SceneObject> m_DailyChallengeNode;
    /// The entrance: the stage and its buttons grow into place.
    Ref<Engine::Sequencer> m_Anima;

    HandleRef<OrvenKit::Timer> m_TimerRef;
    int64_t m_LastRequestEnterBattleTime = 0;
    bool isReady = false;
};

} // namespace TansyGame
