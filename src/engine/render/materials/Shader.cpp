/*
 * Parses shader text and keeps a list of loaded shaders for lookup by name. FromText creates a
 * shader and runs OnFieldsLoaded, which parses first and joins the list only afterwards, so text
 * that fails to parse is never found by name.
 */
#include "engine/render/materials/Shader.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/Display.h"
#include "engine/render/device/GlDevice.h"
#include "engine/render/materials/BuiltinShaders.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine {
namespace {

struct LoadedShaders {
    std::vector<Ref<Shader>> oldestFirst;
};

} // namespace

ENGINE_REGISTER(Shader)
{
    type.Field("text", &Shader::m_text);
}

Ref<Shader> Shader::FromText(std::string text)
{
    const Ref<Shader> shader = Create<Shader>();
    shader->m_text = std::move(text);
    try {
        shader->OnFieldsLoaded();
    } catch (const std::runtime_error& error) {
        Log::Error(fmt::format("Bad shader: {}", error.what()));
        // The shader was created before its text was parsed, so a failed one is removed here.
        DestroyNow(shader);
        return nullptr;
    }
    return shader;
}

void Shader::OnFieldsLoaded()
{
    m_source = ShaderSource::Parse(m_text);
    auto& loaded = Service<LoadedShaders>().oldestFirst;
    // Null entries are dropped only when another shader loads, so FindLoaded has to test for them.
    std::erase(loaded, nullptr);
    loaded.emplace_back(this);
}

Ref<Shader> Shader::Find(std::string_view name)
{
    return Resources::provider().FindShader(name);
}

Ref<Shader> Shader::FindLoaded(std::string_view name)
{
    const auto& loaded = Service<LoadedShaders>().oldestFirst;
    // Searching from the end lets the newest of a name win, and a loaded shader comes before a
    // built-in one of the same name.
    const auto found = std::find_if(loaded.rbegin(), loaded.rend(),
                                    [&](Ref<Shader> shader) { return shader && shader->name() == name; });
    return found != loaded.rend() ? *found : FindBuiltinShader(name);
}

bool Shader::HasProperty(PropertyId id) const
{
    return std::ranges::count(m_source.properties, id, &ShaderProperty::id) > 0;
}

bool Shader::IsSupported()
{
    GlDevice* device = Service<Display>().device();
    // 0 stands for no keywords on, so other variants are not asked about.
    return device == nullptr || device->Supports(*this, 0);
}

} // namespace Engine
