#pragma once

#include "engine/core/Shared.h"
#include "kit/base/Kit.h"
#include "kit/core/assets/loading/AssetType.h"

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Value;
}

namespace OrvenKit {

enum class BundleFlags : int32_t {
    None = 0,
    Uncompressed = 1 << 0,
    Explicit = 1 << 1,
    Immortal = 1 << 2,
    AlwaysDirty = 1 << 3,
    DefaultBundle = 1 << 4,
    BigBundle = 1 << 5,
    Encrypted = 1 << 6,
    LoadFromMemory = 1 << 7,
    Sparse = 1 << 8,
    Leaf = 1 << 9,
    ChunkBasedCompressed = 1 << 10,
    Deprecated = 1 << 11,
    MaxRef = 1 << 12,
    /// No other bundle depends on it.
    Ref_0 = 1 << 13,
    /// One other bundle does.
    Ref_1 = 1 << 14,
    Ref_Standalone = 1 << 15,
    PkgFixed = 1 << 16,
    PkgStandalone = 1 << 17,
    WithFileHash = 1 << 18,
    DisableEncryption = 1 << 19,
    AsyncLoadOnly = 1 << 20,
    DisableWriteTypeTree = 1 << 21,
    Custom_2 = 1 << 22,
    Custom_3 = 1 << 23,
    Custom_4 = 1 << 24,
    Custom_5 = 1 << 25,
};
ENGINE_FLAGS(BundleFlags);
ENGINE_ENUM(BundleFlags, None, Uncompressed, Explicit, Immortal, AlwaysDirty, DefaultBundle, BigBundle, Encrypted,
            LoadFromMemory, Sparse, Leaf, ChunkBasedCompressed, Deprecated, MaxRef, Ref_0, Ref_1, Ref_Standalone,
            PkgFixed, PkgStandalone, WithFileHash, DisableEncryption, AsyncLoadOnly, DisableWriteTypeTree, Custom_2,
            Custom_3, Custom_4, Custom_5);

/// What the manifest says of one bundle. A hash is 32 hexadecimal digits, or empty.
struct BundleInfo {
    struct DebugInfo {
        uint32_t crc = 0;
        std::string path;
        std::string md5;
        std::string type;
        int32_t assetFileVersion = 0;
        std::string assetFileHash;
        int32_t typeTreeVersion = 0;
        std::string typeTreeHash;
    };

    /// Empty without debug information.
    std::string_view path() const { return debugInfo ? std::string_view(debugInfo->path) : std::string_view(); }
    std::string_view name() const { return path(); }
    std::string_view nameId() const { return path().empty() ? id : path(); }

    bool isIsolated() const { return HasFlag(flags, BundleFlags::Ref_0) && depGuids.empty(); }
    bool isDeprecated() const { return HasFlag(flags, BundleFlags::Deprecated); }
    bool isDefault() const { return HasFlag(flags, BundleFlags::DefaultBundle); }
    bool loadFromMemory() const { return HasFlag(flags, BundleFlags::LoadFromMemory); }
    bool immortal() const { return HasFlag(flags, BundleFlags::Immortal); }
    bool withFileHash() const { return HasFlag(flags, BundleFlags::WithFileHash); }

    std::string DumpToText(std::string_view title) const;
    /// With "deps" down to `maxDepth`.
    Value ToJSON(int32_t maxDepth = 1) const;

    /// Safe as part of a file name: the manifest refuses any other.
    std::string id;
    uint64_t guid = 0;
    /// All that it needs, directly or not. They last until the manifest is loaded again.
    std::vector<Weak<BundleInfo>> deps;
    std::vector<uint64_t> depGuids;
    BundleFlags flags = BundleFlags::None;
    AssetType assetType = AssetType::Mix;
    AssetTypeMask assetTypeMask = MaskOf(AssetType::Mix);
    /// Its place in the manifest's list.
    int32_t index = -1;
    std::string fileHash;
    std::optional<DebugInfo> debugInfo;

    // These are the bundle library's to set.
    int32_t initGCGen = 0;
    std::string fullPath;
    bool fromStream = false;
    std::any userData;
};

} // namespace OrvenKit
