/*
 * Cloning goes over a hierarchy in passes: the first builds the copies and records which source
 * each belongs to, the second fills in their fields, and the callbacks come last. The result is a
 * template, which CloneAsTemplate returns as it is. CloneFor goes on to bring it to life, under a
 * parent or in the active scene, and returns the copy of whichever object was asked for.
 */
#include "engine/core/Log.h"
#include "engine/core/types/Member.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"

namespace Engine {

/// Copies a hierarchy into a template: first every object, so that each reference has somewhere to go, then the fields.
class Cloner {
public:
    explicit Cloner(SceneObject& source) : m_root(CopyStructure(source))
    {
        m_root->SetName(source.name() + "(Clone)");
        for (const auto& [from, to] : m_components) {
            CopyFields(*from, *to, m_copies);
        }
        // A loop of its own, so that a callback that follows a reference to another copy finds the
        // fields there already filled.
        for (const auto& [from, to] : m_components) {
            Guard([&] {
                to->OnClonedFrom(*from);
                to->OnFieldsLoaded();
            });
        }
    }

    Ref<SceneObject> root() const { return m_root; }
    Ref<Object> CopyOf(Object& source) const { return m_copies.at(&source); }

private:
    Ref<SceneObject> CopyStructure(SceneObject& source)
    {
        const Ref<Transform> transform = source.transform();
        const Ref<SceneObject> copy = SceneObject::CreateTemplate(source.name(), &transform->GetType());
        copy->m_activeSelf = source.m_activeSelf;
        copy->m_layer = source.m_layer;
        copy->m_tag = source.m_tag;
        m_copies.emplace(&source, copy);

        for (Component* from : source.components()) {
            // CreateTemplate has already made a transform of the source's type, so that one is
            // paired up rather than attached again.
            Component* to = from == transform.get() ? copy->transform().get() : &copy->Attach(from->GetType());
            m_copies.emplace(from, to);
            m_components.emplace_back(from, to);
        }
        for (int32_t i = 0; i < transform->childCount(); ++i) {
            CopyStructure(*transform->child(i)->sceneObject())->transform()->Link(copy->transform().get());
        }
        return copy;
    }

    CloneMap m_copies;
    std::vector<std::pair<Component*, Component*>> m_components;
    // Must stay declared after the two containers: members are initialised in order of
    // declaration, and the initialiser of this one fills both.
    Ref<SceneObject> m_root;
};

Ref<SceneObject> SceneObject::CloneUnder(Ref<Transform> parent, KeepWorld keepWorld)
{
    return CloneFor(*this, parent, keepWorld).As<SceneObject>();
}

Ref<SceneObject> SceneObject::CloneAsTemplate()
{
    return Cloner(*this).root();
}

Ref<Object> SceneObject::MakeClone()
{
    return CloneFor(*this, nullptr, KeepWorld::Yes);
}

Ref<Object> SceneObject::CloneFor(Object& wanted, Ref<Transform> parent, KeepWorld keepWorld)
{
    const Cloner cloner(*this);
    const Ref<Transform> copy = cloner.root()->transform();
    // The root of the copy has no parent yet, so its local placement is its world placement, which
    // SetParent can then keep.
    if (keepWorld == KeepWorld::Yes && m_transform->parent()) {
        copy->SetLocalPlacement(m_transform->position(), m_transform->rotation(), m_transform->worldScale());
    }
    if (parent) {
        copy->SetParent(parent, keepWorld);
    } else {
        Scenes::active()->Adopt(cloner.root());
    }
    return cloner.CopyOf(wanted);
}

} // namespace Engine
