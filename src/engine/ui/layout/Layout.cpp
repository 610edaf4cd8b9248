/*
 * Finds which layouts a change affects and settles their sizes from the top down. A change climbs
 * to the topmost node it can influence, which waits in a queue until the flush. A rebuild then
 * walks that node's subtree once per axis, letting fitters set sizes and groups place their
 * children. The lengths it asks for come from the nodes' content, explicit sizes or current sizes.
 */
#include "engine/ui/layout/Layout.h"

#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LayoutHints.h"
#include "engine/ui/scrolling/ScrollView.h"

namespace Engine {
namespace {

uint64_t g_rebuildCount = 0;

bool FitsContent(const RectTransform& node, int32_t axis)
{
    const ContentFitter* fitter = FindEnabled<ContentFitter>(node);
    return fitter && fitter->Fits(axis);
}

/// The scroll of which the node is the content, when it fits that content along an axis: it then grows and shrinks
/// with it.
Ref<Transform> FittingScrollOf(const Transform& node)
{
    const Ref<Transform> viewport = node.parent();
    const Ref<Transform> scroll = viewport ? viewport->parent() : nullptr;
    const ScrollView* view = scroll ? FindEnabled<ScrollView>(*scroll) : nullptr;
    const RectTransform* fitted = scroll ? scroll.As<RectTransform>().get() : nullptr;
    // Being two levels below a scroll is not enough; the node must be the very content that the
    // scroll names.
    if (view == nullptr || fitted == nullptr || view->content().get() != &node) {
        return nullptr;
    }
    return FitsContent(*fitted, kAxisX) || FitsContent(*fitted, kAxisY) ? scroll : nullptr;
}

bool IsPlacedByParent(const Transform& node)
{
    return node.parent() && FindEnabled<LayoutGroup>(*node.parent()) && !LayoutElement::IsIgnored(node);
}

void ArrangeAlong(Transform& transform, int32_t axis, bool isSized)
{
    LayoutGroup* group = nullptr;
    if (auto* node = transform.As<RectTransform>()) {
        // A length given by the parent's group stands. Fitting again here would undo the share the
        // group has just handed out.
        if (!isSized && FitsContent(*node, axis)) {
            node->SetSizeAlong(axis, Layout::WantedLength(*node, axis));
        }
        // The group runs after its node has its own length, as the room it divides is measured
        // from that, and before the children, whose groups need theirs.
        if ((group = FindEnabled<LayoutGroup>(*node))) {
            group->Arrange(axis);
        }
    }
    for (int32_t index = 0; index < transform.childCount(); ++index) {
        Transform& child = *transform.child(index);
        if (child.sceneObject()->activeSelf()) {
            // A child that the group ignores has not been given a length, so its own fitter may
            // still act.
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
        // Climbs while the level above could be affected: a group may have to move the siblings,
        // and a fitting scroll may change its own length. Starting lower would leave those as they
        // were.
        Ref<Transform> top = changed.transform();
        for (;;) {
            if (top->parent() && FindEnabled<LayoutGroup>(*top->parent())) {
                top = top->parent();
            } else if (const Ref<Transform> scroll = FittingScrollOf(*top)) {
                top = scroll;
            } else {
                break;
            }
        }
        const Ref<RectTransform> root = top.As<RectTransform>();
        // The flag keeps a node from being queued twice between flushes. Inactive nodes are passed
        // over, as are those with neither a group nor a fitter.
        if (root && !root->m_isQueuedForLayout && root->sceneObject()->activeInHierarchy() &&
            (FindEnabled<LayoutGroup>(*root) || FindEnabled<ContentFitter>(*root))) {
            root->m_isQueuedForLayout = true;
            m_roots.push_back(root);
        }
    }

    void Rebuild(Transform& node)
    {
        // The former value is put back afterwards, so a rebuild started inside another does not
        // reopen the queue while the outer one is still running.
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
        // A root may have been destroyed since it was queued, hence the test. Changes made during
        // a rebuild are not queued, so the list does not grow under this loop.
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
    // The node may now have another length, which its parent's group has to take into account at
    // the next flush.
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
    // A scroll is as long as its content, and what lies around the viewport.
    if (const ScrollView* view = FindEnabled<ScrollView>(node); view && view->content()) {
        const RectTransform& content = *view->content();
        const Ref<RectTransform> viewport = view->viewport();
        // If the scroll is 320 long and its viewport 300, the 20 around it are added, so content
        // of 500 asks for 520.
        const float around = viewport ? node.size()[axis] - viewport->size()[axis] : 0;
        return WantedLength(content, axis) + around;
    }
    Graphic* graphic = FindEnabled<Graphic>(node);
    return graphic ? graphic->PreferredLength(axis) : 0;
}

float Layout::WantedLength(const RectTransform& node, int32_t axis)
{
    const LayoutElement* element = FindEnabled<LayoutElement>(node);
    // A preferred size wins over everything else, and a negative one counts as not set; zero is a
    // valid request.
    if (element && element->preferredSize()[axis] >= 0) {
        return element->preferredSize()[axis];
    }
    if (FitsContent(node, axis)) {
        return node.GetComponent<ContentFitter>()->Limit(ContentLength(node, axis), axis);
    }
    // A flexible node asks for nothing, since its current size may be the share it got last time.
    // Counting that as a need would keep it from shrinking again.
    return element && element->flexibleSize()[axis] > 0 ? 0 : node.size()[axis];
}

} // namespace Engine
