#pragma once

#include "engine/core/Object.h"
#include "engine/render/Display.h"
#include "engine/render/drawing/Drawable.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/meshes/Vertex.h"
#include "engine/scene/Transform.h"
#include "support/engine/EngineTest.h"
#include "support/engine/Stage.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace Testing {

constexpr Engine::Color32 kBlack(0, 0, 0);
constexpr Engine::Color32 kWhite(255, 255, 255);
constexpr Engine::Color32 kRed(255, 0, 0);
constexpr Engine::Color32 kGreen(0, 255, 0);
constexpr Engine::Color32 kBlue(0, 0, 255);

/// Places each vertex ten units right of where it is: a shader that puts the vertices where it likes.
inline const std::string kSwayingShader = R"(@name Test/Swaying
@vertex
void main()
{
    gl_Position = worldToClip * objectToWorld * vec4(inPosition.x + 10.0, inPosition.yz, 1.0);
    color = inColor;
    uv = inUv;
}
@fragment
void main()
{
    outColor = color;
}
)";

/// Drivers round a blend differently.
MATCHER_P(IsAbout, color, "")
{
    const auto close = [](int a, int b) { return std::abs(a - b) <= 2; };
    return close(arg.r, color.r) && close(arg.g, color.g) && close(arg.b, color.b);
}

/// A drawing shown from the start, which only the overlay draws.
class OverlayDrawing : public Engine::Drawable {
public:
    OverlayDrawing() { SetShown(true); }

    std::optional<Engine::SortKey> Place(const Engine::DrawView& view) override
    {
        return view.isOverlay() ? std::optional(Engine::SortKey{}) : std::nullopt;
    }
};

class RenderTest : public EngineTest, public Stage {
protected:
    static Engine::Color32 Pixel(int32_t x, int32_t y) { return At(Engine::CaptureScreen(), x, y); }

    /// A square of eight units of `vertexCount` vertices, of which the first four are drawn.
    static Engine::Ref<Engine::Mesh> QuadMesh(size_t vertexCount)
    {
        const Engine::Ref<Engine::Mesh> mesh = Engine::Create<Engine::Mesh>();
        mesh->SetVertexCount(vertexCount);
        mesh->WriteVertices(0, Engine::MakeQuad({0, 0, 8, 8}, {}, kWhite));
        mesh->SetIndices(std::array<uint32_t, 6>{0, 1, 2, 0, 2, 3});
        return mesh;
    }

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
