#pragma once

#include "engine/render/Display.h"
#include "engine/scene/Transform.h"
#include "support/engine/EngineTest.h"
#include "support/engine/Stage.h"

#include <gmock/gmock.h>

namespace Testing {

constexpr Engine::Color32 kBlack(0, 0, 0);
constexpr Engine::Color32 kWhite(255, 255, 255);
constexpr Engine::Color32 kRed(255, 0, 0);
constexpr Engine::Color32 kGreen(0, 255, 0);
constexpr Engine::Color32 kBlue(0, 0, 255);

/// Drivers round a blend differently.
MATCHER_P(IsAbout, color, "")
{
    const auto close = [](int a, int b) { return std::abs(a - b) <= 2; };
    return close(arg.r, color.r) && close(arg.g, color.g) && close(arg.b, color.b);
}

class RenderTest : public EngineTest, public Stage {
protected:
    static Engine::Color32 Pixel(int32_t x, int32_t y) { return At(Engine::CaptureScreen(), x, y); }

    /// Red and green above blue and white, unfiltered.
    static Engine::Ref<Engine::Texture> FourColors()
    {
        Engine::Bitmap bitmap(2, 2);
        std::ranges::copy(std::array{kRed, kGreen, kBlue, kWhite}, bitmap.pixels().begin());
        const auto texture = Engine::Texture::FromBitmap(bitmap);
        texture->SetFilter(Engine::TextureFilter::Point);
        return texture;
    }
};

} // namespace Testing
