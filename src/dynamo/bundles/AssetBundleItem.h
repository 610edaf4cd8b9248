#pragma once

#include "dynamo/common/BaseLoadReq.h"
#include "dynamo/files/ABLoader.h"

namespace Dynamo {

/// What the collectability hook may ask for, negated.
enum class CollectOP : int32_t { None = 0, KeepAlive = 1, Touch = 2, Weak = 4, Skip = 8 };
ENGINE_FLAGS(CollectOP);

enum class BundleStatus : int32_t { Invalid, Loading, Ready, Loaded, Error };
ENGINE_ENUM(BundleStatus, Invalid, Loading, Ready, Loaded, Error);

/// The record of one bundle that is open or being opened, and of who uses it.
///
/// Strong references keep the bundle open. A weak one is never given back: it says that somebody may keep the bundle's
/// objects without a reference, so that they must outlive it.
class AssetBundleItem final : public BaseLoadReq {
public:
    struct Liveness {
        bool alive = false;
        /// The entry counts as used.
        bool touch = false;
    };

    AssetBundleItem(Shared<BundleInfo> info, std::string_view entryAssetPath, EnginePriority priority,
                    std::string callStack);

    /// The cue names the holder in diagnostics.
    void inc_ref();
    void dec_ref(std::string_view cue);
    void inc_weakref() { ++m_weakref; }
    int32_t ref() const { return m_ref; }
    int32_t weakref() const { return m_weakref; }

    /// For tools: a pinned bundle is never collected.
    void pin() { ++m_pinned; }
    void unpin() { m_pinned = std::max(m_pinned - 1, 0); }
    bool isPinned() const { return m_pinned > 0; }

    Ref<Bundle> tryAssetBundle() const { return loader ? loader->tryAssetBundle() : nullptr; }
    bool isDone() const { return loader && loader->isDone(); }
    const std::string& error() const { return loader ? loader->error() : m_error; }
    /// For a record that got no loader.
    void SetError(std::string error) { m_error = std::move(error); }
    /// The bundle will never be open.
    bool hasFailed() const { return m_disposed || !error().empty(); }
    BundleStatus status() const;

    /// Unloads the bundle. On exit, the objects of one that is still referenced live on.
    void Dispose(bool onExit);

    /// For sweeps and for reductions. `age` is that of the record's entry in the table.
    Liveness CheckAlive(const DataCacheAge& age);
    bool CheckRemoveable(const DataCacheAge& age);

    void Snapshot(Dataset& dataset) const;
    Value ToJSON() const;
    /// The count, and a star for each time that the hook has had the unreferenced bundle skipped.
    std::string DescribeRef() const;

    const Shared<BundleInfo> bundleInfo;
    /// The asset whose load made the record.
    const std::string entryAssetPath;
    /// Null until opening begins.
    Shared<ABLoader> loader;

private:
    bool hasValidLoader() const { return loader && loader->valid(); }
    /// Nothing without a hook, and when it throws.
    std::optional<int32_t> AskHost(const DataCacheAge& age, int32_t mode);

    std::string m_error;
    int32_t m_ref = 0;
    int32_t m_weakref = 0;
    int32_t m_pinned = 0;
    int32_t m_gcSkip = 0;
    bool m_disposed = false;
};

} // namespace Dynamo
