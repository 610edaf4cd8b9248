#pragma once

#include "engine/core/Shared.h"
#include "engine/core/types/Flags.h"
#include "kit/base/Kit.h"
#include "kit/base/runtime/refs/HandleRef.h"

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace OrvenKit {

class Dataset;
struct BundleInfo;

/// A bundle with `Disable` gets no reference.
enum class BundleRefFlags : uint8_t { None = 0, Ref_0 = 1, Ref_1 = 2, Immortal = 4, Disable = 8 };
ENGINE_FLAGS(BundleRefFlags);

/// Takes a reference on a bundle and its dependencies. Returns the lock hash: bit 0 for the bundle and bit (i + 1) mod
/// 32 for dependency i, where these were referenced. The cue names the taker in diagnostics.
using FP_RefBundle = std::function<int32_t(uint64_t guid, std::span<const uint64_t> depGuids, BundleRefFlags flags,
                                           std::span<const BundleRefFlags> depFlags, std::string_view cue)>;
using FP_UnrefBundle =
    std::function<bool(uint64_t guid, std::span<const uint64_t> depGuids, BundleRefFlags flags,
                       std::span<const BundleRefFlags> depFlags, int32_t checkhash, std::string_view cue)>;

/// Stands in for `ABMApi::RefBundle` and `UnrefBundle`.
struct BundleRefVTable {
    FP_RefBundle addRef;
    FP_UnrefBundle decRef;
};

/// An asset record's hold on the bundle that it came from.
struct AssetBundleRef {
    using Flags = BundleRefFlags;
    /// `parent` is the bundle that depends on this one, or null.
    using FlagsConverter = std::function<Flags(const BundleInfo& bundle, const BundleInfo* parent)>;

    /// When set, replaces the rule of `FromBundleInfo` for this run.
    static FlagsConverter& ABRefFlagsConverter();
    static Flags FromBundleInfo(const BundleInfo& bundleInfo, const BundleInfo* parent);

    /// Both do nothing once the owner is gone.
    void Take(std::string_view cue);
    void Release(std::string_view cue);

    /// Forgets the reference without releasing it, and disposes of the details.
    void Reset();

    uint64_t guid = 0;
    Flags flags = Flags::None;
    std::vector<uint64_t> depGuids;
    std::vector<Flags> depFlags;
    /// What `Take` was answered; 0 while nothing is held.
    int32_t hash = 0;
    Shared<Dataset> details;
    /// Stands for the cache that counts the references: see Veakref.
    HandleRef<IRefable> owner;
    std::optional<BundleRefVTable> vtable;
};

} // namespace OrvenKit
