/*
 * Fetches files over HTTP for testers: a single file, or a package of bundles for the writable
 * bundle folder. A package job takes the one place in DownloadState, reads its list of bundles on
 * the calling thread and goes on in steps posted to DeferredActionQueue. PerBundleStep fetches one
 * bundle a call; ZipStep waits for a worker to fetch the archive and for another to unpack it.
 * Both compare what arrived with the listed sizes and finish in EndPackageJob, except that a
 * canceled bundle-by-bundle job just stops. The transfers all go through DownloadFile, whose
 * result is positive only on success.
 */
#include "engine/core/Application.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Service.h"
#include "engine/core/Shared.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "engine/platform/Zip.h"
#include "engine/platform/net/Http.h"
#include "game/tools/console/ConsoleCommands.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/FileUtils.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/patch/InstalledFiles.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "launcher/bundles/BundleInfoList.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace TansyGame {

namespace {

constexpr int32_t kDefaultTimeoutMs = 10000;
constexpr int32_t kMostLoggedErrors = 20;
constexpr int32_t kMostErrors = 100;
constexpr std::string_view kBundleInfoFile = "BundleInfo.json";
/// The longest list of bundles that is fetched: some hundred bytes a bundle, for the most bundles that a list may name.
constexpr uint64_t kMaxBundleInfoBytes = uint64_t{16} << 20;
/// What an archive may hold beyond its bundles' own bytes: its headers and directory, for each entry and in all.
constexpr uint64_t kArchiveBytesPerEntry = 1024;
// Added once for each archive, on top of the allowance for each entry.
constexpr uint64_t kArchiveBytesInAll = uint64_t{1} << 20;
constexpr std::string_view kHttpPrefix = "http://";

// Shared by the commands and the posted steps. currentId both reserves the single place for a
// package job and serves as its cancel mark: a bundle-by-bundle job goes on only while the id is
// its own.
struct DownloadState {
    int32_t currentId = 0;
    int32_t waitingStatus = -1;
};

/// Job ids are never reused within the process, so that a late step of an ended job never passes for the new one.
std::atomic<int32_t> g_downloadTaskIdGen = 0;

/// The build machine's address as the package names it, on the content server that the player named in place of the
/// package's, if any.
std::string OnNamedContentServer(std::string url)
{
    // Both addresses lose their trailing slashes, and the packaged one must be followed by a slash
    // in the url. With "cdn/a" packaged and "lan/b" named, "cdn/a/x" becomes "lan/b/x", while
    // "cdn/ab/x" is left alone. If either is empty, the url stays as it is.
    const std::string_view named = Text::TrimEnd(Application::info().contentUrl, "/");
    const std::string packaged(
        Text::TrimEnd(ApplicationStreamingAssetsLoader::Config::global()["envs"]["cdn"].StringOr(""), "/"));
    if (!named.empty() && !packaged.empty() && url.starts_with(packaged + '/')) {
        url.replace(0, packaged.size(), named);
    }
    return url;
}

std::string BundleFolder()
{
    return ProjectPath::persistentDataPath() + "/StreamingAssets/AssetBundles";
}

// Removes regular files only, so a folder of that name stays. A missing file or a failed removal
// is passed over in silence.
void RemoveFile(const std::filesystem::path& path)
{
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) {
        std::filesystem::remove(path, ignored);
    }
}

} // namespace

// All that one package download needs between its steps. It is held by Shared, because the posted
// step and the workers outlive the command that made it. The workers write only downloaded and
// unzipCount, which are atomic for that reason; the paths and the list that they read are filled
// in before they start.
struct ConsoleCommands::PackageJob {
    std::string pkgName;
    std::string prefKey;
    std::string url;
    std::string writeablePath;
    // Compared with DownloadState::currentId to tell whether the place is still this job's.
    int32_t curId = 0;

    std::vector<std::string> allBundles;
    Launcher::BundleInfoList bundleInfoList;
    int32_t totalCount = 0;
    // Bundles that were handled without an exception, whatever their size, or for an archive those
    // unpacked at their listed size.
    int32_t count = 0;
    int64_t totalDownloadSize = 0;
    int64_t beginTime = 0;

    // Bundle by bundle.
    int32_t index = 0;
    // Counts exceptions only; a bundle that comes with a wrong size or not at all does not raise
    // it.
    int32_t errorCount = 0;
    /// Bundles whose size came out as listed.
    int32_t matched = 0;

    // One archive.
    std::string pkgURL;
    std::string pkgSavePath;
    WorkerTask task;
    std::atomic<int64_t> downloaded = 0;
    // Set once the archive is in, so that later calls of ZipStep do not start the unpacking again.
    bool doUnzip = false;
    WorkerTask unzipTask;
    std::atomic<int32_t> unzipCount = 0;
    std::string unzipPath;
};

int32_t ConsoleCommands::waitingForExpkgsStatus()
{
    return Service<DownloadState>().waitingStatus;
}

void ConsoleCommands::SetWaitingForExpkgsStatus(int32_t status)
{
    Service<DownloadState>().waitingStatus = status;
}

int32_t ConsoleCommands::downloadTaskCurrentId()
{
    return Service<DownloadState>().currentId;
}

int64_t ConsoleCommands::DownloadFile(std::string_view reqFileURL, std::string_view dstFilePath, int32_t timeout,
                                      bool logProgress, uint64_t maxBytes)
{
    const std::filesystem::path target(dstFilePath);
    std::filesystem::path temporary = target;
    // The ending is replaced, not added to: BundleInfo.json is received as BundleInfo._tmp in the
    // same folder. What an earlier attempt left there is removed first.
    temporary.replace_extension("._tmp");
    RemoveFile(temporary);
    Engine::HttpOptions options{
        .url = std::string(reqFileURL),
        .headers = {{"Content-Type", "application/octet-stream"},
                    {"Pragma", "no-cache"},
                    {"Cache-Control", "no-cache"}},
        .timeoutSeconds = static_cast<float>(timeout < 1 ? kDefaultTimeoutMs : timeout) / 1000.0F,
        .saveTo = temporary,
        .maxBytes = maxBytes,
    };
    try {
        Engine::HttpRequest request(std::move(options));
        // Starts at -1 so that 0% is logged as well. The loop looks every 20 ms and logs only when
        // the whole percent has changed; without logProgress it is skipped and Wait does the
        // waiting.
        int32_t lastPercent = -1;
        while (logProgress && !request.isDone()) {
            const auto percent = static_cast<int32_t>(request.progress() * 100);
            if (percent != lastPercent) {
                lastPercent = percent;
                ULogFile::sharedInstance().Log("Download file {0}% from: '{1}'", percent, reqFileURL);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const Engine::HttpResponse& response = request.Wait();
        const auto received = static_cast<int64_t>(request.downloadedBytes());
        // This only gives the reason in the log; the result comes from the tests below.
        if (response.tooLarge) {
            ULogFile::sharedInstance().LogError(
                "'{0}' is longer than the {1} bytes that are taken of it at most, so it is not kept.", reqFileURL,
                maxBytes);
        }
        // The server has to send both headers. A missing, unreadable or zero Content-Length gives
        // -1 just as no answer does, since without it the length of the transfer could not be
        // checked.
        const std::optional<std::string_view> type = response.Header("Content-Type");
        const std::optional<int64_t> length =
            Text::ParseInt64(response.Header("Content-Length").value_or(std::string_view()));
        if (response.status == 0 || !type || type->empty() || !length || *length < 1) {
            RemoveFile(temporary);
            return -1;
        }
        if (!response.succeeded() || received != *length) {
            // A cut transfer is a failure, whatever it had brought.
            RemoveFile(temporary);
            // With 700 of 1000 bytes received the result is -700. With none it is -1 and not 0,
            // because 0 is what an exception gives.
            return -std::max<int64_t>(received, 1);
        }
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
        // This form of rename throws on failure, which leads to the catch below and the result 0.
        std::filesystem::rename(temporary, target);
        return *length;
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
        RemoveFile(temporary);
        return 0;
    }
}

void ConsoleCommands::app_download_file(std::string_view address, std::string_view savePath)
{
    if (address.empty()) {
        return;
    }
    // Slashes and backslashes at the ends are dropped and the inner ones made alike, so "\logs\x/"
    // becomes "logs/x". The test for ".." below splits at forward slashes and relies on this.
    const std::string folderPart = Text::Replace(Text::Trim(savePath, "\\/"), "\\", "/");
    const std::string fileName = std::filesystem::path(std::string(address)).filename().string();
    // Both are the tester's, but the file must land inside the data folder.
    if (fileName.empty() || fileName == ".." || fileName == "." ||
        std::ranges::count(Text::Split(folderPart, '/'), std::string("..")) > 0) {
        ULogFile::sharedInstance().LogError("Download file refused: '{0}' -> '{1}'", address, savePath);
        return;
    }
    const std::string folder =
        ProjectPath::persistentDataPath() + "/" + (folderPart.empty() ? std::string() : folderPart + "/");
    FileUtils::CreateDirectory(folder, false);
    const std::string url =
        address.starts_with(kHttpPrefix) ? std::string(address) : std::string(kHttpPrefix) + std::string(address);
    const std::string path = folder + fileName;
    // The result is shared because the command returns while the transfer is still running; a
    // local variable would be gone by the time it is written.
    auto result = MakeShared<std::atomic<int64_t>>(0);
    Dispatcher::RunOnWorker([url, path, result] { *result = DownloadFile(url, path, kDefaultTimeoutMs); },
                            [url, path, result] {
                                if (*result < 0) {
                                    ULogFile::sharedInstance().Log("Download file from URL: '{0}' failed.", url);
                                } else {
                                    ULogFile::sharedInstance().Log(
                                        "Download file from URL: '{0}', path: {1}, size: {2}", url, path,
                                        StringUtils::FormatMemorySize(*result));
                                }
                            });
}

// Kept for the testers' scripts that name it; it fetches nothing.
void ConsoleCommands::app_download_bytes(std::string_view) {}

void ConsoleCommands::app_download_pkgx(std::string_view address)
{
    app_download_pkg_n(address, "pkg_launcher_ex", "HasDevPkg_X");
}

void ConsoleCommands::app_download_pkgn(std::string_view address, std::string_view id)
{
    // The id "7" gives the package "pkg_7" and the key "HasDevPkg_7".
    app_download_pkg_n(address, "pkg_" + std::string(id), "HasDevPkg_" + std::string(id));
}

void ConsoleCommands::app_download_cancel()
{
    DownloadState& state = Service<DownloadState>();
    if (state.currentId > 0) {
        ULogFile::sharedInstance().Log("Mark console downloading canceled: {0}", state.currentId);
        // A bundle-by-bundle job notices at its next step that the id is no longer its own and
        // ends there; a bundle already being fetched is finished first.
        state.currentId = 0;
    }
    // Ends the start-up's wait even when no download was running.
    state.waitingStatus = 0;
}

void ConsoleCommands::EndPackageJob(const PackageJob& job, bool allMatched)
{
    DownloadState& state = Service<DownloadState>();
    // A job can end after a cancel, when the place may already belong to another. If job 3 ends
    // while 4 is current, the 4 has to stay.
    if (state.currentId == job.curId) {
        state.currentId = 0;
    }
    // The installed files' check at the next start would take them for damaged ones.
    std::vector<std::string> written{"AssetBundles/" + std::string(kBundleInfoFile)};
    // The two ways of fetching name their files differently, so both names are recorded. A bundle
    // "ui" with the hash "1f" gives ui.ab and ui_1f.ab.
    for (const std::string& name : job.bundleInfoList.all()) {
        written.push_back(StringUtils::Format("AssetBundles/{0}.ab", name));
        written.push_back(StringUtils::Format("AssetBundles/{0}_{1}.ab", name, job.bundleInfoList.Get(name).hash));
    }
    if (!Utils::PCall(InstalledFiles::Record, written)) {
        ULogFile::sharedInstance().LogError("app.download.{0}: the record of its files could not be written.",
                                            job.pkgName);
    }
    // A package that came incomplete is fetched again at the next start.
    if (allMatched) {
        LocalPrefs::SetInt(job.prefKey, 1);
        LocalPrefs::Save();
    }
    // Only a wait that is under way is ended; -1, for nobody waiting, stays.
    if (state.waitingStatus == 1) {
        state.waitingStatus = 0;
        ULogFile::sharedInstance().Log("下载扩展资源包 '{0}' 结束", job.pkgName);
    }
}

void ConsoleCommands::app_download_pkg_n(std::string_view address, std::string_view pkgName, std::string_view prefKey)
{
    if (address.empty()) {
        return;
    }
    DownloadState& state = Service<DownloadState>();
    // Tested before the key is deleted, so that a refused command leaves the stored mark as it is.
    if (state.currentId > 0) {
        ULogFile::sharedInstance().LogWarning("Application is downloading already.");
        return;
    }
    // The mark of a complete package goes before the first byte is fetched and comes back in
    // EndPackageJob, so a download that breaks off is not taken for complete.
    LocalPrefs::DeleteKey(prefKey);
    LocalPrefs::Save();
    // Taken from the address as typed, because base may be replaced by the configured one just
    // below.
    const bool perBundle = address.starts_with("??");
    std::string base(address);
    if (address.starts_with('?')) {
        const Value* buildbot = ApplicationStreamingAssetsLoader::Config::global().Find("buildbot");
        const Value* configured = buildbot ? buildbot->Find("pkgDownloadURL") : nullptr;
        if (configured && configured->isString()) {
            base = OnNamedContentServer(configured->AsString());
            ULogFile::sharedInstance().Log("pkgDownloadURL: {0}", base);
        }
    }
    ULogFile::sharedInstance().Log("app_download_pkg_n: address = '{0}', pkgName = '{1}', prefKey = '{2}'", base,
                                   pkgName, prefKey);
    auto job = MakeShared<PackageJob>();
    job->pkgName = pkgName;
    job->prefKey = prefKey;
    job->writeablePath = BundleFolder() + "/";
    FileUtils::CreateDirectory(job->writeablePath, false);
    // The first id is 1, since 0 means that no job is running.
    job->curId = ++g_downloadTaskIdGen;
    job->url = StringUtils::Format("{0}/{1}/", base, pkgName);
    state.currentId = job->curId;

    const std::string infoUrl = job->url + std::string(kBundleInfoFile);
    const std::string infoPath = job->writeablePath + std::string(kBundleInfoFile);
    // The list comes first because both ways need its names and sizes. The place is already taken
    // here, so the failures below have to go through EndPackageJob to free it.
    if (DownloadFile(infoUrl, infoPath, kDefaultTimeoutMs, false, kMaxBundleInfoBytes) < 0) {
        ULogFile::sharedInstance().LogError("app.download.{0} failed: '{1}' does not exist.", pkgName, infoUrl);
        EndPackageJob(*job, false);
        return;
    }
    // An empty list has to fail here. Later on, 0 matched of 0 bundles would count as complete and
    // the key would be set.
    if (!job->bundleInfoList.Load(Files::ReadText(infoPath)) || job->bundleInfoList.count() == 0) {
        ULogFile::sharedInstance().LogError("app.download.{0} failed: '{1}' lists no bundle.", pkgName, infoUrl);
        EndPackageJob(*job, false);
        return;
    }
    job->allBundles = job->bundleInfoList.all();
    job->beginTime = Utils::GetSystemTicksSec64();
    using Work = DeferredActionQueue::Work;
    if (perBundle) {
        job->totalCount = static_cast<int32_t>(job->allBundles.size());
        // The step returns false to be called again and true when the job is over. The job is
        // handed along with it, which keeps it alive between the calls.
        DeferredActionQueue::PostTask(
            Work([](const Shared<PackageJob>& posted) { return PerBundleStep(*posted); }, job),
            DeferredActionQueue::kNoDeadline, 0, UpdateType::LateUpdate);
        return;
    }
    // The archive lies beside the package's folder, not in it. With the base "b" and "pkg_7", the
    // list is b/pkg_7/BundleInfo.json and the archive b/pkg_7.zip.
    job->url = base + "/";
    job->pkgURL = job->url + job->pkgName + ".zip";
    job->pkgSavePath = job->writeablePath + job->pkgName + ".zip";
    // With 200 bundles of 50000000 bytes in all, the bound is 50000000 + 204800 + 1048576 =
    // 51253376 bytes.
    const uint64_t archiveBytes = static_cast<uint64_t>(job->bundleInfoList.totalSize()) +
                                  job->allBundles.size() * kArchiveBytesPerEntry + kArchiveBytesInAll;
    job->task = Dispatcher::RunOnWorker(
        [job, archiveBytes] { job->downloaded = DownloadFile(job->pkgURL, job->pkgSavePath, 0, true, archiveBytes); });
    DeferredActionQueue::PostTask(Work([](const Shared<PackageJob>& posted) { return ZipStep(posted); }, job),
                                  DeferredActionQueue::kNoDeadline, 0, UpdateType::LateUpdate);
}

bool ConsoleCommands::PerBundleStep(PackageJob& job)
{
    // app_download_cancel has already freed the place and ended the wait, so there is no call of
    // EndPackageJob here, and the package stays unmarked.
    if (Service<DownloadState>().currentId != job.curId) {
        ULogFile::sharedInstance().Log("app.download.{0} canceled.", job.pkgName);
        return true;
    }
    if (!job.allBundles.empty()) {
        // Bundles are taken from the end of the list, one a call, and removed before the transfer,
        // so one that fails is not tried again.
        const std::string name = job.allBundles.back();
        job.allBundles.pop_back();
        const std::string file = name + ".ab";
        ++job.index;
        try {
            const int32_t listed = job.bundleInfoList.Get(name).size;
            // A negative size would turn into a huge bound in the unsigned type, so it is raised
            // to 0 first.
            const int64_t size = DownloadFile(job.url + file, job.writeablePath + file, kDefaultTimeoutMs, false,
                                              static_cast<uint64_t>(std::max(listed, 0)));
            job.totalDownloadSize += size;
            const bool matched = size == listed;
            job.matched += matched ? 1 : 0;
            // The fifth of 8 bundles shows 500 / 8 = 62%. The divisor is at least 1, so it cannot
            // be zero.
            UDebug::Print("[ {0:00}% ]download file from: '{1}', size = {2}, matched = {3}",
                          job.index * 100 / std::max(job.totalCount, 1), job.url + file,
                          StringUtils::FormatMemorySize(size), matched ? "yes" : "no");
            ++job.count;
        } catch (const std::exception& error) {
            if (job.errorCount < kMostLoggedErrors) {
                ULogFile::sharedInstance().LogException(error);
            }
            ++job.errorCount;
        }
    }
    // Goes on while bundles are left, but gives up at the hundredth exception. The rest then stays
    // unfetched, so matched falls short of the total and the package is not marked.
    if (job.errorCount < kMostErrors && !job.allBundles.empty()) {
        return false;
    }
    ULogFile::sharedInstance().Log("app.download.{0} finished: totalCount = {1}/{2}, size = {3}, elapsed = {4}/s",
                                   job.pkgName, job.count, job.totalCount,
                                   StringUtils::FormatMemorySize(job.totalDownloadSize),
                                   Utils::GetSystemTicksSec64() - job.beginTime);
    EndPackageJob(job, job.matched == job.totalCount);
    return true;
}

// Called again and again without blocking: false while a worker is busy, true at the end. The
// first call after the transfer starts the unpacking, and the last one logs, removes the archive
// and ends the job.
bool ConsoleCommands::ZipStep(const Shared<PackageJob>& shared)
{
    PackageJob& job = *shared;
    if (!job.task.isDone()) {
        return false;
    }
    if (!job.doUnzip) {
        // The worker stores this as its last act, so it is read only after the task is done.
        job.totalDownloadSize = job.downloaded;
        if (job.totalDownloadSize <= 0) {
            ULogFile::sharedInstance().LogError("app.download.{0} failed: '{1}' could not be fetched.", job.pkgName,
                                                job.pkgURL);
            EndPackageJob(job, false);
            return true;
        }
        job.doUnzip = true;
        job.unzipPath = BundleFolder();
        FileUtils::CreateDirectory(job.unzipPath, false);
        // The worker takes its own share of the job, because Unzip works on a reference and needs
        // the job alive until it returns.
        job.unzipTask = Dispatcher::RunOnWorker([shared] { Unzip(*shared); });
    }
    if (!job.unzipTask.isDone()) {
        return false;
    }
    job.count = job.unzipCount;
    job.totalCount = static_cast<int32_t>(job.allBundles.size());
    ULogFile::sharedInstance().Log("app.download.{0} finished: totalCount = {1}/{2}, size = {3}, elapsed = {4}/s",
                                   job.pkgName, job.count, job.totalCount,
                                   StringUtils::FormatMemorySize(job.totalDownloadSize),
                                   Utils::GetSystemTicksSec64() - job.beginTime);
    std::error_code error;
    // The archive has served its purpose and is removed even when some bundles failed. A failure
    // to remove it is logged and does not change the outcome.
    std::filesystem::remove(job.pkgSavePath, error);
    if (error) {
        ULogFile::sharedInstance().LogError("Removing '{0}': {1}", job.pkgSavePath, error.message());
    }
    EndPackageJob(job, job.count == job.totalCount);
    return true;
}

// Runs on a worker and reports through unzipCount. If the archive is missing or does not open, the
// count stays 0 and ZipStep sees an incomplete package. A single bad bundle is logged and the
// others still follow.
void ConsoleCommands::Unzip(PackageJob& job)
{
    if (!std::filesystem::is_regular_file(job.pkgSavePath)) {
        ULogFile::sharedInstance().LogError("Zip archive file does not exists: '{0}'", job.pkgSavePath);
        return;
    }
    std::optional<Engine::ZipReader> archive;
    try {
        archive.emplace(std::filesystem::path(job.pkgSavePath));
    } catch (const std::exception&) {
        ULogFile::sharedInstance().LogError("Open ZipArchive file failed: '{0}'", job.pkgSavePath);
        return;
    }
    const size_t total = job.allBundles.size();
    int32_t lastPercent = 0;
    for (const std::string& name : job.allBundles) {
        const Launcher::BundleInfoList::Info info = job.bundleInfoList.Get(name);
        std::string entry = name;
        // A name that already ends in ".ab" is used as it is. Otherwise "ui" with the hash "1f"
        // becomes ui_1f.ab, and without a hash ui.ab.
        if (!name.ends_with(".ab")) {
            entry = (info.hash.empty() ? name : name + "_" + info.hash) + ".ab";
        }
        const std::string target = StringUtils::Format("{0}/{1}", job.unzipPath, entry);
        // Removed before the new one is read, so that a failure does not leave an old bundle that
        // passes for the new.
        RemoveFile(target);
        bool done = false;
        try {
            if (const Engine::ZipEntry* found = archive->Find(job.pkgName + "/" + entry)) {
                const Bytes bytes = archive->Read(*found);
                Files::WriteAtomically(target, bytes);
                std::error_code ignored;
                // A bundle counts only at its listed size. When the size cannot be read, file_size
                // gives the largest value of its type, which no listed size of 0 or more equals.
                done = std::filesystem::file_size(target, ignored) == static_cast<uintmax_t>(info.size);
            }
        } catch (const std::exception&) {
            done = false;
        }
        if (done) {
            const int32_t count = ++job.unzipCount;
            // The third of 8 bundles gives 300 / 8 = 37. The total is not zero inside this loop,
            // and a line is logged only when the percent changes.
            const auto percent = static_cast<int32_t>(count * 100 / static_cast<int64_t>(total));
            if (percent != lastPercent) {
                lastPercent = percent;
                ULogFile::sharedInstance().Log("Unzip file '{0}' -> '{1}', {2}%", entry, job.unzipPath, percent);
            }
        } else {
            ULogFile::sharedInstance().LogError("Unzip file failed: '{0}' -> '{1}'", entry, job.unzipPath);
        }
        std::this_thread::yield();
    }
}

} // namespace TansyGame
