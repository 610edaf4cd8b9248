/*
 * Gives a scene object its own sound container, made on first need, and updates it in every frame.
 * The container follows whatever transform it was last bound to, so it is bound anew when it is
 * made, swapped or enabled.
 */
#include "kit/core/sound/player/SFXPlayer.h"

#include "engine/core/Time.h"
#include "engine/core/types/Register.h"

namespace OrvenKit {

ENGINE_REGISTER(SFXPlayer) {}

BindSFXContainer& SFXPlayer::bindSFXContainer()
{
    if (!m_bindSFXContainer) {
        m_bindSFXContainer = std::make_unique<BindSFXContainer>();
        m_bindSFXContainer->Bind(transform());
    }
    return *m_bindSFXContainer;
}

void SFXPlayer::StopAll()
{
    if (m_bindSFXContainer) {
        m_bindSFXContainer->StopAll();
    }
}

void SFXPlayer::Swap(SFXPlayer& other)
{
    std::swap(m_bindSFXContainer, other.m_bindSFXContainer);
    for (SFXPlayer* player : {this, &other}) {
        // Either side may have had no container, and its partner is then left without one.
        if (player->m_bindSFXContainer) {
            player->m_bindSFXContainer->Bind(player->transform());
        }
    }
}

void SFXPlayer::OnEnabled()
{
    // Also a container that came by a swap follows this object.
    bindSFXContainer().Bind(transform());
}

void SFXPlayer::OnFrame()
{
    if (m_bindSFXContainer) {
        m_bindSFXContainer->Update(Time::delta());
    }
}

} // namespace OrvenKit
