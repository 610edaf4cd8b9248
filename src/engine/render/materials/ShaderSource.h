#pragma once

#include "engine/render/materials/PropertyId.h"
#include "engine/render/materials/RenderState.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class PropertyType { Float, Int, Vector, Matrix, Texture };

/// A value that materials of a shader carry. Both stages see it as a uniform of its name.
struct ShaderProperty {
    PropertyId id = kNoProperty;
    PropertyType type = PropertyType::Float;
    std::array<float, 4> initial{};
};

/// One piece of render state: fixed by the shader, or read from a property of the material.
struct StateSetting {
    int32_t value = 0;
    PropertyId property = kNoProperty;
};

/// A shader file taken apart. docs/rendering.md describes the format.
struct ShaderSource {
    /// Throws std::runtime_error with the line and the reason. The GLSL is not checked until it is first drawn with.
    static ShaderSource Parse(std::string_view text);

    /// The GLSL of a stage, with those keywords defined whose bit is set.
    std::string VertexCode(uint32_t keywordBits) const;
    std::string FragmentCode(uint32_t keywordBits) const;

    std::string name;
    int32_t queue = RenderQueue::kTransparent;
    StateSetting blendSource{static_cast<int32_t>(RenderState{}.source)};
    StateSetting blendDestination{static_cast<int32_t>(RenderState{}.destination)};
    StateSetting depthTest{static_cast<int32_t>(RenderState{}.depthTest)};
    StateSetting depthWrite;
    StateSetting cull;
    std::map<std::string, std::string, std::less<>> tags;
    std::vector<std::string> keywords;
    std::vector<ShaderProperty> properties;
    std::string vertex;
    std::string fragment;
};

} // namespace Engine
