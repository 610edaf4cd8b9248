/*
 * Starts sounds, by definition id, from a file or straight from a buffer. The first two take an
 * instance slot, put one or more buffers on channels through StartSample, and call GoLive only
 * when at least one channel has started. Until then the slot's id is 0 and it still counts as
 * free, so a failed play has no slot to give back. When a pool is full, the search picks the sound
 * with the highest priority number and stops it. Start listeners come last, as they may stop the
 * new sound at once.
 */
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/Silently.h"
#include "kit/core/sound/playback/UniSoundSystemCore.h"

#include <span>

namespace OrvenKit {

namespace {

/// The greater key gives way first: the less important sound, and among equals the older.
int64_t MergePriorityWithFrameCount(int32_t priority, int32_t frameCount)
{
    // Priority fills the upper half and age the lower. At equal priority, frame 100 adds
    // 2147483547 and frame 200 adds 2147483447, so the older sound has the greater key. One step
    // of priority is worth 4294967296, more than any difference between frames.
    return (int64_t{priority} << 32) + (INT32_MAX - frameCount);
}

void SetRange(SoundFXInstance& inst, const PlaySettings& settings)
{
    if (settings.hasValidRange()) {
        inst.m_minDist = settings.range->x;
        inst.m_maxDist = settings.range->y;
    }
}

void UniSoundSystemCorePlayDescribe(SoundFXInstance& inst, const UniSoundFX& sfx, const PlaySettings& settings)
{
    inst.m_soundType = settings.type != SoundType::UnDefine ? settings.type : sfx.soundType;
    inst.m_loop = settings.loop.value_or(sfx.IsLoop());
    inst.m_pitch = settings.pitch.value_or(1);
    inst.m_timeOffset = settings.time;
    // The definition's distances are the default; a valid range from the caller replaces both.
    inst.m_minDist = sfx.minDist;
    inst.m_maxDist = sfx.maxDist;
    SetRange(inst, settings);
    if (settings.position) {
        inst.m_position = *settings.position;
        // Distances of 1 and 20 make a 3D sound. With 5 and 5 it is logged and plays on as a 2D
        // sound.
        inst.m_is3D = inst.m_minDist >= 0 && inst.m_maxDist > inst.m_minDist;
        if (!inst.m_is3D) {
            ULogFile::sharedInstance().Log("3D sound parameters are invalid! maxDist == minDist");
        }
    }
}

PlaySettings SettingsOfSample(const SoundFXInstance& inst, const UniSoundFX::SampleInfo& sample,
                              const PlaySettings& caller)
{
    PlaySettings settings{
        .type = inst.m_soundType,
        .volume = caller.volume > 0.0F ? caller.volume : sample.volume,
        .loop = inst.m_loop,
        .time = inst.m_timeOffset,
        .pitch = inst.m_pitch,
        .pan = sample.pan,
        .priority = caller.priority.value_or(sample.priority),
    };
    // SetUpSource makes a sound 3D when it has a position and a valid range, so a 2D sound must be
    // given neither.
    if (inst.m_is3D) {
        settings.position = inst.m_position;
        settings.range = Vector2(inst.m_minDist, inst.m_maxDist);
    }
    return settings;
}

} // namespace

HSndErr UniSoundSystemCore::Play(int32_t fxid, int32_t& sfxInstID, const std::optional<PlaySettings>& settings)
{
    sfxInstID = 0;
    const Shared<UniSoundFX> sfx = m_sfxBank.GetSoundFX(fxid);
    if (!sfx) {
        return HSndErr::EPOINTER;
    }
    const PlaySettings caller = settings.value_or(PlaySettings{});
    SoundFXInstance* inst = TakeInstance(sfx->soundType, caller.tag);
    if (inst == nullptr) {
        return HSndErr::FAIL;
    }
    UniSoundSystemCorePlayDescribe(*inst, *sfx, caller);
    // From here on a failed play leaves the caller the id it asked for, so that a reserved id can be told apart.
    if (settings) {
        sfxInstID = caller.reuseInstId;
    }

    const bool isBlend = sfx->mixType == SoundMixType::Blend;
    std::span<const UniSoundFX::SampleInfo> samples = sfx->samples;
    // A blend plays all its samples together, other kinds just one. The span is fixed before the
    // definition picks the sample for its next play, and the test for empty keeps `at` from
    // throwing.
    if (!isBlend && !samples.empty()) {
        samples = {&sfx->samples.at(sfx->nextChoose), 1};
        sfx->GenNextSampleRandom();
    }
    for (const UniSoundFX::SampleInfo& sample : samples) {
        PlaySettings sampleSettings = SettingsOfSample(*inst, sample, caller);
        sampleSettings.immutable = m_playCurrentSoundImmutable;
        if (settings && !isBlend) {
            // An unset pan here replaces the sample's own as well, and the channel then uses its
            // default.
            sampleSettings.pan = caller.pan;
        }
        StartSample(*inst, sample.buffer, sampleSettings);
    }

    // A blend of three samples that found two channels reports 2 of 3 and still goes live. With no
    // samples nothing goes live.
    const HSndErr result = CombinedResult(inst->m_channelNum, static_cast<int32_t>(samples.size()));
    if (inst->m_channelNum > 0) {
        inst->m_soundFXId = fxid;
        GoLive(*inst, caller);
        // Handed out before the listeners run: one that stops the sound clears the slot, and the
        // id with it.
        sfxInstID = inst->m_instId;
        NotifyStart(*inst, !isBlend);
    }
    return result;
}

HSndErr UniSoundSystemCore::PlaySourceFile(std::string_view fileName, int32_t& sfxInstID, const PlaySettings& settings)
{
    sfxInstID = 0;
    // The slot comes first, so that no file is loaded when there is no instance to play it.
    SoundFXInstance* inst = fileName.empty() ? nullptr : TakeInstance(settings.type, settings.tag);
    const Shared<UniSoundBuffer> buffer = inst != nullptr ? UniSoundBank::AddSoundByFileName(fileName, false) : nullptr;
    if (!buffer) {
        return HSndErr::FAIL;
    }
    StartSample(*inst, buffer, settings);
    if (inst->m_channelNum == 0) {
        buffer->Release();
        return HSndErr::FAIL;
    }
    // From now on the instance owns the buffer, and Retire releases it. The return above has to do
    // that itself, because its slot never goes live.
    inst->m_dynamicSfx = buffer;
    inst->m_soundType = settings.type;
    inst->m_loop = settings.loop.value_or(false);
    inst->m_is3D = settings.position && settings.hasValidRange();
    inst->m_position = settings.position.value_or(Vector3());
    GoLive(*inst, settings);
    sfxInstID = inst->m_instId;
    NotifyStart(*inst, false);
    return HSndErr::OK;
}

HSndErr UniSoundSystemCore::Play(const Shared<UniSoundBuffer>& buffer, const PlaySettings& settings,
                                 UniSoundChannel*& channel, const SoundEventNotify_Callback& eventListener)
{
    channel = nullptr;
    if (!buffer) {
        return HSndErr::EPOINTER;
    }
    UniSoundChannel* taken = TakeChannel(settings.type);
    const Ref<AudioSource> source = taken != nullptr ? m_soundSourcesSlots[taken->channelIndex()] : nullptr;
    if (!source) {
        return HSndErr::NO_FREE_CHANNEL;
    }
    // Start commits the properties and plays at once, so clip, position and mixer group must be in
    // place before it.
    SetUpSource(*source, buffer->GetData(), settings);
    // Each play gets a fresh use id, beginning with 1. An instance that still holds the channel's
    // earlier id no longer finds it, which is how a channel changes hands.
    taken->Start(++m_channelUseGUIDGen, source, buffer, settings, eventListener);
    channel = taken;
    return HSndErr::OK;
}

SoundFXInstance* UniSoundSystemCore::TakeInstance(SoundType soundType, uint32_t tag)
{
    SoundFXInstance* inst = FindLowestPrioritySFXInstance(soundType, tag);
    if (inst != nullptr && inst->m_instId != 0) {
        // Retire leaves the slot cleared, and its mark keeps sounds started by the old sound's
        // listener out of it, so it can be used directly.
        Stop(*inst, true);
    } else if (inst != nullptr) {
        // A play that failed has left its description behind.
        *inst = {};
    }
    return inst;
}

SoundFXInstance* UniSoundSystemCore::FindLowestPrioritySFXInstance(SoundType soundType, uint32_t tag)
{
    SoundFXInstance* lowest = nullptr;
    // The bar to pass is priority 0 at frame 0, so a sound of priority 0 is never pushed out.
    int64_t lowestKey = MergePriorityWithFrameCount(0, 0);
    for (SoundFXInstance& inst : m_sfxInstances) {
        if (inst.m_instId == 0) {
            return &inst;
        }
        // A tagged sound may push out only sounds with its own tag; a free slot is open to it all
        // the same.
        if (inst.m_destroied || (tag != 0 && inst.m_tag != tag)) {
            continue;
        }
        std::optional<int32_t> priority;
        ForEachChannel(inst, [&](const UniSoundChannel& channel, size_t) {
            // The smallest number counts, so a sound is as important as its most important
            // channel.
            priority = std::min(priority.value_or(kLeastSoundPriority), channel.GetPriority());
        });
        // All its channels now serve other sounds, so nothing audible is lost, and its type and
        // priority do not matter.
        if (!priority) {
            return &inst;
        }
        const int64_t key = MergePriorityWithFrameCount(*priority, inst.m_activeFrame);
        if (key > lowestKey && (soundType == SoundType::UnDefine || soundType == inst.m_soundType)) {
            lowest = &inst;
            lowestKey = key;
        }
    }
    return lowest;
}

UniSoundChannel* UniSoundSystemCore::TakeChannel(SoundType type)
{
    UniSoundChannel* lowest = nullptr;
    for (UniSoundChannel& channel : m_channels) {
        if (channel.GetSoundType() != type) {
            continue;
        }
        if (!channel.IsValid()) {
            return &channel;
        }
        // Among priorities 100, 200 and 200 the first 200 gives way, since a tie does not replace
        // it. Channels at priority 0 are left alone.
        if (channel.GetPriority() > (lowest != nullptr ? lowest->GetPriority() : 0)) {
            lowest = &channel;
        }
    }
    if (lowest != nullptr) {
        lowest->Stop();
    }
    // Its listener may have taken it again.
    return lowest != nullptr && !lowest->IsValid() ? lowest : nullptr;
}

void UniSoundSystemCore::SetUpSource(AudioSource& source, Ref<AudioClip> clip, const PlaySettings& settings) const
{
    // Sources are used again and again, so a 2D sound must also reset the blend and the position
    // that a 3D sound may have left. The distances are set for 3D only.
    const bool is3D = settings.position && settings.hasValidRange();
    source.SetClip(clip);
    source.SetTime(settings.time);
    source.spatialBlend = is3D ? 1 : 0;
    source.outputGroup = MixerGroupFor(settings.type, is3D);
    source.transform()->SetPosition(is3D ? *settings.position : Vector3());
    source.transform()->SetRotation(Quaternion::Identity());
    if (is3D) {
        source.minDistance = settings.range->x;
        source.maxDistance = settings.range->y;
    }
}

Ref<AudioMixerGroup> UniSoundSystemCore::MixerGroupFor(SoundType type, bool is3D) const
{
    switch (type) {
    case SoundType::Music:
        return GetMixerGroup(MixerType::Music);
    case SoundType::Speech:
        return GetMixerGroup(MixerType::Speech);
    case SoundType::Ambient:
        return GetMixerGroup(MixerType::Ambient);
    default:
        // Other types are routed by space: 3D sounds go to the effects group and 2D sounds to the
        // interface group.
        return GetMixerGroup(is3D ? MixerType::SFX : MixerType::UI);
    }
}

void UniSoundSystemCore::StartSample(SoundFXInstance& inst, const Shared<UniSoundBuffer>& buffer,
                                     const PlaySettings& settings)
{
    UniSoundChannel* channel = nullptr;
    // Samples beyond the size of the id array are not played. One that gets no channel is passed
    // over, and the caller sees it in the count.
    if (inst.m_channelNum < std::ssize(inst.m_channelUsedGUID) && SND_SUCCEEDED(Play(buffer, settings, channel))) {
        inst.m_channelUsedGUID[inst.m_channelNum++] = channel->GetUsedID();
    }
}

void UniSoundSystemCore::GoLive(SoundFXInstance& inst, const PlaySettings& settings)
{
    // The id makes the slot taken. A reused id lets a sound come back under the number its holders
    // already know.
    inst.m_instId = GenSFXInstID(settings.reuseInstId);
    inst.m_activeFrame = Time::frameCount();
    inst.m_userData = settings.userdata;
    inst.m_callback = settings.callback;
    inst.m_tag = settings.tag;
    if (inst.m_tag != 0) {
        // Balanced by the Remove in Retire, which relies on the tag staying unchanged in the slot
        // until then.
        m_tagCounter.Add(static_cast<int32_t>(inst.m_tag));
    }
}

void UniSoundSystemCore::NotifyStart(SoundFXInstance& inst, bool passExceptions)
{
    const int32_t id = inst.m_instId;
    const auto tellListener = [&inst] { inst.m_callback(&inst, SFXCallbackMsgType::Start, {}); };
    if (passExceptions) {
        // An exception here leaves Play with the sound already live, and the default listeners are
        // not told.
        tellListener();
    } else {
        Silently(tellListener);
    }
    // A listener that stopped the sound at its start has freed the slot: the others hear of no start.
    if (inst.m_instId == id) {
        defaultSoundFXListener().Raise(inst, SFXCallbackMsgType::Start);
    }
}

} // namespace OrvenKit
