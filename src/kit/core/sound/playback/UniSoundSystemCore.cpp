/*
 * Keeps the pools of channels and instances in step and carries out stop, pause and lookup on
 * them. An instance holds only the use ids of its channels, so each operation looks the channels
 * up again and skips those that now serve another sound. Update drives the faders, then the
 * channels, then the instances, and an instance without a live channel is retired. Listeners run
 * in the middle of this, so sweeps work from a snapshot of ids and Retire clears a slot only after
 * its listener has returned.
 */
#include "kit/core/sound/playback/UniSoundSystemCore.h"

#include "engine/assets/Resources.h"
#include "engine/core/Service.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"

namespace OrvenKit {

namespace {

struct CoreStatics {
    Event<SoundFXInstance&, SFXCallbackMsgType> defaultListener;
    int32_t nextInstId = 10;
};

// Index 0 is music, 1 to 3 are speech, 4 is ambient, and 5 up to the last are normal. Channels are
// matched by exact type, so a play of another type gets none.
SoundType TypeOfChannel(int32_t index)
{
    using enum SoundType;
    constexpr std::array kReserved{Music, Speech, Speech, Speech, Ambient};
    return index < std::ssize(kReserved) ? kReserved[index] : Normal;
}

} // namespace

UniSoundSystemCore::UniSoundSystemCore(std::vector<Ref<AudioSource>> sources) : m_soundSourcesSlots(std::move(sources))
{
    // Source and channel share an index. Too few sources leave null entries, and a play that lands
    // on one of those is refused.
    m_soundSourcesSlots.resize(kChannelCount);
    m_channels.reserve(kChannelCount);
    for (int32_t index = 0; index < kChannelCount; ++index) {
        // The channel keeps a reference to this core, so the core must not move.
        m_channels.emplace_back(*this, TypeOfChannel(index), index);
    }
    for (Shared<SFXVolumeFader>& fader : m_volumeConfig) {
        fader = MakeShared<SFXVolumeFader>();
    }
    FindMixerGroups();
}

Event<SoundFXInstance&, SFXCallbackMsgType>& UniSoundSystemCore::defaultSoundFXListener()
{
    return Service<CoreStatics>().defaultListener;
}

int32_t UniSoundSystemCore::GenSFXInstID(int32_t useInstID)
{
    return useInstID != 0 ? useInstID : Service<CoreStatics>().nextInstId++;
}

void UniSoundSystemCore::FindMixerGroups()
{
    const Ref<AudioMixer> mixer = Resources::Load<AudioMixer>("Default/Sound/AudioMixer");
    // Without the mixer the groups stay null.
    if (!mixer) {
        return;
    }
    const auto find = [&](MixerType type, std::string_view path) {
        m_subMixers[static_cast<size_t>(type)] = mixer->FindGroup(path);
    };
    find(MixerType::Music, "Master/Music");
    find(MixerType::Ambient, "Master/Ambient");
    find(MixerType::SFX, "Master/SFX");
    find(MixerType::UI, "Master/UI");
    find(MixerType::Speech, "Master/Speech");
}

void UniSoundSystemCore::ForEachInstance(const std::function<void(SoundFXInstance&)>& visit)
{
    // Only those that were there before any listener ran.
    std::array<int32_t, kInstanceCount> ids;
    std::ranges::transform(m_sfxInstances, ids.begin(), &SoundFXInstance::m_instId);
    for (size_t i = 0; i < ids.size(); ++i) {
        // A slot that a listener has freed meanwhile, or given to a sound with another id, no
        // longer matches the snapshot.
        if (ids[i] != 0 && m_sfxInstances[i].m_instId == ids[i] && !m_sfxInstances[i].m_destroied) {
            visit(m_sfxInstances[i]);
        }
    }
}

void UniSoundSystemCore::Update(float elapsedTime)
{
    // Commit reads the faders, so they move first. The channels come before the instances, so that
    // a sound whose last channel has just ended is retired in the same call.
    for (size_t type = 0; type < kSoundTypeCount; ++type) {
        UpdateFader(static_cast<SoundType>(type), elapsedTime);
    }
    for (UniSoundChannel& channel : m_channels) {
        channel.Update();
    }
    ForEachInstance([this](SoundFXInstance& inst) { UpdateInstance(inst); });
}

void UniSoundSystemCore::UpdateInstance(SoundFXInstance& inst)
{
    const bool hasMoved = std::exchange(inst.m_hasSoundMoved, false) && inst.m_is3D;
    // While a sound is being started this is the next free entry of the id array; from here on it
    // is a plain count, since ids in the middle may be dropped.
    inst.m_channelNum = 0;
    for (int32_t& usedID : inst.m_channelUsedGUID) {
        const UniSoundChannel* channel = FindChannelByUsedID(usedID);
        if (channel == nullptr || !channel->IsValid()) {
            usedID = SoundFXInstance::kNoChannel;
            continue;
        }
        ++inst.m_channelNum;
        if (hasMoved && channel->audioSource()) {
            channel->audioSource()->transform()->SetPosition(inst.m_position);
        }
    }
    if (inst.m_channelNum == 0) {
        Retire(inst, SoundFXNotifyInfo{.isManualNotify = false});
    }
}

void UniSoundSystemCore::Retire(SoundFXInstance& inst, std::optional<SoundFXNotifyInfo> notice)
{
    // Marks the slot for the time its listener runs: Stop returns at once, sweeps pass it by, and
    // the search for a slot does not hand it out.
    inst.m_destroied = true;
    if (inst.m_tag != 0) {
        // The listener already sees a tag count without this sound, and the exchange keeps it from
        // being taken off twice.
        m_tagCounter.Remove(static_cast<int32_t>(std::exchange(inst.m_tag, 0)));
    }
    const SoundFXListener listener = std::exchange(inst.m_callback, nullptr);
    if (notice) {
        Utils::PCall(listener, &inst, SFXCallbackMsgType::Stop, *notice);
    }
    if (inst.m_dynamicSfx) {
        inst.m_dynamicSfx->Release();
    }
    // Sets the id to 0, which frees the slot, so it must come last.
    inst = {};
}

HSndErr UniSoundSystemCore::Stop(SoundFXInstance& inst, bool notify)
{
    if (inst.m_destroied) {
        return HSndErr::OK;
    }
    int32_t attempted = 0;
    int32_t stopped = 0;
    ForEachChannel(inst, [&](UniSoundChannel& channel, size_t) {
        // Channels that have already ended are not counted, so they do not make the result look
        // like a partial failure.
        if (channel.IsValid()) {
            ++attempted;
            stopped += SND_SUCCEEDED(channel.Stop()) ? 1 : 0;
        }
    });
    // The instance goes whatever the channels answered; without a notice its listener is dropped
    // unheard.
    Retire(inst, notify ? std::optional(SoundFXNotifyInfo{}) : std::nullopt);
    return CombinedResult(stopped, attempted);
}

HSndErr UniSoundSystemCore::SetPaused(SoundFXInstance& inst, bool pause, bool notify)
{
    int32_t attempted = 0;
    int32_t changed = 0;
    ForEachChannel(inst, [&](UniSoundChannel& channel, size_t) {
        ++attempted;
        changed += SND_SUCCEEDED(pause ? channel.Pause() : channel.Resume()) ? 1 : 0;
    });
    if (changed > 0 && notify) {
        const SFXCallbackMsgType message = pause ? SFXCallbackMsgType::Pause : SFXCallbackMsgType::Resume;
        // Called through a copy, because a listener that stops the sound clears the callback in
        // the slot while it is still running.
        Utils::PCall(SoundFXListener(inst.m_callback), &inst, message, SoundFXNotifyInfo{});
        defaultSoundFXListener().Raise(inst, message);
    }
    return CombinedResult(changed, attempted);
}

HSndErr UniSoundSystemCore::StopSFXInstance(int32_t sfxInstID, SoundTypeMask typeMask, bool notify)
{
    SoundFXInstance* inst = FindSFXInstance(sfxInstID, typeMask);
    return inst != nullptr ? Stop(*inst, notify) : HSndErr::EPOINTER;
}

void UniSoundSystemCore::StopSFXInstance(SoundTypeMask typeMask, bool notify, const SoundOperationFilter& filtered,
                                         uint32_t tag)
{
    ForEachInstance([&](SoundFXInstance& inst) {
        if (inst.Matches(typeMask, tag) && !(filtered && filtered(inst))) {
            Stop(inst, notify);
        }
    });
}

HSndErr UniSoundSystemCore::PauseSFXInstance(int32_t sfxInstID, bool pause, SoundTypeMask typeMask, bool notify)
{
    SoundFXInstance* inst = FindSFXInstance(sfxInstID, typeMask);
    return inst != nullptr ? SetPaused(*inst, pause, notify) : HSndErr::EPOINTER;
}

void UniSoundSystemCore::PauseSFXInstance(SoundTypeMask typeMask, bool pause, bool notify, uint32_t tag)
{
    ForEachInstance([&](SoundFXInstance& inst) {
        if (inst.Matches(typeMask, tag)) {
            SetPaused(inst, pause, notify);
        }
    });
}

void UniSoundSystemCore::TerminateCallbackSFXInstance(bool clearCallback)
{
    ForEachInstance([&](SoundFXInstance& inst) {
        if (inst.m_callback && !IsPause(inst)) {
            // With `clearCallback` the sounds stop without a word to their listeners.
            Stop(inst, !clearCallback);
        }
    });
}

void UniSoundSystemCore::UpdateSoundInstancePosition(int32_t id, Vector3 position)
{
    // The mask makes the lookup miss music, so an id of a music sound is ignored.
    SoundFXInstance* inst = FindSFXInstance(id, SoundTypeMask::All & ~SoundTypeMask::Music);
    if (inst != nullptr && inst->m_is3D) {
        // The same place again keeps a move that the next update has still to apply.
        inst->m_hasSoundMoved |= std::exchange(inst->m_position, position) != position;
    }
}

SoundFXInstance* UniSoundSystemCore::FindSFXInstance(int32_t id, SoundTypeMask typeMask)
{
    // Free slots have the id 0, so without this test one of them could be found.
    if (id == 0) {
        return nullptr;
    }
    const auto found = std::ranges::find_if(
        m_sfxInstances, [&](const SoundFXInstance& inst) { return inst.m_instId == id && inst.Matches(typeMask, 0); });
    return found != m_sfxInstances.end() ? &*found : nullptr;
}

UniSoundChannel* UniSoundSystemCore::FindChannelByUsedID(int32_t usedID)
{
    // A channel that has never been used has the same value as its use id and would be found as if
    // it were the instance's.
    if (usedID == SoundFXInstance::kNoChannel) {
        return nullptr;
    }
    const auto found = std::ranges::find(m_channels, usedID, &UniSoundChannel::GetUsedID);
    return found != m_channels.end() ? &*found : nullptr;
}

UniSoundChannel* UniSoundSystemCore::FirstValidChannel(const SoundFXInstance* inst)
{
    UniSoundChannel* first = nullptr;
    if (inst != nullptr) {
        ForEachChannel(*inst, [&](UniSoundChannel& channel, size_t) {
            // The visit cannot be cut short, so later channels have to leave the first match
            // alone.
            first = first == nullptr && channel.IsValid() ? &channel : first;
        });
    }
    return first;
}

bool UniSoundSystemCore::IsValid(int32_t sfxInstID, SoundTypeMask typeMask)
{
    return FirstValidChannel(FindSFXInstance(sfxInstID, typeMask)) != nullptr;
}

bool UniSoundSystemCore::IsPlaying(int32_t sfxInstID, SoundTypeMask typeMask)
{
    bool isPlaying = false;
    if (const SoundFXInstance* inst = FindSFXInstance(sfxInstID, typeMask)) {
        ForEachChannel(*inst, [&](const UniSoundChannel& channel, size_t) { isPlaying |= channel.IsPlaying(); });
    }
    return isPlaying;
}

bool UniSoundSystemCore::IsPlaying(std::string_view name, SoundTypeMask typeMask) const
{
    const int32_t id = m_sfxBank.GetSoundFXID(name);
    // An id of 0 would match free slots and sounds played from files. Only the slots are looked
    // at, not the channels, so a paused sound counts too.
    return id != 0 && std::ranges::any_of(m_sfxInstances, [&](const SoundFXInstance& inst) {
               return inst.m_soundFXId == id && inst.Matches(typeMask, 0);
           });
}

bool UniSoundSystemCore::IsPause(const SoundFXInstance& inst)
{
    bool isPaused = false;
    // One paused channel is enough, even when others of the same sound still play.
    ForEachChannel(
        inst, [&](const UniSoundChannel& channel, size_t) { isPaused |= channel.IsValid() && !channel.IsPlaying(); });
    return isPaused;
}

uint32_t UniSoundSystemCore::GetTaggedItemCount(uint32_t tag) const
{
    // A negative count would turn into a huge unsigned number: -1 would become 4294967295.
    return static_cast<uint32_t>(std::max(m_tagCounter.Get(static_cast<int32_t>(tag)), 0));
}

} // namespace OrvenKit
