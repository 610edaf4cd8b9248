/*
 * Keeps one program root object, made on first use, and runs routines on it that go on across
 * scene loads. The accessors pass through `CheckInitialized`, which calls `Initialize` when the
 * state in the `RootState` service has no live node or its flag is down. `Initialize` finds or
 * creates the object and adds two hidden components: one steps the routines, the other lowers the
 * flag on teardown and takes the hierarchy apart on quitting.
 */
#include "kit/base/runtime/singletons/Root.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/base/runtime/time/Clock.h"

namespace OrvenKit {
namespace {

constexpr std::string_view kRootName = "[ProgramRoot]";

struct RootState {
    bool hasInitialized = false;
    Ref<SceneObject> node;
    Ref<RootCoroutine> coroutine;
};

template <class T>
Ref<T> RequireHidden(Ref<SceneObject> node)
{
    const Ref<T> component = node->GetOrAddComponent<T>();
    // The flag is added to those already set, since a component found on an existing object may
    // carry others.
    component->SetHideFlags(component->hideFlags() | HideFlags::kHiddenInInspector);
    return component;
}

} // namespace

ENGINE_REGISTER(RootCoroutine) {}

RoutineHandle RootCoroutine::RunCoroutine(Routine routine, Segment segment)
{
    // A negative segment turns into a huge index here, so the one comparison below rejects values
    // on both sides of the range.
    const auto index = static_cast<size_t>(segment);
    return index < m_segments.size() ? m_segments[index].Add(std::move(routine)) : RoutineHandle();
}

bool RootCoroutine::KillCoroutine(const RoutineHandle& routine)
{
    const auto holdsIt = [&routine](const RoutineRunner& segment) { return segment.Contains(routine); };
    // Membership is checked first, so a routine that runs elsewhere is not stopped.
    return std::ranges::any_of(m_segments, holdsIt) && routine.Stop();
}

void RootCoroutine::OnFrame()
{
    m_segments[static_cast<size_t>(Segment::Update)].Step();
}

void RootCoroutine::OnLateFrame()
{
    m_segments[static_cast<size_t>(Segment::LateUpdate)].Step();
}

void RootCoroutine::OnTeardown()
{
    for (RoutineRunner& segment : m_segments) {
        segment.StopAll();
    }
}

Wait Timing::WaitForSeconds(float seconds)
{
    if (seconds <= 0) {
        return NextFrame();
    }
    // The deadline is fixed when the wait is made, not when it is first polled. A positive time
    // that converts to 0 ms is raised to 1, so the deadline always lies ahead.
    const int64_t end = Utils::GetSystemTicksMS64() + std::max<int64_t>(Utils::TimeSecToMS64(seconds), 1);
    return Until([end] { return Utils::GetSystemTicksMS64() >= end; });
}

ENGINE_REGISTER(RootGuard) {}

void RootGuard::OnTeardown()
{
    // The next access then calls `Initialize` again. While the node still reads as live, that call
    // returns without an error.
    Service<RootState>().hasInitialized = false;
}

void RootGuard::OnAppQuit()
{
    // The transforms are collected before the loop, so detaching an object does not hide its
    // descendants from later turns.
    for (const Ref<Transform> member : GetComponentsInChildren<Transform>()) {
        if (!member) {
            continue;
        }
        const Ref<SceneObject> object = member->sceneObject();
        // Undoes the editor-only tag that `Initialize` puts on the root while playing.
        object->SetTag(Application::profile().isPlaying ? SceneObject::kUntagged : EngineUtils::kEditorOnlyTag);
        object->SetHideFlags(HideFlags::kNone);
        if (member->parent()) {
            // Anything but a plain `Transform` is detached without keeping its world placement.
            const bool isInterfaceRectangle = member->GetType() != Engine::TypeOf<Transform>();
            member->SetParent(nullptr, isInterfaceRectangle ? KeepWorld::No : KeepWorld::Yes);
        }
    }
}

Ref<Transform> Root::root()
{
    const Ref<SceneObject> object = node();
    return object ? object->transform() : nullptr;
}

Ref<SceneObject> Root::node()
{
    CheckInitialized();
    return Service<RootState>().node;
}

Ref<RootCoroutine> Root::coro()
{
    CheckInitialized();
    return Service<RootState>().coroutine;
}

Ref<Transform> Root::Child(std::string_view name)
{
    const Ref<Transform> parent = root();
    if (!parent) {
        return nullptr;
    }
    // Looks at direct children, not deeper, and the case of the name counts.
    for (const Ref<Transform>& child : parent->children()) {
        if (child->sceneObject()->name() == name) {
            return child;
        }
    }
    return nullptr;
}

void Root::CheckInitialized()
{
    if (const RootState& state = Service<RootState>(); !state.hasInitialized || !state.node) {
        Initialize();
    }
}

void Root::Initialize()
{
    RootState& state = Service<RootState>();
    const bool isPlaying = Application::profile().isPlaying;
    // Nothing is made when the node is live or a playing application is quitting. The error is
    // kept for a raised flag, so a call after the guard's teardown passes quietly.
    if (state.node || (isPlaying && Application::isQuitting())) {
        if (state.hasInitialized) {
            Log::Error(StringUtils::Format("Can not create {0}!", kRootName));
        }
        return;
    }
    state.hasInitialized = true;
    // A root that is already in the scenes is taken over, not doubled. With flag and node both set
    // before the components are added, a `Root` call made during the adding does not start this
    // again.
    state.node = Scenes::Find(kRootName);
    if (!state.node) {
        state.node = SceneObject::Create(kRootName);
    }
    RequireHidden<RootGuard>(state.node);
    state.coroutine = RequireHidden<RootCoroutine>(state.node);
    if (isPlaying) {
        Scenes::KeepAcrossLoads(state.node);
    } else {
        // Outside play mode the object is marked as not to be saved, so it stays out of the
        // scene's file.
        state.node->SetHideFlags(HideFlags::kNotSaved);
    }
    // A start is no fault: the line marks it in the log without a call stack, which would read as one.
    ULogFile::sharedInstance().Log("ProgramRoot Startup!");
    state.node->SetTag(EngineUtils::kEditorOnlyTag);
}

} // namespace OrvenKit
