#pragma once

#include "engine/core/types/Type.h"
#include "kit/base/Kit.h"
#include "kit/core/locale/Language.h"

#include <string>

namespace OrvenKit {

enum class AssetPathType : int32_t { Project, Resources, ResourcesPrefab, StreamingAssets };
ENGINE_ENUM(AssetPathType, Project, Resources, ResourcesPrefab, StreamingAssets);

enum class LoaderType : int32_t { Default, Prefab, VFX, SFX, UI, UIAsset, AtlasSprite, Scene, AudioMiddlewareEvent };
ENGINE_ENUM(LoaderType, Default, Prefab, VFX, SFX, UI, UIAsset, AtlasSprite, Scene, AudioMiddlewareEvent);

/// How a template or a scene refers to an asset that does not load with it: by the full path, from whose folders
/// follow the loader and the path that this loader takes.
struct AssetReferencePath {
    ENGINE_STRUCT(AssetReferencePath);

    static constexpr std::string_view AssetsPath_ROOT = "Assets/";
    static constexpr std::string_view AssetsPath_Resources = "Assets/Resources/";
    static constexpr std::string_view AssetsPath_DefaultResources = "Assets/Resources/Default/";
    static constexpr std::string_view AssetsPath_AudioMiddlewareEvents =
        "Assets/AudioMiddleware/ScriptableObjects/Event/";
    static constexpr std::string_view AssetsPath_StreamingAssets = "Assets/StreamingAssets/";
    static constexpr std::string_view AssetsPath_Resources_Prefab = "Assets/Resources/Prefab/";
    static constexpr std::string_view AssetsPath_Resources_VFX = "Assets/Resources/VFX/";
    static constexpr std::string_view AssetsPath_Resources_LODVFX = "Assets/Resources/LOD_VFX/";
    static constexpr std::string_view AssetsPath_Resources_UI = "Assets/Resources/UI/";
    static constexpr std::string_view AssetsPath_Resources_UITexture = "Assets/Resources/UI/Texture/";
    static constexpr std::string_view AssetsPath_Resources_UITexture2 = "Assets/Resources/Default/UI/Texture/";
    static constexpr std::string_view AssetsPath_Resources_Scene = "Assets/Scenes/output/";
    static constexpr std::string_view PathTag_VFX = "/VFX/";
    static constexpr std::string_view PathTag_LODVFX = "/LOD_VFX/";

    static AssetReferencePath CreateFromFullPath(std::string_view assetPath, const Type* objectType = nullptr,
                                                 std::string_view subAssetName = {});
    /// Null for an unknown name.
    static const Type* GetAssetType(std::string_view typeName);
    /// The sound effect that uses the clip.
    static std::optional<std::string> GetSFXHandleName(std::string_view audioClipAssetName);

    /// Works the path type, the loader and the load path out from `fullPath`.
    void UpdateInternalProps();

    bool operator==(const AssetReferencePath&) const = default;
    int32_t CompareTo(const AssetReferencePath& other) const;
    int32_t GetHashCode() const;
    std::string ToString() const;

    /// The full name of the asset's type.
    std::string assetType;
    AssetPathType pathType = AssetPathType::Project;
    LoaderType loaderType = LoaderType::Default;
    DistributionRegion region = DistributionRegion::NotSet;
    Language language = Language::NotSet;
    std::string fullPath;
    std::string guid;
    /// What the loader takes; empty for one that takes the full path.
    std::string path;
    bool isDefaultResource = false;
    std::string subAssetName;
    /// A JSON object, with "async" and "loaderType".
    std::string customLoaderArgs;
};

} // namespace OrvenKit
