#pragma once

#include "engine/scene/Behaviour.h"
#include "game/Game.h"

namespace TansyGame {

/// Fills the label on its node from the text table when it wakes. Templates get one
/// by giving a text as a number.
class TextHelper final : public Behaviour {
    ENGINE_TYPE(TextHelper, Behaviour);

public:
    void Refresh();

protected:
    void OnCreate() override;

private:
    int32_t m_LanguageId = 0;
};

} // namespace TansyGame
