/*
 * Runs the lobby's bar of main buttons and ties it to the pages that open above it. The first
 * opening records the bar's children, marks the starting one and begins listening to window
 * openings. After that a selection comes either from a tap or from a bottom-layer page whose
 * window name matches a button's menu row, and both go through Select, which ignores the button
 * already selected. The mask is driven by a signal and also comes down by itself after a delay.
 */
#include "game/ui/lobby/MainWindow.h"

#include "engine/ui/layout/LayoutHints.h"
#include "game/features/lobby/NetGM.h"
#include "game/guides/GuideSystem.h"
#include "game/signals/MainSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/MainMenu.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/MenuComponent.h"
#include "kit/core/services/DeferredActionQueue.h"

namespace TansyGame {

namespace {

constexpr int32_t kActivityButton = 2;
constexpr float kSelectedWidth = 434;
constexpr float kUnselectedWidth = 295;
constexpr Vector2 kSelectedIcon{220, 240};
constexpr Vector2 kUnselectedIcon{132, 146};
constexpr float kAnimaSeconds = 0.1F;
constexpr float kMaskSeconds = 5;

// Null when the button has no bg/icon node or the node has no RectTransform; both callers then
// leave the icon alone.
Ref<RectTransform> IconOf(const MainWindow::ButtonData& data)
{
    const Ref<Transform> icon = data.transform->Find("bg/icon");
    return icon ? icon->GetComponent<RectTransform>() : nullptr;
}

void ShowSelected(const MainWindow::ButtonData& data, bool isSelect)
{
    for (const std::string_view child : {"bg/selected", "bg/name"}) {
        if (const Ref<Transform> node = data.transform->Find(child)) {
            node->sceneObject()->SetActive(isSelect);
        }
    }
}

} // namespace

ENGINE_REGISTER(MainWindow)
{
    ENGINE_FIELDS(m_MainBtnList, m_Activity, m_Mask);
}

void MainWindow::OnAfterOpen()
{
    const Ref<WindowsManager> manager = CommonUtils::GetWindowManager();
    // On the first opening these windows open before OnPageOpening is listening and before
    // m_ChildInfo is filled, so the button marked at the start comes from m_SelectIndex and not
    // from a page.
    manager->Open(WindowIDsStatic::TopResWindow());
    manager->Open(WindowIDsStatic::StageSelectWindow());
    if (NetGM::valid() && NetGM::sharedInstance().GmLevel() > 0 && WindowIDsStatic::GmButton()->HasTemplate()) {
        manager->Open(WindowIDsStatic::GmButton());
    }
    if (!m_WasOpened) {
        InitUI();
        manager->SubscribeToAnyWindowEvent(WindowEvent::OnWillOpen, {this, &MainWindow::OnPageOpening});
        // Remembered so that OnDispose takes back the subscription only if it was made.
        m_FollowsPages = true;
    }
    if (!m_WasOpened) {
        // Taken as the window is enabled from now on.
        WhileEnabled(Sig().Main.ShowMask.Subscribe(this, &MainWindow::SetMask));
        m_WasOpened = true;
        OnAfterWindowOpen();
    }
}

void MainWindow::OnAfterWindowOpen()
{
    Sig().Player.UpdatePlayerInfo.Raise();
}

void MainWindow::InitUI()
{
    m_ChildInfo.Clear();
    for (int32_t i = 0; i < m_MainBtnList->childCount(); i++) {
        const Ref<Transform> child = m_MainBtnList->child(i);
        const Ref<LayoutElement> element = child->GetComponent<LayoutElement>();
        ButtonData data{child->GetComponent<RectTransform>(), element ? element->preferredSize().x : 0};
        // Added beside the menu component's own listener, which opens the feature's window.
        if (const Ref<Transform> bg = child->Find("bg");
            const Ref<Button> button = bg ? bg->GetComponent<Button>() : nullptr) {
            button->onClick.Add(this, [this, i] { Select(i); });
        }
        m_ChildInfo.Add(data);
        // Set without animation, so the bar has its final widths at once. m_LastSelect then agrees
        // with m_SelectIndex, and the next Select knows which button to shrink.
        SetButtonState(data, i == m_SelectIndex);
        if (i == m_SelectIndex) {
            m_LastSelect = i;
        }
    }
}

void MainWindow::Select(int32_t index)
{
    // A tap can reach this twice, from the button's own listener and from OnPageOpening when its
    // page opens; the second call ends here and starts no new animation.
    if (index == m_SelectIndex) {
        return;
    }
    // A locked feature's button shows its tip itself; its window is opened by its own menu component.
    const Ref<Transform> bg = m_ChildInfo[index].transform->Find("bg");
    if (const Ref<MenuComponent> menu = bg ? bg->GetComponent<MenuComponent>() : nullptr; menu && !menu->IsUnlock()) {
        return;
    }
    m_Activity->SetActive(index == kActivityButton);
    m_SelectIndex = index;
    // m_LastSelect is -1 until InitUI has marked a button, so the range check keeps the first
    // selection from indexing the list with it.
    if (m_LastSelect >= 0 && m_LastSelect < m_ChildInfo.Count()) {
        DoButtonAnima(m_ChildInfo[m_LastSelect], false);
    }
    DoButtonAnima(m_ChildInfo[index], true);
    m_LastSelect = index;
}

void MainWindow::OnPageOpening(Ref<Window> window)
{
    const Ref<WindowID> id = window ? window->windowID() : nullptr;
    if (!id || id->layerID != LayerIDsStatic::BottomLayer()) {
        return;
    }
    for (int32_t i = 0; i < m_ChildInfo.Count(); i++) {
        const Ref<Transform> bg = m_ChildInfo[i].transform->Find("bg");
        const Ref<MenuComponent> menu = bg ? bg->GetComponent<MenuComponent>() : nullptr;
        if (menu && menu->config() && menu->config()->WindowName == id->name()) {
            Select(i);
        }
    }
    // Decided by the window and not by the index, so it also corrects what Select has just set,
    // and it hides the bars for a bottom-layer page that belongs to no button.
    m_Activity->SetActive(id == WindowIDsStatic::StageSelectWindow());
}

void MainWindow::SetButtonState(const ButtonData& data, bool isSelect)
{
    ShowSelected(data, isSelect);
    if (const Ref<LayoutElement> element = data.transform->GetComponent<LayoutElement>()) {
        element->SetPreferredWidth(isSelect ? kSelectedWidth : kUnselectedWidth);
    }
    if (const Ref<RectTransform> icon = IconOf(data)) {
        icon->SetSizeDelta(isSelect ? kSelectedIcon : kUnselectedIcon);
    }
}

// Starts from the present width and icon size, so a button caught halfway through an earlier
// change goes on from there instead of jumping.
void MainWindow::DoButtonAnima(const ButtonData& data, bool isSelect)
{
    ShowSelected(data, isSelect);
    if (const Ref<LayoutElement> element = data.transform->GetComponent<LayoutElement>()) {
        Tween::Between(element, element->preferredSize().x, isSelect ? kSelectedWidth : kUnselectedWidth, kAnimaSeconds,
                       [element](float width) { element->SetPreferredWidth(width); });
    }
    if (const Ref<RectTransform> icon = IconOf(data)) {
        Tween::Between(icon, icon->sizeDelta(), isSelect ? kSelectedIcon : kUnselectedIcon, kAnimaSeconds,
                       [icon](Vector2 size) { icon->SetSizeDelta(size); });
    }
}

void MainWindow::SetMask(bool isShow)
{
    m_Mask->SetActive(isShow);
    if (!isShow) {
        return;
    }
    // A new request restarts the delay: a mask shown at 0 s and again at 3 s comes down at about 8
    // s, not at 5 s.
    DeferredActionQueue::Cancel(m_DelayId);
    m_DelayId = DeferredActionQueue::PostSmoothAction(
        this,
        [this] {
            m_DelayId = 0;
            m_Mask->SetActive(false);
            return true;
        },
        kMaskSeconds, DeferredActionQueue::kDefaultMaxDelay, UpdateType::LateUpdate);
}

void MainWindow::OnEnabled()
{
    // The first enabling comes before OnAfterOpen has subscribed, so it is skipped here; otherwise
    // SetMask would be subscribed twice.
    if (m_WasOpened) {
        WhileEnabled(Sig().Main.ShowMask.Subscribe(this, &MainWindow::SetMask));
    }
}

void MainWindow::OnDisabled()
{
    // The unlock manager switches them on again at the end of its next check.
    if (GuideSystem::valid()) {
        GuideSystem::sharedInstance().SetIsOn(false);
    }
}

void MainWindow::OnDispose()
{
    // The window manager may already be gone when the game shuts down.
    if (m_FollowsPages && CommonUtils::GetWindowManager()) {
        CommonUtils::GetWindowManager()->UnsubscribeToAnyWindowEvent(WindowEvent::OnWillOpen,
                                                                     {this, &MainWindow::OnPageOpening});
    }
    // The pending action captures this window and must not run after it is disposed.
    DeferredActionQueue::Cancel(m_DelayId);
    m_DelayId = 0;
}

} // namespace TansyGame
