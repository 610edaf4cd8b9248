#pragma once

#include "engine/ui/canvas/CanvasModifiers.h"

namespace TansyGame {

/// Blends a branch toward a colour: by nothing at a factor of 0, wholly at 1. Dims a speaker who waits his turn.
class UIColorEffect final : public Engine::CanvasModifier {
    ENGINE_TYPE(UIColorEffect, Engine::CanvasModifier);

public:
    float colorFactor() const { return m_colorFactor; }
    void SetColorFactor(float factor);

    void Modify(Engine::CanvasState& state) const override;

    Engine::Color color = Engine::Color::Black();

private:
    float m_colorFactor = 0;
};

} // namespace TansyGame
