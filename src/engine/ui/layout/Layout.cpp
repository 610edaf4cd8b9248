#include "engine/ui/layout/Layout.h"

#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LayoutHints.h"

namespace Engine {
namespace {

uint64_t g_rebuildCount = 0;

bool FitsContent(const RectTransform& node, int32_t axis)
{
    const ContentFitter* fitter = FindEnabled<ContentFitter>(node);
    return fitter && fitter->Fits(axis);
}

bool IsPlacedByParent(const Transform& node)
{
    return node.parent() && FindEnabled<LayoutGroup>(*node.parent()) && !LayoutElement::IsIgnored(node);
}

void ArrangeAlong(Transform& transform, int32_t axis, bool isSized)
{
    LayoutGroup* group = nullptr;
    if (auto* node = transform.As<RectTransform>()) {
        if (!isSized && FitsContent(*node, axis)) {
            node->SetSizeAlong(axis, Layout::WantedLength(*node, axis));
        }
        if ((group = FindEnabled<LayoutGroup>(*node))) {
            group->Arrange(axis);
        }
    }
    for (int32_t index = 0; index < transform.childCount(); ++index) {
        Transform& child = *transform.child(index);
        if (child.sceneObject()->activeSelf()) {
            ArrangeAlong(child, axis, group && !LayoutElement::IsIgnored(child));
        }
    }
}

} // namespace

/// The topmost nodes of the layouts that have changed.
class LayoutQueue {
public:
    void Add(const Transform& changed)
    {
        // What a rebuild resizes lies below its root, and is settled by the same rebuild.
        if (m_isRebuilding) {
            return;
        }
        Ref<Transform> top = changed.transform();
        while (top->parent() && FindEnabled<LayoutGroup>(*top->parent())) {
            top = top->parent();
        }
        const Ref<RectTransform> root = top.As<RectTransform>();
        if (root && !root->m_isQueuedForLayout && root->sceneObject()->activeInHierarchy() &&
            (FindEnabled<LayoutGroup>(*root) || FindEnabled<ContentFitter>(*root))) {
            root->m_isQueuedForLayout = true;
            m_roots.push_back(root);
        }
    }

    void Rebuild(Transform& node)
    {
        const bool wasRebuilding = std::exchange(m_isRebuilding, true);
        ++g_rebuildCount;
        Guard([&] {
            ArrangeAlong(node, kAxisX, false);
            ArrangeAlong(node, kAxisY, false);
        });
        m_isRebuilding = wasRebuilding;
    }

    void Flush()
    {
        for (const Ref<RectTransform> root : m_roots) {
            if (root) {
                root->m_isQueuedForLayout = false;
                Rebuild(*root);
            }
        }
        m_roots.clear();
    }

private:
    std::vector<Ref<RectTransform>> m_roots;
    bool m_isRebuilding = false;
};

void Layout::MarkDirty(const Transform& node)
{
    Service<LayoutQueue>().Add(node);
}

void Layout::RebuildNow(Ref<Transform> node)
{
    Service<LayoutQueue>().Rebuild(*node);
    if (IsPlacedByParent(*node)) {
        MarkDirty(*node);
    }
}

void Layout::Flush()
{
    Service<LayoutQueue>().Flush();
}

uint64_t Layout::rebuildCount()
{
    return g_rebuildCount;
}

float Layout::ContentLength(const RectTransform& node, int32_t axis)
{
    if (const LayoutGroup* group = FindEnabled<LayoutGroup>(node)) {
        return group->PreferredLength(axis);
    }
    Graphic* graphic = FindEnabled<Graphic>(node);
    return graphic ? graphic->PreferredLength(axis) : 0;
}

float Layout::WantedLength(const RectTransform& node, int32_t axis)
{
    const LayoutElement* element = FindEnabled<LayoutElement>(node);
    if (element && element->preferredSize()[axis] >= 0) {
        return element->preferredSize()[axis];
    }
    if (FitsContent(node, axis)) {
        return node.GetComponent<ContentFitter>()->Limit(ContentLength(node, axis), axis);
    }
    return element && element->flexibleSize()[axis] > 0 ? 0 : node.size()[axis];
}

} // namespace Engine
