#pragma once

#include "engine/render/cameras/Camera.h"
#include "engine/render/drawing/DrawList.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/render/textures/Sprite.h"

#include <ostream>

namespace Engine {

void PrintTo(Color32 color, std::ostream* stream);

} // namespace Engine

namespace Testing {

/// A screen and a main camera in which one unit of the world is one pixel, with the origin at the bottom left.
class Stage {
public:
    explicit Stage(int32_t width = 64, int32_t height = 64);

    /// A texture of one pixel.
    static Engine::Ref<Engine::Texture> Solid(Engine::Color color);
    /// Covers `area` with the whole texture.
    static Engine::Ref<Engine::SpriteRenderer> Show(Engine::Ref<Engine::Texture> texture, Engine::Rect area);
    /// The pixel at a screen point of a screenshot.
    static Engine::Color32 At(const Engine::Bitmap& picture, int32_t x, int32_t y);

    /// The camera's draw calls, made without a device.
    const Engine::DrawList& Build() const;

    Engine::Ref<Engine::Camera> camera;
};

} // namespace Testing
