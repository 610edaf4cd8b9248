#pragma once

#include "engine/core/Event.h"
#include "kit/base/Kit.h"
#include "kit/core/services/TagCounter.h"
#include "kit/core/sound/list/GESoundFXBank.h"
#include "kit/core/sound/playback/SystemStateBlock.h"

namespace OrvenKit {

/// Spreads sounds over a fixed set of channels and instance slots, and keeps the volume of each sound type. When all
/// are busy, the least important sound makes room. The game goes through UniSoundSystem.
///
/// Listeners are called from inside the operations and may call back; sounds that they start are left alone by the
/// operation in progress. A returned pointer is good as a local only.
class UniSoundSystemCore {
public:
    /// One is for music, three for speech, one for ambient sound and the rest for effects.
    static constexpr int32_t kChannelCount = 132;
    static constexpr int32_t kInstanceCount = 198;

    /// Returns the new instance's id, or 0.
    using SndPlayFunc = std::function<int32_t(int32_t sfxID, const PlaySettings&)>;

    /// Takes a source for each channel.
    explicit UniSoundSystemCore(std::vector<Ref<AudioSource>> sources);
    UniSoundSystemCore(const UniSoundSystemCore&) = delete;
    UniSoundSystemCore& operator=(const UniSoundSystemCore&) = delete;

    /// Hears every instance start, pause and resume.
    static Event<SoundFXInstance&, SFXCallbackMsgType>& defaultSoundFXListener();
    /// `useInstID`, or a new id when that is 0.
    static int32_t GenSFXInstID(int32_t useInstID = 0);

    GESoundFXBank& GetSFXBank() { return m_sfxBank; }
    Ref<AudioMixerGroup> GetMixerGroup(MixerType type) const { return m_subMixers.at(static_cast<size_t>(type)); }

    /// Once a frame: moves the fades on, commits the channels and retires the sounds that have ended.
    void Update(float elapsedTime);

    // Playing. `sfxInstID` is 0 unless something has started; a play by id that fails after it has found a slot
    // leaves the settings' `reuseInstId` there instead.

    HSndErr Play(int32_t fxid, int32_t& sfxInstID, const std::optional<PlaySettings>& settings = {});
    HSndErr PlaySourceFile(std::string_view fileName, int32_t& sfxInstID, const PlaySettings& settings);
    /// Puts a buffer on a channel of the settings' type, without an instance.
    HSndErr Play(const Shared<UniSoundBuffer>& buffer, const PlaySettings& settings, UniSoundChannel*& channel,
                 const SoundEventNotify_Callback& eventListener = {});

    bool IsPlayCurrentSoundImmutable() const { return m_playCurrentSoundImmutable; }
    /// Holds for every play by id from now on.
    void MarkPlaySoundImmutable(bool flag = true) { m_playCurrentSoundImmutable = flag; }

    // Control. An id that is not found gives `EPOINTER`; the tag 0 stands for any.

    HSndErr StopSFXInstance(int32_t sfxInstID, SoundTypeMask typeMask = SoundTypeMask::All, bool notify = true);
    void StopSFXInstance(SoundTypeMask typeMask, bool notify = true, const SoundOperationFilter& filtered = {},
                         uint32_t tag = 0);
    HSndErr PauseSFXInstance(int32_t sfxInstID, bool pause, SoundTypeMask typeMask = SoundTypeMask::All,
                             bool notify = true);
    void PauseSFXInstance(SoundTypeMask typeMask, bool pause, bool notify = true, uint32_t tag = 0);
    /// Stops the sounds that have a listener and are not paused.
    void TerminateCallbackSFXInstance(bool clearCallback);
    /// For 3D sounds other than music.
    void UpdateSoundInstancePosition(int32_t id, Vector3 position);

    // Queries.

    SoundFXInstance* FindSFXInstance(int32_t id, SoundTypeMask typeMask = SoundTypeMask::All);
    UniSoundChannel* FindChannelByUsedID(int32_t usedID);

    /// Visits the channels that are still the instance's, each with its position among the instance's samples.
    template <class Visit>
    void ForEachChannel(const SoundFXInstance& inst, Visit visit)
    {
        for (size_t i = 0; i < inst.m_channelUsedGUID.size(); ++i) {
            if (UniSoundChannel* channel = FindChannelByUsedID(inst.m_channelUsedGUID[i])) {
                visit(*channel, i);
            }
        }
    }

    /// The first that plays or is paused. Accepts null.
    UniSoundChannel* FirstValidChannel(const SoundFXInstance* inst);
    /// Playing or paused.
    bool IsValid(int32_t sfxInstID, SoundTypeMask typeMask = SoundTypeMask::All);
    bool IsPlaying(int32_t sfxInstID, SoundTypeMask typeMask = SoundTypeMask::All);
    bool IsPlaying(std::string_view name, SoundTypeMask typeMask = SoundTypeMask::All) const;
    bool IsPause(const SoundFXInstance& inst);
    uint32_t GetTaggedItemCount(uint32_t tag) const;

    // Volumes, from 0 to 1. A channel is heard at its own volume, times its type's, times the master scale.

    const SFXVolumeFader& fader(SoundType type) const { return *m_volumeConfig.at(static_cast<size_t>(type)); }
    void SetGlobalVolume(SoundType type, float volume);
    /// For the start of a fade: it is heard at once, and not broadcast.
    void SetCurrentVolume(SoundType type, float volume);
    /// Replaces a fade in progress. Without `stop`, that fade's wish to stop the sounds at the end is kept.
    void FadeGlobalSoundVolume(SoundType type, float targetVolume, float timeToFade, std::optional<bool> stop,
                               bool notify);
    bool IsFadeOut(SoundType type) const { return fader(type).isFadingVolume && fader(type).stopWhenFinished; }

    float GetMasterVolumeScale() const { return m_masterVolumeScale; }
    /// Returns the previous scale.
    float SetMasterVolumeScale(float scale);

    // Capture.

    SystemStateBlock Capture(SystemStateType mask = SystemStateType::All) const;
    /// Plays the captured sounds again under their ids, from where they were. `PART_OK` when only some came back.
    HSndErr Apply(const SystemStateBlock& stateBlock, const SndPlayFunc& userPlayFunc = {});

private:
    SFXVolumeFader& mutableFader(SoundType type) { return *m_volumeConfig.at(static_cast<size_t>(type)); }
    void FindMixerGroups();
    void ForEachInstance(const std::function<void(SoundFXInstance&)>& visit);

    SoundFXInstance* TakeInstance(SoundType soundType, uint32_t tag);
    SoundFXInstance* FindLowestPrioritySFXInstance(SoundType soundType, uint32_t tag);
    UniSoundChannel* TakeChannel(SoundType type);
    void SetUpSource(AudioSource& source, Ref<AudioClip> clip, const PlaySettings& settings) const;
    Ref<AudioMixerGroup> MixerGroupFor(SoundType type, bool is3D) const;
    void StartSample(SoundFXInstance& inst, const Shared<UniSoundBuffer>& buffer, const PlaySettings& settings);
    void GoLive(SoundFXInstance& inst, const PlaySettings& settings);
    static void NotifyStart(SoundFXInstance& inst, bool passExceptions);

    HSndErr Stop(SoundFXInstance& inst, bool notify);
    HSndErr SetPaused(SoundFXInstance& inst, bool pause, bool notify);
    void UpdateInstance(SoundFXInstance& inst);
    void Retire(SoundFXInstance& inst, std::optional<SoundFXNotifyInfo> notice);

    void UpdateFader(SoundType type, float elapsedTime);
    void OnVolumeChanged(SoundTypeMask typeMask);
    bool Restore(const SoundFXInstance& saved, const SystemStateBlock& stateBlock, const SndPlayFunc& userPlayFunc);

    GESoundFXBank m_sfxBank;
    std::vector<Ref<AudioSource>> m_soundSourcesSlots;
    std::vector<UniSoundChannel> m_channels;
    std::array<SoundFXInstance, kInstanceCount> m_sfxInstances;
    std::array<Shared<SFXVolumeFader>, kSoundTypeCount> m_volumeConfig;
    std::array<Ref<AudioMixerGroup>, static_cast<size_t>(MixerType::Count)> m_subMixers;
    TagCounter m_tagCounter;
    float m_masterVolumeScale = 1;
    int32_t m_channelUseGUIDGen = 0;
    bool m_playCurrentSoundImmutable = false;
};

} // namespace OrvenKit
