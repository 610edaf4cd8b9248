#include "engine/ui/debug/DebugLabels.h"

#include "engine/core/Frame.h"
#include "engine/core/Service.h"
#include "engine/render/Screen.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/text/Label.h"

#include <vector>

namespace Engine {
namespace {

constexpr int32_t kOverEverything = 32767;

/// One overlay canvas that keeps its labels from frame to frame, and hides those that were not asked for again.
class DebugLabelCanvas {
public:
    DebugLabelCanvas() : m_sweep(Frame::On(Phase::End).Subscribe([this] { Sweep(); })) {}

    void Draw(Rect rect, std::string_view text, const DebugLabelStyle& style)
    {
        const Ref<Label> label = Next();
        const Ref<RectTransform> node = label->transform().As<RectTransform>();
        // The canvas measures from the bottom left.
        const float bottom = static_cast<float>(Screen::height()) - rect.yMax();
        node->SetAnchors({0, 0}, {0, 0});
        node->SetPivot({0, 0});
        node->SetAnchoredPosition({rect.x, bottom});
        node->SetSizeDelta(rect.size());
        label->SetText(text);
        label->SetColor(style.color);
        label->SetFontSize(style.fontSize);
        label->SetAlignment(style.alignment);
        label->sceneObject()->SetActive(true);
    }

    int32_t count() const { return m_used; }

private:
    Ref<Label> Next()
    {
        if (!m_canvas) {
            m_labels.clear();
            const Ref<RectTransform> root = RectTransform::Create("[DebugLabels]");
            root->sceneObject()->SetLayer(Layers::kUI);
            Scenes::KeepAcrossLoads(root->sceneObject());
            m_canvas = root->sceneObject()->AddComponent<Canvas>();
            m_canvas->SetOverrideSorting(true);
            m_canvas->SetSortingOrder(kOverEverything);
        }
        m_canvas->SetReferenceSize(Screen::size());
        std::erase_if(m_labels, [](const Ref<Label>& label) { return !label; });
        if (m_used == static_cast<int32_t>(m_labels.size())) {
            const Ref<RectTransform> node = RectTransform::Create("Label", m_canvas->transform());
            const Ref<Label> label = node->sceneObject()->AddComponent<Label>();
            label->SetRichText(false);
            label->SetWrap(false);
            m_labels.push_back(label);
        }
        return m_labels[m_used++];
    }

    void Sweep()
    {
        for (size_t i = m_used; i < m_labels.size(); ++i) {
            if (m_labels[i]) {
                m_labels[i]->sceneObject()->SetActive(false);
            }
        }
        m_used = 0;
    }

    Ref<Canvas> m_canvas;
    std::vector<Ref<Label>> m_labels;
    int32_t m_used = 0;
    Subscription m_sweep;
};

} // namespace

void DebugLabels::Draw(Rect rect, std::string_view text, const DebugLabelStyle& style)
{
    Service<DebugLabelCanvas>().Draw(rect, text, style);
}

int32_t DebugLabels::count()
{
    return Service<DebugLabelCanvas>().count();
}

} // namespace Engine
