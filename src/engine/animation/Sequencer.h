#pragma once

#include "engine/animation/AnimatedProperty.h"
#include "engine/animation/Tween.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {

/// One authored step: it moves a property, or sends a message, or only takes time.
struct SequenceStep {
    ENGINE_STRUCT(SequenceStep);

    /// A path from the sequencer's object, in which ".." goes up; the object itself when empty.
    std::string target;

    /// See AnimatedProperty. Without `from` the step starts from where the property is; without `to` it ends
    /// where the property was before the first play.
    std::string property;
    Value from;
    Value to;

    /// `from` and `to` are offsets from where the property was before the first play.
    bool relative = false;

    /// Sent to the target, and raised as Sequencer::onMessage, when the step ends.
    std::string message;

    /// Starts together with the step before it, instead of after all earlier ones.
    bool withPrevious = false;
    float delay = 0;
    float duration = 0;
    Ease ease = Ease::OutQuad;
    int32_t loops = 1;
    TweenLoop loop = TweenLoop::Restart;
};

/// Plays authored steps: a window's opening, a button's pulse. It runs in unscaled time, like the interface it serves.
class Sequencer : public Component {
    ENGINE_TYPE(Sequencer, Component);

public:
    /// Puts what it animates back as it was before the first play, and plays from the start. A play that is under way
    /// ends without its completion, which the sequencer keeps inside it where it is small.
    void Replay(TweenCall<void()> onComplete = {});

    /// Replays unless it is playing.
    void Play();

    /// Leaves things where they are, without the completion. The play is held, to be played again by the next Replay.
    void Stop();

    /// Jumps to the end, with the completion.
    void Complete()
    {
        if (!m_stopped) {
            m_playing.Complete();
        }
    }

    /// Binds its steps and makes its play, held, without playing it or changing what it animates: a window made
    /// ahead of its first opening has its sequences' first Replay make nothing.
    void MakeAhead();

    /// Stops, and puts what it animates back as it was before the first play.
    void Rewind();

    bool isPlaying() const { return !m_stopped && m_playing.isRunning(); }

    /// Seconds of one play, with every pass of it; infinite when it or one of its steps loops for ever.
    float length() const;

    std::vector<SequenceStep> steps;
    int32_t loops = 1;

    /// Plays when it is enabled, and rewinds when it is disabled.
    bool playOnEnable = false;

    Event<std::string_view> onMessage;

private:
    struct Binding {
        Ref<SceneObject> target;
        std::optional<AnimatedProperty> property;
        Vector4 initial;
        // Of the play under way: where the step goes, the start that it names, and where it started.
        Vector4 to;
        std::optional<Vector4> namedStart;
        std::optional<Vector4> start;
    };

    void OnEnabled() override;
    void OnDisabled() override;

    void Bind();
    Vector4 Resolve(size_t step, const Value& authored) const;
    /// Puts what it animates back as it was before the first play.
    void PutBack();
    /// Works out where the step goes, and where it starts when it names a start, for the play that begins.
    void Aim(size_t index);
    Tween MakeStep(size_t index);
    /// Makes the play anew, of the steps as they stand.
    void MakePlay();

    /// One for each step.
    std::vector<Binding> m_bindings;
    Tween m_playing;
    TweenCall<void()> m_onComplete;
    /// The number of steps that `m_playing` was made of.
    size_t m_playedSteps = 0;
    /// Whether `m_playing` is held by a stop, or made ahead and not yet played.
    bool m_stopped = false;
};

} // namespace Engine
