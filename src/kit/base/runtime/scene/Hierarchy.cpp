#include "kit/base/runtime/scene/Hierarchy.h"

#include "engine/core/Application.h"
#include "engine/core/Arithmetic.h"
#include "engine/core/Text.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/scene/Layers.h"

#include <limits>

namespace OrvenKit::EngineUtils {
namespace {

using NameTest = bool (*)(std::string_view name, std::string_view wanted);

bool Equals(std::string_view name, std::string_view wanted)
{
    return name == wanted;
}

Ref<Transform> FindActiveDescendant(Ref<Transform> parent, NameTest matches, std::string_view wanted)
{
    for (int32_t i = 0; i < parent->childCount(); ++i) {
        const Ref<Transform> child = parent->child(i);
        if (child->sceneObject()->activeInHierarchy() && matches(child->name(), wanted)) {
            return child;
        }
        if (const Ref<Transform> found = FindActiveDescendant(child, matches, wanted)) {
            return found;
        }
    }
    return nullptr;
}

void ForEachChildBackwards(Ref<Transform> t, void (*action)(Ref<Transform>))
{
    std::vector<Ref<Transform>> children = t ? t->children() : std::vector<Ref<Transform>>();
    for (; !children.empty(); children.pop_back()) {
        if (children.back()) {
            action(children.back());
        }
    }
}

} // namespace

TransformData GetTransformData(Ref<Transform> trans)
{
    return {trans->position(), trans->rotation(), trans->localScale()};
}

Ref<Transform> Reset(Ref<Transform> trans)
{
    trans->SetLocalPlacement({}, {}, Vector3::One());
    return trans;
}

Ref<SceneObject> ResetTransform(Ref<SceneObject> go)
{
    Reset(go->transform());
    return go;
}

void SetParentAndReset(Ref<Transform> t, Ref<Transform> parent)
{
    if (t) {
        t->SetParent(parent);
        Reset(t);
    }
}

void CopyTransform(Ref<Transform> from, Ref<Transform> to)
{
    to->SetParent(from->parent());
    to->SetLocalPlacement(from->localPosition(), from->localRotation(), from->localScale());
}

void CopyTransformSRT(Ref<Transform> from, Ref<Transform> to)
{
    to->SetPosition(from->position());
    to->SetRotation(from->rotation());
    to->SetLocalScale(from->localScale());
}

float GetTransformScaleX(Ref<Transform> trans)
{
    constexpr float kTiny = std::numeric_limits<float>::denorm_min();
    float product = 1;
    for (; trans; trans = trans->parent()) {
        const float world = trans->worldScale().x;
        const float local = trans->localScale().x;
        if (world > kTiny) {
            return product * (local / world);
        }
        if (local > kTiny) {
            product *= local;
        }
    }
    return product;
}

Ref<Transform> ResetLossyScale(Ref<Transform> trans)
{
    if (trans) {
        const auto undone = [](float local, float world) { return world == 0 ? local : local / world; };
        const Vector3 local = trans->localScale();
        const Vector3 world = trans->worldScale();
        trans->SetLocalScale({undone(local.x, world.x), undone(local.y, world.y), undone(local.z, world.z)});
    }
    return trans;
}

Ref<Transform> RequireChildTransform(Ref<Transform> parent, std::string_view childName)
{
    Ref<Transform> child = parent->Find(childName);
    if (!child) {
        child = SceneObject::Create(childName)->transform();
        child->SetParent(parent);
    }
    return child;
}

Ref<Transform> FindParent(Ref<Transform> current, Ref<Transform> targetParent)
{
    return current && targetParent && current->IsChildOf(targetParent) ? targetParent : nullptr;
}

bool CheckChild(Ref<Transform> parent, Ref<Transform> child)
{
    return FindParent(child->parent(), parent) != nullptr;
}

std::string GetHierarchyPath(Ref<Transform> trans)
{
    return trans->path();
}

std::string GetHierarchyPathFrom(Ref<Transform> trans, Ref<Transform> from)
{
    if (trans == from) {
        return {};
    }
    return trans->path().substr(CheckChild(from, trans) ? from->path().size() + 1 : 0);
}

int32_t GetHierarchyDepth(Ref<Transform> trans)
{
    return trans->parent() ? GetHierarchyDepth(trans->parent()) + 1 : 0;
}

int32_t GetHierarchyDepthFrom(Ref<Transform> trans, Ref<Transform> from)
{
    return CheckChild(from, trans) ? GetHierarchyDepth(trans) - GetHierarchyDepth(from) - 1 : -1;
}

void DetachAllChildren(Ref<Transform> t)
{
    ForEachChildBackwards(t, [](Ref<Transform> child) { child->SetParent(nullptr); });
}

void DestroyAllChildren(Ref<Transform> t)
{
    ForEachChildBackwards(t, [](Ref<Transform> child) { DestroyNow(child->sceneObject()); });
}

void WalkHierarchy(Ref<Transform> current, const std::function<bool(Ref<Transform>)>& walker)
{
    std::vector<Ref<Transform>> stack{current};
    while (!stack.empty()) {
        const Ref<Transform> visited = stack.back();
        stack.pop_back();
        // A walker is never handed an object that an earlier visit has destroyed, which would throw in it.
        if (visited && walker(visited) && visited) {
            for (int32_t i = 0; i < visited->childCount(); ++i) {
                stack.push_back(visited->child(i));
            }
        }
    }
}

Ref<Transform> SearchHierarchy(Ref<Transform> current, std::string_view name, bool ignoreCase)
{
    const NameTest matches = ignoreCase ? Text::EqualsIgnoreCase : Equals;
    Ref<Transform> found;
    WalkHierarchy(current, [&](Ref<Transform> visited) {
        if (!found && matches(visited->name(), name)) {
            found = visited;
        }
        return !found;
    });
    return found;
}

void FindAllChildContainsString(Ref<Transform> parent, std::string_view contains, std::vector<Ref<Transform>>& result,
                                bool includeDeactive)
{
    for (const Ref<Transform> child : parent->children()) {
        if (Text::ContainsIgnoreCase(child->name(), contains) &&
            (includeDeactive || child->sceneObject()->activeInHierarchy())) {
            result.push_back(child);
        } else {
            FindAllChildContainsString(child, contains, result, includeDeactive);
        }
    }
}

Ref<Transform> FindChildWithName(Ref<Transform> parent, std::string_view name, bool isIgnoreCase)
{
    return FindActiveDescendant(parent, isIgnoreCase ? Text::EqualsIgnoreCase : Equals, name);
}

Ref<Transform> FindChildContainsName(Ref<Transform> parent, std::string_view contains, bool isIgnoreCase)
{
    return FindActiveDescendant(parent, isIgnoreCase ? Text::ContainsIgnoreCase : Text::Contains, contains);
}

int32_t GetLayerMask(std::initializer_list<std::string_view> layers)
{
    int32_t mask = 0;
    for (const std::string_view name : layers) {
        mask |= ShiftLeft(1, Layers::IndexOf(name));
    }
    return mask;
}

void SetLayer(Ref<Transform> trans, int32_t layer, bool recursively)
{
    if (recursively) {
        SetLayerRecursively(trans, layer);
    } else {
        trans->sceneObject()->SetLayer(layer);
    }
}

void SetLayerRecursively(Ref<Transform> trans, int32_t layer, int32_t ignoreLayerMask)
{
    if ((ShiftLeft(1, trans->sceneObject()->layer()) & ignoreLayerMask) == 0) {
        trans->sceneObject()->SetLayer(layer);
    }
    for (int32_t i = 0; i < trans->childCount(); ++i) {
        SetLayerRecursively(trans->child(i), layer, ignoreLayerMask);
    }
}

void SetRenderOrder(Ref<Transform> trans, int32_t orderId, bool recursive)
{
    if (const Ref<Renderer> renderer = trans->GetComponent<Renderer>()) {
        renderer->SetSortingOrder(orderId);
    }
    for (int32_t i = 0; recursive && i < trans->childCount(); ++i) {
        SetRenderOrder(trans->child(i), orderId, true);
    }
}

void SetSceneObjectActive(Ref<Transform> tran, bool isActive)
{
    if (tran) {
        tran->sceneObject()->SetActive(isActive);
    }
}

void DestroyObject(Ref<Object> o)
{
    if (Application::profile().isPlaying) {
        Destroy(o);
    } else {
        DestroyNow(o);
    }
}

std::string RelateToAssetsPath(std::string_view path)
{
    const std::string& dataPath = Application::info().packagePath;
    return path.starts_with(dataPath) ? "Assets" + std::string(path.substr(dataPath.size())) : std::string(path);
}

} // namespace OrvenKit::EngineUtils
