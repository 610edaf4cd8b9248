#include "engine/core/Service.h"
#include "engine/scene/SceneObject.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/services/GlobalStatus.h"

#include <set>

namespace OrvenKit {

namespace {

constexpr std::string_view kLODRoot = "LOD_VFX/";
constexpr std::string_view kLevel1 = "__lv1__";
constexpr std::string_view kLevel2 = "__lv2__";
constexpr std::string_view kVariantRoot = "/VFX/";
constexpr std::string_view kRoot = "VFX/";

/// The paths found to exist, for the run. Failed probes are not kept: a template may arrive with a patch.
struct VerifiedVFXPaths {
    std::set<std::string, std::less<>> paths;
};

bool Exists(const std::string& candidate)
{
    std::set<std::string, std::less<>>& verified = Service<VerifiedVFXPaths>().paths;
    if (verified.contains(candidate)) {
        return true;
    }
    bool withVariant = false;
    if (!AssetLoader::ExistsWithVariant(candidate, &TypeOf<SceneObject>(), withVariant)) {
        return false;
    }
    verified.insert(candidate);
    return true;
}

std::string Prefixed(std::string_view variant)
{
    return variant.empty() ? std::string() : std::string(variant) + "/";
}

} // namespace

std::string VFXManager::FixPathPass(std::string_view prefabPath, bool withPathRoot, bool& existsChecked,
                                    VFXAssetLOD& assetLOD, std::string_view variant)
{
    existsChecked = false;
    assetLOD = {};
    if (VFXManager::valid()) {
        auto level = static_cast<int32_t>(VFXManager::sharedInstance()->qualityLevel());
        assetLOD.global = level;
        while (level <= 2 && withPathRoot) {
            std::string candidate = Prefixed(variant);
            if (level == 1 || level == 2) {
                candidate += kLODRoot;
                candidate += prefabPath;
                candidate += level == 1 ? kLevel1 : kLevel2;
            }
            if (candidate.empty()) {
                break;
            }
            if (Exists(candidate)) {
                assetLOD.local = level;
                existsChecked = true;
                return candidate;
            }
            if (level >= 2) {
                break;
            }
            ++level;
        }
    }
    if (!withPathRoot) {
        return std::string(prefabPath);
    }
    if (!variant.empty()) {
        std::string candidate = std::string(variant) + std::string(kVariantRoot) + std::string(prefabPath);
        if (Exists(candidate)) {
            existsChecked = true;
            return candidate;
        }
    }
    return std::string(kRoot) + std::string(prefabPath);
}

std::string VFXManager::FixPath(std::string_view prefabPath, bool withPathRoot, VFXAssetLOD& assetLOD)
{
    bool existsChecked = false;
    const std::string& variant = GlobalStatus::curAssetVariant();
    if (withPathRoot && !variant.empty()) {
        std::string path = FixPathPass(prefabPath, withPathRoot, existsChecked, assetLOD, variant);
        if (existsChecked) {
            return path;
        }
    }
    return FixPathPass(prefabPath, withPathRoot, existsChecked, assetLOD);
}

std::string VFXManager::FixPath(std::string_view prefabPath, bool withPathRoot)
{
    VFXAssetLOD assetLOD;
    return FixPath(prefabPath, withPathRoot, assetLOD);
}

} // namespace OrvenKit
