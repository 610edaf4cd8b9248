/*
 * Draws labels, filled rectangles and buttons that callers ask for anew every frame, while reusing
 * the scene nodes behind them. Each request takes the next node of its pool, so a node is known
 * only by its place in the order of calls. At the end of the frame Sweep hides the nodes not asked
 * for and starts the counters again at zero. A tap is noted under its button's index and handed to
 * the next Button call that takes that index.
 */
#include "engine/ui/debug/DebugLabels.h"

#include "engine/core/Frame.h"
#include "engine/core/Service.h"
#include "engine/render/Screen.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/images/Image.h"
#include "engine/ui/text/Label.h"

#include <vector>

namespace Engine {
namespace {

// Higher than the order of 30000 that a dropdown gives its open list.
constexpr int32_t kOverEverything = 32767;
constexpr Color kButtonFace{0.22F, 0.22F, 0.25F, 0.9F};

/// Places a node of the overlay over a rectangle measured from the top left, and above what was drawn before it.
void Place(const Ref<Component>& component, Rect rect)
{
    const Ref<RectTransform> node = component->transform().As<RectTransform>();
    // The canvas measures from the bottom left.
    const float bottom = static_cast<float>(Screen::height()) - rect.yMax();
    // With anchors and pivot all in the bottom left corner, the anchored position is that of the
    // node's own corner, and the size delta is its full size. On a screen 1080 high, a rectangle
    // with y 100 and height 40 gets a bottom of 940.
    node->SetAnchors({0, 0}, {0, 0});
    node->SetPivot({0, 0});
    node->SetAnchoredPosition({rect.x, bottom});
    node->SetSizeDelta(rect.size());
    node->SetAsLastSibling();
    // Sweep may have hidden the node in an earlier frame.
    node->sceneObject()->SetActive(true);
}

void Style(Label& label, const DebugLabelStyle& style)
{
    label.SetColor(style.color);
    label.SetFontSize(style.fontSize);
    label.SetAlignment(style.alignment);
}

/// One overlay canvas that keeps its nodes from frame to frame, and hides those that were not asked for again.
class DebugLabelCanvas {
public:
    DebugLabelCanvas() : m_sweep(Frame::On(Phase::End).Subscribe([this] { Sweep(); })) {}

    void Draw(Rect rect, std::string_view text, const DebugLabelStyle& style)
    {
        const Ref<Label> label = Next(m_labels, m_used, [this] { return MakeLabel(m_canvas->transform()); });
        Place(label, rect);
        label->SetText(text);
        Style(*label, style);
    }

    void Fill(Rect rect, Color color)
    {
        const Ref<Image> image = Next(m_fills, m_usedFills, [this] {
            const Ref<Image> made =
                RectTransform::Create("Fill", m_canvas->transform())->sceneObject()->AddComponent<Image>();
            made->SetRaycastTarget(false);
            return made;
        });
        Place(image, rect);
        image->SetColor(color);
    }

    // Answers true once for a tap noted since this index was last read. Buttons should be asked
    // for in a steady order from frame to frame, since a tap goes to whichever call takes the
    // index.
    bool Button(Rect rect, std::string_view text, Color color, float fontSize)
    {
        // Read before Next, which advances the counter.
        const size_t index = m_usedButtons;
        const Ref<Engine::Button> button = Next(m_buttons, m_usedButtons, [this, index] { return MakeButton(index); });
        Place(button, rect);
        if (const Ref<Label> label = button->GetComponentInChildren<Label>(Inactive::Include)) {
            label->SetText(text);
            Style(*label, {color, fontSize, Alignment::Center});
        }
        // A button just added to the pool has no entry yet; it gets one that reads as not tapped.
        m_tapped.resize(m_buttons.size());
        return std::exchange(m_tapped[index], uint8_t{0}) != 0;
    }

    // Counts the labels drawn so far in this frame, not the fills or buttons; it is zero again
    // after Sweep.
    int32_t count() const { return static_cast<int32_t>(m_used); }

private:
    // Hands out the pool's next node and advances the caller's counter. The canvas is made on the
    // first request, so nothing enters the scene until something is drawn.
    template <typename T, typename Make>
    Ref<T> Next(std::vector<Ref<T>>& pool, size_t& used, const Make& make)
    {
        if (!m_canvas) {
            m_labels.clear();
            m_fills.clear();
            m_buttons.clear();
            m_tapped.clear();
            const Ref<RectTransform> root = RectTransform::Create("[DebugLabels]");
            root->sceneObject()->SetLayer(Layers::kUI);
            Scenes::KeepAcrossLoads(root->sceneObject());
            m_canvas = root->sceneObject()->AddComponent<Canvas>();
            m_canvas->SetOverrideSorting(true);
            m_canvas->SetSortingOrder(kOverEverything);
        }
        // Set on every request, so that one canvas unit stays one screen pixel when the screen
        // changes size.
        m_canvas->SetReferenceSize(Screen::size());
        // A node destroyed from elsewhere is replaced in the same slot, so the indices of the
        // others hold.
        if (used < pool.size() && !pool[used]) {
            pool[used] = make();
        }
        if (used == pool.size()) {
            pool.push_back(make());
        }
        return pool[used++];
    }

    // Tags are shown as they are written, and a long text runs on past its rectangle instead of
    // wrapping.
    static Ref<Label> MakeLabel(const Ref<Transform>& parent)
    {
        const Ref<RectTransform> node = RectTransform::Create("Label", parent);
        const Ref<Label> label = node->sceneObject()->AddComponent<Label>();
        label->SetRichText(false);
        label->SetWrap(false);
        return label;
    }

    Ref<Engine::Button> MakeButton(size_t index)
    {
        const Ref<RectTransform> node = RectTransform::Create("Button", m_canvas->transform());
        node->sceneObject()->AddComponent<Image>()->SetColor(kButtonFace);
        const Ref<Engine::Button> button = node->sceneObject()->AddComponent<Engine::Button>();
        const Ref<Label> label = MakeLabel(node);
        // Lets taps reach the button behind the text.
        label->SetRaycastTarget(false);
        const Ref<RectTransform> text = label->transform().As<RectTransform>();
        // Anchored to opposite corners with no extra size, the text fills the button at any size
        // it is given later.
        text->SetAnchors({0, 0}, {1, 1});
        text->SetSizeDelta({0, 0});
        // The listener keeps the index it was made with, which is also the button's slot in the
        // pool.
        button->onClick.Add(button, [this, index] {
            // The max only ever lets the list grow, so taps noted for higher indices are kept.
            m_tapped.resize(std::max(m_tapped.size(), index + 1));
            m_tapped[index] = 1;
        });
        return button;
    }

    // Hides the rest of the pool instead of destroying it, so a later frame can use the nodes
    // again.
    template <typename T>
    static void Hide(std::vector<Ref<T>>& pool, size_t used)
    {
        for (size_t i = used; i < pool.size(); ++i) {
            if (pool[i]) {
                pool[i]->sceneObject()->SetActive(false);
            }
        }
    }

    // Must hide before it resets the counters, as they tell which nodes were used in this frame.
    void Sweep()
    {
        Hide(m_labels, m_used);
        Hide(m_fills, m_usedFills);
        Hide(m_buttons, m_usedButtons);
        // A tap on a button that was not drawn again belongs to nothing.
        for (size_t i = m_usedButtons; i < m_tapped.size(); ++i) {
            m_tapped[i] = 0;
        }
        m_used = 0;
        m_usedFills = 0;
        m_usedButtons = 0;
    }

    Ref<Canvas> m_canvas;
    std::vector<Ref<Label>> m_labels;
    std::vector<Ref<Image>> m_fills;
    std::vector<Ref<Engine::Button>> m_buttons;
    // One entry per button, 1 from the tap until Button reads it or Sweep drops it.
    std::vector<uint8_t> m_tapped;
    size_t m_used = 0;
    size_t m_usedFills = 0;
    size_t m_usedButtons = 0;
    // Declared last, so the pools and counters that Sweep uses are set up before it is subscribed,
    // and outlive the subscription.
    Subscription m_sweep;
};

} // namespace

void DebugLabels::Draw(Rect rect, std::string_view text, const DebugLabelStyle& style)
{
    Service<DebugLabelCanvas>().Draw(rect, text, style);
}

void DebugLabels::Fill(Rect rect, Color color)
{
    Service<DebugLabelCanvas>().Fill(rect, color);
}

bool DebugLabels::Button(Rect rect, std::string_view text, Color color, float fontSize)
{
    return Service<DebugLabelCanvas>().Button(rect, text, color, fontSize);
}

int32_t DebugLabels::count()
{
    return Service<DebugLabelCanvas>().count();
}

} // namespace Engine
