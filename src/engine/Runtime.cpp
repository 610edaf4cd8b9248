/*
 * Starts the engine's global parts, runs frames through a fixed order of phases, paces them and
 * takes everything down again. Within a frame the clock moves first, then come fixed steps,
 * update, routines, animation, late update and drawing, each seeing what the earlier ones did. The
 * clock, time, dispatcher and services are shared by the whole process, which is why one run must
 * end before another begins.
 */
#include "engine/Runtime.h"

#include "engine/core/Arrivals.h"
#include "engine/core/Clock.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Frame.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/platform/Files.h"
#include "engine/scene/BehaviourScheduler.h"
#include "engine/scene/Scenes.h"

#include <chrono>
#include <random>
#include <thread>

namespace Engine {

Runtime::Runtime(RuntimeOptions options) : m_drivenFrameSeconds(options.drivenFrameSeconds)
{
    if (options.isDriven) {
        Clock::StartDriven(options.drivenUnixMilliseconds);
    } else {
        Clock::StartReal();
    }
    Time::Reset();
    Random::StartRun(options.seed ? *options.seed : std::random_device()());
    Files::ForgetWriteFailures();
    Dispatcher::Start();
    Application::Start(std::move(options.application));

    // Made first, so that they outlast the services that use them.
    Frame::SetDrawn(false);
    Service<BehaviourScheduler>();
    Service<RoutineRunner>();
}

// Services end after the objects, so quit callbacks and dying objects can still reach them.
// Routines are stopped before the objects they may be working on are destroyed.
Runtime::~Runtime()
{
    Application::BeginQuit();
    Dispatcher::BeginStop();
    Scenes::UnloadAll();
    Service<RoutineRunner>().StopAll();
    Objects::DestroyAll();
    Dispatcher::Stop();
    Objects::Collect();
    Detail::EndServices();

    // Whatever the services made as they ended.
    Dispatcher::Stop();
    Objects::DestroyAll();
    Objects::Collect();
    Detail::EndServices();
}

void Runtime::RunFrame(Draw draw)
{
    // Only a driven clock is given a step here; the real one is passed 0.
    RunFrame(Clock::isDriven() ? m_drivenFrameSeconds : 0, draw);
}

void Runtime::RunFrame(double seconds, Draw draw)
{
    // Set before anything else moves, so a callback that calls RunFrame gets the exception before
    // the clock or any phase has been touched.
    if (std::exchange(m_isInFrame, true)) {
        throw std::logic_error("A frame cannot run inside a frame");
    }
    auto& behaviours = Service<BehaviourScheduler>();
    auto& routines = Service<RoutineRunner>();
    const auto raise = [](Phase phase) { Frame::On(phase).Raise(); };

    Arrivals::BeginFrame();
    Clock::Advance(seconds);
    Time::BeginFrame();
    Frame::SetDrawn(draw == Draw::Yes);
    raise(Phase::Begin);
    raise(Phase::Input);

    // A frame may hold no fixed step or several. Each one runs behaviours, then subscribers, then
    // waiting routines, before the next begins.
    while (Time::NextFixedStep()) {
        behaviours.RunFixedStep();
        raise(Phase::FixedStep);
        routines.Step(RoutineMoment::FixedStep);
    }

    behaviours.RunFrame();
    raise(Phase::Update);

    Dispatcher::Drain();
    routines.Step(RoutineMoment::Update);
    Timers::Tick();
    raise(Phase::Routines);
    raise(Phase::Animation);
    raise(Phase::Simulation);

    behaviours.RunLateFrame();
    raise(Phase::LateUpdate);
    raise(Phase::Presentation);
    raise(Phase::Layout);
    raise(Phase::Draw);

    routines.Step(RoutineMoment::EndOfFrame);
    raise(Phase::End);
    Objects::Collect();
    Arrivals::EndFrame();
    m_isInFrame = false;
}

void Runtime::WaitForNextFrame()
{
    using namespace std::chrono;
    const int32_t target = Application::targetFrameRate();
    const int32_t rate = target > 0 ? target : Application::profile().refreshRate;
    if (Clock::isDriven() || rate <= 0) {
        return;
    }
    // A late frame is not made up for.
    const int64_t now = Clock::Nanoseconds();
    // Counted from the last due time, not from now, so small oversleeps do not add up. At a rate
    // of 60 the spacing is 1000000000 / 60 = 16666666 nanoseconds; if that moment has passed,
    // `now` wins and the sleep is zero.
    m_nextFrameNanoseconds = std::max(m_nextFrameNanoseconds + nanoseconds(1s).count() / rate, now);
    std::this_thread::sleep_for(nanoseconds(m_nextFrameNanoseconds - now));
}

} // namespace Engine
