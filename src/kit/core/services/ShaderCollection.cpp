#include "kit/core/services/ShaderCollection.h"

#include "engine/core/Application.h"
#include "engine/core/types/Register.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

#include <algorithm>

namespace OrvenKit {
namespace {

GraphicsTier TierOf(const DeviceProfile& device)
{
    if (device.graphicsApi == GraphicsApi::OpenGLES2) {
        return GraphicsTier::Tier1;
    }
    return device.isMobile ? GraphicsTier::Tier2 : GraphicsTier::Tier3;
}

} // namespace

ENGINE_REGISTER(ShaderItem)
{
    type.Field("name", &ShaderItem::name);
    type.Field("shader", &ShaderItem::shader).Optional();
    type.Field("variants", &ShaderItem::variants).Optional();
    type.Field("priority", &ShaderItem::priority);
}

ENGINE_REGISTER(ShaderCollection)
{
    type.Field("m_shaders", &ShaderCollection::m_shaders);
    type.Field("m_volatileShaders", &ShaderCollection::m_volatileShaders);
}

Ref<Shader> ShaderCollection::Find(std::string_view name)
{
    if (valid()) {
        return sharedInstance()->FindShader(name);
    }
    if (Application::profile().isPlaying) {
        constexpr std::string_view kTooEarly = "You should initialize ShaderCollection before use it.";
        LogFile& log = ULogFile::sharedInstance();
        UDebug::enabled() ? log.LogWarning(kTooEarly) : log.LogError(kTooEarly);
    }
    return Shader::Find(name);
}

Ref<Shader> ShaderCollection::FindShader(std::string_view name, bool fallback)
{
    const ShadersByName& shaders = shadersByName();
    if (const auto found = shaders.find(name); found != shaders.end() && found->second) {
        return found->second;
    }
    return fallback ? Shader::Find(name) : nullptr;
}

bool ShaderCollection::hasShader() const
{
    return std::ranges::any_of(m_shaders, [](const ShaderItem& item) { return item.shader != nullptr; });
}

void ShaderCollection::Dump() const
{
    if (!UDebug::enabled()) {
        return;
    }
    std::string text = StringUtils::Format("ShaderCollection dump:\nCount: {0}\n", totalCount());
    for (size_t i = 0; i < m_shaders.size(); ++i) {
        const ShaderItem& item = m_shaders[i];
        StringUtils::AppendFormatFast(text, "[{0}] {1} {2}\n", i, item.name, item.shader ? "loaded." : "null");
    }
    ULogFile::sharedInstance().Log(text + "ShaderCollection end.");
}

void ShaderCollection::OnFieldsLoaded()
{
    std::ranges::stable_sort(m_shaders, [](const ShaderItem& a, const ShaderItem& b) {
        return a.priority != b.priority ? a.priority > b.priority : a.name < b.name;
    });
}

void ShaderCollection::OnInitialize()
{
    m_graphicsTier = TierOf(Application::profile());
    ULogFile::sharedInstance().Log("ShaderCollection.OnInitialize: GraphicsTier = {0}", m_graphicsTier);
    shadersByName();
}

void ShaderCollection::OnUninitialize()
{
    ULogFile::sharedInstance().Log("ShaderCollection.OnUninitialize");
    m_shaderLut.reset();
    m_shaders.clear();
}

const ShaderCollection::ShadersByName& ShaderCollection::shadersByName()
{
    if (m_shaderLut) {
        return *m_shaderLut;
    }
    ULogFile::sharedInstance().Log("ShaderCollection Count: {0}", totalCount());
    ShadersByName& shaders = m_shaderLut.emplace();
    for (const ShaderItem& item : m_shaders) {
        if (item.shader && !shaders.try_emplace(item.shader->name(), item.shader).second) {
            ULogFile::sharedInstance().LogError("Shader {0} already in cache.", item.shader->name());
        }
    }
    return shaders;
}

} // namespace OrvenKit
