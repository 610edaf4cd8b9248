#pragma once

#include "engine/core/DeviceProfile.h"
#include "engine/core/Object.h"
#include "kit/base/Kit.h"
#include "kit/core/assets/loading/AssetType.h"

#include <string>
#include <string_view>

/// The loader's rules for paths. An asset is named relative to "Assets/Resources/", or in full from "Assets/" on. A
/// variant is a folder that is inserted after "Assets/Resources/", such as "Localized/Universal/en".
namespace OrvenKit::AssetLoader {

inline constexpr std::string_view kAssetsFolder = "Assets/";
inline constexpr std::string_view kResourcesFolder = "Assets/Resources/";
/// Relative paths that begin so are built-in resources, and never looked for in bundles.
inline constexpr std::string_view kDefaultFolder = "Default/";
inline constexpr std::string_view kSceneExtension = ".scene";

/// Stands for scenes where a type is asked for: `&TypeOf<AssetLoader::Level>()`.
struct Level {};

/// Where the extension's dot is, or -1. It looks at the last 16 characters, and takes ".mesh.asset" as one extension.
int32_t GetAssetFileExtensionIndex(std::string_view fullPath, int32_t length = -1);
AssetType ClassifyAssetByExt(std::string_view ext);
AssetType ClassifyAsset(std::string_view filePath);
const Type& GetTypeFromAssetType(AssetType type);
std::string_view GetRuntimePlatformAssetGroup(Platform platform);

/// False, and the path as it is, for a full path outside the resources folder.
std::pair<bool, std::string_view> RelateToResourcesPath(std::string_view path);

/// Empty while no guard is open.
const std::string& currentVariant();

/// Makes the loads of its scope read that variant's folder, with no fallback to the plain one.
class VariantGuard {
public:
    explicit VariantGuard(std::string_view variant);
    VariantGuard(const VariantGuard&) = delete;
    VariantGuard& operator=(const VariantGuard&) = delete;
    ~VariantGuard();

private:
    std::string m_outer;
};

/// A path completed for a type, or a type found for a path. Its storage is reused, so that it seldom allocates.
class LoadParams {
public:
    LoadParams(std::string_view filePath, const Type* type);
    LoadParams(const LoadParams&) = delete;
    LoadParams& operator=(const LoadParams&) = delete;
    ~LoadParams();

    /// False for a "Default/" path, and when no extension is known for the type.
    bool mayBeInBundle() const { return !fullPath.empty() && !fullPath.starts_with(kDefaultFolder); }

    /// What a load asks the bundles for. A path that was given in full gets no variant.
    std::string_view ProjectPath(std::string_view variant);
    /// What an existence test asks for. Here a full path gets the variant too.
    std::string_view VariantPath(std::string_view variant);
    /// What a load asks the built-in resources for; empty for a path outside their folder.
    std::string_view ResourcePath(std::string_view variant);
    // Each of these three views is good until the next of these calls.

    /// With its extension; empty when there is none for the type.
    std::string fullPath;
    std::string fullPathWithoutExt;
    /// Never null.
    const Type* type;

private:
    std::string_view Compose(std::string_view head, std::string_view variant, std::string_view tail);

    std::string m_composed;
};

} // namespace OrvenKit::AssetLoader
