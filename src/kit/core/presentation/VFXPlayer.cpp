/*
 * Forwards play and stop calls to a container bound to the object's transform, and gives 0, false
 * or null while there is none. The container is made on awake and dropped on finish. Playing
 * enables the component, and the frame update disables it again once the container has nothing
 * left to update.
 */
#include "kit/core/presentation/VFXPlayer.h"

#include "engine/core/types/Register.h"
#include "kit/core/presentation/VFXffect.h"

namespace OrvenKit {

ENGINE_REGISTER(VFXPlayer) {}

void VFXPlayer::OnAwake()
{
    if (!m_player) {
        m_player = std::make_unique<BindVFXContainer>();
        m_player->Bind(transform());
    }
}

void VFXPlayer::OnFinish()
{
    if (m_player) {
        // Dropping the container stops nothing by itself, so the bound effects are stopped first.
        m_player->StopAllBinded();
        m_player.reset();
    }
}

void VFXPlayer::OnFrame()
{
    if (m_player && m_player->Update() == 0) {
        SetEnabled(false);
    }
}

int32_t VFXPlayer::Play(const VFXPlayParams& params)
{
    if (!m_player) {
        return 0;
    }
    // OnFrame may have put the component to sleep; without this the new effect would get no
    // updates.
    SetEnabled(true);
    return m_player->Play(params);
}

Ref<VFXffect> VFXPlayer::Play(const VFXPlayParams& params, int32_t& vfxId)
{
    // Cleared first, so that a failed call leaves no stale id with the caller.
    vfxId = 0;
    if (!m_player) {
        return nullptr;
    }
    SetEnabled(true);
    return m_player->Play(params, vfxId);
}

bool VFXPlayer::Stop(int32_t id)
{
    return m_player && m_player->Stop(id);
}

bool VFXPlayer::StopAndClear(int32_t& id)
{
    const bool stopped = Stop(id);
    if (stopped) {
        id = 0;
    }
    return stopped;
}

int32_t VFXPlayer::StopAll()
{
    return m_player ? m_player->StopAll() : 0;
}

int32_t VFXPlayer::StopWithTags(int32_t tagMask)
{
    return m_player ? m_player->StopWithTags(tagMask) : 0;
}

int32_t VFXPlayer::StopAllBinded()
{
    return m_player ? m_player->StopAllBinded() : 0;
}

int32_t VFXPlayer::StopAllBindedWithTags(int32_t tagMask)
{
    return m_player ? m_player->StopAllBindedWithTags(tagMask) : 0;
}

bool VFXPlayer::SeparateBindedVFXId(int32_t id)
{
    return m_player && m_player->SeparateBindedVFXId(id);
}

void VFXPlayer::Rebind()
{
    if (transform()) {
        // The old container is dropped without stopping: its effects play on.
        m_player = std::make_unique<BindVFXContainer>();
        m_player->Bind(transform());
    }
}

} // namespace OrvenKit
