#include "journey/client/LayoutRules.h"

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/controls/Control.h"
#include "engine/ui/images/Image.h"
#include "engine/ui/scrolling/ScrollView.h"
#include "engine/ui/text/Label.h"
#include "game/ui/framework/ButtonsInReach.h"
#include "game/ui/framework/CommonUtilsWindows.h"
#include "game/ui/framework/Window.h"
#include "game/ui/framework/WindowsManager.h"
#include "game/ui/shell/RollUpTipsWindow.h"
#include "journey/client/Census.h"
#include "journey/client/Nodes.h"

#include <fmt/format.h>

#include <algorithm>

namespace Journey {

using namespace Engine;

namespace {

/// A tip that has faded this far is no longer read over what lies under it.
constexpr float kSeenAlpha = 0.5F;
/// After the last touch, time for a window's opening and its answers: a quarter of a second opens one.
constexpr int32_t kFramesToSettle = 30;
constexpr int32_t kFramesToOpen = 15;

std::vector<Ref<TansyGame::Window>> GameWindows()
{
    const Ref<TansyGame::WindowsManager> manager = TansyGame::CommonUtils::GetWindowManager();
    return manager ? manager->GetAllOpenWindows() : std::vector<Ref<TansyGame::Window>>{};
}

std::string FirstText(const Transform& node)
{
    const std::vector<Ref<Label>> labels = node.sceneObject()->GetComponentsInChildren<Label>();
    return labels.empty() ? std::string() : std::string(labels.front()->text());
}

/// Whether the node lies in what a scroll moves or a mask clips, which cut it before the screen's edge can.
bool IsClipped(const Transform& node)
{
    for (Ref<Transform> at = node.parent(); at; at = at->parent()) {
        const Ref<Mask> mask = at->GetComponent<Mask>();
        if (at->GetComponent<ScrollView>() || (mask && mask->enabled())) {
            return true;
        }
    }
    return false;
}

} // namespace

void LayoutRules::OnInput()
{
    // A touch that comes before the last one's screen has been looked at finds that screen still: the script waits
    // for what it touches to stand still.
    if (m_framesSinceInput >= kFramesToOpen && m_framesSinceInput < kFramesToSettle) {
        LookAtEdges();
    }
    m_framesSinceInput = 0;
}

void LayoutRules::Look()
{
    LookAtTips();
    if (m_framesSinceInput >= 0 && ++m_framesSinceInput == kFramesToSettle) {
        LookAtEdges();
    }
}

void LayoutRules::LookAtTips()
{
    const std::vector<Ref<TansyGame::Window>> windows = GameWindows();
    const auto tips = std::ranges::find_if(windows, [](const Ref<TansyGame::Window>& window) {
        return window && dynamic_cast<const TansyGame::RollUpTipsWindow*>(window.get()) != nullptr;
    });
    if (tips == windows.end()) {
        m_tipsOverButtons.clear();
        return;
    }
    std::vector<std::pair<std::string, Rect>> plates;
    for (const Ref<Transform> item : (*tips)->transform()->children()) {
        const Ref<CanvasGroup> group = item->GetComponent<CanvasGroup>();
        if (!item->sceneObject()->activeInHierarchy() || (group && group->alpha() < kSeenAlpha)) {
            continue;
        }
        const Ref<Transform> plate = item->Find("Mid");
        if (const auto* rect = (plate ? plate : item)->As<RectTransform>()) {
            plates.emplace_back(FirstText(*item), rect->screenRect());
        }
    }
    if (plates.empty()) {
        m_tipsOverButtons.clear();
        return;
    }
    std::set<std::string> covering;
    const Ref<TansyGame::WindowsManager> manager = TansyGame::CommonUtils::GetWindowManager();
    for (const TansyGame::ButtonInReach& button :
         TansyGame::ButtonsInReach(*manager, tips->get(), Rect({}, Screen::size()))) {
        const Vector2 middle = button.onScreen.center();
        for (const auto& [text, plate] : plates) {
            if (!plate.Contains(middle)) {
                continue;
            }
            // A window that opens at the end of a frame is seen by the tips the frame after: only a second frame of
            // it is a tip over a button.
            std::string fault = fmt::format("Layout: the tip \"{}\" lies over the button {}", text,
                                            button.control->transform()->path());
            if (m_tipsOverButtons.contains(fault)) {
                Report(fault);
            }
            covering.insert(std::move(fault));
        }
    }
    m_tipsOverButtons = std::move(covering);
}

void LayoutRules::LookAtEdges()
{
    const Rect screen({}, Screen::size());
    for (const Ref<TansyGame::Window>& window : GameWindows()) {
        if (!window) {
            continue;
        }
        // A panel that takes touches, smaller than the screen: a card or a bubble that a touch put beside itself. A
        // ground as large as the screen, or larger, may run past it.
        for (const Ref<Image>& image : window->sceneObject()->GetComponentsInChildren<Image>()) {
            const auto* rect = image->transform()->As<RectTransform>();
            if (!rect || !image->raycastTarget() || IsClipped(*rect)) {
                continue;
            }
            const Rect panel = rect->screenRect();
            const bool isSmaller = panel.width < screen.width && panel.height < screen.height;
            const bool isCut = panel.x < screen.x - 1 || panel.y < screen.y - 1 || panel.xMax() > screen.xMax() + 1 ||
                               panel.yMax() > screen.yMax() + 1;
            if (isSmaller && isCut && panel.Overlaps(screen)) {
                Report(fmt::format("Layout: the edge of the screen cuts the panel {} at {:.0f}, {:.0f}", rect->path(),
                                   panel.center().x, panel.center().y));
            }
        }
        const Value found = DescribeLayout(*window->transform());
        for (const Value& line : found.AsList()) {
            // What a scroll holds may run past the screen's edge as past its own, to be scrolled into sight; what a
            // mask holds, such as a card that slides in, is cut by the mask.
            const Ref<Transform> node = FindNode(line["path"].AsString());
            if (line["onScreen"] == "part" && !line["masked"].BoolOr(false) && !(node && IsClipped(*node))) {
                Report(fmt::format("Layout: the edge of the screen cuts {} at {:.0f}, {:.0f}", line["path"].AsString(),
                                   line["x"].AsReal(), line["y"].AsReal()));
            }
        }
    }
}

void LayoutRules::Report(std::string fault)
{
    if (m_reported.insert(fault).second) {
        m_report(fault);
    }
}

} // namespace Journey
