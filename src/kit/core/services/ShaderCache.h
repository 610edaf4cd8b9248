#pragma once

#include "engine/core/Ref.h"
#include "engine/render/materials/PropertyId.h"
#include "kit/base/Kit.h"

#include <array>
#include <functional>
#include <string_view>

namespace Engine {
class Shader;
}

/// The ids of common shader properties, and a lookup of shaders that the game can redirect to its own collection.
namespace OrvenKit::ShaderCache {

extern const PropertyId PropId_MainTex;
extern const PropertyId PropId_MainAlphaTex;
extern const PropertyId PropId_XrayTex;
extern const PropertyId PropId_TintColor;
extern const PropertyId PropId_Alpha;
extern const PropertyId PropId_RimColor;
extern const PropertyId PropId_DissolveTimeline;
extern const PropertyId PropId_MatrixPalette;
extern const PropertyId PropId_StreamerColor1;
extern const PropertyId PropId_StreamerColor2;
extern const PropertyId PropId_StreamerSpeedX;
extern const PropertyId PropId_StreamerSpeedY;
extern const PropertyId PropId_StreamerTex;
extern const PropertyId PropId_TexelSize;

inline constexpr size_t kMatrixPaletteSize = 64;
/// "_MatrixPalette0" and so on. `PropertyName` gives their names.
const std::array<PropertyId, kMatrixPaletteSize>& PropId_MatrixPaletteIds();

using Func_Find = std::function<Ref<Shader>(std::string_view name)>;

/// Replaces the engine's lookup for the rest of the run.
void SetImp_Find(Func_Find find);
/// Null when there is no such shader.
Ref<Shader> Find(std::string_view name);

void Setup();

} // namespace OrvenKit::ShaderCache
