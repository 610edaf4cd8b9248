#include "engine/animation/Sequencer.h"

#include "engine/core/types/Register.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <limits>

namespace Engine {

ENGINE_REGISTER(SequenceStep)
{
    type.Field("target", &SequenceStep::target);
    type.Field("property", &SequenceStep::property);
    type.Field("from", &SequenceStep::from);
    type.Field("to", &SequenceStep::to);
    type.Field("relative", &SequenceStep::relative);
    type.Field("message", &SequenceStep::message);
    type.Field("withPrevious", &SequenceStep::withPrevious);
    type.Field("delay", &SequenceStep::delay);
    type.Field("duration", &SequenceStep::duration);
    type.Field("ease", &SequenceStep::ease);
    type.Field("loops", &SequenceStep::loops);
    type.Field("loop", &SequenceStep::loop);
}

ENGINE_REGISTER(Sequencer)
{
    type.Field("steps", &Sequencer::steps);
    type.Field("loops", &Sequencer::loops);
    type.Field("playOnEnable", &Sequencer::playOnEnable);
}

void Sequencer::Replay(TweenCall<void()> onComplete)
{
    Bind();
    PutBack();
    // Backwards, so that a property shows the start of its earliest step while it waits for that step.
    for (size_t i = steps.size(); i-- > 0;) {
        if (Binding& binding = m_bindings[i]; binding.property) {
            binding.property->Set(steps[i].from.isNull() ? binding.initial : Resolve(i, steps[i].from));
        }
    }
    // The play is kept and played again, with its ends worked out anew, as long as the steps are those it was made of:
    // a banner that shows every few seconds makes no new tweens.
    m_onComplete = std::move(onComplete);
    m_stopped = false;
    if (m_playedSteps == steps.size() && m_playing.Restart()) {
        for (size_t i = 0; i < steps.size(); ++i) {
            Aim(i);
        }
        return;
    }
    MakePlay();
}

void Sequencer::MakePlay()
{
    m_playing.Kill();
    // The completion is let go of once called, as a play that is not kept would let go of it.
    m_playing = Tween::Sequence(this).SetLoops(loops).SetUnscaled().SetKept().OnComplete([this] {
        if (TweenCall<void()> done = std::exchange(m_onComplete, nullptr)) {
            done();
        }
    });
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].withPrevious ? m_playing.Join(MakeStep(i)) : m_playing.Append(MakeStep(i));
    }
    m_playedSteps = steps.size();
}

void Sequencer::MakeAhead()
{
    Bind();
    if (m_playedSteps == steps.size() && (m_stopped || m_playing.isRunning())) {
        return;
    }
    // Held before the next animation phase can move it; a step aims as its play begins, so nothing is set.
    MakePlay();
    m_playing.SetPaused(true);
    m_stopped = true;
}

void Sequencer::Stop()
{
    // Held rather than ended, so that the next Replay plays it again without making it anew: a window's cells are
    // shown and hidden at every opening.
    m_playing.SetPaused(true);
    m_onComplete = nullptr;
    m_stopped = m_playing.isRunning();
}

void Sequencer::Play()
{
    if (!isPlaying()) {
        Replay();
    }
}

void Sequencer::Rewind()
{
    Stop();
    PutBack();
}

void Sequencer::PutBack()
{
    for (Binding& binding : m_bindings) {
        if (binding.property) {
            binding.property->Set(binding.initial);
        }
    }
}

void Sequencer::OnEnabled()
{
    if (playOnEnable) {
        Replay();
    }
}

void Sequencer::OnDisabled()
{
    if (playOnEnable) {
        Rewind();
    }
}

// A step that names nothing is reported and only takes its time, so that whoever waits for the end still gets it.
void Sequencer::Bind()
{
    while (m_bindings.size() < steps.size()) {
        const SequenceStep& step = steps[m_bindings.size()];
        Binding& binding = m_bindings.emplace_back();
        const Ref<Transform> target = transform()->Find(step.target);
        if (!target) {
            Log::Error("The sequence on '" + transform()->path() + "' finds no '" + step.target + "'");
            continue;
        }
        binding.target = target->sceneObject();
        if (!step.property.empty()) {
            Guard([&] { binding.initial = binding.property.emplace(*binding.target, step.property).Get(); });
        }
    }
}

Vector4 Sequencer::Resolve(size_t step, const Value& authored) const
{
    const Vector4 initial = m_bindings[step].initial;
    if (authored.isNull()) {
        return initial;
    }
    return steps[step].relative ? initial + AnimatedProperty::Parse(authored, {})
                                : AnimatedProperty::Parse(authored, initial);
}

void Sequencer::Aim(size_t index)
{
    if (Binding& binding = m_bindings[index]; binding.property) {
        binding.to = Resolve(index, steps[index].to);
        binding.namedStart =
            steps[index].from.isNull() ? std::nullopt : std::optional(Resolve(index, steps[index].from));
        binding.start.reset();
    }
}

float Sequencer::length() const
{
    // As the play is made: a step joins the one appended before it, or is appended at the end of all before it.
    constexpr float kForever = std::numeric_limits<float>::infinity();
    float end = 0;
    float start = 0;
    for (const SequenceStep& step : steps) {
        if (!step.withPrevious) {
            start = end;
        }
        const float passes = step.loops < 0 ? kForever : step.duration * static_cast<float>(std::max(step.loops, 1));
        end = std::max(end, start + step.delay + passes);
    }
    return loops < 0 ? kForever : end * static_cast<float>(std::max(loops, 1));
}

Tween Sequencer::MakeStep(size_t index)
{
    const SequenceStep& step = steps[index];
    Tween tween;
    if (m_bindings[index].property) {
        Aim(index);
        // What the step needs lies in its binding, so that a replay builds no callbacks that allocate.
        tween = Tween::Progress(this, step.duration, [this, index](float t) {
            Binding& moving = m_bindings[index];
            if (!moving.start) {
                moving.start = moving.namedStart ? *moving.namedStart : moving.property->Get();
            }
            moving.property->Set(t == 1 ? moving.to : *moving.start + (moving.to - *moving.start) * t);
        });
    } else {
        tween = Tween::Sequence(this).AppendInterval(step.duration);
    }
    if (!step.message.empty()) {
        tween.OnComplete([this, target = m_bindings[index].target, message = step.message] {
            if (target) {
                target->SendMessage(message);
            }
            onMessage.Raise(message);
        });
    }
    return tween.SetDelay(step.delay).SetEase(step.ease).SetLoops(step.loops, step.loop);
}

} // namespace Engine
