/*
 * Gives a singleton component class one instance in its slot and keeps a list by which the
 * instances can be destroyed in reverse order. A lookup returns a settled slot as it stands;
 * otherwise it searches the scenes, and `FindOrCreate` goes on to make an object where `Adopt`
 * gives up. A component also claims an empty slot itself in `OnCreate`, so one that comes with a
 * scene needs no lookup first. Both ways record the instance in the `Saver` service, which
 * `DeleteAll` empties from the back.
 */
#include "kit/base/runtime/singletons/BehaviourSingleton.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/base/runtime/time/DateTime.h"

namespace OrvenKit {
namespace {

struct Saver {
    struct Item {
        Ref<Behaviour> behaviour;
        std::string callstack;
    };

    std::vector<Item> items;
    /// The object to which `sharedInstance` is adding a component.
    Ref<SceneObject> beingCreated;
};

Ref<BehaviourSingletonBase> FindInScenes(const Type& type)
{
    const std::vector<Component*> found = Scenes::CollectComponents(type, Inactive::Skip);
    return found.empty() ? nullptr : found.front()->As<BehaviourSingletonBase>();
}

Ref<BehaviourSingletonBase> CreateOnOwnObject(const Type& type)
{
    ULogFile::sharedInstance().Log("new BehaviourSingleton: '{0}'", type.name());
    const Ref<SceneObject> object = SceneObject::Create(type.name());
    // Must be set before the component is added: `OnCreate` compares it with its own object to
    // work out `m_manually`.
    Service<Saver>().beingCreated = object;
    Ref<Component> component;
    // When adding throws, `component` stays null, and `FindOrCreate` then skips the recording and
    // the reset.
    Utils::PCall([&] { component = object->AddComponent(type); });
    return component.As<BehaviourSingletonBase>();
}

} // namespace

ENGINE_REGISTER(BehaviourSingletonBase)
{
    type.Field("m_createDate", &BehaviourSingletonBase::m_createDate);
    type.Field("m_createLevelPath", &BehaviourSingletonBase::m_createLevelPath);
}

std::string BehaviourSingletonBase::GetTitleName(std::string_view typeName)
{
    return StringUtils::Format("[{0}]", typeName);
}

bool BehaviourSingletonBase::IsSettled(const Slot& slot)
{
    // While playing, quitting counts as settled even with an empty slot, so a late lookup neither
    // searches nor creates and its caller gets null. Outside play mode quitting makes no
    // difference.
    return slot.instance || (Application::isQuitting() && Application::profile().isPlaying);
}

void BehaviourSingletonBase::FindOrCreate(Slot& slot)
{
    if (IsSettled(slot)) {
        return;
    }
    ULogFile::sharedInstance().Log("Initialize BehaviourSingleton '{0}'...", slot.type.name());
    slot.instance = FindInScenes(slot.type);
    if (!slot.instance) {
        slot.instance = CreateOnOwnObject(slot.type);
    }
    if (slot.instance) {
        // A new instance may already have been recorded by its `OnCreate`; `Save` then ignores
        // this second call, and the placement is what remains to be done.
        slot.instance->RecordAndReset();
    }
}

void BehaviourSingletonBase::Adopt(Slot& slot)
{
    if (IsSettled(slot)) {
        return;
    }
    ULogFile::sharedInstance().Log("TryGet BehaviourSingleton '{0}'...", slot.type.name());
    slot.instance = FindInScenes(slot.type);
    if (slot.instance) {
        slot.instance->NameObjectIfAlone();
        slot.instance->RecordAndReset();
    }
}

void BehaviourSingletonBase::DestroyInstance(Slot& slot)
{
    if (slot.instance) {
        // Taken off the list while the reference is still live, since the list is searched by that
        // reference.
        BehaviourSingletonSaver::Remove(slot.instance);
        DestroyNow(slot.instance->sceneObject());
    }
    // Also drops a reference whose object was destroyed elsewhere, for which the block above is
    // skipped.
    slot.instance = nullptr;
}

void BehaviourSingletonBase::OnResetSingletonProperties()
{
    transform()->SetParent(Application::profile().isPlaying ? Root::root() : nullptr);
    EngineUtils::Reset(transform());
    // Comes after the new parent is set, because the tag depends on it: under the root the object
    // becomes untagged, and without a parent outside play mode it becomes editor-only.
    FixTag();
}

void BehaviourSingletonBase::OnCreate()
{
    m_manually = Service<Saver>().beingCreated == sceneObject();
    if (Application::profile().isEditor || Application::profile().isDebugBuild) {
        m_createDate = DateTime::Now().ToString();
        m_createLevelPath = Scenes::active()->path();
    }
    NameObjectIfAlone();
    FixTag();

    Ref<BehaviourSingletonBase>& instance = slot().instance;
    // The first component to get here takes the slot. One on another object destroys itself and
    // returns with `m_initialized` still false, so its teardown skips `OnUninitialize`.
    if (!instance) {
        instance = this;
    } else if (instance->sceneObject() != sceneObject()) {
        ULogFile::sharedInstance().LogError("BehaviourSingleton destroy: {0}", GetType().name());
        DestroyNow(this);
        return;
    }
    // Recorded before `OnInitialize`, so singletons first made in there stand later in the list,
    // and `DeleteAll` destroys them before this one.
    BehaviourSingletonSaver::Save(instance);
    // Set before the call, so an `OnInitialize` that throws is still paired with `OnUninitialize`.
    m_initialized = true;
    Utils::PCall([this] { OnInitialize(); });
}

void BehaviourSingletonBase::OnTeardown()
{
    ULogFile::sharedInstance().Log("BehaviourSingleton<{0}>.OnDestroy()", slot().type.name());
    if (m_initialized) {
        Utils::PCall([this] { OnUninitialize(); });
    }
    // A duplicate being torn down must not empty the slot that the live instance holds.
    if (slot().instance == this) {
        slot().instance = nullptr;
    }
}

void BehaviourSingletonBase::RecordAndReset()
{
    BehaviourSingletonSaver::Save(this);
    Utils::PCall([this] { OnResetSingletonProperties(); });
}

void BehaviourSingletonBase::NameObjectIfAlone()
{
    // The count includes this component, so 1 means that no other behaviour shares the object; a
    // shared object keeps its name.
    if (sceneObject()->GetComponents<Behaviour>().size() == 1) {
        sceneObject()->SetName(GetTitleName(slot().type.name()));
    }
}

// An object with no parent keeps its tag while playing.
void BehaviourSingletonBase::FixTag()
{
    if (transform()->parent()) {
        sceneObject()->SetTag(SceneObject::kUntagged);
    } else if (!Application::profile().isPlaying) {
        sceneObject()->SetTag(EngineUtils::kEditorOnlyTag);
    }
}

bool BehaviourSingletonSaver::Exists(std::string_view typeName)
{
    return std::ranges::any_of(Service<Saver>().items, [typeName](const Saver::Item& item) {
        // Entries of destroyed components don't count, so a successor of the same type can be
        // recorded.
        return item.behaviour && item.behaviour->GetType().name() == typeName;
    });
}

void BehaviourSingletonSaver::Save(Ref<Behaviour> component)
{
    if (component && !Exists(component->GetType().name())) {
        std::vector<Saver::Item>& items = Service<Saver>().items;
        // Dead entries are dropped just before an append, which keeps the list from growing as
        // singletons come and go.
        std::erase_if(items, [](const Saver::Item& item) { return !item.behaviour; });
        items.push_back({component, UDebug::enabled() ? UDebug::GetCallStack(2) : ""});
    }
}

bool BehaviourSingletonSaver::Remove(Ref<Behaviour> component)
{
    const auto isIt = [component](const Saver::Item& item) { return item.behaviour == component; };
    return std::erase_if(Service<Saver>().items, isIt) > 0;
}

void BehaviourSingletonSaver::DeleteAll()
{
    // A teardown may make or destroy other singletons, so the list is read afresh each time.
    std::vector<Saver::Item>& items = Service<Saver>().items;
    while (!items.empty()) {
        // Moved out and popped before the destruction, which may change the vector. With [A, B],
        // if B's teardown records C, the next round takes C and then A.
        const Saver::Item item = std::move(items.back());
        items.pop_back();
        if (item.behaviour) {
            ULogFile::sharedInstance().Log("Delete BehaviourSingleton: {0}\n{1}", item.behaviour->GetType().name(),
                                           item.callstack);
            DestroyNow(item.behaviour->sceneObject());
        }
    }
}

} // namespace OrvenKit
