/*
 * Starts sounds by name or id and keeps an entry for each until it is over. Outside sequence mode
 * a sound starts at once, and Update drops the finished ones and moves the 3D ones to the owner.
 * In sequence mode sounds are queued by name, and Update works on the oldest entry alone. New
 * entries go to the front, so the back is next in the queue and a search from the front meets the
 * newest first.
 */
#include "kit/core/sound/player/BindSFXContainer.h"

#include "engine/scene/Transform.h"
#include "kit/core/sound/UniSoundSystem.h"

namespace OrvenKit {

bool BindSFXContainer::Play(std::string_view name, bool is3d)
{
    if (!UniSoundSystem::TryGet()) {
        return false;
    }
    return m_isSequence ? AddSeqNode(name, 0, is3d) : PlayNow(name, 0, is3d);
}

bool BindSFXContainer::PlayById(int32_t id, bool is3d)
{
    const Ref<UniSoundSystem> system = UniSoundSystem::TryGet();
    if (!system) {
        return false;
    }
    if (!m_isSequence) {
        return PlayNow({}, id, is3d);
    }
    // The queue holds names, so the id is turned into one first; an id without sound info is
    // refused.
    const Shared<UniSoundFX> sfx = system->GetSFXInfo(id);
    return sfx && AddSeqNode(sfx->sfxName, 0, is3d);
}

bool BindSFXContainer::PlayNow(std::string_view name, int32_t id, bool is3d)
{
    // Play and PlayById have checked that the system exists before they come here.
    UniSoundSystem& system = *UniSoundSystem::TryGet();
    // Without an owner there is no position to follow, so the sound is played as 2D.
    SFXInst inst{.is3D = is3d && m_owner};
    // Played at once, a sound is an effect whatever its list says; a sequence plays each as listed.
    PlaySettings settings{.type = SoundType::Normal};
    if (inst.is3D) {
        // A sound played by id starts at the origin, and moves to the owner with the next update.
        settings.position = name.empty() ? Vector3() : m_owner->position();
    }
    inst.id = name.empty() ? system.Play(id, settings) : system.PlayByName(name, settings);
    if (inst.id == 0) {
        return false;
    }
    inst.sfxName = name;
    m_container.push_front(std::move(inst));
    return true;
}

bool BindSFXContainer::AddSeqNode(std::string_view name, float delay, bool is3d)
{
    if (!m_isSequence || name.empty()) {
        return false;
    }
    m_container.push_front({.is3D = is3d, .delay = delay, .sfxName = std::string(name)});
    return true;
}

void BindSFXContainer::Update(float deltaTime)
{
    const Ref<UniSoundSystem> system = UniSoundSystem::TryGet();
    if (m_container.empty() || !system) {
        return;
    }
    if (m_isSequence) {
        SFXInst& oldest = m_container.back();
        // With a delay of 0.5 and updates of 0.2 seconds, 0.3 and then 0.1 remain, and the sound
        // starts in the third update.
        if (oldest.delay > 0) {
            oldest.delay -= deltaTime;
        }
        if (oldest.delay > 0) {
            return;
        }
        if (!oldest.sfxName.empty()) {
            oldest.id = system->PlayByName(oldest.sfxName);
            // The empty name marks the entry as started, so the next update asks whether it has
            // finished instead of playing it again.
            oldest.sfxName.clear();
            if (oldest.id == 0) {
                // A sound that cannot start is dropped, or it would hold up those queued after it.
                m_container.pop_back();
            }
        } else if (system->IsSoundFinished(oldest.id)) {
            m_container.pop_back();
        }
        return;
    }
    std::erase_if(m_container, [&](const SFXInst& inst) { return system->IsSoundFinished(inst.id); });
    for (const SFXInst& inst : m_container) {
        if (inst.is3D && m_owner) {
            system->UpdateSFXInstancePos(inst.id, m_owner->position());
        }
    }
}

void BindSFXContainer::StopAll()
{
    // Emptied first, since the listeners of the stopped sounds may play through this container.
    const std::deque<SFXInst> stopped = std::exchange(m_container, {});
    if (const Ref<UniSoundSystem> system = UniSoundSystem::TryGet()) {
        for (const SFXInst& inst : stopped) {
            // An id of 0 belongs to a queued sound that has not started, so there is nothing to
            // stop.
            if (inst.id != 0) {
                system->StopSound(inst.id, true);
            }
        }
    }
}

void BindSFXContainer::SetSequence(bool flag)
{
    if (flag != m_isSequence) {
        StopAll();
        m_isSequence = flag;
    }
}

bool BindSFXContainer::IsFinished(std::string_view name) const
{
    const Ref<UniSoundSystem> system = UniSoundSystem::TryGet();
    if (!system) {
        return true;
    }
    const auto newest = std::ranges::find(m_container, name, &SFXInst::sfxName);
    return newest == m_container.end() || system->IsSoundFinished(newest->id);
}

} // namespace OrvenKit
