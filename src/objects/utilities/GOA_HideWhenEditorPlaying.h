#pragma once

#include "engine/scene/Behaviour.h"

namespace GOUtility {

/// Marks its object as one for the editor alone, and hides it when the game plays inside the editor.
class GOA_HideWhenEditorPlaying final : public Engine::Behaviour {
    ENGINE_TYPE(GOA_HideWhenEditorPlaying, Engine::Behaviour);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
};

} // namespace GOUtility
