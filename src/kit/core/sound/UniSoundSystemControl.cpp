/*
 * Stops, pauses, adjusts and looks up sounds by instId, type or tag. A sound may still wait in
 * m_posts or already play in the core, so most calls deal with both: those for one instId pick the
 * place that holds it, and those for a group go to the queue and then to the core. A post carries
 * its future instId in reuseInstId, so the same number works before and after it starts.
 */
#include "engine/scene/Transform.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/playback/UniSoundSystemCore.h"

namespace OrvenKit {

namespace {

PostQueue::Match WithId(int32_t instId)
{
    return [instId](const PlaySettings& post) { return post.reuseInstId == instId; };
}

PostQueue::Match OfTypes(SoundTypeMask typeMask, uint32_t tag = 0)
{
    // A requested tag of 0 matches every post of the types, but not the other way round: a request
    // for tag 7 passes over posts tagged 0.
    return [=](const PlaySettings& post) {
        return SoundTypeMaskMatch(post.type, typeMask) && (tag == 0 || tag == post.tag);
    };
}

} // namespace

void UniSoundSystem::StopSound(int32_t instId, bool notify)
{
    // A waiting post has no instance in the core yet, so the queue is asked first and the core is
    // left alone when it answers.
    if (IsPostSoundPending(instId)) {
        m_posts.Stop(WithId(instId), notify);
    } else {
        core().StopSFXInstance(instId, SoundTypeMask::All, notify);
    }
}

void UniSoundSystem::StopAll(bool notify, const SoundOperationFilter& filtered, uint32_t tag)
{
    // The queue is emptied whole, and notify is not handed to it either; it reaches only the core.
    ClearPostPlayQueue();
    core().StopSFXInstance(SoundTypeMask::All, notify, filtered, tag);
}

void UniSoundSystem::StopNormalSounds(uint32_t tag)
{
    m_posts.Stop(OfTypes(SoundTypeMask::Normal, tag));
    core().StopSFXInstance(SoundTypeMask::Normal, true, {}, tag);
}

void UniSoundSystem::Stop(SoundType type)
{
    switch (type) {
    case SoundType::Normal:
        return StopNormalSounds();
    case SoundType::Music:
        return StopMusic();
    case SoundType::Speech:
        return StopSpeech();
    case SoundType::Ambient:
        return StopAmbient();
    // Types without a case, such as UnDefine, stop nothing, so muting one only sets its bit.
    default:
        return;
    }
}

void UniSoundSystem::TerminateCallbackSounds(bool clearCallback)
{
    // Only posts with a listener are taken out of the queue. clearCallback concerns the playing
    // sounds alone.
    m_posts.Stop([](const PlaySettings& post) { return static_cast<bool>(post.callback); });
    core().TerminateCallbackSFXInstance(clearCallback);
}

void UniSoundSystem::SetMute(SoundType type, bool isMute)
{
    if (isMute) {
        // The bit is set before the stop, so a listener that answers the stop by playing the same
        // type again already finds it muted.
        m_muteEnable |= SoundTypeToMask(type);
        Stop(type);
    } else {
        m_muteEnable &= ~SoundTypeToMask(type);
    }
}

void UniSoundSystem::Pause(int32_t instId, bool pause, bool notify)
{
    if (IsPostSoundPending(instId)) {
        m_posts.SetPaused(WithId(instId), pause, notify);
    } else {
        core().PauseSFXInstance(instId, pause, SoundTypeMask::All, notify);
    }
}

void UniSoundSystem::PauseAll(bool notify, SoundTypeMask typeMask, uint32_t tag)
{
    m_posts.SetPaused(OfTypes(typeMask, tag), true, notify);
    core().PauseSFXInstance(typeMask, true, notify, tag);
}

void UniSoundSystem::UnPauseAll(bool notify, SoundTypeMask typeMask, uint32_t tag)
{
    m_posts.SetPaused(OfTypes(typeMask, tag), false, notify);
    core().PauseSFXInstance(typeMask, false, notify, tag);
}

void UniSoundSystem::SuspendSystem()
{
    m_posts.SetPaused(OfTypes(SoundTypeMask::All), true, true);
    core().PauseSFXInstance(SoundTypeMask::All, true, false);
}

void UniSoundSystem::ResumeSystem()
{
    // Everything is asked to go on. No record is kept here of what was paused before
    // SuspendSystem, so such sounds are included.
    m_posts.SetPaused(OfTypes(SoundTypeMask::All), false, true);
    core().PauseSFXInstance(SoundTypeMask::All, false, false);
}

bool UniSoundSystem::SetVolume(int32_t instId, float volume)
{
    if (const SoundFXInstance* inst = core().FindSFXInstance(instId)) {
        // The volume goes to every channel of the instance, since one play can hold several
        // samples.
        core().ForEachChannel(*inst, [volume](UniSoundChannel& channel, size_t) { channel.SetVolume(volume); });
        return true;
    }
    PostSFXNode* post = m_posts.Find(instId);
    if (post != nullptr) {
        // A post has no channel yet, so the value is kept in its settings and used when it starts.
        // A post made at 1 and set to 0.4 while waiting starts at 0.4.
        post->settings.volume = volume;
    }
    return post != nullptr;
}

bool UniSoundSystem::SetPitch(int32_t instId, float pitch)
{
    if (const SoundFXInstance* inst = core().FindSFXInstance(instId)) {
        core().ForEachChannel(*inst, [pitch](UniSoundChannel& channel, size_t) { channel.SetPitch(pitch); });
        return true;
    }
    PostSFXNode* post = m_posts.Find(instId);
    if (post != nullptr) {
        post->settings.pitch = pitch;
    }
    return post != nullptr;
}

float UniSoundSystem::GetPitch(int32_t instId)
{
    // The first valid channel speaks for the whole instance.
    if (const UniSoundChannel* channel = core().FirstValidChannel(core().FindSFXInstance(instId))) {
        return channel->GetPitch();
    }
    const PostSFXNode* post = m_posts.Find(instId);
    // A post without a pitch of its own and an unknown instId both give 1, so the result does not
    // tell whether the sound exists.
    return post != nullptr ? post->settings.pitch.value_or(1) : 1;
}

bool UniSoundSystem::UpdateFX3dPose(int32_t instId, Vector3 pos, std::optional<Quaternion> rot, bool immediatelyUpdate)
{
    const HandleRef<SoundFXInstance> inst = FindInstInfo(instId);
    // Only a playing 3D sound can be moved: a waiting post, a finished sound or a 2D one gives
    // false. The overload that takes a handle does not test for 3D.
    return inst && inst->m_is3D && UpdateFX3dPose(inst, pos, rot, immediatelyUpdate);
}

bool UniSoundSystem::UpdateFX3dPose(const HandleRef<SoundFXInstance>& inst, Vector3 pos, std::optional<Quaternion> rot,
                                    bool immediatelyUpdate)
{
    if (!inst) {
        return false;
    }
    inst->m_position = pos;
    // The new place is recorded even for an immediate move, and the flag marks it for the core.
    inst->m_hasSoundMoved = true;
    if (!immediatelyUpdate) {
        return true;
    }
    bool hasMoved = false;
    core().ForEachChannel(*inst, [&](const UniSoundChannel& channel, size_t) {
        if (const Ref<AudioSource> source = channel.audioSource()) {
            source->transform()->SetPosition(pos);
            // Without a rotation the source keeps the one it has.
            source->transform()->SetRotation(rot.value_or(source->transform()->rotation()));
            hasMoved = true;
        }
    });
    // False here means that no channel had a source to move; the instance has still stored the new
    // position.
    return hasMoved;
}

void UniSoundSystem::UpdateSFXInstancePos(int32_t instId, Vector3 pos)
{
    core().UpdateSoundInstancePosition(instId, pos);
}

HandleRef<SoundFXInstance> UniSoundSystem::FindInstInfo(int32_t instId) const
{
    return core().FindSFXInstance(instId);
}

bool UniSoundSystem::IsSoundFinished(int32_t instId)
{
    // A waiting post counts as unfinished although nothing is heard yet. An instId known to
    // neither the queue nor the core counts as finished.
    return !IsPostSoundPending(instId) && !core().IsValid(instId);
}

bool UniSoundSystem::IsSFXPlaying(std::string_view name) const
{
    // Asks the core only, so a post of that name that still waits does not count.
    return core().IsPlaying(name);
}

int32_t UniSoundSystem::GetCurrentPlayingSFXId(int32_t instId)
{
    if (const SoundFXInstance* inst = core().FindSFXInstance(instId)) {
        return inst->m_soundFXId;
    }
    const PostSFXNode* post = m_posts.Find(instId);
    return post != nullptr ? post->soundId : 0;
}

std::string UniSoundSystem::GetCurrentPlayingSFXName(int32_t instId)
{
    const Shared<UniSoundFX> sfx = GetSFXInfo(GetCurrentPlayingSFXId(instId));
    return sfx ? sfx->sfxName : "";
}

uint32_t UniSoundSystem::GetTaggedItemCount(uint32_t tag) const
{
    return core().GetTaggedItemCount(tag);
}

Ref<AudioSource> UniSoundSystem::GetCurrentAudioSource(int32_t instId, Ref<Object>* lipSyncData) const
{
    const UniSoundChannel* channel = core().FirstValidChannel(core().FindSFXInstance(instId));
    // Written even when no channel is found, so the caller never keeps an old value. Data and
    // source come from the same channel.
    if (lipSyncData != nullptr) {
        *lipSyncData = channel != nullptr ? channel->lipSyncData() : nullptr;
    }
    return channel != nullptr ? channel->audioSource() : nullptr;
}

} // namespace OrvenKit
