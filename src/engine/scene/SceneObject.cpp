/*
 * Keeps a tree of objects in which the scene and the active state are handed down from parent to
 * child. A change runs in two phases: PropagateState writes the new state through the subtree and
 * collects the components whose active state flipped, and RefreshAll then makes their callbacks,
 * which thus meet a tree that is already up to date. Destruction deactivates, tears down and
 * retires, in that order, and tests whether the object is still alive after callbacks. Component
 * lists are copied into a Worklist before they are called, since callbacks may change the
 * originals.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <utility>

namespace Engine {

namespace {

/// A list of components to call, which callbacks cannot disturb. Lists are reused, so that switching an object on and
/// off allocates nothing.
class Worklist {
public:
    Worklist()
    {
        // The list is taken out of the spares while in use, so a callback that needs a worklist of
        // its own gets a different one.
        if (auto& spares = Service<Spares>().lists; !spares.empty()) {
            items = std::move(spares.back());
            spares.pop_back();
        } else {
            // Room for a window's components from the start: a list that reached a new high as a larger window than
            // ever opened, in the middle of a fight, took the heap then.
            items.reserve(kRoom);
        }
    }

    ~Worklist()
    {
        // Clearing a vector keeps its capacity, which is what makes the list worth handing back.
        items.clear();
        Service<Spares>().lists.push_back(std::move(items));
    }

    std::vector<Component*> items;

private:
    static constexpr size_t kRoom = 512;

    struct Spares {
        std::vector<std::vector<Component*>> lists;
    };
};

bool Deliver(std::span<Component* const> components, std::string_view name, std::span<const Value> arguments)
{
    bool wasReceived = false;
    for (Component* component : components) {
        const Member* method = component->GetType().FindMember(name);
        // Tested just before each call, because an earlier receiver may have destroyed a later
        // one.
        if (method && method->kind == Member::Kind::Method && component->isAwake() && !component->isDying()) {
            // Set before the call, so a method that fails inside the Guard still counts as
            // received.
            wasReceived = true;
            // With three arguments, a method of one parameter gets the first. With fewer arguments
            // than parameters, all of them are passed and none are made up.
            const size_t count = std::min(arguments.size(), method->parameters.size());
            Guard([&] { method->Call(*component, arguments.first(count)); });
        }
    }
    return wasReceived;
}

} // namespace

ENGINE_REGISTER(SceneObject)
{
    type.Property("name", &SceneObject::name, &SceneObject::SetName);
    type.Property("active", &SceneObject::activeSelf, &SceneObject::SetActive);
    type.Property("layer", &SceneObject::layer, &SceneObject::SetLayer);
    type.Property("tag", &SceneObject::tag, &SceneObject::SetTag);
}

Ref<SceneObject> SceneObject::Create(std::string_view name, Ref<Transform> parent)
{
    return Create(name, parent, TypeOf<Transform>());
}

Ref<SceneObject> SceneObject::Create(std::string_view name, Ref<Transform> parent, const Type& transformType)
{
    // Built as a template first, so the transform is in place before the object joins a parent or
    // scene and can become active.
    const Ref<SceneObject> object = CreateTemplate(name, &transformType);
    if (parent) {
        object->transform()->SetParent(parent, KeepWorld::No);
    } else {
        Scenes::active()->Adopt(object);
    }
    return object;
}

Ref<SceneObject> SceneObject::CreateTemplate(std::string_view name, const Type* transformType)
{
    const Type& type = transformType ? *transformType : TypeOf<Transform>();
    if (!type.IsA(TypeOf<Transform>()) || !type.canCreate()) {
        throw std::invalid_argument(type.fullName() + " is not a transform");
    }
    const Ref<SceneObject> object = TypeOf<SceneObject>().Create().As<SceneObject>();
    object->SetName(name);
    // Attach is used because AddComponent refuses transforms. That refusal keeps an object to this
    // one transform, at the front of its component list.
    object->m_transform = object->Attach(type).As<Transform>();
    return object;
}

void SceneObject::SetActive(bool active)
{
    // The flag is stored in any case, but an unchanged value causes no walk of the tree.
    if (std::exchange(m_activeSelf, active) != active && isAlive()) {
        RefreshHierarchy(m_scene);
    }
}

void SceneObject::SetLayer(int32_t layer)
{
    if (layer < 0 || layer >= Layers::kCount) {
        Log::Error("The layer of '" + name() + "' must be from 0 to 31, not " + std::to_string(layer));
        return;
    }
    // A camera draws what lies in the layers that it sees.
    if (std::exchange(m_layer, layer) != layer) {
        SceneChanges::Note();
    }
}

Ref<Component> SceneObject::AddComponent(const Type& type)
{
    if (!isAlive()) {
        ThrowNullReference(typeid(this));
    }
    if (!type.IsA(TypeOf<Component>()) || type.IsA(TypeOf<Transform>())) {
        throw std::invalid_argument("A " + type.fullName() + " cannot be added to '" + name() + "'");
    }
    // Attaching and waking are separate steps: the component is in the object's list before
    // Refresh can run its OnCreate, which can therefore find it there.
    Component& component = Attach(type);
    component.Refresh();
    return &component;
}

Component& SceneObject::Attach(const Type& type)
{
    Component& component = *type.Create().As<Component>();
    component.m_object = this;
    m_components.push_back(&component);
    if (type.IsA(TypeOf<Behaviour>())) {
        static_cast<Behaviour&>(component).MakeRoom(type.facts());
    }
    SceneChanges::Note();
    return component;
}

Component* SceneObject::FindComponent(const Type& type) const
{
    const auto found = std::ranges::find_if(m_components, [&](Component* each) { return each->GetType().IsA(type); });
    return found != m_components.end() ? *found : nullptr;
}

Component* SceneObject::FindComponentInChildren(const Type& type, Inactive inactive) const
{
    Component* found = FindComponent(type);
    for (const Transform* child : m_transform->m_children) {
        // Goes by the child's own flag, not by its state in the hierarchy, so the search also
        // works below an inactive object and in a template, where nothing is active in the
        // hierarchy.
        if (!found && (inactive == Inactive::Include || child->m_object->m_activeSelf)) {
            found = child->m_object->FindComponentInChildren(type, inactive);
        }
    }
    return found;
}

Component* SceneObject::FindComponentInParent(const Type& type, Inactive inactive) const
{
    Component* found = FindComponent(type);
    for (const Transform* above = m_transform->m_parent; above && !found; above = above->m_parent) {
        // Here the state in the hierarchy counts. In a template, Inactive::Skip therefore passes
        // over all ancestors, and only the object's own components can be found.
        if (inactive == Inactive::Include || above->m_object->m_activeInHierarchy) {
            found = above->m_object->FindComponent(type);
        }
    }
    return found;
}

void SceneObject::CollectComponents(const Type& type, std::vector<Component*>& found) const
{
    std::ranges::copy_if(m_components, std::back_inserter(found),
                         [&](Component* each) { return each->GetType().IsA(type); });
}

void SceneObject::CollectComponentsInChildren(const Type& type, Inactive inactive, std::vector<Component*>& found) const
{
    CollectComponents(type, found);
    for (const Transform* child : m_transform->m_children) {
        if (inactive == Inactive::Include || child->m_object->m_activeSelf) {
            child->m_object->CollectComponentsInChildren(type, inactive, found);
        }
    }
}

bool SceneObject::SendMessage(std::string_view method, std::span<const Value> arguments)
{
    Worklist receivers;
    receivers.items = m_components;
    return Deliver(receivers.items, method, arguments);
}

bool SceneObject::BroadcastMessage(std::string_view method, std::span<const Value> arguments)
{
    Worklist receivers;
    CollectComponentsInChildren(TypeOf<Component>(), Inactive::Skip, receivers.items);
    return Deliver(receivers.items, method, arguments);
}

void SceneObject::RefreshHierarchy(Ref<Scene> scene)
{
    const Transform* parent = m_transform->m_parent;
    Worklist changed;
    // A root has no parent to ask, so it counts as having an active one exactly when it is given a
    // scene. With a null scene the whole tree goes inactive.
    PropagateState(scene, parent ? parent->m_object->m_activeInHierarchy : scene.isSet(), changed.items);
    RefreshAll(changed.items);
}

void SceneObject::RefreshAll(std::vector<Component*>& components)
{
    const auto order = [](const Component* component) { return component->GetType().facts().executionOrder; };
    // std::stable_sort may allocate a buffer, so a list that is already in order skips it.
    // Stability keeps the collected order among equals: A, B and C with orders 0, -10 and 0 run as
    // B, A, C.
    if (!std::ranges::is_sorted(components, {}, order)) {
        std::ranges::stable_sort(components, {}, order);
    }
    for (Component* component : components) {
        // Refresh reads the flags as they are now, so a component whose state an earlier callback
        // has changed back gets no callback for the outdated change.
        component->Refresh();
    }
}

void SceneObject::PropagateState(Ref<Scene> scene, bool isParentActive, std::vector<Component*>& changed)
{
    const bool isActive = isParentActive && m_activeSelf && !isDying();
    // What lies below depends on this object only through these two values, so when neither
    // changes the walk can stop. Switching on a child of an inactive parent ends here at once.
    if (isActive == m_activeInHierarchy && scene == m_scene) {
        return;
    }
    m_scene = scene;
    // Moving an active object from one scene to another updates m_scene but collects nothing, so
    // its components are neither disabled nor enabled.
    if (std::exchange(m_activeInHierarchy, isActive) != isActive) {
        changed.insert(changed.end(), m_components.begin(), m_components.end());
    }
    for (Transform* child : m_transform->m_children) {
        child->m_object->PropagateState(scene, isActive, changed);
    }
}

void SceneObject::NotifyAll(void (Component::*callback)(), bool includeDescendants)
{
    Worklist listeners;
    if (includeDescendants) {
        CollectComponentsInChildren(TypeOf<Component>(), Inactive::Include, listeners.items);
    } else {
        listeners.items = m_components;
    }
    for (Component* component : listeners.items) {
        if (component->isAwake() && !component->isDying()) {
            Guard([&] { (component->*callback)(); });
        }
    }
}

// Each step may find that a callback has destroyed an ancestor, and with it finished this destruction.
void SceneObject::Dismantle()
{
    // Marked first, so that PropagateState works out the object as inactive and the components
    // that run in the whole subtree are disabled before the first OnTeardown.
    m_isDying = true;
    RefreshHierarchy(m_scene);
    // Teardown callbacks may add components or children, so passes repeat until one finds nothing
    // new.
    while (TeardownHierarchy()) {
    }
    if (isAlive()) {
        // Read before the object is unlinked and retired, as the parent is told of the change only
        // once the subtree is gone.
        Transform* parent = m_transform->m_parent;
        m_transform->Unlink();
        RetireHierarchy();
        if (parent) {
            parent->m_object->NotifyAll(&Component::OnChildrenChanged, false);
        }
    }
}

bool SceneObject::TeardownHierarchy()
{
    if (!isAlive()) {
        return false;
    }
    m_isDying = true;
    bool didAnything = false;
    Worklist work;
    work.items = m_components;
    for (Component* component : work.items) {
        // Must be worked out before Teardown, which sets both flags. Components finished in an
        // earlier pass add nothing, which lets the loop in Dismantle end.
        didAnything |= !component->m_isTornDown && !component->isDying();
        component->Teardown();
    }
    if (!isAlive()) {
        return false;
    }
    // A callback may still take a child away, as a pool does with what it has lent.
    work.items.assign(m_transform->m_children.begin(), m_transform->m_children.end());
    for (Component* child : work.items) {
        // An earlier child's callbacks may have ended this object or moved this child elsewhere.
        // The cast holds because the list was just refilled from m_children, which are all
        // transforms.
        if (isAlive() && static_cast<Transform*>(child)->m_parent == m_transform.get()) {
            didAnything |= child->m_object->TeardownHierarchy();
        }
    }
    return didAnything;
}

int32_t SceneObject::ObjectsInHierarchy() const
{
    // The transform is among the components. An object with a transform and one other component
    // counts 3, and a child with just a transform adds 2, which makes 5.
    int32_t count = 1 + static_cast<int32_t>(m_components.size());
    for (const Transform* child : m_transform->m_children) {
        count += child->m_object->ObjectsInHierarchy();
    }
    return count;
}

void SceneObject::RetireHierarchy()
{
    // The list is emptied before it is walked, and each child loses its parent link, so no retired
    // object is left linked to another. Children go first and the object itself last.
    for (Transform* child : std::exchange(m_transform->m_children, {})) {
        child->m_parent = nullptr;
        child->m_object->RetireHierarchy();
    }
    for (Component* component : std::exchange(m_components, {})) {
        Objects::Retire(*component);
    }
    Objects::Retire(*this);
}

} // namespace Engine
