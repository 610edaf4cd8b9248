/*
 * Builds the built-in shaders from one text pattern and a table of their differences, and keeps
 * one shared material for each. Lookup by name goes through the same materials, so a name and its
 * enumerator lead to the same shader.
 */
#include "engine/render/materials/BuiltinShaders.h"

#include "engine/core/Service.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"

#include <fmt/format.h>

#include <array>

namespace Engine {
namespace {

struct Recipe {
    std::string_view name;
    std::string_view blend;
    std::string_view result;
};

/// In the order of BuiltinShader.
constexpr std::array<Recipe, 5> kRecipes{{
    {"Builtin/Plain", "src-alpha 1-src-alpha", "tinted"},
    {"Builtin/Grey", "src-alpha 1-src-alpha", "vec4(vec3(dot(tinted.rgb, vec3(0.299, 0.587, 0.114))), tinted.a)"},
    {"Builtin/Additive", "src-alpha one", "tinted"},
    {"Builtin/Copy", "one zero", "tinted"},
    {"Hidden/InternalErrorShader", "one zero", "vec4(1.0, 0.0, 1.0, 1.0)"},
}};

// The three gaps take name, blend and result in that order. Doubled braces come out of fmt as
// single ones.
constexpr std::string_view kPattern = R"(@name {}
@blend {}
@property sampler2D _MainTex
@property vec4 _Color 1 1 1 1
@fragment
void main()
{{
    vec4 tinted = texture(_MainTex, uv) * color * _Color;
    outColor = {};
}}
)";

struct Builtins {
    std::array<Ref<Material>, kRecipes.size()> materials;
};

} // namespace

Ref<Material> BuiltinMaterial(BuiltinShader shader)
{
    const auto index = static_cast<size_t>(shader);
    // at() throws for a value beyond the table, before kRecipes is indexed without a check.
    Ref<Material>& material = Service<Builtins>().materials.at(index);
    // True on first use, and again if the kept material has lost its shader.
    if (!material || !material->shader()) {
        const Recipe& recipe = kRecipes[index];
        material = Create<Material>(Shader::FromText(fmt::format(kPattern, recipe.name, recipe.blend, recipe.result)));
    }
    return material;
}

Ref<Shader> FindBuiltinShader(std::string_view name)
{
    for (size_t index = 0; index < kRecipes.size(); ++index) {
        if (kRecipes[index].name == name) {
            // The position in the table is the enumerator's value, so index 2 is Additive.
            return BuiltinMaterial(static_cast<BuiltinShader>(index))->shader();
        }
    }
    return nullptr;
}

} // namespace Engine
