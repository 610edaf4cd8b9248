#pragma once

namespace OrvenKit {

class StateCue;

/// One state on a scene's stack; see IGameScene. The same object may be entered any number of times.
class IGameState {
public:
    IGameState() = default;
    IGameState(const IGameState&) = delete;
    IGameState& operator=(const IGameState&) = delete;
    virtual ~IGameState() = default;

    /// The scene is exiting. It may come twice.
    virtual void OnRelease() {}

    virtual void OnEnter(StateCue& /*cue*/) {}
    virtual void OnSuspend(StateCue& /*cue*/) {}
    virtual void OnResume(StateCue& /*cue*/) {}
    virtual void OnLeave(StateCue& /*cue*/) {}
    /// False asks to leave.
    virtual bool OnUpdate(float /*deltaTime*/) { return true; }
    /// Each is called once a frame until it answers true.
    virtual bool OnTransitionIn(float /*dt*/) { return true; }
    virtual bool OnTransitionOut(float /*dt*/) { return true; }

    // For a scene that wants them: the stack calls neither.
    virtual void OnLoad() {}
    virtual bool OnRender() { return true; }
};

} // namespace OrvenKit
