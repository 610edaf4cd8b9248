/*
 * Effect templates are loaded through the pool of the current effect host, and a playing effect is
 * tied to an AssetReference by the id that playing returns. LoadVFX makes the reference first,
 * then loads the template at once or asynchronously, and StartEffect runs only after
 * TemplateReferences::Complete has accepted it. StopEffect later uses the stored id to remove the
 * effect.
 */
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/loading/AssetHosts.h"
#include "kit/core/assets/loading/TemplateReferences.h"

namespace OrvenKit {

void AssetReference::StopEffect()
{
    // An id of 0 counts as no effect, so nothing is removed for it.
    if (const Shared<IEffectHost> host = AssetHosts::current().effects; host && m_held.managerId != 0) {
        host->Remove(m_held.managerId);
    }
}

namespace AssetLoader {

namespace {

void StartEffect(const HandleRef<AssetReference>& reference, IEffectHost& host, const LoadVFXArgs& args)
{
    const std::string path = reference->path();
    const int32_t id = args.play ? args.play(path) : host.Play(path);
    // Checked after playing, because args.play is the caller's code and may release the reference.
    // With no holdings left to keep the id, the effect has to be removed here.
    if (!reference) {
        host.Remove(id);
        return;
    }
    reference->holdings().managerId = id;
    reference->holdings().instance = host.GetTransform(id);
}

} // namespace

HandleRef<AssetReference> PreloadVFX(std::string_view vfxPath, bool strongRef, int32_t assetUsageScopeMask,
                                     const PreloadCallback& callback)
{
    const Shared<IEffectHost> host = AssetHosts::current().effects;
    if (!host) {
        return nullptr;
    }
    return TemplateReferences::Preload(AssetReferenceType::VFX, host->FixPath(vfxPath, true), host->pool(), strongRef,
                                       assetUsageScopeMask, "", callback);
}

HandleRef<AssetReference> LoadVFX(std::string_view vfxPath, const LoadVFXArgs& args)
{
    const Shared<IEffectHost> host = AssetHosts::current().effects;
    if (!host) {
        return nullptr;
    }
    const std::string path = host->FixPath(vfxPath, args.withRootPath);
    auto reference =
        TemplateReferences::New(AssetReferenceType::VFX, path, host->pool(), AssetLoadOption::LoadPrefabAssetOnly);
    const PoolLoadArgs load = TemplateReferences::LoadArgs(*reference, args.assetUsageScopeMask);

    if (args.async) {
        const auto onLoaded = [reference, args](Ref<Transform>) {
            // The host is looked up again when the load ends, since it may have changed or gone
            // after the request.
            const Shared<IEffectHost> host = AssetHosts::current().effects;
            if (!reference || !host) {
                return;
            }
            if (TemplateReferences::Complete(*reference)) {
                StartEffect(reference, *host, args);
            }
            // Runs even when Complete returned false, so the callback must look at the reference
            // and not take the call as success.
            Utils::PCall([&] { args.asyncCallback(reference); });
        };
        LoadPrefabFromPoolAsync(path, onLoaded, host->pool(), reference->holdings().asyncReqId, load);
    } else if (LoadPrefabFromPool(path, host->pool(), load).first && TemplateReferences::Complete(*reference)) {
        reference->holdings().name = reference->asset()->loadPath();
        StartEffect(reference, *host, args);
    } else {
        ReleasePreloadHandle(reference);
    }
    return reference;
}

} // namespace AssetLoader
} // namespace OrvenKit
