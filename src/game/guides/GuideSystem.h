#pragma once

#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <string_view>

namespace DBConfig {
class Guide;
} // namespace DBConfig

namespace TansyGame {

/// Runs the tutorials. Each group of `Guide` rows is a chain of steps; for every unfinished group the system knows the
/// step that comes next. A step is queued when its window opens, and runs when nothing else holds the screen: the
/// lowest unfinished group goes first. An ordinary step opens the guide window; the new player's step starts the first
/// main stage. Ticked once a frame by the game scene. Main thread only.
class GuideSystem final : public OrvenKit::Singleton<GuideSystem> {
public:
    using Step = Row<DBConfig::Guide>;

    /// The error of a step that the server saved and that has no row, with its group and its order.
    static constexpr std::string_view kNoSavedStepLine = "数据错误，找不到对应的引导配置，group:{0},order:{1}";

    bool IsOn() const { return m_IsOn; }
    void SetIsOn(bool value) { m_IsOn = value; }

    /// Rebuilds everything from the table and the server's progress.
    void GuideInit();
    /// Queues the pending steps that this window starts.
    void BeginGuideByOpenWindow(std::string_view window);
    void OnUpdate();
    /// Advances the step's group. True when the group has ended, or the id names no step.
    bool FinishGuide(int32_t guideId);
    Step GetCurGuide() const { return m_CurGuide; }
    /// True when the server holds no progress at all.
    bool IsNewPlayer() const;
    /// Runs the first pending step of the new player's kind. False when there is none.
    bool TriggerNewPlayerGuide();

    /// From the start of a step or a narrative until the step is finished or the narrative closes.
    bool isGuiding = false;

    const OrvenKit::Dictionary<int32_t, Step>& notFinishedGuides() const { return m_NotFinisiGuide; }
    const OrvenKit::List<Step>& queue() const { return m_GuideQueue; }

private:
    void GetAllNotFinishGuide();
    void TriggerGuide(Step step);
    Step GetGuide();
    bool CheckGuideCondition(const DBConfig::Guide& step) const;
    bool CheckGuideUILayer(const DBConfig::Guide& step) const;
    void RunGuide(Step step);
    void RunNormalGuide();
    void RunNewPlayerGuide();
    bool IsBlocked() const;
    /// Whether a battle is being entered. With the new player's step, defined beside the stages.
    bool IsEnteringBattle() const;

    bool m_IsOn = false;
    OrvenKit::Dictionary<int32_t, Step> m_NotFinisiGuide;
    OrvenKit::List<Step> m_GuideQueue;
    OrvenKit::List<int32_t> m_HistoryNarrativeGroups;
    Step m_CurGuide;
};

} // namespace TansyGame
