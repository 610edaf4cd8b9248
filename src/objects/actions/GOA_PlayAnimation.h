#pragma once

#include "engine/animation/ClipPlayer.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"
#include "kit/core/services/TimelineWrapper.h"

#include <string>
#include <vector>

namespace GOUtility {

/// Plays named clips of its object's clip player, by name or by a short command, and tells when a clip starts, sends
/// an animation event, stops or is reset. The engine advances the clip, or the owner does through `ManuallyUpdate`.
class GOA_PlayAnimation final : public Engine::Behaviour {
    ENGINE_TYPE(GOA_PlayAnimation, Engine::Behaviour);

public:
    /// `Default` keeps each clip's own wrap; `ClampForever` holds the last pose.
    enum class WrapMode : int32_t { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

    struct Command {
        ENGINE_STRUCT(Command);

        std::string name;
        std::string animation;
        /// `Default` keeps the component's.
        WrapMode wrapMode = WrapMode::Default;
    };

    void Play();
    void Stop();
    /// A command's clip, or a clip of that name, becomes the one to play; it plays in any case.
    void DoCommand(std::string_view cmd);
    void ResetToInitialStatus();
    /// Switches to stepping by the owner, and steps.
    void ManuallyUpdate(float deltaTime);

    /// A clip is on and its start was told.
    bool IsMoving() const;
    bool IsStationary() const { return !IsMoving(); }
    bool isPlaying() const { return IsMoving(); }
    const std::string& lastPlayAnim() const { return m_lastPlayAnim; }
    float normalizedTime() const { return m_normalizedTime; }
    /// Called by the clips' animation events: tells the clip's name, and the message after a colon.
    void OnAnimationEvent(std::string msg);

    Engine::Ref<Engine::ClipPlayer> m_animation;
    WrapMode m_wrapMode = WrapMode::Default;
    std::string m_name;
    std::vector<Command> m_cmdList;
    float m_speed = 1;
    bool m_manuallyUpdate = false;
    /// In stepped mode, a looping play that ends its first pass tells its stop.
    bool m_triggerOnOnceEnd = true;

    Engine::Event<std::string_view> onStart;
    Engine::Event<std::string_view> onAnimEvent;
    Engine::Event<std::string_view> onStop;
    Engine::Event<> onResetToInitialStatus;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTeardown() override;

private:
    enum class Callback : int32_t { Idle = 0, Playing = 1, EndedStepped = -1, StopTold = 2 };
    void Bind();
    void UpdateInternal(float deltaTime);
    bool IsManuallyUpdate() const;
    bool IsWrapModeLooped() const;
    Engine::ClipWrap EffectiveWrap() const;
    /// The current clip's name, or empty.
    std::string CurrentName() const;
    void TellStop(const std::string& name);
    /// Poses the object at a point of the default clip and leaves it off.
    void SampleDefaultAt(float normalizedTime);

    Engine::ClipPlayback* m_currentState = nullptr;
    bool m_stateEnabled = false;
    float m_normalizedTime = 0;
    std::vector<std::string> m_animationList;
    Callback m_callbackState = Callback::Idle;
    std::string m_lastPlayAnim;
    OrvenKit::TimelineWrapper m_timeline;
};

} // namespace GOUtility
