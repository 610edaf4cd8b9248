#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/scene/Behaviour.h"
#include "kit/core/assets/paths/AssetReferencePath.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace GOUtility {

using OrvenKit::AssetReferencePath;
using OrvenKit::LoaderType;

/// Names assets by their reference paths, for whoever loads them: the start-up and the level loader read the one on a
/// preload template.
class GOU_AssetPathList final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_AssetPathList, Engine::Behaviour);

public:
    /// Compares, orders and prints as its path.
    struct Item {
        ENGINE_STRUCT(Item);

        LoaderType loaderType() const { return assetPath.loaderType; }
        bool operator==(const Item& other) const { return assetPath == other.assetPath; }
        int32_t CompareTo(const Item& other) const { return assetPath.CompareTo(other.assetPath); }
        std::string ToString() const { return assetPath.ToString(); }

        AssetReferencePath assetPath;
    };

    std::span<const Item> pathList() const { return m_pathList; }

    std::vector<Item> m_pathList;
};

/// Asset paths under a tag, for whoever looks the tag up.
class GOU_AssetReferencePathList final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_AssetReferencePathList, Engine::Behaviour);

public:
    std::string m_tag;
    std::vector<AssetReferencePath> m_pathList;
};

/// A list of paths with their dependency flags, owned by a scene object.
class AssetPathListPro {
public:
    struct Item {
        ENGINE_STRUCT(Item);

        const std::string& fullPath() const { return assetPath.fullPath; }
        LoaderType loaderType() const { return assetPath.loaderType; }

        bool withDependencies = false;
        AssetReferencePath assetPath;
    };

    /// Orders by loader and then by full path; an empty list becomes none.
    void SortList();
    void Awake(Engine::Ref<Engine::SceneObject> sceneObject) { m_sceneObject = sceneObject; }
    Engine::Ref<Engine::SceneObject> sceneObject() const { return m_sceneObject; }

    /// None differs from empty only until it is sorted.
    std::optional<std::vector<Item>> m_pathList;

private:
    Engine::Ref<Engine::SceneObject> m_sceneObject;
};

/// Holds a list that starts empty at each run, whatever was authored.
class GOU_AssetPathListPro final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_AssetPathListPro, Engine::Behaviour);

public:
    AssetPathListPro data;

protected:
    void OnCreate() override;
};

/// Objects together with their reference paths.
class GOU_AssetsGroup final : public Engine::DataAsset {
    ENGINE_TYPE(GOU_AssetsGroup, Engine::DataAsset);

public:
    struct Asset {
        ENGINE_STRUCT(Asset);

        LoaderType loaderType() const { return assetPath.loaderType; }

        Engine::Ref<Engine::Object> asset;
        AssetReferencePath assetPath;
    };

    std::span<const Asset> assets() const { return m_assets; }

    std::vector<Asset> m_assets;
};

} // namespace GOUtility
