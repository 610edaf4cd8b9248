/*
 * Runs tutorial steps one at a time and keeps track of how far each group has come. For every
 * unfinished group one next step is held, and opening the window it names puts that step in a
 * queue. OnUpdate polls the queue, and when nothing blocks it, picks a step and runs it.
 * FinishGuide reports the step, moves the group on and frees the current step so that a later
 * update can go on. GuideInit has to fill the unfinished groups before any of this has an effect.
 */
#include "game/guides/GuideSystem.h"

#include "game/guides/ADPushManager.h"
#include "game/guides/NetGuide.h"
#include "game/guides/UnlockManager.h"
#include "game/login/services/SDK_APIBridge.h"
#include "game/messages/GuideMessages.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/signals/GuideSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Guide.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace TansyGame {

using namespace OrvenKit;

namespace {

constexpr int32_t kNewPlayerGuide = 1001;
// A step's id is its group times 1000 plus its place in the group, so group 3, place 4 is 3004.
// Places must stay below 1000 or they would run into the next group.
constexpr int32_t kStepsInGroup = 1000;

enum GuideType : int32_t { kWindowStep = 0, kNewPlayerStep = 1 };

bool IsClassOpen(std::string_view windowClass)
{
    const std::optional<WindowLink::WindowState> window = WindowLink::Get().WindowOfClass(windowClass);
    return window && window->isOpen;
}

} // namespace

void GuideSystem::GuideInit()
{
    ULogFile::sharedInstance().Log("引导初始化");
    m_NotFinisiGuide.Clear();
    m_GuideQueue.Clear();
    m_HistoryNarrativeGroups.Clear();
    m_CurGuide = nullptr;
    GetAllNotFinishGuide();
    isGuiding = false;
}

void GuideSystem::GetAllNotFinishGuide()
{
    const NetGuide& progress = NetGuide::sharedInstance();
    for (const auto& [group, steps] : DBConfig::Guide::GetAllGuide()) {
        // Saved progress names the last step finished, so the group resumes at that step's NextId:
        // group 3 with process 4 reads step 3004 and goes on with the step it names. A process of
        // 0, a missing row or a NextId below 1 leaves the group out altogether. Only a group with
        // no saved progress starts from its first step.
        if (const Shared<Msg::GuideInfo> info = progress.GetGuideInfo(group)) {
            int32_t nextId = 0;
            if (info->m_process != 0) {
                const int32_t savedId = info->m_group * kStepsInGroup + info->m_process;
                if (const Step saved = DBConfig::Guide::Get(savedId)) {
                    nextId = saved->NextId;
                } else {
                    ULogFile::sharedInstance().LogError(kNoSavedStepLine, int32_t{info->m_group},
                                                        int32_t{info->m_process});
                }
            }
            if (nextId >= 1) {
                if (const Step next = DBConfig::Guide::Get(nextId)) {
                    m_NotFinisiGuide.Set(group, next);
                }
            }
        } else if (const Step first = DBConfig::Guide::GetFirstGuideByGroup(group)) {
            m_NotFinisiGuide.Set(group, first);
        } else {
            ULogFile::sharedInstance().LogError("引导组的第一个引导没找到 group id :{0}", group);
        }
    }
}

void GuideSystem::BeginGuideByOpenWindow(std::string_view window)
{
    for (const auto& [group, step] : Dictionary<int32_t, Step>(m_NotFinisiGuide)) {
        // New-player steps are left to TriggerNewPlayerGuide. Steps that name no window are
        // excluded, so an empty window name cannot match them.
        if (step->Type != kNewPlayerStep && !step->TriggerWindow.empty() && step->TriggerWindow == window) {
            TriggerGuide(step);
        }
    }
}

void GuideSystem::TriggerGuide(Step step)
{
    // A window can open many times before its step runs; comparing ids keeps the step in the queue
    // only once.
    const bool queued =
        std::any_of(m_GuideQueue.begin(), m_GuideQueue.end(), [&](const Step& other) { return other->id == step->id; });
    if (!queued) {
        m_GuideQueue.Add(step);
    }
}

bool GuideSystem::IsBlocked() const
{
    // isGuiding is needed besides m_CurGuide, because it is also set while a narrative window
    // plays before any step has become current.
    return (ADPushManager::valid() && ADPushManager::sharedInstance().isPushing) || m_CurGuide ||
           m_GuideQueue.Count() == 0 || WindowLink::Get().IsOpen(WindowNames::LoadingWindow) || isGuiding || !m_IsOn ||
           UnlockManager::sharedInstance().IsUnlocking || IsEnteringBattle();
}

void GuideSystem::OnUpdate()
{
    try {
        if (IsBlocked()) {
            return;
        }
        if (const Step step = GetGuide()) {
            RunGuide(step);
        }
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogError(error.what());
        ULogFile::sharedInstance().LogError(FunctionCallStack::sharedInstance().Dump(false));
    }
}

GuideSystem::Step GuideSystem::GetGuide()
{
    if (m_GuideQueue.Count() == 0 || m_NotFinisiGuide.Count() == 0) {
        return nullptr;
    }
    // The lowest unfinished group goes first, even when none of its steps is queued.
    int32_t lowestGroup = INT32_MAX;
    for (const auto& [group, step] : m_NotFinisiGuide) {
        lowestGroup = std::min(lowestGroup, step->GroupId);
    }
    // Among the queued steps of that group whose lock is open, the lowest id wins. With groups 2
    // and 5 unfinished and 5001, 2003 and 2002 queued, 2002 is chosen.
    Step chosen;
    for (const Step& step : m_GuideQueue) {
        if (step->GroupId == lowestGroup && CheckGuideCondition(*step) && (!chosen || step->id < chosen->id)) {
            chosen = step;
        }
    }
    // Only the chosen step is tested against the window layers. If it fails, no other step is
    // tried in its place; it stays queued for a later update.
    if (!chosen || !CheckGuideUILayer(*chosen)) {
        return nullptr;
    }
    // Either flag set here is enough to make IsBlocked hold the queue, so both must be reset
    // before the step can run. Recording the narrative lets the next pass go by this branch
    // instead of playing it again.
    if (chosen->Show >= 1 && !m_HistoryNarrativeGroups.Contains(chosen->Show)) {
        // The step stays queued, and runs once the narrative window has closed.
        m_IsOn = false;
        isGuiding = true;
        WindowLink::Get().Open(WindowNames::NarrativeWindow, chosen->Show);
        m_HistoryNarrativeGroups.Add(chosen->Show);
        return nullptr;
    }
    m_GuideQueue.Remove(chosen);
    return chosen;
}

bool GuideSystem::CheckGuideCondition(const DBConfig::Guide& step) const
{
    // A step without a lock can run at once. Otherwise LockWindow may be open either as a system
    // or as a menu, and one of the two is enough.
    if (step.LockWindow <= 0) {
        return true;
    }
    const UnlockManager& unlocks = UnlockManager::sharedInstance();
    return unlocks.GetSystemUnlockState(step.LockWindow) || unlocks.MenuIsUnlock(step.LockWindow);
}

bool GuideSystem::CheckGuideUILayer(const DBConfig::Guide& step) const
{
    const WindowLink& windows = WindowLink::Get();
    const std::optional<WindowLink::WindowState> window = windows.WindowOfClass(step.TriggerWindow);
    // The trigger window must exist, and either be on the top layer itself or have nothing on that
    // layer above it.
    return window && (window->isOnTopLayer || windows.IsTopLayerClear());
}

void GuideSystem::RunGuide(Step step)
{
    if (m_CurGuide && m_CurGuide->id == step->id) {
        return;
    }
    // Both are set before the step starts, because opening the guide window can call FinishGuide,
    // which clears them. Set afterwards, they would mark a finished step as running and block the
    // queue.
    isGuiding = true;
    m_CurGuide = step;
    if (step->Type == kWindowStep) {
        RunNormalGuide();
    } else if (step->Type == kNewPlayerStep) {
        RunNewPlayerGuide();
    }
}

void GuideSystem::RunNormalGuide()
{
    // The window may finish the step while it opens, when its target cannot be found.
    const Step step = m_CurGuide;
    WindowLink& windows = WindowLink::Get();
    // A guide window that is already open is told to refresh, so that it picks up the new current
    // step.
    if (windows.IsOpen(WindowNames::GuideWindow)) {
        Sig().Guide.RefreshGuide.Raise();
    } else {
        windows.Open(WindowNames::GuideWindow);
    }
    ULogFile::sharedInstance().Log("开始引导 group ----> {0} ,progress ----> {1}", step->GroupId, step->Order);
}

// Returns true when the group has nothing more to run or the id has no row, and false when a next
// step has been lined up.
bool GuideSystem::FinishGuide(int32_t guideId)
{
    isGuiding = false;
    const Step step = DBConfig::Guide::Get(guideId);
    if (!step) {
        return true;
    }
    if (guideId == kNewPlayerGuide) {
        if (!IsNewPlayer()) {
            return false;
        }
        OrvenKit::SDK::SDK_APIBridge::SendEvent(OrvenKit::SDK::SDK_APIBridge::EventNames::TUTORIAL_COMPLETION);
    }
    ULogFile::sharedInstance().Log("完成引导进度：group ----> {0}, progress -----> {1}", step->GroupId, step->Order);
    NetGuide::sharedInstance().SendGuidInfo(*step);
    if (step->NextId > 0) {
        if (const Step next = DBConfig::Guide::Get(step->NextId)) {
            m_NotFinisiGuide.Set(step->GroupId, next);
            // The next step is queued here only if its window is the current one or already open,
            // as no new opening would trigger it then. Otherwise it waits for
            // BeginGuideByOpenWindow.
            if (next->TriggerWindow == step->TriggerWindow || IsClassOpen(next->TriggerWindow)) {
                TriggerGuide(next);
            }
            m_CurGuide = nullptr;
            return false;
        }
    }
    // Reached when NextId is 0 or less or has no row. Dropping the group lets GetGuide move on to
    // the next lowest one.
    m_NotFinisiGuide.Remove(step->GroupId);
    m_CurGuide = nullptr;
    return true;
}

bool GuideSystem::IsNewPlayer() const
{
    return NetGuide::sharedInstance().guideInfos().Count() < 1;
}

bool GuideSystem::TriggerNewPlayerGuide()
{
    for (const auto& [group, step] : m_NotFinisiGuide) {
        if (step->Type == kNewPlayerStep) {
            // Goes straight to RunGuide, past the queue and the tests in IsBlocked and GetGuide.
            // Returning at once also ends the walk over m_NotFinisiGuide, which FinishGuide
            // changes.
            RunGuide(step);
            return true;
        }
    }
    return false;
}

} // namespace TansyGame
