/*
 * Puts an object or its whole tree on a layer and remembers the layer each node had before, so
 * that it can be put back. The nodes and their saved layers are two arrays that share an index.
 * Walks also track whether the layers they meet are all one, kept in m_recursiveLayer, which lets
 * a repeated recursive call return at once. A change of children either syncs the cache or marks
 * it dirty, and the next SetLayer with a valid layer or RestoreCache then rebuilds it.
 */
#include "objects/utilities/GOU_LayerKeeper.h"

#include "engine/core/types/Register.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <unordered_map>

namespace GOUtility {

using namespace Engine;

namespace {

bool IsIgnored(int32_t layer, int32_t ignoreLayerMask)
{
    // Keeping the low five bits makes the shift defined for any layer value. With an ignore mask
    // of 32, layer 5 is ignored and layer 4 is not.
    const uint32_t bit = 1U << (static_cast<uint32_t>(layer) & 31U);
    return ignoreLayerMask != 0 && (static_cast<uint32_t>(ignoreLayerMask) & bit) != 0;
}

bool IsLayer(int32_t layer)
{
    return layer >= 0 && layer < Layers::kCount;
}

/// Visits the tree: each node before its children, a later child's subtree before an earlier one's.
template <class Visit>
void Walk(const Ref<Transform>& root, Visit visit)
{
    std::vector<Ref<Transform>> stack{root};
    while (!stack.empty()) {
        const Ref<Transform> node = std::move(stack.back());
        stack.pop_back();
        visit(node);
        for (int32_t i = 0; i < node->childCount(); ++i) {
            stack.push_back(node->child(i));
        }
    }
}

} // namespace

/// Finds whether all the layers of a walk are one.
class GOU_LayerKeeper::LayerTracker {
public:
    // Clears the result that the tracker writes to, so a caller that still needs the old value
    // must hold its own copy.
    explicit LayerTracker(std::optional<int32_t>& shared) : m_shared(shared) { m_shared.reset(); }

    void Track(int32_t layer)
    {
        // Needed because an empty result also means that nothing was tracked yet: without the
        // flag, layers 5, 8, 5 would end as 5.
        if (!m_tracking) {
            return;
        }
        if (!m_shared || *m_shared == layer) {
            m_shared = layer;
        } else {
            m_shared.reset();
            m_tracking = false;
        }
    }

private:
    std::optional<int32_t>& m_shared;
    bool m_tracking = true;
};

ENGINE_REGISTER(GOU_LayerKeeper)
{
    type.Field("m_autoChildrenSync", &GOU_LayerKeeper::m_autoChildrenSync);
    type.Field("m_autoRestore", &GOU_LayerKeeper::m_autoRestore);
    type.Method("Save", &GOU_LayerKeeper::Save);
    type.Method("RestoreCache", &GOU_LayerKeeper::RestoreCache);
    type.Method("OnDespawned", &GOU_LayerKeeper::OnDespawned);
}

void GOU_LayerKeeper::SetAutoChildrenSync(bool sync)
{
    if (sync != m_autoChildrenSync) {
        m_autoChildrenSync = sync;
        // Catches up with child changes that were only marked while syncing was off.
        if (sync) {
            SyncChildren();
        }
    }
}

std::optional<int32_t> GOU_LayerKeeper::SavedLayerOf(Ref<Transform> node) const
{
    const auto found = std::ranges::find(m_savedGOs, node);
    if (found == m_savedGOs.end()) {
        return std::nullopt;
    }
    return m_savedLayers[static_cast<size_t>(found - m_savedGOs.begin())];
}

void GOU_LayerKeeper::SetLayer(std::optional<int32_t> layer, bool recursive, int32_t ignoreLayerMask)
{
    const Ref<SceneObject> own = sceneObject();
    if (!layer) {
        if (recursive) {
            RestoreCache();
            return;
        }
        const std::optional<int32_t> saved = m_cached ? SavedLayerOf(transform()) : std::nullopt;
        if (!saved || IsIgnored(own->layer(), ignoreLayerMask)) {
            return;
        }
        own->SetLayer(*saved);
        if (m_recursiveLayer && *m_recursiveLayer != *saved) {
            m_recursiveLayer.reset();
        }
        return;
    }
    if (!IsLayer(*layer)) {
        return;
    }
    if (recursive) {
        if (m_recursiveLayer == layer && ignoreLayerMask == 0 && !m_childrenDirty) {
            return;
        }
        if (!m_childrenDirty && m_cached) {
            // A clean cache knows the tree already.
            LayerTracker tracker(m_recursiveLayer);
            for (const Ref<Transform>& node : m_savedGOs) {
                if (!node) {
                    continue;
                }
                const Ref<SceneObject> object = node->sceneObject();
                if (IsIgnored(object->layer(), ignoreLayerMask)) {
                    // An ignored node counts with the layer it keeps, so with 5 applied and an
                    // ignored child on 8 no shared layer results.
                    tracker.Track(object->layer());
                } else {
                    object->SetLayer(*layer);
                    tracker.Track(*layer);
                }
            }
            return;
        }
        m_childrenDirty = false;
        UpdateCache(layer, ignoreLayerMask);
        return;
    }
    m_recursiveLayer.reset();
    // The cache has to be filled before the layer is set, or the new layer would be saved as the
    // old one.
    if (m_childrenDirty || !m_cached) {
        m_childrenDirty = false;
        UpdateCache(std::nullopt, 0);
    }
    if (IsIgnored(own->layer(), ignoreLayerMask)) {
        return;
    }
    own->SetLayer(*layer);
    // The capture may have found one layer for the tree, which no longer holds once this object is
    // on another.
    if (m_recursiveLayer && *m_recursiveLayer != *layer) {
        m_recursiveLayer.reset();
    }
}

// Takes the layer by value, which SyncChildren relies on: it passes m_recursiveLayer, and the
// capture clears that field before it uses the layer.
void GOU_LayerKeeper::UpdateCache(std::optional<int32_t> layer, int32_t ignoreLayerMask)
{
    if (m_cached) {
        Recapture(layer, ignoreLayerMask);
    } else {
        FreshCapture(layer, ignoreLayerMask);
    }
}

void GOU_LayerKeeper::FreshCapture(std::optional<int32_t> layer, int32_t ignoreLayerMask)
{
    m_cached = true;
    m_savedGOs.clear();
    m_savedLayers.clear();
    LayerTracker tracker(m_recursiveLayer);
    Walk(transform(), [&](const Ref<Transform>& node) {
        const Ref<SceneObject> object = node->sceneObject();
        const int32_t current = object->layer();
        m_savedGOs.push_back(node);
        m_savedLayers.push_back(current);
        if (layer && !IsIgnored(current, ignoreLayerMask)) {
            object->SetLayer(*layer);
            tracker.Track(*layer);
        } else {
            tracker.Track(current);
        }
    });
}

// Walks the tree anew but keeps what was first saved. A node saved with 0 and now on 8 keeps 0, a
// new child on 3 is saved with 3, and a node that has left the tree drops out without being
// restored.
void GOU_LayerKeeper::Recapture(std::optional<int32_t> layer, int32_t ignoreLayerMask)
{
    std::unordered_map<Ref<Transform>, int32_t> saved;
    for (size_t i = 0; i < m_savedGOs.size(); ++i) {
        if (m_savedGOs[i]) {
            saved.emplace(m_savedGOs[i], m_savedLayers[i]);
        }
    }
    m_savedGOs.clear();
    m_savedLayers.clear();
    LayerTracker tracker(m_recursiveLayer);
    Walk(transform(), [&](const Ref<Transform>& node) {
        const Ref<SceneObject> object = node->sceneObject();
        const int32_t current = object->layer();
        const auto known = saved.find(node);
        const int32_t savedLayer = known != saved.end() ? known->second : current;
        m_savedGOs.push_back(node);
        m_savedLayers.push_back(savedLayer);
        if (!layer) {
            tracker.Track(savedLayer);
        } else if (IsIgnored(current, ignoreLayerMask)) {
            tracker.Track(current);
        } else {
            object->SetLayer(*layer);
            tracker.Track(*layer);
        }
    });
}

// The cache outlives the restore, so later calls still know the saved layers.
void GOU_LayerKeeper::RestoreCache()
{
    m_recursiveLayer.reset();
    const bool wasDirty = std::exchange(m_childrenDirty, false);
    if (!m_cached) {
        return;
    }
    LayerTracker tracker(m_recursiveLayer);
    // After a change of children the tree itself is walked: known nodes go back to their saved
    // layer, new ones keep theirs and join the cache.
    if (wasDirty) {
        std::unordered_map<Ref<Transform>, int32_t> saved;
        for (size_t i = 0; i < m_savedGOs.size(); ++i) {
            if (m_savedGOs[i]) {
                saved.emplace(m_savedGOs[i], m_savedLayers[i]);
            }
        }
        m_savedGOs.clear();
        m_savedLayers.clear();
        Walk(transform(), [&](const Ref<Transform>& node) {
            const Ref<SceneObject> object = node->sceneObject();
            int32_t restored = object->layer();
            if (const auto known = saved.find(node); known != saved.end()) {
                restored = known->second;
                object->SetLayer(restored);
            }
            m_savedGOs.push_back(node);
            m_savedLayers.push_back(restored);
            tracker.Track(restored);
        });
        return;
    }
    // Runs backwards, so that erasing a destroyed node's entry does not shift those still to come.
    // Both arrays lose the same index.
    for (size_t i = m_savedGOs.size(); i-- > 0;) {
        if (!m_savedGOs[i]) {
            m_savedGOs.erase(m_savedGOs.begin() + static_cast<ptrdiff_t>(i));
            m_savedLayers.erase(m_savedLayers.begin() + static_cast<ptrdiff_t>(i));
            continue;
        }
        m_savedGOs[i]->sceneObject()->SetLayer(m_savedLayers[i]);
        tracker.Track(m_savedLayers[i]);
    }
}

void GOU_LayerKeeper::SyncChildren()
{
    // With a shared layer, new children are put on it; without one, or with syncing off, they are
    // only added to the cache.
    if (m_autoChildrenSync && m_recursiveLayer) {
        UpdateCache(m_recursiveLayer, 0);
    } else {
        UpdateCache(std::nullopt, 0);
    }
}

void GOU_LayerKeeper::OnChildrenChanged()
{
    if (m_autoChildrenSync) {
        SyncChildren();
    } else {
        m_childrenDirty = true;
    }
}

void GOU_LayerKeeper::OnTeardown()
{
    // Restoring comes first, since it works from the arrays cleared below.
    if (m_autoRestore) {
        RestoreCache();
    }
    m_savedGOs.clear();
    m_savedLayers.clear();
    m_cached = false;
}

} // namespace GOUtility
