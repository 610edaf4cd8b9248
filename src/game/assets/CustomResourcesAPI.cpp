/*
 * Answers resource requests from the preloaded bundles first, then from the text folder or the
 * shader collection, and last from the engine. Synchronous loads return at once, while LoadAsync
 * hands out a request that polls the finder until the bundle is open and its asset loaded. Load
 * and FindShader each mark that they are running, so that a call coming back from inside skips the
 * custom source.
 */
#include "game/assets/CustomResourcesAPI.h"

#include "engine/core/Text.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/loading/CustomResourceRequest.h"
#include "kit/core/services/ShaderCollection.h"

namespace OrvenKit {

namespace {

// Sets a flag for its lifetime and puts the former value back. An outer guard finds false and is
// outermost; an inner one finds true and restores true, so the flag clears only when the outer one
// ends.
class Nesting {
public:
    explicit Nesting(bool& isInside) : m_isInside(isInside), m_wasInside(std::exchange(isInside, true)) {}
    // A copy would restore the flag a second time, possibly too early.
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    ~Nesting() { m_isInside = m_wasInside; }

    bool isOutermost() const { return !m_wasInside; }

private:
    bool& m_isInside;
    bool m_wasInside;
};

using Preloaded = CustomResourcesAPI::Preloaded;

/// Neither open nor pending when the path is not preloaded.
Preloaded Find(const CustomResourcesAPI::FindPreloaded& finder, std::string_view path)
{
    Preloaded found;
    if (finder) {
        // A finder that throws leaves the result empty, so the path counts as not preloaded.
        Utils::PCall([&] { found = finder(path).value_or(found); });
    }
    return found;
}

/// Waits for the bundle, and then for the asset in it.
class PreloadedRequest final : public CustomResourceRequest {
public:
    PreloadedRequest(CustomResourcesAPI::FindPreloaded finder, std::string_view path)
        : m_finder(std::move(finder)), m_path(path)
    {}

    // Null until the load is done, and also if the bundle vanished from the finder while it was
    // pending.
    Ref<Object> asset() override
    {
        // Both tests are needed: waiting also ends when the path is no longer preloaded, and then
        // there is no request to ask.
        const Ref<Object> result = !keepWaiting() && m_assetRequest ? m_assetRequest->asset() : nullptr;
        if (UDebug::enabled()) {
            ULogFile::sharedInstance().Log(
                "[CustomResourcesAPI] Get result asset '{0}' from CustomResourceRequest( '{1}' )",
                result ? result->name() + ":" + result->GetType().name() : "null", m_path);
        }
        return result;
    }

private:
    // Drives the load as well as reporting on it: the first call that finds the bundle open starts
    // the asset's request, and later calls only ask that request.
    bool keepWaiting() const override
    {
        if (!m_assetRequest) {
            const Preloaded source = Find(m_finder, m_path);
            if (!source.bundle) {
                // Without a bundle it waits only while one is on its way; otherwise the request
                // ends with no asset.
                return source.isPending;
            }
            m_assetRequest = source.bundle->LoadAsync(source.assetPath);
        }
        return !m_assetRequest->isDone();
    }

    CustomResourcesAPI::FindPreloaded m_finder;
    std::string m_path;
    // Mutable because the const keepWaiting creates it.
    mutable Shared<AssetRequest> m_assetRequest;
};

// The folders match by prefix and the settings by the whole path, both without regard to case.
bool IsTextResource(std::string_view path)
{
    return Text::StartsWithIgnoreCase(path, "Fonts & Materials/") ||
           Text::StartsWithIgnoreCase(path, "Sprite Assets/") || Text::StartsWithIgnoreCase(path, "Style Sheets/") ||
           Text::EqualsIgnoreCase(path, CustomResourcesAPI::kTextSettings);
}

} // namespace

// The preloaded bundles are asked in nested calls too; only the text folder is left to the
// outermost call.
Ref<Object> CustomResourcesAPI::Load(std::string_view path, const Type& type)
{
    const Nesting nesting(m_isLoading);
    if (const Preloaded preloaded = Find(m_findPreloaded, path); preloaded.bundle) {
        return preloaded.bundle->Load(preloaded.assetPath);
    }
    if (nesting.isOutermost() && IsTextResource(path)) {
        const Ref<Object> asset =
            AssetLoader::LoadGlobalAsset(std::string(kTextResourcesFolder).append(path), &type).asset;
        // An asset of the wrong type is passed over, and the engine is asked instead.
        if (asset && asset->GetType().IsA(type)) {
            return asset;
        }
    }
    return ResourceProvider::Load(path, type);
}

Shared<AssetRequest> CustomResourcesAPI::LoadAsync(std::string_view path, const Type& type)
{
    const Preloaded preloaded = Find(m_findPreloaded, path);
    if (!preloaded.bundle && !preloaded.isPending) {
        return ResourceProvider::LoadAsync(path, type);
    }
    if (UDebug::enabled()) {
        ULogFile::sharedInstance().Log("[CustomResourcesAPI] LoadAsync '{0}' from preload bundles.", path);
    }
    // The request gets the finder, not the result above, as a pending bundle has to be looked up
    // again later.
    return MakeShared<PreloadedRequest>(m_findPreloaded, path);
}

Ref<Shader> CustomResourcesAPI::FindShader(std::string_view name)
{
    const Nesting nesting(m_isFindingShader);
    // A nested call goes straight to the engine, which keeps the collection's own search from
    // looping.
    const bool asksCollection = nesting.isOutermost() && ShaderCollection::valid();
    const Ref<Shader> shader = asksCollection ? ShaderCollection::sharedInstance()->FindShader(name, false) : nullptr;
    return shader ? shader : ResourceProvider::FindShader(name);
}

} // namespace OrvenKit
