/*
 * Starts sounds at once or posts them for later. The play calls end in PlayAs, which refuses muted
 * types, plays normal sounds freely and sends the rest to the music, ambient or speech slots.
 * PostSound fixes the instance id first, then either calls Play or adds a node to m_posts. Apply
 * replays a captured state through the same Play, so mutes and slots hold there too. An instance
 * id of 0 means that nothing was started.
 */
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/refs/SafeValue.h"
#include "kit/core/assets/Silently.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/list/UniSoundBufferEx.h"
#include "kit/core/sound/playback/UniSoundSystemCore.h"

namespace OrvenKit {

namespace {

/// A post with no more delay than this is played at once, if it is loaded.
constexpr float kNoDelay = 0.000001F;

/// Gives a variable another value until the scope ends.
template <class T>
Utils::ScopedRevert<T> Override(T& variable, T value)
{
    // Both lambdas hold the variable by reference, so it has to outlive the returned guard.
    return {value, [&variable] { return variable; }, [&variable](const T& next) { variable = next; }};
}

} // namespace

int32_t UniSoundSystem::Play(int32_t id, const std::optional<PlaySettings>& settings)
{
    const Shared<UniSoundFX> sfx = GetSFXInfo(id);
    if (!sfx) {
        return 0;
    }
    // A type given in the settings wins over the sound's own, unless it is UnDefine.
    const SoundType type = settings && settings->type != SoundType::UnDefine ? settings->type : sfx->soundType;
    const auto play = [&](int32_t& instId) { return core().Play(id, instId, settings); };
    return PlayAs(type, std::ref(play));
}

int32_t UniSoundSystem::PlayByName(std::string_view name, const std::optional<PlaySettings>& settings)
{
    // An unknown name ends here with 0, before an id is looked up.
    return PrepareSoundFX(name) ? Play(GetSFXID(name), settings) : 0;
}

int32_t UniSoundSystem::PlayByFileName(std::string_view fileName, const PlaySettings& settings)
{
    return PlayAs(settings.type, [&](int32_t& instId) { return core().PlaySourceFile(fileName, instId, settings); });
}

int32_t UniSoundSystem::PlayAs(SoundType type, const CorePlay& play)
{
    // The complement leaves the types that are neither muted nor having their slot filled right
    // now. If stopping the old music makes a listener play music again, that inner call gets 0
    // instead of taking the slot from the outer one.
    if (!SoundTypeMaskMatch(type, ~(m_muteEnable | m_slotsInPlay))) {
        return 0;
    }
    // Normal sounds have no slot: they overlap freely and do not set a bit in m_slotsInPlay.
    if (type == SoundType::Normal) {
        int32_t instId = 0;
        return SND_SUCCEEDED(play(instId)) ? instId : 0;
    }
    // The type's bit stays set until the slot call has returned and is then put back, on failure
    // too.
    const auto inPlay = Override(m_slotsInPlay, m_slotsInPlay | SoundTypeToMask(type));
    return type == SoundType::Speech ? PlaySpeech(play) : Replace(type == SoundType::Music ? m_music : m_ambient, play);
}

bool UniSoundSystem::IsOneShot(int32_t id) const
{
    const Shared<UniSoundFX> sfx = GetSFXInfo(id);
    // Judged by the sound's own type and loop flag, not by the caller's settings. PlaySFX and
    // Play3DSFX use it to refuse loops, music and ambient sounds.
    return sfx && !sfx->IsLoop() && SoundTypeMaskMatch(sfx->soundType, SoundTypeMask::Normal | SoundTypeMask::Speech);
}

int32_t UniSoundSystem::PlaySFX(std::string_view name, uint32_t tag)
{
    const int32_t id = GetSFXID(name);
    if (!IsOneShot(id)) {
        return 0;
    }
    // Without a tag the sound is played with no settings at all, rather than with default ones.
    return tag == 0 ? Play(id) : Play(id, PlaySettings{.tag = tag});
}

int32_t UniSoundSystem::Play3DSFX(int32_t id, const PlaySettings& settings)
{
    return IsOneShot(id) ? Play(id, settings) : 0;
}

int32_t UniSoundSystem::Play3DSFX(std::string_view name, Vector3 position, float minDist, float maxDist, uint32_t tag)
{
    return Play3DSFX(GetSFXID(name),
                     {.type = SoundType::Normal, .position = position, .range = Vector2(minDist, maxDist), .tag = tag});
}

void UniSoundSystem::MarkCurrentSoundImmutable(bool flag)
{
    core().MarkPlaySoundImmutable(flag);
}

int32_t UniSoundSystem::PostSound(std::string_view name, bool vital, float delay,
                                  const std::optional<PlaySettings>& settings, float delaySpeed)
{
    const int32_t id = GetSFXID(name);
    // A locked queue turns away all posts, even those that could be played at once.
    if (id == 0 || m_posts.isLocked()) {
        return 0;
    }
    PlaySettings posted = settings.value_or(PlaySettings{});
    if (posted.type == SoundType::UnDefine) {
        posted.type = GetSFXInfo(id)->soundType;
    }
    if (settings && IsMuted(posted.type)) {
        return 0;
    }
    // Checked just while UDebug is enabled. The exchange sets the id to 0 while logging the old
    // value, so GenSFXInstID below does not receive an id that is in use.
    if (UDebug::enabled() && (FindInstInfo(posted.reuseInstId) || IsPostSoundPending(posted.reuseInstId))) {
        ULogFile::sharedInstance().LogError("PostSound '{0}' with instId has already been taken: {1}", name,
                                            std::exchange(posted.reuseInstId, 0));
    }
    posted.reuseInstId = UniSoundSystemCore::GenSFXInstID(posted.reuseInstId);

    // The load test comes last, so a delayed post is queued without it. With delay 0 and
    // delaySpeed 1 a loaded sound plays here; with delay 0.5, delaySpeed 0 or a sound still
    // loading, it is queued.
    if (delay <= kNoDelay && delaySpeed > 0 && WaitUntilFullyLoaded(id)) {
        return Play(id, posted);
    }
    m_posts.Add({.soundId = id,
                 .delay = std::max(delay, 0.0F),
                 .delaySpeed = std::max(delaySpeed, 0.0F),
                 .vital = vital,
                 .settings = posted});
    // The queued sound will carry this id, so the caller can already use it with RemovePostSound.
    return posted.reuseInstId;
}

int32_t UniSoundSystem::PostVitalSound(std::string_view name, SoundType type, const SoundFXListener& callback)
{
    return PostSound(name, true, 0, PlaySettings{.type = type, .callback = callback});
}

int32_t UniSoundSystem::PostSoundEase(std::string_view name, bool vital, const SoundFXListener& callback,
                                      std::optional<Vector3> pos, float delay, float delaySpeed, uint32_t tag,
                                      SoundType type, float pitch)
{
    const PlaySettings settings{.type = type, .position = pos, .pitch = pitch, .tag = tag, .callback = callback};
    return PostSound(name, vital, delay, settings, delaySpeed);
}

bool UniSoundSystem::RemovePostSound(int32_t instId)
{
    PostSFXNode* post = m_posts.Find(instId);
    // The node is blanked in place and not taken out, so the other posts keep their positions.
    if (post != nullptr) {
        *post = {};
    }
    return post != nullptr;
}

void UniSoundSystem::ClearPostPlayQueue()
{
    m_posts.Stop([](const PlaySettings&) { return true; });
}

Shared<SystemStateBlock> UniSoundSystem::Capture(SystemStateType mask) const
{
    return MakeShared<SystemStateBlock>(core().Capture(mask));
}

bool UniSoundSystem::Apply(const Shared<SystemStateBlock>& state)
{
    HSndErr result = HSndErr::FAIL;
    // The local copy keeps the block alive even if a replayed sound's listener resets the caller's
    // pointer. A null state leaves the result at FAIL.
    if (const Shared<SystemStateBlock> held = state) {
        // Turned off for the length of the replay and put back when the scope ends.
        const auto loadAtOnce = Override(UniSoundBufferEx::state().PrefetchWithLoadAsync, false);
        const auto replay = [this](int32_t id, const PlaySettings& settings) { return Play(id, settings); };
        Silently([&] { result = core().Apply(*held, replay); });
    }
    return result == HSndErr::OK;
}

} // namespace OrvenKit
