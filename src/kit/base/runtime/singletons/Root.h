#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"

#include <array>
#include <string_view>

namespace OrvenKit {

/// When a routine of the program root is stepped. Nothing steps the fixed-step segment.
enum class Segment : int32_t { Update, FixedUpdate, LateUpdate };

/// Runs the routines that must outlive scenes.
class RootCoroutine final : public Behaviour {
    ENGINE_TYPE(RootCoroutine, Behaviour);

public:
    /// The first step comes with the segment's next turn, not inside this call. An unknown segment starts nothing.
    /// To wait for the routine's end, `co_await` the handle.
    RoutineHandle RunCoroutine(Routine routine, Segment segment = Segment::Update);
    /// False when the routine is not running here.
    bool KillCoroutine(const RoutineHandle& routine);

protected:
    void OnFrame() override;
    void OnLateFrame() override;
    void OnTeardown() override;

private:
    std::array<RoutineRunner, 3> m_segments;
};

namespace Timing {

/// Waits on the framework's clock, which ignores the time scale but stops in the background.
Wait WaitForSeconds(float seconds);

} // namespace Timing

/// Takes the root's hierarchy apart when the application quits.
class RootGuard final : public Behaviour {
    ENGINE_TYPE(RootGuard, Behaviour);

protected:
    void OnTeardown() override;
    void OnAppQuit() override;
};

/// "[ProgramRoot]": the object that outlives scenes, and the parent of all that must do so too. It is made on first
/// use, but no longer once the application is quitting: these may then give null.
namespace Root {

Ref<Transform> root();
Ref<SceneObject> node();
Ref<RootCoroutine> coro();
/// The first of the root's children of that name; null without one, or without the root.
Ref<Transform> Child(std::string_view name);

void CheckInitialized();
/// An error when the root exists already.
void Initialize();

} // namespace Root
} // namespace OrvenKit
