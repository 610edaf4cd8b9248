#include "game/assets/CustomResourcesAPI.h"

#include "engine/core/Text.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/loading/CustomResourceRequest.h"
#include "kit/core/services/ShaderCollection.h"

namespace OrvenKit {

namespace {

class Nesting {
public:
    explicit Nesting(bool& isInside) : m_isInside(isInside), m_wasInside(std::exchange(isInside, true)) {}
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    ~Nesting() { m_isInside = m_wasInside; }

    bool isOutermost() const { return !m_wasInside; }

private:
    bool& m_isInside;
    bool m_wasInside;
};

/// Waits for the bundle, and then for the asset in it.
class PreloadedRequest final : public CustomResourceRequest {
public:
    explicit PreloadedRequest(CustomResourcesAPI::Preloaded source) : m_source(std::move(source)) {}

    Ref<Object> asset() override
    {
        const Ref<Object> result = !keepWaiting() && m_assetRequest ? m_assetRequest->asset() : nullptr;
        if (UDebug::enabled()) {
            ULogFile::sharedInstance().Log(
                "[CustomResourcesAPI] Get result asset '{0}' from CustomResourceRequest( '{1}' )",
                result ? result->name() + ":" + result->GetType().name() : "null", m_source.assetPath);
        }
        return result;
    }

private:
    bool keepWaiting() const override
    {
        if (m_source.request && !m_source.request->isDone()) {
            return true;
        }
        const Ref<Bundle> bundle = m_source.request ? m_source.request->bundle() : m_source.bundle;
        if (bundle && !m_assetRequest) {
            m_assetRequest = bundle->LoadAsync(m_source.assetPath);
        }
        return m_assetRequest && !m_assetRequest->isDone();
    }

    CustomResourcesAPI::Preloaded m_source;
    mutable Shared<AssetRequest> m_assetRequest;
};

bool IsTextResource(std::string_view path)
{
    return Text::StartsWithIgnoreCase(path, "Fonts & Materials/") ||
           Text::StartsWithIgnoreCase(path, "Sprite Assets/") || Text::StartsWithIgnoreCase(path, "Style Sheets/") ||
           Text::EqualsIgnoreCase(path, CustomResourcesAPI::kTextSettings);
}

} // namespace

std::optional<CustomResourcesAPI::Preloaded> CustomResourcesAPI::Find(std::string_view path) const
{
    std::optional<Preloaded> found;
    if (m_findPreloaded) {
        Utils::PCall([&] { found = m_findPreloaded(path); });
    }
    if (found && !found->bundle && found->request && found->request->isDone()) {
        found->bundle = found->request->bundle();
    }
    return found;
}

Ref<Object> CustomResourcesAPI::Load(std::string_view path, const Type& type)
{
    const Nesting nesting(m_isLoading);
    if (const std::optional<Preloaded> preloaded = Find(path); preloaded && preloaded->bundle) {
        return preloaded->bundle->Load(preloaded->assetPath);
    }
    if (nesting.isOutermost() && IsTextResource(path)) {
        const Ref<Object> asset =
            AssetLoader::LoadGlobalAsset(std::string(kTextResourcesFolder).append(path), &type).asset;
        if (asset && asset->GetType().IsA(type)) {
            return asset;
        }
    }
    return ResourceProvider::Load(path, type);
}

Shared<AssetRequest> CustomResourcesAPI::LoadAsync(std::string_view path, const Type& type)
{
    const std::optional<Preloaded> preloaded = Find(path);
    if (!preloaded || (!preloaded->bundle && !preloaded->request)) {
        return ResourceProvider::LoadAsync(path, type);
    }
    if (UDebug::enabled()) {
        ULogFile::sharedInstance().Log("[CustomResourcesAPI] LoadAsync '{0}' from preload bundles.", path);
    }
    return MakeShared<PreloadedRequest>(*preloaded);
}

Ref<Shader> CustomResourcesAPI::FindShader(std::string_view name)
{
    const Nesting nesting(m_isFindingShader);
    const bool asksCollection = nesting.isOutermost() && ShaderCollection::valid();
    const Ref<Shader> shader = asksCollection ? ShaderCollection::sharedInstance()->FindShader(name, false) : nullptr;
    return shader ? shader : ResourceProvider::FindShader(name);
}

} // namespace OrvenKit
