#pragma once

#include <cstdint>

namespace Engine {

// Materials store these as numbers, so the values are fixed.

enum class BlendFactor : int32_t {
    Zero,
    One,
    DestinationColor,
    SourceColor,
    OneMinusDestinationColor,
    SourceAlpha,
    OneMinusSourceColor,
    DestinationAlpha,
    OneMinusDestinationAlpha,
    SourceAlphaSaturate,
    OneMinusSourceAlpha,
};

enum class DepthTest : int32_t { Off, Never, Less, Equal, LessOrEqual, Greater, NotEqual, GreaterOrEqual, Always };

/// A triangle faces the camera when its corners run clockwise.
enum class CullMode : int32_t { Off, Front, Back };

/// How a material's fragments meet what is already drawn.
struct RenderState {
    BlendFactor source = BlendFactor::SourceAlpha;
    BlendFactor destination = BlendFactor::OneMinusSourceAlpha;
    DepthTest depthTest = DepthTest::LessOrEqual;
    bool depthWrite = false;
    CullMode cull = CullMode::Off;

    bool operator==(const RenderState&) const = default;
};

/// Lower queues are drawn first.
namespace RenderQueue {
constexpr int32_t kOpaque = 2000;
/// Queues up to this one are drawn before all others whatever their sorting layer, and nearest first.
constexpr int32_t kLastOpaque = 2500;
constexpr int32_t kTransparent = 3000;
} // namespace RenderQueue

} // namespace Engine
