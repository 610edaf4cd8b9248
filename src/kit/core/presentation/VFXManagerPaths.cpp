/*
 * Turns a short effect path into a full template path by probing candidates in order of
 * preference: reduced templates from the current quality level on, then the full one, first under
 * the asset variant and then without it. Probes that succeed are remembered in a set shared by all
 * calls, so a repeated play skips the asset lookup.
 */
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
// Starts with a slash because it follows the variant's name directly; the reduced paths add that
// slash themselves.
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

} // namespace

// `prefabPath` must not view into `path`, which is overwritten before it is read. At level 1
// without a variant, "Hit/Spark" tries "LOD_VFX/Hit/Spark__lv1__", then
// "LOD_VFX/Hit/Spark__lv2__", and ends at "VFX/Hit/Spark". If the second exists, `global` is 1 and
// `local` 2.
void VFXManager::FixPathPass(std::string& path, std::string_view prefabPath, bool withPathRoot, bool& existsChecked,
                             VFXAssetLOD& assetLOD, std::string_view variant)
{
    // Each candidate is written over the last in `path`, which keeps its room from one effect played to the next.
    existsChecked = false;
    assetLOD = {};
    if (VFXManager::valid()) {
        auto level = static_cast<int32_t>(VFXManager::sharedInstance()->qualityLevel());
        assetLOD.global = level;
        while (level <= 2 && withPathRoot) {
            path.assign(variant);
            if (!variant.empty()) {
                path += '/';
            }
            if (level == 1 || level == 2) {
                path += kLODRoot;
                path += prefabPath;
                path += level == 1 ? kLevel1 : kLevel2;
            }
            // Level 0 without a variant has no reduced candidate, so the full template is used.
            if (path.empty()) {
                break;
            }
            if (Exists(path)) {
                assetLOD.local = level;
                existsChecked = true;
                return;
            }
            if (level >= 2) {
                break;
            }
            ++level;
        }
    }
    // The caller's path is already full and is taken unprobed.
    if (!withPathRoot) {
        path.assign(prefabPath);
        return;
    }
    if (!variant.empty()) {
        path.assign(variant);
        path += kVariantRoot;
        path += prefabPath;
        if (Exists(path)) {
            existsChecked = true;
            return;
        }
    }
    // The last resort is not probed, so `existsChecked` stays false and a variant pass that ends
    // here is followed by a plain one.
    path.assign(kRoot);
    path += prefabPath;
}

void VFXManager::FixPath(std::string& path, std::string_view prefabPath, bool withPathRoot, VFXAssetLOD& assetLOD)
{
    bool existsChecked = false;
    const std::string& variant = GlobalStatus::curAssetVariant();
    if (withPathRoot && !variant.empty()) {
        FixPathPass(path, prefabPath, withPathRoot, existsChecked, assetLOD, variant);
        if (existsChecked) {
            return;
        }
    }
    // Starts afresh, resetting `assetLOD`; its result stands whether or not it was found.
    FixPathPass(path, prefabPath, withPathRoot, existsChecked, assetLOD);
}

std::string VFXManager::FixPath(std::string_view prefabPath, bool withPathRoot, VFXAssetLOD& assetLOD)
{
    std::string path;
    FixPath(path, prefabPath, withPathRoot, assetLOD);
    return path;
}

std::string VFXManager::FixPath(std::string_view prefabPath, bool withPathRoot)
{
    VFXAssetLOD assetLOD;
    return FixPath(prefabPath, withPathRoot, assetLOD);
}

} // namespace OrvenKit
