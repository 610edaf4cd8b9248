/*
 * Gathers the names of sound effects as they start, through a listener subscribed at construction,
 * until `Take` hands them over.
 */
#include "support/game/Heard.h"

#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/list/UniSoundFX.h"
#include "kit/core/sound/playback/SoundFXInstance.h"
#include "kit/core/sound/playback/UniSoundSystemCore.h"

#include <utility>

namespace Testing {

Heard::Heard()
    : m_sounds(OrvenKit::UniSoundSystem::sharedInstance()),
      m_heard(OrvenKit::UniSoundSystemCore::defaultSoundFXListener().Subscribe(
          [this](OrvenKit::SoundFXInstance& sound, OrvenKit::SFXCallbackMsgType type) {
              if (type == OrvenKit::SFXCallbackMsgType::Start) {
                  const auto definition = m_sounds->GetSFXInfo(sound.m_soundFXId);
                  // The click's own sound is left out, and so is a sound whose id has no
                  // definition.
                  if (definition && definition->sfxName != "click_select") {
                      m_started.insert(definition->sfxName);
                  }
              }
          }))
{}

Heard::~Heard() = default;

std::multiset<std::string> Heard::Take()
{
    // Leaves an empty set behind, so the next call gives only what started since. A sound started
    // twice is in the result twice.
    return std::exchange(m_started, {});
}

} // namespace Testing
