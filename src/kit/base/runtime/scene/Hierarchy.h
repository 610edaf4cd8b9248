#pragma once

#include "engine/scene/Transform.h"
#include "kit/base/Kit.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

/// Helpers over the scene graph, for the main thread. A null or destroyed argument throws unless it says otherwise.
/// Searches for components are in Components.h.
namespace OrvenKit::EngineUtils {

inline constexpr std::string_view kEditorOnlyTag = "EditorOnly";

/// World position, world rotation and local scale.
struct TransformData {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

TransformData GetTransformData(Ref<Transform> trans);
/// These reset the local placement and return their argument.
Ref<Transform> Reset(Ref<Transform> trans);
Ref<SceneObject> ResetTransform(Ref<SceneObject> go);
/// Does nothing for a null `t`.
void SetParentAndReset(Ref<Transform> t, Ref<Transform> parent);
/// Copies the parent and the local placement.
void CopyTransform(Ref<Transform> from, Ref<Transform> to);
/// Copies what `TransformData` holds.
void CopyTransformSRT(Ref<Transform> from, Ref<Transform> to);
/// The local x scale that gives a world x scale of 1; 1 for null.
float GetTransformScaleX(Ref<Transform> trans);
/// Makes the world scale 1 on each axis where it is not 0. Accepts null.
Ref<Transform> ResetLossyScale(Ref<Transform> trans);
Ref<Transform> RequireChildTransform(Ref<Transform> parent, std::string_view childName);

/// `targetParent` if it is `current` or lies above it; else null. Accepts null.
Ref<Transform> FindParent(Ref<Transform> current, Ref<Transform> targetParent);
/// Whether `parent` lies above `child`.
bool CheckChild(Ref<Transform> parent, Ref<Transform> child);
std::string GetHierarchyPath(Ref<Transform> trans);
/// The names below `from`; the whole path when `from` is not above.
std::string GetHierarchyPathFrom(Ref<Transform> trans, Ref<Transform> from);
int32_t GetHierarchyDepth(Ref<Transform> trans);
/// The number of objects between the two; -1 when `from` is not above.
int32_t GetHierarchyDepthFrom(Ref<Transform> trans, Ref<Transform> from);
/// These accept null, and go from the last child to the first.
void DetachAllChildren(Ref<Transform> t);
void DestroyAllChildren(Ref<Transform> t);

/// Depth first, the last child first. The walker returns whether to go below the object that it was given.
void WalkHierarchy(Ref<Transform> current, const std::function<bool(Ref<Transform>)>& walker);
/// The first object of that name in the order of `WalkHierarchy`, `current` included.
Ref<Transform> SearchHierarchy(Ref<Transform> current, std::string_view name, bool ignoreCase = false);

/// Appends the descendants whose names hold the text in any case, without looking below a match.
void FindAllChildContainsString(Ref<Transform> parent, std::string_view contains, std::vector<Ref<Transform>>& result,
                                bool includeDeactive = false);
/// These give the first active descendant that matches, depth first.
Ref<Transform> FindChildWithName(Ref<Transform> parent, std::string_view name, bool isIgnoreCase = false);
Ref<Transform> FindChildContainsName(Ref<Transform> parent, std::string_view contains, bool isIgnoreCase = false);

/// A name that is no layer sets bit 31.
int32_t GetLayerMask(std::initializer_list<std::string_view> layers);
void SetLayer(Ref<Transform> trans, int32_t layer, bool recursively = false);
/// An object whose layer is in the mask keeps it, but those below it are still visited.
void SetLayerRecursively(Ref<Transform> trans, int32_t layer, int32_t ignoreLayerMask = 0);
/// Sets the sorting order of each object's first renderer.
void SetRenderOrder(Ref<Transform> trans, int32_t orderId, bool recursive = false);
/// Accepts null.
void SetSceneObjectActive(Ref<Transform> tran, bool isActive);

/// At the end of the frame while playing, and at once otherwise. Accepts null.
void DestroyObject(Ref<Object> o);

/// The same, and clears a reference that was live.
template <class T>
void DestroyAndClear(Ref<T>& o)
{
    if (o) {
        DestroyObject(std::exchange(o, nullptr));
    }
}

/// Replaces the application's data path at the start of `path` by "Assets".
std::string RelateToAssetsPath(std::string_view path);

} // namespace OrvenKit::EngineUtils
