/*
 * Opens a bundle from its file or from bytes in memory, and later unloads it. A decompress job, if
 * there is one, first supplies the file; CreateAssetBundle then opens it, at once or through a
 * request, and Adopt takes in the result. Callers that poll use EnsureBundleLoadRequest, which
 * does not wait, while assetBundle waits for whatever is unfinished. An error text set at one
 * stage keeps the later ones from opening anything. The file cache's lock on the cache path lasts
 * from the constructor to Dispose.
 */
#include "dynamo/files/ABLoader.h"

#include "dynamo/common/Diagnostics.h"
#include "dynamo/common/Settings.h"
#include "dynamo/files/AssetBundleCache.h"
#include "dynamo/files/BundleFileCache.h"
#include "dynamo/files/BundleHeader.h"
#include "engine/core/Time.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/core/assets/loading/AsyncOperationRecorder.h"
#include "kit/core/native/IOUtil.h"

namespace Dynamo {
namespace {

namespace IOUtil = NativeCore::IOUtil;

constexpr int64_t kSmallBundleSize = 128 << 10;
constexpr int64_t kLargeMemoryLoadSize = 512 << 10;

// The reasons that Unload passes to the OnBundleUnload slot.
constexpr int32_t kUnloadedAsUnused = 0;
constexpr int32_t kUnloadedAsCancelled = -1;
constexpr int32_t kUnloadedOnExit = -2;

// One counter serves all loaders, so a bundle that is opened again gets a higher number than
// before.
struct BundleVersionGen {
    int32_t last = 0;
};

} // namespace

ABLoader::ABLoader(Shared<BundleInfo> info, BundleFile file, Shared<DecompressJob> job, std::string cachePath,
                   EnginePriority priority)
    : m_bundleInfo(std::move(info)),
      m_file(std::move(file)),
      m_job(std::move(job)),
      m_cachePath(std::move(cachePath)),
      m_priority(priority)
{
    Service<BundleFileCache>().LockFile(m_cachePath);
}

bool ABLoader::CheckBundleIsAbleToUnloadWithAssets(const BundleInfo& info)
{
    // With the setting on, only a bundle flagged Ref_0 qualifies. The hook has the last word, but
    // if it throws, this value stands.
    bool isAble = !settings().BundleUnloadWithAssetsOnlyForIsolatedNode || HasFlag(info.flags, BundleFlags::Ref_0);
    if (const auto& hook = hooks().CheckBundleIsAbleToUnloadWithAssets) {
        Utils::PCall([&] { isAble = hook(info); });
    }
    return isAble;
}

bool ABLoader::IsReusableFor(const BundleInfo& info) const
{
    if (m_disposed || m_bundleInfo.get() != &info || !m_error.empty()) {
        return false;
    }
    // With neither a job nor an open bundle, a file outside the package is fit for use only while
    // its size on disk equals the recorded one. A copy that was deleted or cut short meanwhile
    // thus leads to a new loader.
    return m_job || m_bundle || m_file.inPackage || IOUtil::GetFileSize(m_file.dstFilePath) == m_file.size;
}

bool ABLoader::isDone() const
{
    // Also true before any open has begun: assetBundle then opens on the spot, with no job or
    // request to wait for.
    return !isDecompressing() && (!m_req || m_req->isDone());
}

void ABLoader::MarkSyncLoading()
{
    if (m_job) {
        m_job->syncLoadingMarked = true;
    }
}

void ABLoader::TakeJobResult()
{
    if (m_job && m_job->hasEnded()) {
        // Taking the job out of the member makes its result count once, however often the loader
        // is polled.
        const Shared<DecompressJob> job = std::exchange(m_job, nullptr);
        m_file = job->result();
        m_error = job->error();
        // A job that ended without a file in the cache adds nothing to the write statistics.
        if (m_file.dstFileLocation == FileLocation::Cache) {
            Service<BundleFileCache>().CountWrite(m_file.size, job->timeMS());
        }
    }
}

void ABLoader::WaitForJob()
{
    // The wait calls the game, which may come back here.
    const Shared<DecompressJob> job = m_job;
    if (job && !Service<AssetBundleCache>().WaitingForLoadingTask(*job, m_file.srcFilePath)) {
        // Without the job, TakeJobResult below has nothing to take, so this error stays and
        // prevents the open.
        m_job = nullptr;
        m_error = "Wait for theading task over time!";
    }
    TakeJobResult();
}

bool ABLoader::EnsureBundleLoadRequest()
{
    TakeJobResult();
    if (!m_job && !m_req) {
        CreateAssetBundle(true);
    }
    // True means only that no job is pending. It is returned after a failure too, so callers have
    // to look at the error as well.
    return !m_job;
}

Ref<Bundle> ABLoader::assetBundle()
{
    // The order matters: the job supplies the file, the request may supply the bundle, and
    // CreateAssetBundle does nothing if it did. After an error this returns null without another
    // try.
    if (!m_bundle && m_error.empty()) {
        const ABMApi::LoadingSection loading;
        WaitForJob();
        FinishRequest();
        CreateAssetBundle(false);
    }
    return m_bundle;
}

std::string ABLoader::DescribeRequest(std::string_view format) const
{
    // The formats may use {0} for the path, {1} for the bundle's name and id, {2} for the frame of
    // the request and {3} for the current frame.
    return StringUtils::FormatFast(format, m_file.dstFilePath, m_bundleInfo->nameId(), m_reqCreateFrame,
                                   Time::frameCount());
}

void ABLoader::FinishRequest()
{
    if (!m_req) {
        return;
    }
    LogFile& log = ULogFile::sharedInstance();
    // Noted before the bundle is asked for, since the cases below differ by whether the request
    // had finished on its own.
    const bool wasDone = m_req->isDone();
    Adopt(std::exchange(m_req, nullptr)->bundle(), true);
    const ULogFile::EnableStackTraceScope noStack(0);
    // Neither failure sets an error, so the CreateAssetBundle that follows in assetBundle tries a
    // synchronous open.
    if (!m_bundle && wasDone) {
        log.Log(DescribeRequest("ABM: Load from request '{0}' failed.\n{1}\ncreate = {2}, now = {3}"));
    } else if (!m_bundle) {
        log.LogError(DescribeRequest(
            "ABM: Finalize AssetBundleCreateRequest failed '{0}' before a sync load.\n{1}\ncreate = {2}, now = {3}"));
    } else if (!wasDone && settings().CancelBundleRequestWithWeakUnloadBeforeCreate) {
        // This empties m_bundle again, which is what lets the synchronous open go ahead.
        Unload(false, kUnloadedAsCancelled);
        log.LogWarning(DescribeRequest("ABM: Cancel-unload AssetBundleCreateRequest request '{0}' before a sync load."
                                       "\n{1}\ncreate = {2}, now = {3}"));
    }
}

void ABLoader::CreateAssetBundle(bool async)
{
    // Makes repeated calls harmless: polling arrives here on each round once the bundle is open or
    // has failed.
    if (m_bundle || m_disposed || !m_error.empty()) {
        return;
    }
    UDebug::Ensure(async || !HasFlag(m_bundleInfo->flags, BundleFlags::AsyncLoadOnly),
                   "[CreateAssetBundle] Assertion failed! AsyncLoadOnly: '{0}', entry: '{1}'", m_bundleInfo->id,
                   TextOr(entryAssetPath, "?"));
    try {
        Open(async);
    } catch (const std::exception& error) {
        m_error = error.what();
        ULogFile::sharedInstance().LogException(error);
    }
    // Covers both an exception and an open that quietly gave nothing.
    if (!m_bundle && !m_req) {
        ReportOpenFailure(async);
    } else if (!std::exchange(m_openTagged, true)) {
        using enum BundleFileCache::Use;
        // Happens once per loader, even when a synchronous open follows a request, to match the
        // single CloseFile in Dispose.
        Service<BundleFileCache>().EnCache(m_file.dstFilePath, m_bundleInfo->name(), m_file.size, m_file.useSrcFile,
                                           m_loadFromMemory ? InMemory : Opened);
    }
}

bool ABLoader::ShouldLoadFromMemory() const
{
    const BundleFileCache& files = Service<BundleFileCache>();
    // In these cases the file is not opened by path, whatever the settings say.
    if (m_file.inPackage || IsWebPlayer() || files.isReachMaxOpenFileCount()) {
        return true;
    }
    // With a maximum of 100 open files, 24 remaining count as scarce and 25 do not. Small bundles,
    // up to 128 KiB, then go through memory to spare the remaining files.
    const bool areFilesScarce = files.curRemainOpenFileCount() < files.maxOpenedFileCount() / 4;
    return settings().IsLoadBundleFromFromMemoryEnabled &&
           (m_bundleInfo->loadFromMemory() || (areFilesScarce && m_file.size <= kSmallBundleSize));
}

void ABLoader::Open(bool async)
{
    const ABMApi::LoadingSection loading;
    const FunctionCallStackScope scope(m_file.dstFilePath);
    m_loadFromMemory = ShouldLoadFromMemory();
    if (settings().DebugMode) {
        ULogFile::sharedInstance().Log(m_loadFromMemory ? "ABM: <{0}>Load bundle from mem: {1} - {2}"
                                                        : "ABM: <{0}>Load bundle from file: {1} - {2}",
                                       Time::frameCount(), m_file.dstFilePath, m_bundleInfo->nameId());
    }
    const std::optional<Bytes> bytes = m_loadFromMemory ? ReadFile() : std::nullopt;
    // Leaves neither a bundle nor a request, which CreateAssetBundle reports as a failure.
    if (m_loadFromMemory && !bytes) {
        return;
    }
    // Needed only for opening by path: for a file on disk, ReadFile has already left out the bytes
    // before the offset.
    const auto offset = static_cast<uint64_t>(m_file.offset);
    if (async) {
        m_req = bytes ? Bundle::OpenMemoryAsync(*bytes) : Bundle::OpenFileAsync(m_file.dstFilePath, offset);
        m_reqCreateFrame = Time::frameCount();
        AsyncOperationRecorder::Add(m_req, m_priority);
    } else {
        Adopt(bytes ? Bundle::OpenMemory(*bytes) : Bundle::OpenFile(m_file.dstFilePath, offset), false);
    }
}

std::optional<Bytes> ABLoader::ReadFile()
{
    Bytes bytes;
    if (m_file.inPackage) {
        bytes = ReadPackaged(m_file.dstFilePath).value_or(Bytes());
    } else {
        int32_t fileSize = IOUtil::GetFileSize(m_file.dstFilePath);
        // A file of 1000 bytes with an offset of 200 gives a buffer of 800. An offset past the end
        // gives an empty buffer instead of a negative size, and in the end no bytes at all.
        bytes.resize(std::max<int64_t>(fileSize - m_file.offset, 0));
        const auto offset = static_cast<int32_t>(m_file.offset);
        if (IOUtil::ReadFileBytesEx(m_file.dstFilePath, bytes, offset, fileSize) != std::ssize(bytes)) {
            return std::nullopt;
        }
    }
    // The length actually read replaces the recorded size, and is what the file cache is told
    // after the open.
    m_file.size = std::ssize(bytes);
    if (m_file.size > kLargeMemoryLoadSize && UDebug::enabled()) {
        ULogFile::sharedInstance().Log(
            "ABM: Loading AssetBundle from memory cost too much memory: id = {0}, size = {1}", m_bundleInfo->id,
            StringUtils::FormatMemorySize(m_file.size));
    }
    BundleHeader::Restore(bytes);
    return bytes.empty() ? std::nullopt : std::optional(std::move(bytes));
}

std::optional<Bytes> ABLoader::ReadPackaged(std::string_view path)
{
    bool isBuiltin = true;
    StreamingAssetsLoader::AssetLocation location;
    return StreamingAssetsLoader::LoadBytes(path, isBuiltin, location, false);
}

void ABLoader::Adopt(Ref<Bundle> bundle, bool fromRequest)
{
    // Without a bundle no field changes, and the caller decides what the failure means.
    if (!bundle) {
        return;
    }
    m_bundle = bundle;
    m_loadedFrame = Time::frameCount();
    m_loadedFromRequest = fromRequest;
    m_bundleVersion = ++Service<BundleVersionGen>().last;
    if (m_loadFromMemory) {
        bundle->SetName(m_file.dstFilePath);
    }
    // Comes last, so that a callback that looks at this loader finds its state complete.
    Utils::PCall(ABMApi::slots().OnBundleLoaded, *m_bundleInfo, fromRequest, m_loadFromMemory);
}

void ABLoader::ReportOpenFailure(bool async)
{
    const std::string& path = m_file.dstFilePath;
    const bool exists = m_file.inPackage ? StreamingAssetsLoader::PackageFileExists(path) : IOUtil::IsFile(path);
    m_file.size = 0;
    // Appended, so that the text of an exception caught in CreateAssetBundle stays in front.
    m_error +=
        StringUtils::FormatFast("\nAssetBundle.Load{0} failed: {1}, Exists = {2}", async ? "Async" : "", path, exists);
    if (exists) {
        Utils::PCall(hooks().onLoadAssetBundleFailed, path, m_loadFromMemory);
    }
    // The next load makes a damaged copy anew.
    if (m_file.dstFileLocation == FileLocation::Cache) {
        Service<BundleFileCache>().Invalidate(path);
    }
}

void ABLoader::Dispose(Unloading how)
{
    // Set before the wait below, which may call the game: a nested Dispose then returns at once,
    // and CreateAssetBundle refuses to open anything more.
    if (std::exchange(m_disposed, true)) {
        return;
    }
    // The job works on the cache path, so it is waited for before the lock on that path is given
    // up. Its result also names the file that is closed below.
    WaitForJob();
    if (m_req) {
        AbandonRequest();
    }
    if (m_bundle) {
        // The objects go only if the caller asked for a strong unload and the check agrees.
        // Dispose without arguments is weak.
        const bool withObjects = !how.weak && CheckBundleIsAbleToUnloadWithAssets(*m_bundleInfo);
        Unload(withObjects, how.onExit ? kUnloadedOnExit : kUnloadedAsUnused);
    }
    BundleFileCache& files = Service<BundleFileCache>();
    files.LockFile(m_cachePath, false);
    if (std::exchange(m_openTagged, false)) {
        files.CloseFile(m_file.dstFilePath);
    }
    // Cleared last, because the unload and CloseFile still need the path. An empty error does not
    // revive the loader, as m_disposed still blocks every open.
    m_file = {};
    m_error.clear();
}

void ABLoader::AbandonRequest()
{
    const Shared<BundleRequest> request = std::exchange(m_req, nullptr);
    // An unfinished request is left to complete by itself, and its bundle is unloaded then. The
    // handler captures a raw pointer because a shared one would make the request keep itself
    // alive. With the setting on, the request is finished below instead.
    if (!request->isDone() && !settings().ExplicitStopAssetBundleCreateRequest) {
        // The engine cannot be stopped, and the bundle that it opens would be nobody's.
        request->onCompleted.Add([opening = request.get()] {
            if (const Ref<Bundle> bundle = opening->bundle()) {
                bundle->Unload(false);
            }
        });
        return;
    }
    if (UDebug::enabled()) {
        LogFile& log = ULogFile::sharedInstance();
        log.LogWarning("ABM: Cancel assetbundle request: {0}", m_file.dstFilePath);
        log.LogWarning(DescribeRequest("ABM: Weak unload a request content: {0} - {1}\ncreate = {2}, now = {3}"));
    }
    // Adopting the bundle just to unload it lets the slots see a matching pair of load and unload.
    Adopt(request->bundle(), true);
    if (m_bundle) {
        Unload(false, kUnloadedAsUnused);
    }
}

void ABLoader::Unload(bool withObjects, int32_t reason)
{
    if (settings().DebugMode) {
        ULogFile::sharedInstance().Log("ABM: Unload bundle: {0} - {1}", m_file.dstFilePath, m_bundleInfo->nameId());
    }
    const ABMApi::LoadingSection loading;
    // The member is emptied before the slot runs, so a callback no longer finds the bundle here,
    // although it is told before the bundle itself is unloaded.
    const Ref<Bundle> bundle = std::exchange(m_bundle, nullptr);
    Utils::PCall(ABMApi::slots().OnBundleUnload, *m_bundleInfo, withObjects, reason);
    // An exception is caught here, so the fields below are reset in any case. m_reqCreateFrame
    // keeps its value, since FinishRequest still logs it after this call.
    Utils::PCall([&] { bundle->Unload(withObjects); });
    m_bundleVersion = 0;
    m_loadedFrame = -1;
    m_loadedFromRequest = false;
}

Value ABLoader::ToJSON() const
{
    // Numbers and flags that still have their initial value are left out, so a missing loadedFrame
    // means that no bundle is open.
    Value json = Value::Map{{"isDone", isDone()}};
    if (m_bundleVersion > 0) {
        json.Set("bundleVersion", m_bundleVersion);
    }
    if (m_loadedFrame >= 0) {
        json.Set("loadedFrame", m_loadedFrame);
    }
    if (m_loadedFromRequest) {
        json.Set("loadedFromRequest", true);
    }
    if (m_reqCreateFrame >= 0) {
        json.Set("reqCreateFrame", m_reqCreateFrame);
    }
    json.Set("srcFilePath", m_file.srcFilePath);
    json.Set("srcFileLocation", EnumName(m_file.srcFileLocation));
    json.Set("dstFilePath", m_file.dstFilePath);
    json.Set("dstFileLocation", EnumName(m_file.dstFileLocation));
    json.Set("size", m_file.size);
    json.Set("useSrcFile", m_file.useSrcFile);
    json.Set("isDecompressing", isDecompressing());
    json.Set("isLoadFromMemory", m_loadFromMemory);
    if (!m_error.empty()) {
        json.Set("error", m_error);
    }
    json.Set("assetBundle", m_bundle ? m_bundle->instanceId() : 0);
    // An open request gives its own progress, and a bundle that came from a request gives 1.
    // Everything else gives -1, including a bundle that was opened synchronously.
    json.Set("progress", m_req ? m_req->progress() : (m_loadedFromRequest ? 1.0f : -1.0f));
    return json;
}

} // namespace Dynamo
