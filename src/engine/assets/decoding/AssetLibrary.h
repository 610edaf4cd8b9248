#pragma once

#include "engine/core/Object.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class AssetStore;

/// The service that knows every place an asset can come from: the open bundles, newest first, then the built-in one.
class AssetLibrary {
public:
    AssetLibrary();

    void Add(std::shared_ptr<AssetStore> store);
    void Remove(const AssetStore& store);

    /// Read from the application package at first use. Null when there is none.
    std::shared_ptr<AssetStore> builtIn();
    /// Closes the one it replaces.
    void SetBuiltIn(std::shared_ptr<AssetStore> store);

    /// Null when no store has the asset.
    std::shared_ptr<AssetStore> StoreOf(std::string_view path);

    /// The scene's full path.
    std::optional<std::string> FindScene(std::string_view nameOrPath);

    /// An object of another asset that one refers to, with that asset's path.
    struct Reference {
        std::string path;
        Ref<Object> object;
    };

    /// The objects of an asset that have outlived their bundle, and what they refer to in other assets.
    struct Orphan {
        std::vector<Ref<Object>> objects;
        std::vector<Reference> references;
    };

    /// Assets that have outlived their bundle, by their path and the checksum of their content. When it is opened
    /// again it hands these out once more while they and what they refer to live, or every reopening would leave
    /// another copy in memory.
    ///
    /// The asset's orphan, made empty when it has none.
    Orphan& KeepOrphan(std::string_view path, uint32_t checksum);
    /// Takes the asset's orphan away; none when it has none.
    std::optional<Orphan> TakeOrphan(std::string_view path, uint32_t checksum);
    int32_t orphanCount() const;
    void ForgetDestroyedOrphans();

    /// The objects of the assets that other assets refer to. Nothing would load them again for those.
    std::set<Ref<Object>>& referenced() { return m_referenced; }

    /// How many loads are under way, one inside the other.
    int32_t loadDepth = 0;

private:
    std::vector<std::shared_ptr<AssetStore>> m_open;
    std::optional<std::shared_ptr<AssetStore>> m_builtIn;
    /// A record's path keeps its room when the record is let go of: a bundle is let go of in the middle of a battle,
    /// which makes nothing anew then.
    struct OrphanRecord {
        std::string path;
        uint32_t checksum = 0;
        bool isKept = false;
        Orphan orphan;
    };
    OrphanRecord* FindOrphan(std::string_view path, uint32_t checksum);

    std::vector<OrphanRecord> m_orphans;
    std::set<Ref<Object>> m_referenced;
};

} // namespace Engine
