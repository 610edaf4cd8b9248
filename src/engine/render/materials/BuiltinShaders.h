#pragma once

#include "engine/core/Ref.h"

#include <string_view>

namespace Engine {

class Material;
class Shader;

/// The shaders that work without a package. All but Error multiply `_MainTex`, `_Color` and the vertex colour.
enum class BuiltinShader {
    Plain,    ///< "Builtin/Plain": blended by alpha.
    Grey,     ///< "Builtin/Grey": the same without hue.
    Additive, ///< "Builtin/Additive": added as light.
    Copy,     ///< "Builtin/Copy": replaces what is there, which is the cheapest to draw.
    Error,    ///< "Hidden/InternalErrorShader": magenta.
};

/// The material that everybody shares; Clone it to change it.
Ref<Material> BuiltinMaterial(BuiltinShader shader);

Ref<Shader> FindBuiltinShader(std::string_view name);

} // namespace Engine
