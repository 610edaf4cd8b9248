#include "game/ui/shell/RollUpTipsWindow.h"

#include "engine/animation/Tween.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/layout/Layout.h"
#include "game/ui/UI.h"
#include "game/ui/framework/ButtonsInReach.h"
#include "game/ui/framework/WindowsManager.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/DeferredActionQueue.h"

#include <algorithm>

namespace TansyGame {

namespace {

constexpr float kCloseTime = 2.5F;
constexpr float kRestTime = 0.25F;
constexpr float kScrollTime = 2;
constexpr float kScrollDistance = 200;
/// The last part of the rise, over which a tip fades. Until then it stands whole, its plate hiding what lies beneath,
/// so that its words are read on the plate alone and not through it over whatever label it passes.
constexpr float kFadeShare = 0.25F;
/// Below the middle of the screen, where a dialog has its buttons or nothing, so that a tip rises clear of the title
/// of a dialog in the middle and of the waiting box, which stands there while a request is under way; and above the
/// name of the lobby's stage, under its picture, so that the tips of a reconnection leave the name to be read.
constexpr float kTipStart = -430;
/// The steps in which a tip looks for a start clear of the buttons under it, nearest its usual start first.
constexpr float kOffsetStep = 20;

/// The screen's boxes of the buttons that a player can reach under the tips.
std::vector<Rect> ButtonsUnder(const WindowsManager& windows, const Window& tips, const Rect& within)
{
    std::vector<Rect> boxes;
    for (const ButtonInReach& button : ButtonsInReach(windows, &tips, within)) {
        boxes.push_back(button.onScreen);
    }
    return boxes;
}

} // namespace

ENGINE_REGISTER(RollUpTipsWindow)
{
    ENGINE_FIELDS(m_Tips);
}

void RollUpTipsWindow::OnAwake()
{
    m_TextPool.push_back(m_Tips);
}

void RollUpTipsWindow::OnBeforeOpen()
{
    AddTips(GetArg<std::string>(0));
}

void RollUpTipsWindow::SetProperties(HandleRef<Dataset> properties)
{
    if (!properties) {
        return;
    }
    const std::string named = properties->Get<std::string>("AddTips");
    const std::string word = named.empty() ? properties->Get<std::string>(0) : named;
    if (!word.empty()) {
        AddTips(word);
    }
}

void RollUpTipsWindow::OnFrame()
{
    if (IsReady()) {
        m_totalTime += Time::delta();
        if (m_totalTime > kCloseTime && windowsManager()) {
            Close();
        }
    }
}

void RollUpTipsWindow::AddTips(std::string_view word)
{
    ULogFile::sharedInstance().Log("{0}{1}", kLogged, word);
    const Ref<RectTransform> item = TakeItem();
    item->Find("Mid/Desc")->GetComponent<UIText>()->SetText(word);
    item->SetAnchoredPosition({0, kTipStart});
    item->GetComponent<CanvasGroup>()->SetAlpha(1);
    item->sceneObject()->SetActive(true);
    m_shown.push_back({.tips = item, .covered = Place(item)});
    DeferredActionQueue::PostSmoothAction(this, [this, item] { PlayScroll(item); }, kRestTime);
    m_totalTime = 0;
}

void RollUpTipsWindow::OnLateFrame()
{
    // Late, once the frame's closings are done: a window that has closed under a tip may bare the buttons of the one
    // below it, which the tip then gives way to, as the rewards that it told of close over the page that they came
    // from. A tip that found no clear place stays over the buttons it was placed over, to be read.
    if (!windowsManager()) {
        return;
    }
    // A tip keeps the windows of the frame before the player's next touch: the touch opens what it opens in its own
    // frame or later. The frame that a tip rises in may hold the touch that raised it.
    const bool isTouch = Input::WasPointerPressed() || Input::WasPointerReleased();
    for (size_t i = m_shown.size(); i-- > 0;) {
        Shown& shown = m_shown[i];
        shown.isTouched = shown.isTouched || (!shown.isNew && isTouch);
        shown.isNew = false;
        if (!shown.isTouched) {
            shown.company.clear();
            for (const Ref<Window>& window : windowsManager()->GetAllOpenWindows()) {
                shown.company.push_back(window.get());
            }
        }
        const Ref<Transform> plate = shown.tips->Find("Mid");
        if (!plate) {
            continue;
        }
        const auto& rect = *plate->As<RectTransform>();
        if (Covers(rect, 0, 0, ButtonsUnder(*windowsManager(), *this, rect.screenRect())) > shown.covered ||
            HidesWhatTouchOpened(shown, rect.screenRect())) {
            Release(shown.tips);
        }
    }
}

bool RollUpTipsWindow::HidesWhatTouchOpened(const Shown& shown, const Rect& plate) const
{
    // A tip tells of what the player did on the windows under it, and of the answer; a window that their next touch
    // opens is another matter, whose words and pictures the tip would hide while they read them.
    if (!shown.isTouched) {
        return false;
    }
    return std::ranges::any_of(
        windowsManager()->GetAllOpenWindows(), [this, &shown, &plate](const Ref<Window>& window) {
            return window && window.get() != this &&
                   std::ranges::find(shown.company, window.get()) == shown.company.end() && ShowsWithin(*window, plate);
        });
}

void RollUpTipsWindow::Release(Ref<RectTransform> tips)
{
    const auto shown = std::ranges::find(m_shown, tips, &Shown::tips);
    if (shown == m_shown.end()) {
        return;
    }
    shown->rise.Kill();
    m_shown.erase(shown);
    tips->sceneObject()->SetActive(false);
    m_TextPool.push_back(tips);
}

int64_t RollUpTipsWindow::Place(Ref<RectTransform> tips)
{
    // A tip that stood over a button would hide what the button says while the player reads both.
    const Ref<Transform> plate = tips->Find("Mid");
    if (!plate) {
        return 0;
    }
    tips->SetAnchoredPosition({0, kTipStart});
    Layout::RebuildNow(tips);
    const auto& rect = *plate->As<RectTransform>();
    const std::vector<Rect> buttons =
        windowsManager() ? ButtonsUnder(*windowsManager(), *this, Rect({}, Screen::size())) : std::vector<Rect>{};
    float best = 0;
    int64_t fewest = Covers(rect, 0, kScrollDistance, buttons);
    for (int32_t step = 1; fewest > 0; ++step) {
        bool isOnScreen = false;
        for (const float offset : {-kOffsetStep * static_cast<float>(step), kOffsetStep * static_cast<float>(step)}) {
            const int64_t covered = Covers(rect, offset, kScrollDistance, buttons);
            if (covered < 0) {
                continue;
            }
            isOnScreen = true;
            if (covered < fewest) {
                fewest = covered;
                best = offset;
            }
        }
        if (!isOnScreen) {
            break;
        }
    }
    tips->SetAnchoredPosition({0, kTipStart + best});
    return fewest;
}

int64_t RollUpTipsWindow::Covers(const RectTransform& plate, float offset, float rise, const std::vector<Rect>& buttons)
{
    const Rect start = plate.screenRect();
    // Pixels of the screen to a unit of the canvas, upwards.
    const float scale = plate.LocalToScreen({0, 1}).y - plate.LocalToScreen({0, 0}).y;
    const float from = start.y + offset * scale;
    const float to = start.y + (offset + rise) * scale;
    const Rect passed = Rect::MinMax(start.x, std::min(from, to), start.xMax(), std::max(from, to) + start.height);
    if (passed.y < 0 || passed.yMax() > Screen::size().y) {
        return -1;
    }
    // A button whose middle lies under the plate reads as covered, as a player's eye takes it.
    return std::ranges::count_if(buttons, [&passed](const Rect& button) { return passed.Contains(button.center()); });
}

Ref<RectTransform> RollUpTipsWindow::TakeItem()
{
    if (m_TextPool.empty()) {
        return m_Tips->sceneObject()->CloneUnder(transform())->transform().As<RectTransform>();
    }
    const Ref<RectTransform> item = m_TextPool.back();
    m_TextPool.pop_back();
    item->SetAsLastSibling();
    return item;
}

void RollUpTipsWindow::PlayScroll(Ref<RectTransform> tips)
{
    const auto shown = std::ranges::find(m_shown, tips, &Shown::tips);
    if (shown == m_shown.end()) {
        return;
    }
    // What the tip told of may have opened a window since, such as the rewards that a claim brings.
    shown->covered = Place(tips);
    const Vector2 start = tips->anchoredPosition();
    const auto rise = [tips, start](float time) {
        tips->SetAnchoredPosition(start + Vector2(0, kScrollDistance * Eased(Ease::OutQuad, time)));
        tips->GetComponent<CanvasGroup>()->SetAlpha(std::clamp((1 - time) / kFadeShare, 0.0F, 1.0F));
    };
    shown->rise =
        Tween::Progress(this, kScrollTime, rise).SetEase(Ease::Linear).OnComplete([this, tips] { Release(tips); });
}

} // namespace TansyGame
