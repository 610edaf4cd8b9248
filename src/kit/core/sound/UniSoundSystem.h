#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"
#include "kit/base/runtime/frame/FrameTimeSmoother.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/core/sound/PostQueue.h"
#include "kit/core/sound/playback/SoundFXInstance.h"

#include <array>
#include <memory>

namespace Engine {
class AudioClip;
class AudioListener;
class AudioSource;
} // namespace Engine

namespace OrvenKit {

class UniSoundSystemCore;
struct SystemStateBlock;

/// Tells which types' volumes have changed. A callee that throws ends that broadcast, silently.
class VolumeChangedEvent : public Event<SoundTypeMask> {
public:
    void Raise(SoundTypeMask typeMask) const;
};

/// The one front through which the game plays sound. Main thread only.
///
/// A *name* or an *id* is a definition of the sound list; an *instId* is one play of it. Plays answer the instId, or 0
/// for an unknown name, a muted type or no free channel. A sound whose file is not loaded yet plays as silence: prepare
/// it, or use PostSound or a cross-fade, which wait for the file.
///
/// One music and one ambient sound play at a time. Up to three speeches do, and the other types duck under them.
class UniSoundSystem final : public Behaviour {
    ENGINE_TYPE(UniSoundSystem, Behaviour);

public:
    static constexpr float Music_FadeOutTime = 0.75F;
    static constexpr float Ambient_FadeOutTime = 0.3F;
    static constexpr size_t MaxFadeSfxCount = 8;

    UniSoundSystem();
    ~UniSoundSystem() override;

    /// Made on first use. Null while audio is disabled, on other threads, and for the rest of the run after Close.
    static Ref<UniSoundSystem> sharedInstance();
    /// The system if it exists; never makes it.
    static Ref<UniSoundSystem> TryGet();
    static bool HasInitialized() { return static_cast<bool>(TryGet()); }
    static bool InitializeAble();
    static void Close();

    static bool disableAudio();
    static void SetDisableAudio(bool disable);

    /// The silent clip; null when the built-in resources lack it.
    static Ref<AudioClip> emptyClip();
    static VolumeChangedEvent& onVolumeChanged();
    static void BroadcastVolumeChanged(SoundTypeMask typeMask) { onVolumeChanged().Raise(typeMask); }

    UniSoundSystemCore& core() const;
    Ref<AudioListener> audioListener() const { return m_listener; }
    /// The listener follows this in place of the main camera.
    void SetTarget(Ref<Transform> target) { m_target = target; }

    /// The late step of each frame, which the system takes by itself.
    void ManualUpdate(float deltaTime);

    // The sound list.

    /// 0 for an unknown name.
    int32_t GetSFXID(std::string_view name) const;
    Shared<UniSoundFX> GetSFXInfo(int32_t id) const;
    Shared<UniSoundFX> GetSFXInfo(std::string_view name) const { return GetSFXInfo(GetSFXID(name)); }
    std::vector<std::string> GetAllHandleName() const;
    /// Both are false when the list cannot be read. Reload stops everything, and brings the music back.
    bool LoadBank(const std::string& fileName, bool enableOverwrite);
    bool Reload();

    // Loading. These four are false for an unknown name.

    bool PrepareSoundFX(std::string_view name, bool immediately = false);
    bool PreloadSFX(std::string_view name, bool async, bool& alreadyLoaded);
    /// Keeps a prepared sound loaded, however long it goes unused.
    bool AddSoundFXStrongRef(std::string_view name);
    bool ReleaseSoundFXStrongRef(std::string_view name);
    /// Unloads music; other types age out by themselves.
    void ReleaseSoundFX(std::string_view name);
    /// Begins the load, and tells whether it is over; does not wait. True for an unknown sound, which is logged.
    bool WaitUntilFullyLoaded(int32_t id);
    bool WaitUntilFullyLoaded(std::string_view name);

    // Playing.

    int32_t Play(int32_t id, const std::optional<PlaySettings>& settings = {});
    int32_t PlayByName(std::string_view name, const std::optional<PlaySettings>& settings = {});
    /// A file that is not in the list. The settings must name the type.
    int32_t PlayByFileName(std::string_view fileName, const PlaySettings& settings);
    /// These three refuse what loops, music and ambient sound.
    int32_t PlaySFX(std::string_view name, uint32_t tag = 0);
    int32_t Play3DSFX(int32_t id, const PlaySettings& settings);
    int32_t Play3DSFX(std::string_view name, Vector3 position, float minDist, float maxDist, uint32_t tag = 0);
    void MarkCurrentSoundImmutable(bool flag);

    // Posts: plays that wait for a delay and, when `vital`, for their files. The instId is good at once.

    /// Refused while the queue is being played, so from the listeners of posted sounds as they start.
    int32_t PostSound(std::string_view name, bool vital = true, float delay = 0,
                      const std::optional<PlaySettings>& settings = {}, float delaySpeed = 1);
    int32_t PostVitalSound(std::string_view name, SoundType type = SoundType::UnDefine,
                           const SoundFXListener& callback = {});
    int32_t PostSoundEase(std::string_view name, bool vital = true, const SoundFXListener& callback = {},
                          std::optional<Vector3> pos = {}, float delay = 0, float delaySpeed = 1, uint32_t tag = 0,
                          SoundType type = SoundType::UnDefine, float pitch = 1);
    bool IsPostSoundPending(int32_t instId) { return m_posts.Find(instId) != nullptr; }
    /// Without telling its listener.
    bool RemovePostSound(int32_t instId);
    void ClearPostPlayQueue();

    // Sounds that play or are posted. The tag 0 stands for any.

    void StopSound(int32_t instId, bool notify = true);
    /// The filter and the tag spare playing sounds only.
    void StopAll(bool notify = true, const SoundOperationFilter& filtered = {}, uint32_t tag = 0);
    void StopNormalSounds(uint32_t tag = 0);
    void Stop(SoundType type);
    /// Stops the sounds that have a listener.
    void TerminateCallbackSounds(bool clearCallback);
    /// Fades an effect out in the last second of `period`, from 0.1 to 3 s, and stops it.
    void FadeSFXToEnd(int32_t instId, float period);

    void Pause(int32_t instId, bool pause, bool notify = true);
    void PauseAll(bool notify, SoundTypeMask typeMask = SoundTypeMask::All, uint32_t tag = 0);
    void UnPauseAll(bool notify, SoundTypeMask typeMask = SoundTypeMask::All, uint32_t tag = 0);
    /// Of the listeners, only those of posts hear of these two.
    void SuspendSystem();
    void ResumeSystem();

    /// False for a sound that is over.
    bool SetVolume(int32_t instId, float volume);
    bool SetPitch(int32_t instId, float pitch);
    float GetPitch(int32_t instId);
    /// The place is heard from the next update, or at once; only then does the rotation count.
    bool UpdateFX3dPose(int32_t instId, Vector3 pos, std::optional<Quaternion> rot = {},
                        bool immediatelyUpdate = false);
    bool UpdateFX3dPose(const HandleRef<SoundFXInstance>& inst, Vector3 pos, std::optional<Quaternion> rot = {},
                        bool immediatelyUpdate = false);
    void UpdateSFXInstancePos(int32_t instId, Vector3 pos);

    HandleRef<SoundFXInstance> FindInstInfo(int32_t instId) const;
    bool IsSoundFinished(int32_t instId);
    bool IsSFXPlaying(std::string_view name) const;
    /// 0 and empty for a sound that is over.
    int32_t GetCurrentPlayingSFXId(int32_t instId);
    std::string GetCurrentPlayingSFXName(int32_t instId);
    uint32_t GetTaggedItemCount(uint32_t tag) const;
    Ref<AudioSource> GetCurrentAudioSource(int32_t instId, Ref<Object>* lipSyncData = nullptr) const;

    // Music, ambient sound and speech.

    /// These stop the previous sound at once, and fade the new one in.
    bool PlayMusic(std::string_view name) { return PlayInSlot(m_music, name, {}); }
    bool PlayAmbient(std::string_view name) { return PlayInSlot(m_ambient, name, {}); }
    /// These fade the previous sound out, wait for the new one's file, and fade it in under the instId they answer.
    int32_t CrossFadeMusic(std::string_view name, std::optional<bool> loop = {}, float timeOffset = 0,
                           float fadeTime = Music_FadeOutTime, bool notify = true);
    int32_t CrossFadeAmbient(std::string_view name, float timeOffset = 0, float fadeTime = Ambient_FadeOutTime,
                             bool notify = true);

    int32_t GetMusicHandle() const { return m_music.instID; }
    int32_t GetAmbientHandle() const { return m_ambient.instID; }
    int32_t GetSpeechHandle() const;
    void StopMusic(bool notify = true) { StopSlot(m_music, notify); }
    void StopAmbient(bool notify = true) { StopSlot(m_ambient, notify); }
    void StopSpeech(bool notify = true);
    void PauseMusic(bool pause, bool notify = true);
    void PauseAmbient(bool pause, bool notify = true);
    void PauseSpeech(bool pause, bool notify = true);
    bool IsMusicFinished() { return IsFinished(m_music); }
    bool IsAmbientFinished() { return IsFinished(m_ambient); }
    bool IsSpeechFinished() const { return GetSpeechHandle() == 0; }
    bool IsPlayingSpeech() const { return !IsSpeechFinished(); }
    void ResetAllSpeech() { m_speech.fill(0); }

    /// Whether the other types duck under speech.
    void EnableAutoFade(bool enable) { m_autoFadeInMusicAfterSpeech = enable; }
    bool IsAutoFadeEnable() const { return m_autoFadeInMusicAfterSpeech; }
    /// What effects are divided by, and how long they take to come back. A negative value means the default.
    void SetSFXDuckScale(float fadeTime, float scale);

    // Volumes. The global one is the player's setting, and the current one what fades and ducking make of it.

    void SetGlobalVolume(SoundType type, float volume);
    float GetGlobalVolume(SoundType type) const;
    float GetCurrentVolume(SoundType type) const;
    float GetCurrentMusicVolume() const { return GetCurrentVolume(SoundType::Music); }
    /// Returns the previous scale.
    float SetMasterVolumeScale(float scale);
    float GetMasterVolumeScale() const;
    bool IsMuted(SoundType type) const { return SoundTypeMaskMatch(type, m_muteEnable); }
    /// Muting stops what plays; unmuting starts nothing.
    void SetMute(SoundType type, bool isMute);

    /// With `stop`, the type's sounds end with the fade. No time means one second; values out of range are ignored.
    void FadeTo(SoundType type, float volume, float second, bool stop = false, bool notify = true);
    void FadeMusicTo(float volume, float second, bool stop = false, bool notify = true)
    {
        FadeTo(SoundType::Music, volume, second, stop, notify);
    }
    bool IsFading(SoundType type) const;
    /// Fading, and stopping at the end.
    bool IsFadeOut(SoundType type) const;
    bool IsMusicFadeOut() const { return IsFadeOut(SoundType::Music); }

    /// Saves what is playing, for Apply to bring back. Apply accepts null, and is true when everything came back.
    Shared<SystemStateBlock> Capture(SystemStateType mask = SystemStateType::All) const;
    bool Apply(const Shared<SystemStateBlock>& state);

private:
    /// The place of the one music, or of the one ambient sound.
    struct Slot {
        SoundType type;
        float fadeInTime;
        std::string_view failureText;
        int32_t instID = 0;
        RoutineHandle crossFade;
    };

    /// The core's play of a definition or of a file.
    using CorePlay = std::function<HSndErr(int32_t& instId)>;

    static constexpr float SFX_Default_DuckScale = 1.2F;
    static constexpr float SFX_Default_DuckEndTime = 0.2F;

    void OnCreate() override;
    void OnLateFrame() override;
    void OnTeardown() override;
    void Initialize();
    void FollowCamera();

    int32_t PlayAs(SoundType type, const CorePlay& play);
    bool IsOneShot(int32_t id) const;

    int32_t Replace(Slot& slot, const CorePlay& play);
    bool PlayInSlot(const Slot& slot, std::string_view name, PlaySettings settings);
    void OnSFXNotify(SoundFXInstance* inst, SFXCallbackMsgType type, SoundFXNotifyInfo);
    void StopSlot(Slot& slot, bool notify);
    bool IsFinished(Slot& slot);

    int32_t PlaySpeech(const CorePlay& play);
    void Duck(SoundType type, float divisor, float seconds);
    void EndDuck(float seconds);
    void EndDuckAfterSpeech();

    int32_t StartCrossFade(Slot& slot, std::string_view name, PlaySettings settings, float fadeTime, bool notify);
    Routine CrossFade(Slot* slot, std::string name, PlaySettings settings, float fadeTime, bool notify);
    Routine FadeOutAndStop(SoundType type, int32_t instId, float fadeTime, bool notify);
    Routine FadeToEnd(int32_t instId, float period);
    void ClearFadeCoroGroup();

    std::unique_ptr<UniSoundSystemCore> m_impl;
    Ref<AudioListener> m_listener;
    Ref<Transform> m_target;
    FrameTimeSmoother m_smoother;
    float m_deltaTime = 0;
    PostQueue m_posts;
    SoundTypeMask m_muteEnable = SoundTypeMask::None;

    Slot m_music{.type = SoundType::Music, .fadeInTime = 0.75F, .failureText = "Play Music failed: {0}"};
    Slot m_ambient{.type = SoundType::Ambient, .fadeInTime = 0.5F, .failureText = "Play ambient sound failed: {0}"};
    std::array<int32_t, 3> m_speech{};
    size_t m_lastSpeech = 0;
    /// The types whose slot is being filled, and which a listener therefore may not play.
    SoundTypeMask m_slotsInPlay = SoundTypeMask::None;

    bool m_autoFadeInMusicAfterSpeech = true;
    float m_sfxDuckScale = SFX_Default_DuckScale;
    float m_sfxDuckEndTime = SFX_Default_DuckEndTime;

    std::array<RoutineHandle, MaxFadeSfxCount> m_fadeSfxGroup;
    RoutineRunner m_timing;
};

} // namespace OrvenKit
