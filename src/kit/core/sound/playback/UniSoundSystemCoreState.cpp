/*
 * Takes a snapshot of sounding instances, their channel states and the volume faders, and later
 * puts it back. Capture filters by its mask and copies what it keeps. Apply then sets the faders,
 * stops the saved instances and hands each one to Restore, which plays it again where needed and
 * lays the saved states over its channels. An instance and its channel states are tied together by
 * the GUID that a channel had in use at the capture.
 */
#include "kit/core/sound/playback/UniSoundSystemCore.h"

namespace OrvenKit {

namespace {

PlaySettings SettingsToReplay(const SoundFXInstance& saved)
{
    PlaySettings settings{.reuseInstId = saved.m_instId,
                          .type = saved.m_soundType,
                          .time = saved.m_timeOffset,
                          .userdata = saved.m_userData,
                          .tag = saved.m_tag,
                          .callback = saved.m_callback};
    if (saved.m_is3D) {
        settings.position = saved.m_position;
        settings.range = Vector2(saved.m_minDist, saved.m_maxDist);
    }
    return settings;
}

const ChannelState* FindState(const SystemStateBlock& block, int32_t usedID)
{
    // The result points into the block's own list, so it holds only while that list is left
    // unchanged.
    const auto found = std::ranges::find(block.channelStates, usedID, &ChannelState::channelUsedGUID);
    return found != block.channelStates.end() ? &*found : nullptr;
}

} // namespace

SystemStateBlock UniSoundSystemCore::Capture(SystemStateType mask) const
{
    SystemStateBlock block{.mask = mask};
    for (size_t type = 0; type < kSoundTypeCount; ++type) {
        if (HasFlag(mask, SystemStateType::Volume) && SoundTypeMaskMatch(static_cast<SoundType>(type), block.types())) {
            // A copy, so that a fade going on in the running system does not alter the snapshot.
            block.volumeConfig[type] = MakeShared<SFXVolumeFader>(*m_volumeConfig[type]);
        }
    }
    for (const UniSoundChannel& channel : m_channels) {
        if (channel.audioSource() && SoundTypeMaskMatch(channel.GetSoundType(), block.types())) {
            block.channelStates.push_back(channel.GetState().value());
        }
    }
    // The channel states must be complete by now: an instance is kept when at least one of its
    // channels is among them.
    const auto isHeard = [&block](int32_t usedID) { return FindState(block, usedID) != nullptr; };
    for (const SoundFXInstance& inst : m_sfxInstances) {
        if (inst.m_instId != 0 && std::ranges::any_of(inst.m_channelUsedGUID, isHeard)) {
            SoundFXInstance& saved = block.sfxInstances.emplace_back(inst);
            if (!HasFlag(mask, SystemStateType::Callback)) {
                saved.m_callback = nullptr;
            }
        }
    }
    return block;
}

HSndErr UniSoundSystemCore::Apply(const SystemStateBlock& stateBlock, const SndPlayFunc& userPlayFunc)
{
    for (size_t type = 0; type < kSoundTypeCount; ++type) {
        // A type without a saved fader keeps the one it has.
        if (stateBlock.volumeConfig[type]) {
            m_volumeConfig[type] = stateBlock.volumeConfig[type];
            OnVolumeChanged(SoundTypeToMask(static_cast<SoundType>(type)));
        }
    }
    // A loop of its own, so that no stop can hit an instance that has just been restored.
    for (const SoundFXInstance& saved : stateBlock.sfxInstances) {
        StopSFXInstance(saved.m_instId, stateBlock.types());
    }
    int32_t restored = 0;
    for (const SoundFXInstance& saved : stateBlock.sfxInstances) {
        restored += Restore(saved, stateBlock, userPlayFunc) ? 1 : 0;
    }
    return CombinedResult(restored, static_cast<int32_t>(stateBlock.sfxInstances.size()));
}

bool UniSoundSystemCore::Restore(const SoundFXInstance& saved, const SystemStateBlock& stateBlock,
                                 const SndPlayFunc& userPlayFunc)
{
    int32_t id = saved.m_instId;
    // A listener that heard it stop may have started it again already.
    if (!IsValid(id)) {
        if (userPlayFunc) {
            // The caller's function may answer with another id, so the lookup below goes by this
            // one and not by the saved id.
            id = userPlayFunc(saved.m_soundFXId, SettingsToReplay(saved));
        } else {
            Play(saved.m_soundFXId, id, SettingsToReplay(saved));
        }
    }
    const SoundFXInstance* inst = FindSFXInstance(id);
    if (inst == nullptr) {
        return false;
    }
    // Samples are paired by index. If the second of three has no saved state, the first and third
    // get theirs back and the second is stopped.
    ForEachChannel(*inst, [&](UniSoundChannel& channel, size_t sample) {
        if (const ChannelState* state = FindState(stateBlock, saved.m_channelUsedGUID[sample])) {
            channel.SetState(*state);
        } else {
            channel.Stop();
        }
    });
    return true;
}

} // namespace OrvenKit
