#pragma once

#include "engine/core/Ref.h"

#include <span>

namespace Engine {

class SceneObject;

/// Merges the meshes of renderers that draw with one material, layer and place in the drawing order into one mesh each,
/// drawn by a renderer of its own under the batch's root; the merged renderers then report isPartOfStaticBatch and
/// draw nothing themselves. The merged meshes stay where they were when they were merged. Renderers of several
/// materials, and those merged already, are left as they are.
class StaticBatches {
public:
    /// Every active mesh renderer under the root.
    static void Combine(Ref<SceneObject> root);
    /// The renderers on these objects, into batches under the root.
    static void Combine(std::span<const Ref<SceneObject>> objects, Ref<SceneObject> root);
};

} // namespace Engine
