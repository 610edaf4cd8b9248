/*
 * Runs one clip at a time on a clip player and turns its progress into start, event and stop
 * notices. Play looks up the clip's playback, keeps a raw pointer to it and marks it enabled;
 * UpdateInternal then watches for the end, called from the engine's frame or from the owner's
 * ManuallyUpdate. The enabled flag says whether the clip runs, the callback state what listeners
 * were told, so a start is answered by at most one stop. Bind has to come before names can be
 * matched, hence its calls on creation, first frame and update.
 */
#include "objects/actions/GOA_PlayAnimation.h"

#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/services/GlobalStatus.h"

#include <algorithm>

namespace GOUtility {

using namespace Engine;

ENGINE_REGISTER(GOA_PlayAnimation::Command)
{
    type.Field("name", &GOA_PlayAnimation::Command::name);
    type.Field("animation", &GOA_PlayAnimation::Command::animation);
    type.Field("wrapMode", &GOA_PlayAnimation::Command::wrapMode);
}

ENGINE_REGISTER(GOA_PlayAnimation)
{
    type.Field("m_animation", &GOA_PlayAnimation::m_animation);
    type.Field("m_wrapMode", &GOA_PlayAnimation::m_wrapMode);
    type.Field("m_name", &GOA_PlayAnimation::m_name);
    type.Field("m_cmdList", &GOA_PlayAnimation::m_cmdList);
    type.Field("m_speed", &GOA_PlayAnimation::m_speed);
    type.Field("m_manuallyUpdate", &GOA_PlayAnimation::m_manuallyUpdate);
    type.Field("m_triggerOnOnceEnd", &GOA_PlayAnimation::m_triggerOnOnceEnd);
    type.Method("OnAnimationEvent", &GOA_PlayAnimation::OnAnimationEvent);
    type.Method("Play", &GOA_PlayAnimation::Play);
    type.Method("Stop", &GOA_PlayAnimation::Stop);
    type.Method("DoCommand", &GOA_PlayAnimation::DoCommand);
    type.Method("ResetToInitialStatus", &GOA_PlayAnimation::ResetToInitialStatus);
    type.Method("ManuallyUpdate", &GOA_PlayAnimation::ManuallyUpdate);
    type.Property("isPlaying", &GOA_PlayAnimation::isPlaying);
    type.Property("lastPlayAnim", &GOA_PlayAnimation::lastPlayAnim);
}

namespace {

std::optional<ClipWrap> ToClipWrap(GOA_PlayAnimation::WrapMode mode)
{
    switch (mode) {
    case GOA_PlayAnimation::WrapMode::Once:
        return ClipWrap::Once;
    case GOA_PlayAnimation::WrapMode::Loop:
        return ClipWrap::Loop;
    case GOA_PlayAnimation::WrapMode::PingPong:
        return ClipWrap::PingPong;
    case GOA_PlayAnimation::WrapMode::ClampForever:
        return ClipWrap::Hold;
    default:
        return std::nullopt;
    }
}

} // namespace

void GOA_PlayAnimation::OnCreate()
{
    m_timeline = OrvenKit::TimelineWrapper(sceneObject());
    Bind();
}

// Stepping counts only while the application plays; otherwise the flag is ignored and the clip
// player's own progress is followed.
bool GOA_PlayAnimation::IsManuallyUpdate() const
{
    return m_manuallyUpdate && Application::profile().isPlaying;
}

ClipWrap GOA_PlayAnimation::EffectiveWrap() const
{
    if (const std::optional<ClipWrap> own = ToClipWrap(m_wrapMode)) {
        return *own;
    }
    return m_currentState != nullptr ? m_currentState->wrap() : ClipWrap::Once;
}

bool GOA_PlayAnimation::IsWrapModeLooped() const
{
    return EffectiveWrap() != ClipWrap::Once;
}

bool GOA_PlayAnimation::IsMoving() const
{
    // A stepped Hold clip at its end is still enabled, but its callback state has left Playing, so
    // it counts as stationary.
    if (m_currentState == nullptr || !m_stateEnabled || m_callbackState != Callback::Playing) {
        return false;
    }
    // Driven by the engine, the clip player ends a clip that plays once.
    return IsManuallyUpdate() || (m_animation && m_animation->isPlaying());
}

std::string GOA_PlayAnimation::CurrentName() const
{
    return m_currentState != nullptr && m_currentState->clip() ? m_currentState->clip()->name() : std::string();
}

void GOA_PlayAnimation::Bind()
{
    if (!m_animation) {
        m_animation = GetComponent<ClipPlayer>();
    }
    // Only the number of clips is compared, so the list must end up exactly as long as the clips,
    // or it would be rebuilt and the player stopped on each update.
    if (m_animation && m_animation->clips.size() != m_animationList.size()) {
        m_animationList.clear();
    }
    if (!m_animation || !m_animationList.empty()) {
        return;
    }
    m_animation->Stop();
    const Ref<AnimationClip> defaultClip = m_animation->defaultClip();
    if (m_name.empty() && defaultClip) {
        m_name = defaultClip->name();
    }
    for (const Ref<AnimationClip>& clip : m_animation->clips) {
        // Null clips and repeated names get no entry here. Clips idle, run, idle and a null one
        // give idle and run; the loop below then adds placeholders numbered 2 and 3 to bring the
        // list to four.
        if (clip && std::ranges::find(m_animationList, clip->name()) == m_animationList.end()) {
            m_animationList.push_back(clip->name());
        }
    }
    // The list keeps a slot for each clip; those left over name their own place in it.
    std::vector<std::string> invalid;
    for (size_t slot = m_animationList.size(); slot < m_animation->clips.size(); ++slot) {
        invalid.push_back(OrvenKit::StringUtils::FormatFast("<invalid>:{0}", slot));
    }
    m_animationList.insert(m_animationList.end(), invalid.begin(), invalid.end());
    if (!invalid.empty() && (OrvenKit::UDebug::enabled() || Application::profile().isEditor)) {
        OrvenKit::ULogFile::sharedInstance().LogError("GOA_PlayAnimation: invalid animation clip found at: {0}, '{1}'",
                                                      transform()->path(), Text::Join(invalid, "|"));
    }
    if (!m_name.empty() && !m_animationList.empty() &&
        std::ranges::find(m_animationList, m_name) == m_animationList.end()) {
        m_name = m_animationList.front();
    }
}

// State is settled before the listeners run, so one that calls Play from onStop keeps the new
// clip's state and name. Pass a copy of the name: a reference to m_lastPlayAnim would be empty by
// the time it is raised.
void GOA_PlayAnimation::TellStop(const std::string& name)
{
    m_callbackState = Callback::StopTold;
    m_lastPlayAnim.clear();
    onStop.Raise(name);
}

void GOA_PlayAnimation::Play()
{
    if (m_currentState != nullptr && m_stateEnabled) {
        const std::string name = CurrentName();
        m_stateEnabled = false;
        if (m_animation) {
            m_animation->Stop();
        }
        // A Hold clip that told its stop on reaching the end is in StopTold here and is not
        // reported again.
        if (m_callbackState == Callback::Playing || m_callbackState == Callback::EndedStepped) {
            TellStop(name);
        }
    }
    // The early returns below leave Idle, so a play that finds no clip raises neither a start nor,
    // later, a stop.
    m_callbackState = Callback::Idle;
    if (!m_animation || m_name.empty()) {
        return;
    }
    m_animation->Stop();
    ClipPlayback* state = m_animation->FindPlayback(m_name);
    m_currentState = state;
    if (state == nullptr) {
        return;
    }
    state->wrapOverride = ToClipWrap(m_wrapMode);
    state->speed = m_speed;
    m_stateEnabled = true;
    if (IsManuallyUpdate()) {
        state->SetTime(0);
        state->Sample();
        // The owner steps it: the frame loop must not.
        m_animation->SetEnabled(false);
    } else {
        m_animation->SetEnabled(true);
        m_animation->Play(m_name);
    }
    // All state is in place before onStart is raised, so a listener may query or stop the clip.
    m_normalizedTime = 0;
    m_lastPlayAnim = m_name;
    m_callbackState = Callback::Playing;
    onStart.Raise(m_name);
}

void GOA_PlayAnimation::ManuallyUpdate(float deltaTime)
{
    m_manuallyUpdate = true;
    UpdateInternal(deltaTime);
}

void GOA_PlayAnimation::OnFrame()
{
    if (!IsManuallyUpdate()) {
        // The step is read only in stepped mode, so -1 merely fills the parameter.
        UpdateInternal(-1);
    }
}

void GOA_PlayAnimation::UpdateInternal(float deltaTime)
{
    Bind();
    if (!m_animation) {
        return;
    }
    if (m_currentState == nullptr) {
        m_normalizedTime = 0;
        return;
    }
    ClipPlayback& state = *m_currentState;
    const ClipWrap wrap = EffectiveWrap();
    if (IsManuallyUpdate()) {
        if (m_stateEnabled && deltaTime > 0) {
            state.Advance(deltaTime);
        }
        // Loop and PingPong do not end here. A clip of length 2 whose time has come to 2.2 is put
        // back to 2 and sampled, so the last pose is exact. Once is then switched off, while Hold
        // stays enabled.
        if ((wrap == ClipWrap::Hold || wrap == ClipWrap::Once) && state.time() >= state.length()) {
            state.SetTime(state.length());
            state.Sample();
            if (wrap == ClipWrap::Once) {
                m_stateEnabled = false;
            }
            if (m_callbackState == Callback::Playing) {
                m_callbackState = Callback::EndedStepped;
            }
        }
    } else if (m_stateEnabled && !m_animation->isPlaying()) {
        // The clip player ended a clip that plays once.
        m_stateEnabled = false;
    }
    m_normalizedTime = state.normalizedTime();
    // While the wrap stays unchanged during a play, this concerns Hold, as looping wraps are not
    // marked EndedStepped above. TellStop moves the state to StopTold, so later steps at the end
    // do not tell again.
    if (m_triggerOnOnceEnd && wrap != ClipWrap::Once && m_callbackState == Callback::EndedStepped) {
        TellStop(CurrentName());
    }
    if (!m_stateEnabled) {
        // The name is read before the pointer is dropped, and the pointer is dropped before
        // listeners run; otherwise a clip started from onStop would be lost.
        const std::string name = CurrentName();
        const bool told = m_callbackState == Callback::Playing || m_callbackState == Callback::EndedStepped;
        m_currentState = nullptr;
        if (told) {
            TellStop(name);
        }
    }
}

void GOA_PlayAnimation::Stop()
{
    // Play disables the clip player for a stepped clip, so the component's own flag also has to
    // keep Stop from returning early.
    if (!m_animation || (!m_animation->isPlaying() && !(IsManuallyUpdate() && m_stateEnabled))) {
        return;
    }
    std::string name = m_lastPlayAnim;
    bool stopped = false;
    if (m_currentState != nullptr && m_stateEnabled) {
        name = CurrentName();
        m_currentState->SetTime(0);
        m_stateEnabled = false;
        stopped = true;
    }
    ClipPlayback* state = std::exchange(m_currentState, nullptr);
    m_animation->Stop();
    if (IsManuallyUpdate() && state != nullptr) {
        state->Sample();
    }
    if (stopped && (m_callbackState == Callback::Playing || m_callbackState == Callback::EndedStepped)) {
        TellStop(name);
    }
}

void GOA_PlayAnimation::DoCommand(std::string_view cmd)
{
    if (cmd.empty()) {
        return;
    }
    if (!m_cmdList.empty()) {
        // The first command whose name or clip matches wins, whatever the case. A wrap it sets
        // stays: after a Loop command, one with Default also loops. With a command list present,
        // plain clip names are not looked up, and an unmatched word plays the current m_name
        // again.
        for (const Command& command : m_cmdList) {
            if (Text::EqualsIgnoreCase(command.name, cmd) || Text::EqualsIgnoreCase(command.animation, cmd)) {
                m_name = command.animation;
                if (command.wrapMode != WrapMode::Default) {
                    m_wrapMode = command.wrapMode;
                }
                break;
            }
        }
    } else if (std::ranges::find(m_animationList, cmd) != m_animationList.end()) {
        m_name = std::string(cmd);
    }
    Play();
}

void GOA_PlayAnimation::OnAnimationEvent(std::string msg)
{
    if (m_currentState == nullptr) {
        return;
    }
    const std::string name = CurrentName();
    // In clip Walk, the message step is told as Walk:step and an empty one as Walk.
    onAnimEvent.Raise(msg.empty() ? name : OrvenKit::StringUtils::FormatFast("{0}:{1}", name, msg));
}

void GOA_PlayAnimation::SampleDefaultAt(float normalizedTime)
{
    ClipPlayback* state = m_animation ? m_animation->FindPlayback() : nullptr;
    if (state == nullptr) {
        return;
    }
    // For a length of 2.5, an argument of 1 samples at 2.5. The time returns to 0 only afterwards
    // and without another sample.
    state->SetTime(normalizedTime * state->length());
    state->Sample();
    state->SetTime(0);
    m_animation->Stop();
}

void GOA_PlayAnimation::OnFirstFrame()
{
    Bind();
    if (m_animation && m_animation->defaultClip() && m_animation->defaultClip()->wrap == ClipWrap::Hold) {
        SampleDefaultAt(1);
    }
}

void GOA_PlayAnimation::ResetToInitialStatus()
{
    Stop();
    if (m_animation && m_animation->defaultClip()) {
        const ClipWrap wrap = m_animation->defaultClip()->wrap;
        // Clips that finish rest at their end pose, looping ones at their first. Unlike on the
        // first frame, Once counts as finishing here.
        SampleDefaultAt(wrap == ClipWrap::Hold || wrap == ClipWrap::Once ? 1.0F : 0.0F);
    }
    onResetToInitialStatus.Raise();
}

void GOA_PlayAnimation::OnTeardown()
{
    // Stop needs the player and may raise onStop, so it runs before the references are cleared.
    if (!OrvenKit::GlobalStatus::appQuited()) {
        Guard([this] { Stop(); });
    }
    m_timeline = {};
    m_animation = nullptr;
    m_currentState = nullptr;
}

} // namespace GOUtility
