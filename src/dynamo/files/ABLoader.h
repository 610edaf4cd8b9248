#pragma once

#include "dynamo/files/DecompressJob.h"
#include "engine/assets/Bundle.h"

namespace Dynamo {

/// Turns one bundle file into an open bundle, and unloads that again. It never throws for a bad file: whatever goes
/// wrong becomes its `error`, after which it does no more. Its owner calls `Dispose`.
class ABLoader {
public:
    /// How a bundle is unloaded.
    struct Unloading {
        /// Leaves the objects that were loaded from it alive.
        bool weak = true;
        /// The manager is closing.
        bool onExit = false;
    };

    /// With a job, `file` holds only the source's path until that has ended.
    ABLoader(Shared<BundleInfo> info, BundleFile file, Shared<DecompressJob> job, std::string cachePath,
             EnginePriority priority);

    static bool CheckBundleIsAbleToUnloadWithAssets(const BundleInfo& info);
    /// A bundle that ships with the application, by its path below the asset root, from the package itself and not
    /// from a copy on the disk; nothing when no package holds it. Any thread.
    static std::optional<Bytes> ReadPackaged(std::string_view path);

    /// For polling: begins the asynchronous open as soon as the file is there. False while the job still has it.
    bool EnsureBundleLoadRequest();
    /// Whether `assetBundle` has nothing to wait for.
    bool isDone() const;
    /// Tells the job that a synchronous load waits for it.
    void MarkSyncLoading();

    /// Waits for the job, and opens the bundle or finishes opening it.
    Ref<Bundle> assetBundle();
    Ref<Bundle> tryAssetBundle() const { return m_bundle; }

    /// Does nothing the second time.
    void Dispose(Unloading how);
    void Dispose() { Dispose({}); }

    bool disposed() const { return m_disposed; }
    bool valid() const { return m_bundle || isDecompressing(); }
    bool isDecompressing() const { return m_job && !m_job->hasEnded(); }
    bool isLoadFromMemory() const { return m_loadFromMemory; }
    bool IsReusableFor(const BundleInfo& info) const;
    const std::string& error() const { return m_error; }
    const BundleFile& file() const { return m_file; }

    /// Numbers the opens of the run from 1; 0 without a bundle.
    int32_t bundleVersion() const { return m_bundleVersion; }
    /// These two are -1 until it has happened.
    int32_t loadedFrame() const { return m_loadedFrame; }
    int32_t reqCreateFrame() const { return m_reqCreateFrame; }
    bool loadedFromRequest() const { return m_loadedFromRequest; }
    Value ToJSON() const;

    /// The asset whose load first asked for the bundle.
    std::string entryAssetPath;

private:
    void TakeJobResult();
    void WaitForJob();
    void FinishRequest();
    void CreateAssetBundle(bool async);
    bool ShouldLoadFromMemory() const;
    void Open(bool async);
    std::optional<Bytes> ReadFile();
    void Adopt(Ref<Bundle> bundle, bool fromRequest);
    void ReportOpenFailure(bool async);
    void AbandonRequest();
    void Unload(bool withObjects, int32_t reason);
    std::string DescribeRequest(std::string_view format) const;

    Shared<BundleInfo> m_bundleInfo;
    BundleFile m_file;
    Shared<DecompressJob> m_job;
    std::string m_cachePath;
    EnginePriority m_priority;
    Shared<BundleRequest> m_req;
    Ref<Bundle> m_bundle;
    std::string m_error;
    int32_t m_reqCreateFrame = -1;
    int32_t m_loadedFrame = -1;
    int32_t m_bundleVersion = 0;
    bool m_loadFromMemory = false;
    bool m_loadedFromRequest = false;
    /// The file cache has been told that the file is in use.
    bool m_openTagged = false;
    bool m_disposed = false;
};

} // namespace Dynamo
