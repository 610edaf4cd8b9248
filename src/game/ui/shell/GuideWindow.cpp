/*
 * Points a finger at the button that the current guide step names, and ends the step by the way
 * the player answers. RefreshGuide, run on opening and on the refresh signal, looks up the step's
 * window, lets FindTarget resolve the button and arms the click handlers. An accepted click stores
 * the step in m_Cfg and closes the window, and OnBeforeClose then finishes that step. Failures and
 * the skip button call Finish directly instead. The guide system is switched off once the step is
 * set up, and on again in OnAfterClose.
 */
#include "game/ui/shell/GuideWindow.h"

#include "engine/animation/Sequencer.h"
#include "engine/core/Time.h"
#include "game/guides/GuideSystem.h"
#include "game/signals/GuideSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Guide.h"
#include "game/ui/UI.h"
#include "game/ui/framework/WindowIDsStaticCache.h"
#include "game/ui/widgets/ScrollViewNevigation.h"
#include "game/ui/widgets/UIPenetrationEventHandler.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

namespace TansyGame {

namespace {

/// Out of sight, where the finger waits while no step is shown.
constexpr Vector3 kAway{-10000, 0, 0};

/// The game may be quitting, with the guides gone before the windows.
void Finish(int32_t guideId)
{
    if (GuideSystem::valid()) {
        GuideSystem::sharedInstance().FinishGuide(guideId);
    }
}

} // namespace

ENGINE_REGISTER(GuideWindow)
{
    ENGINE_FIELDS(m_AnimaIn, m_Mask, m_MaskPenetration, m_FingerPoint, m_BtnGuide, m_BtnSkip, m_Hole);
}

// The skip button stays hidden until OnFrame has counted up to the step's time-out.
void GuideWindow::OnEnabled()
{
    m_RunTime = 0;
    m_BtnSkip->sceneObject()->SetActive(false);
}

// The clock restarts, so that a step shown in the open window gets its full time-out. A
// std::exception is logged here and does not reach the code that raised the signal.
void GuideWindow::OnRefreshSignal()
{
    m_RunTime = 0;
    try {
        RefreshGuide();
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogError("引导异常：{0}", std::string(e.what()));
    }
}

void GuideWindow::OnBeforeOpen()
{
    WhileOpen(Sig().Guide.RefreshGuide.Subscribe(this, &GuideWindow::OnRefreshSignal));
    const Step step = GuideSystem::sharedInstance().GetCurGuide();
    // The entry animation sits under the node that the step names, so it is looked up by path.
    // When it isn't there the field becomes null, and the step shows without it.
    if (step && !step->GuideRes.empty()) {
        const Ref<Transform> anima = m_FingerPoint->Find(std::string(step->GuideRes) + "/_AnimaIn");
        m_AnimaIn = anima ? anima->GetComponent<Sequencer>() : nullptr;
    }
    try {
        RefreshGuide();
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogError("引导异常：{0},{1}", std::string(e.what()),
                                            OrvenKit::UDebug::GetCallStack());
    }
}

// The step is finished directly and not put into m_Cfg, so OnBeforeClose does not finish it a
// second time.
void GuideWindow::Fail(const Step& step, std::string_view error)
{
    Finish(step->id);
    ULogFile::sharedInstance().LogError(error);
    Close();
}

void GuideWindow::RefreshGuide()
{
    GuideSystem& guides = GuideSystem::sharedInstance();
    const Step step = guides.GetCurGuide();
    if (!step) {
        Close();
        return;
    }
    // Of the finger's children only the one named by GuideRes shows; an empty GuideRes hides them
    // all.
    for (int32_t i = 0; i < m_FingerPoint->childCount(); ++i) {
        const Ref<Transform> child = m_FingerPoint->child(i);
        child->sceneObject()->SetActive(!step->GuideRes.empty() && child->sceneObject()->name() == step->GuideRes);
    }
    // BaseboardGuide is the size of the hole in percent: 150 gives a scale of 1.5, and 0 means no
    // hole.
    if (step->BaseboardGuide != 0) {
        m_Hole->sceneObject()->SetActive(true);
        const float scale = static_cast<float>(step->BaseboardGuide) * 0.01F;
        m_Hole->SetLocalScale({scale, scale, scale});
    } else {
        m_Hole->sceneObject()->SetActive(false);
        m_Hole->SetLocalScale({1, 1, 1});
    }
    // Overtime is in seconds and the clock in milliseconds: 5 becomes 5000. With 0 the skip button
    // never comes up by itself.
    m_TimeOut = static_cast<float>(step->Overtime) * 1000;

    const Ref<WindowID> trigger = WindowIDsStaticCache::GetID(step->TriggerWindow);
    if (!trigger) {
        Finish(step->id);
        ULogFile::sharedInstance().LogError("窗口没有配置WindowID {0}", std::string(step->TriggerWindow));
        Close();
        return;
    }
    UIExtension::OnClickSet(m_BtnSkip, {this, &GuideWindow::OnClickSkip});
    const Ref<Window> window = trigger->windowInstance();
    if (!window) {
        guides.SetIsOn(false);
        return;
    }
    const Ref<Transform> target = FindTarget(step, window->transform());
    // On null FindTarget has already called Fail, so the window is closing and there is nothing
    // left to do.
    if (!target) {
        return;
    }
    m_TargetBtn = target;
    if (!target->GetComponent<Button>()) {
        Fail(step, StringUtils::FormatFast("引导按钮组件没找到cfgid = {0},btn path:{1}", step->id, step->EndClick));
        return;
    }
    // Puts the parts of the finger back into their starting pose before the animation plays. Each
    // part is optional.
    if (!step->GuideRes.empty()) {
        if (const Ref<Transform> circle = m_FingerPoint->Find(std::string(step->GuideRes) + "/circle2")) {
            circle->sceneObject()->SetActive(false);
        }
        if (const Ref<Transform> circle = m_FingerPoint->Find(std::string(step->GuideRes) + "/circle1")) {
            circle->SetLocalScale({1, 1, 1});
        }
        if (const Ref<Transform> finger = m_FingerPoint->Find(std::string(step->GuideRes) + "/finger")) {
            finger->SetLocalPosition({0, 0, 0});
        }
    }
    if (m_AnimaIn) {
        m_AnimaIn->Play();
    }
    m_BtnGuide->sceneObject()->SetActive(true);
    UIExtension::OnClickSet(m_BtnGuide, {this, &GuideWindow::OnClickGuide});
    // ForceGuide chooses the layer that catches taps beside the button: 1 the blocking mask, 0 the
    // one that lets the tap through.
    m_Mask->sceneObject()->SetActive(step->ForceGuide == 1);
    UIExtension::OnClickSet(m_Mask, {this, &GuideWindow::OnClickMask});
    m_MaskPenetration->sceneObject()->SetActive(step->ForceGuide == 0);
    m_MaskPenetration->OnClickSet({this, &GuideWindow::OnClickPenetration});
    guides.SetIsOn(false);
}

// Without a List, EndClick is a path from the window's root. With one, ListIndex picks a cell, and
// EndClick, if given, is a path inside that cell.
Ref<Transform> GuideWindow::FindTarget(const Step& step, Ref<Transform> root)
{
    if (step->List.empty()) {
        if (step->EndClick.empty()) {
            Fail(step, StringUtils::FormatFast("引导配置错误，没有列表也没有指定按钮 guide id--->{0}", step->id));
            return nullptr;
        }
        const Ref<Transform> target = root->Find(step->EndClick);
        if (!target) {
            Fail(step, StringUtils::FormatFast(kNoButtonLine, step->id, step->EndClick));
        }
        return target;
    }
    const Ref<Transform> list = root->Find(step->List);
    if (!list) {
        Fail(step, StringUtils::FormatFast("引导列表没有找到 guide id--->{0}", step->id));
        return nullptr;
    }
    const int32_t count = list->childCount();
    // A negative index counts from the end: in a list of 5, -1 becomes 4. One that reaches too far
    // back, such as -6, stays negative at -1 and ends in the null cell below.
    const int32_t index = step->ListIndex < 0 ? step->ListIndex + count : step->ListIndex;
    if (index >= count) {
        Fail(step,
             StringUtils::FormatFast("列表索引超出列表长度，引导失败 guide id--->{0}， 列表长度{1}", step->id, count));
        return nullptr;
    }
    const Ref<Transform> cell = index >= 0 ? list->child(index) : nullptr;
    if (!cell) {
        Fail(step, StringUtils::FormatFast("列表索引未找到 guide id--->{0}，列表长度{1}", step->id, count));
        return nullptr;
    }
    // Without an EndClick the cell itself is the target, and must then carry the Button that
    // RefreshGuide asks for.
    Ref<Transform> target = cell;
    if (!step->EndClick.empty()) {
        target = cell->Find(step->EndClick);
        if (!target) {
            Fail(step, StringUtils::FormatFast("列表索引节点的按钮未找到 guide id--->{0}", step->id));
            return nullptr;
        }
    }
    // A list inside a scroll view has its ScrollViewNevigation two levels up. Scrolling there
    // brings the cell into view, so that the finger doesn't point at something hidden.
    const Ref<Transform> parent = list->parent();
    if (const Ref<Transform> grandparent = parent ? parent->parent() : nullptr) {
        if (const Ref<ScrollViewNevigation> navigation = grandparent->GetComponent<ScrollViewNevigation>()) {
            navigation->ScrollToCell(index, 0);
        }
    }
    return target;
}

void GuideWindow::OnFrame()
{
    // Unscaled time keeps the time-out running while the game is paused or slowed.
    m_RunTime += Time::unscaledDelta() * 1000;
    if (m_TimeOut > 0 && m_RunTime >= m_TimeOut && !m_BtnSkip->sceneObject()->activeSelf()) {
        m_BtnSkip->sceneObject()->SetActive(true);
    }
    // The position is taken anew each frame, so the finger follows a target that scrolls or is
    // still moving in.
    if (m_TargetBtn) {
        m_FingerPoint->SetPosition(m_TargetBtn->position());
    }
}

void GuideWindow::OnClickGuide()
{
    if (m_AnimaIn) {
        m_AnimaIn->Stop();
    }
    ULogFile::sharedInstance().Log("Onlick guide btn ");
    m_Cfg = GuideSystem::sharedInstance().GetCurGuide();
    // A copy is needed, as OnBeforeClose clears m_TargetBtn during the close.
    const Ref<Transform> target = m_TargetBtn;
    Close();
    // The step is finished before the target's own click runs.
    if (const Ref<Button> button = target ? target->GetComponent<Button>() : nullptr) {
        button->onClick.Raise();
    }
}

void GuideWindow::OnClickMask()
{
    ULogFile::sharedInstance().Log("Onlick mask");
    // A tap on the mask counts as the answer only for a step without a finger, where it also
    // presses the target. With a finger the tap is swallowed, and the player has to hit the
    // button.
    const Step step = GuideSystem::sharedInstance().GetCurGuide();
    if (step && step->GuideRes.empty()) {
        m_Cfg = step;
        const Ref<Transform> target = m_TargetBtn;
        Close();
        if (const Ref<Button> button = target ? target->GetComponent<Button>() : nullptr) {
            button->onClick.Raise();
        }
    }
}

void GuideWindow::OnClickPenetration()
{
    // The target's click is not raised here: the tap itself goes on to the window below, and the
    // button would be pressed twice.
    m_Cfg = GuideSystem::sharedInstance().GetCurGuide();
    ULogFile::sharedInstance().Log("onclick m_MaskPenetration");
    Close();
}

void GuideWindow::OnClickSkip()
{
    if (m_AnimaIn) {
        m_AnimaIn->Stop();
    }
    // Skipping finishes the guide given by OvertimeId, which may differ from the current step.
    // m_Cfg stays unset, so closing adds no other.
    if (const Step step = GuideSystem::sharedInstance().GetCurGuide()) {
        Finish(step->OvertimeId);
    }
    Close();
}

void GuideWindow::OnBeforeClose()
{
    m_FingerPoint->SetPosition(kAway);
    m_TargetBtn = nullptr;
    // The exchange empties m_Cfg, so OnDispose finds nothing to finish after a normal close.
    if (const Step step = std::exchange(m_Cfg, Step{})) {
        Finish(step->id);
    }
}

void GuideWindow::OnAfterClose()
{
    if (GuideSystem::valid()) {
        GuideSystem::sharedInstance().SetIsOn(true);
    }
}

void GuideWindow::OnDispose()
{
    // Covers a window that is disposed of while a completed step still waits in m_Cfg.
    if (const Step step = std::exchange(m_Cfg, Step{})) {
        Finish(step->id);
    }
}

} // namespace TansyGame
