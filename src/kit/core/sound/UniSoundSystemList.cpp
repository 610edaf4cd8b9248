/*
 * Finds sounds in the core's sound bank by name or id, and loads, prefetches, pins or releases
 * them. The calls that pin and release look the sound up first and do nothing when there is none.
 * Reload stops playback, drops fades, buffers and bank in that order, then fills the bank again.
 */
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/list/UniSoundBufferEx.h"
#include "kit/core/sound/playback/UniSoundSystemCore.h"

namespace OrvenKit {

int32_t UniSoundSystem::GetSFXID(std::string_view name) const
{
    return name.empty() ? 0 : core().GetSFXBank().GetSoundFXID(name);
}

Shared<UniSoundFX> UniSoundSystem::GetSFXInfo(int32_t id) const
{
    return core().GetSFXBank().GetSoundFX(id);
}

std::vector<std::string> UniSoundSystem::GetAllHandleName() const
{
    return core().GetSFXBank().GetAllHandleName();
}

bool UniSoundSystem::LoadBank(const std::string& fileName, bool enableOverwrite)
{
    return core().GetSFXBank().LoadSoundFXFile(fileName, ProjectPath::SOUNDROOT_NAME, enableOverwrite);
}

bool UniSoundSystem::Reload()
{
    // Read before StopAll, which ends the instance asked about here. The music is remembered by
    // name because its instance id does not outlive the stop; music already fading out is not
    // brought back.
    const bool keepsMusic = core().IsPlaying(m_music.instID) && !IsMusicFadeOut();
    const std::string music = keepsMusic ? GetCurrentPlayingSFXName(m_music.instID) : "";

    StopAll(true);
    ClearFadeCoroGroup();
    UniSoundBufferEx::ClearCacheAll();
    core().GetSFXBank().Uninitialize();
    const bool isLoaded = LoadBank(ProjectPath::soundListFilePath(), true);
    if (!music.empty()) {
        CrossFadeMusic(music);
    }
    return isLoaded;
}

bool UniSoundSystem::PrepareSoundFX(std::string_view name, bool immediately)
{
    bool alreadyLoaded = false;
    return PreloadSFX(name, !immediately, alreadyLoaded);
}

// Returns whether the sound exists. What Prefetch answered goes out through alreadyLoaded, which
// is false for an unknown name.
bool UniSoundSystem::PreloadSFX(std::string_view name, bool async, bool& alreadyLoaded)
{
    const Shared<UniSoundFX> sfx = GetSFXInfo(name);
    alreadyLoaded = sfx && sfx->Prefetch(!async);
    return sfx != nullptr;
}

bool UniSoundSystem::AddSoundFXStrongRef(std::string_view name)
{
    const Shared<UniSoundFX> sfx = GetSFXInfo(name);
    return sfx && sfx->IncreaseImmortalCount();
}

bool UniSoundSystem::ReleaseSoundFXStrongRef(std::string_view name)
{
    const Shared<UniSoundFX> sfx = GetSFXInfo(name);
    return sfx && sfx->DecreaseImmortalCount();
}

void UniSoundSystem::ReleaseSoundFX(std::string_view name)
{
    if (const Shared<UniSoundFX> sfx = GetSFXInfo(name)) {
        sfx->ReleaseMusic();
    }
}

// With no sound behind the id there is nothing to wait for, so the answer is true; a non-zero id
// is logged as well.
bool UniSoundSystem::WaitUntilFullyLoaded(int32_t id)
{
    const Shared<UniSoundFX> sfx = GetSFXInfo(id);
    if (!sfx && id != 0) {
        ULogFile::sharedInstance().LogError("sfxid {0} not found!", id);
    }
    return !sfx || sfx->Prefetch();
}

bool UniSoundSystem::WaitUntilFullyLoaded(std::string_view name)
{
    const int32_t id = GetSFXID(name);
    // An unknown name becomes id 0, about which the id overload stays silent, so the error is
    // logged once, here, with the name.
    if (id == 0 && !name.empty()) {
        ULogFile::sharedInstance().LogError("sfx {0} not found!", name);
    }
    return WaitUntilFullyLoaded(id);
}

} // namespace OrvenKit
