/*
 * Computes the stored fields of authored objects by trying their recipes on live engine objects,
 * which are destroyed again when their scope ends. LinkAssets visits the objects that have a
 * recipe. A SceneObject stands for its asset's whole hierarchy and becomes a list of nodes with
 * their components, while an object of another type goes through a single FieldLinker.
 */
#include "pack/objects/Linking.h"

#include "engine/assets/format/ObjectFormat.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "pack/objects/FieldLinker.h"

namespace Pack {

using namespace Engine;

namespace {

/// An engine object that lasts for a scope.
template <class T>
class Specimen {
public:
    explicit Specimen(Ref<T> object) : m_object(object) {}
    // Two copies would each destroy the same object.
    Specimen(const Specimen&) = delete;
    ~Specimen() { DestroyNow(m_object); }

    T& operator*() const { return *m_object; }
    T* operator->() const { return &*m_object; }

private:
    Ref<T> m_object;
};

/// A node without a layer of its own is on its parent's.
int LayerOf(const Hierarchy& hierarchy, size_t index)
{
    const Hierarchy::Node& node = hierarchy.nodes()[index];
    if (const Recipe* layer = node.recipe->Find("layer")) {
        return layer->Integer(0, Layers::kCount - 1);
    }
    // With layer 5 on the root and none on its child and grandchild, all three get 5. The default
    // applies only when no node up to the root names a layer.
    return node.parent ? LayerOf(hierarchy, *node.parent) : Layers::kDefault;
}

Value NodeFields(const Hierarchy& hierarchy, size_t index)
{
    const Hierarchy::Node& node = hierarchy.nodes()[index];
    return Value::Map{{"name", node.name},
                      {"active", node.recipe->FlagOr("active", true)},
                      {"layer", LayerOf(hierarchy, index)},
                      {"tag", node.recipe->TextOr("tag", SceneObject::kUntagged)}};
}

Value LinkNode(Build& build, Asset& asset, const Hierarchy& hierarchy, size_t index)
{
    const Hierarchy::Node& node = hierarchy.nodes()[index];
    const Specimen specimen(SceneObject::CreateTemplate(node.name, node.parts.front().type));
    FieldLinker linker(build.assets(), asset, FieldLinker::Place{hierarchy, index});

    Value components;
    for (const Hierarchy::Part& part : node.parts) {
        Value stored;
        stored.Set(ObjectFormat::kType, part.type->fullName());
        if (part.recipe) {
            // The list is null only until the first part has been added, so the first part is
            // tried on the transform that the specimen already has and later ones on components
            // added to it. A part without a recipe is stored with its type alone.
            const Ref<Component> component =
                components.isNull() ? specimen->transform() : specimen->AddComponent(*part.type);
            build.Attempt(
                [&] { stored.Set(ObjectFormat::kFields, linker.Link((*part.recipe)["fields"], *component)); });
        }
        components.Add(std::move(stored));
    }

    Value stored;
    if (node.parent) {
        stored.Set(ObjectFormat::kParent, *node.parent);
    }
    stored.Set(ObjectFormat::kFields, NodeFields(hierarchy, index));
    stored.Set(ObjectFormat::kComponents, std::move(components));
    return stored;
}

Value LinkHierarchy(Build& build, Asset& asset)
{
    const Hierarchy hierarchy(asset);
    Value::List nodes;
    for (size_t index = 0; index < hierarchy.nodes().size(); ++index) {
        // Keeps the hierarchy's order, because a stored parent is an index into it.
        nodes.push_back(LinkNode(build, asset, hierarchy, index));
    }
    return Value::Map{{std::string(ObjectFormat::kNodes), std::move(nodes)}};
}

Value LinkObject(Build& build, Asset& asset, const Asset::Object& object)
{
    if (*object.type == TypeOf<SceneObject>()) {
        return LinkHierarchy(build, asset);
    }
    const Specimen specimen(object.type->Create());
    return FieldLinker(build.assets(), asset).Link(*object.authored, *specimen);
}

} // namespace

void LinkAssets(Build& build)
{
    for (auto& [path, asset] : build.assets()) {
        for (Asset::Object& object : asset.objects) {
            if (object.authored) {
                // The fields are assigned only once the whole object has been linked, so a throw
                // leaves them as they were.
                build.Attempt([&] { object.fields = LinkObject(build, asset, object); });
            }
        }
    }
}

} // namespace Pack
