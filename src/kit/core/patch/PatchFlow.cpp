/*
 * Runs one patch update as a coroutine whose steps go on while the system's status is still
 * `Start`; a step ends the run by setting another. The local manifest is read first, its version
 * is compared with the one the server announces, and the matching remote manifest is downloaded.
 * After the package and the files have been dealt with, the merged manifest is written. Downloaded
 * text passes through `m_fetched`, while the manifests and version info live in the `PatchSystem`,
 * where later steps rely on earlier ones having set them. The new version is recorded last, so a
 * run cut short before that leaves the old number and is taken up again.
 */
#include "kit/core/patch/PatchFlow.h"

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/net/Http.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/FileUtils.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/time/DateTime.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/locale/Locale.h"
#include "kit/core/patch/InstalledFiles.h"
#include "kit/core/patch/download/Assets.h"

#include <algorithm>

namespace OrvenKit {
namespace {

using namespace Downloads;
using PatchFlowManifest = AssetsVersionManifest;

constexpr std::string_view kPatchFlowGroup = PatchSystem::GroupName;
constexpr std::string_view kSelfValidationKey = PatchSystem::PrefsKey_PatchSystem_SelfValidation;
constexpr int32_t kFetchAttempts = 3;
// Counts for one attempt: if all three run into it, a `Fetch` waits about 24 seconds.
constexpr float kFetchTimeoutSeconds = 8;
/// The longest announcement of versions that is read: a real one names a version or two of each region and language.
constexpr uint64_t kMaxVersionInfoBytes = uint64_t{1} << 20;

std::optional<PatchFlowManifest> ReadRemoteManifest(std::string_view text)
{
    try {
        PatchFlowManifest manifest = PatchFlowManifest::FromJson(text);
        // An empty one would withdraw every script, and a file without a hash could not be checked.
        const auto isUnfit = [](const PatchFlowManifest::Asset& asset) {
            // A manifest cannot carry its own hash, since writing the hash in would change the
            // text that was hashed.
            return asset.md5.empty() || asset.plainPath() == PatchFlowManifest::FileName;
        };
        if (manifest.assets().empty() || std::ranges::any_of(manifest.assets(), isUnfit)) {
            // Thrown inside the `try`, so an unfit manifest ends like malformed text: logged, with
            // nothing returned.
            throw ValueError("The remote manifest lists no files, itself, or a file without a hash.");
        }
        return manifest;
    } catch (const std::exception& error) {
        Logger::E(error.what());
        return std::nullopt;
    }
}

} // namespace

// The batch is shared, so dropping this reference alone need not stop its downloads.
PatchFlow::~PatchFlow()
{
    if (m_batch) {
        m_batch->Cancel();
    }
}

Routine PatchFlow::Run()
{
    Begin();
    for (const auto step : {&PatchFlow::ChooseVersion, &PatchFlow::FetchRemoteManifest, &PatchFlow::TransferPackage,
                            &PatchFlow::UpdateFiles, &PatchFlow::Conclude}) {
        // The status is read again before each step. When `ChooseVersion` finds the local version
        // current, it sets `Successed` and the other four steps are skipped.
        if (m_system->status == Status::Start) {
            co_await (this->*step)();
        }
    }
}

void PatchFlow::Begin()
{
    m_system->status = Status::Start;
    // Results of an earlier run must go: a remote manifest left over would pass the test in
    // `FetchRemoteManifest` even if this run's download failed.
    m_system->ClearManifests();
    m_system->remoteVersionInfo.reset();
    if (!PatchSystem::IsEnabled()) {
        m_ui->SetText("", false);
        m_system->status = Status::Finished;
        return;
    }
    // Before the first read of a setting. It asks for a check of every file when one that the package cannot give again
    // is damaged.
    InstalledFiles::Check();
    const LocaleInfo locale = Locale::ReadLocaleInfo();
    m_client = {.platform = StringUtils::ToString(EngineUtils::buildPlatform()),
                .region = StringUtils::ToString(locale.region),
                .languagesTag = Localization::Helper::ConvertLanguageMaskToTag(locale.languagesMask),
                .appVersion = PatchSystem::GetAppVersion()};
    m_ui->SetVersion(m_client.appVersion, 0);
    Show("开始补丁更新流程");
    ReadLocalManifest();
}

void PatchFlow::ReadLocalManifest()
{
    // Starts as an empty manifest of version 0, so later steps can dereference it even when this
    // method returns early.
    PatchFlowManifest& local = m_system->localManifest.emplace();
    // Has to be a named object: a temporary would be destroyed before the load below.
    const StreamingAssetsLoader::FallbackToBuiltinResources fallback;
    bool builtin = false;
    const std::string text = StreamingAssetsLoader::LoadText(PatchFlowManifest::FileName, builtin, true, true);
    if (text.empty()) {
        ULogFile::sharedInstance().GLog(kPatchFlowGroup, "Local {0} file is missing.", PatchFlowManifest::FileName);
        return;
    }
    // A damaged one counts as version 0: every file is then checked, and the manifest written anew.
    if (!Utils::PCall([&] { local = PatchFlowManifest::FromJson(text); })) {
        // `m_localManifestIsWritable` stays false here, so `SaveManifest` takes the remote list as
        // it is instead of merging into an empty one.
        return;
    }
    UDebug::Ensure(EngineUtils::isEditor() || local.platform == m_client.platform);
    m_localManifestIsWritable = !builtin;
    m_ui->SetVersion(m_client.appVersion, local.version);
}

// Leaves its result in `m_fetched`; an empty answer counts as a failure and is asked for again.
// `url` is taken by value so that it lives in the coroutine across the waits, while `announcement`
// is a view whose text must outlast them, as the literals passed here do.
Routine PatchFlow::Fetch(std::string url, std::string_view announcement, uint64_t maxBytes)
{
    LogFile& log = ULogFile::sharedInstance();
    m_fetched.clear();
    for (int32_t attempt = 1; attempt <= kFetchAttempts && m_fetched.empty(); ++attempt) {
        Show(announcement);
        log.GLog(kPatchFlowGroup, "EngineWebRequest.Get( '{0}' ), timeout = {1}", url, kFetchTimeoutSeconds);
        const HttpRequest request({.url = url, .timeoutSeconds = kFetchTimeoutSeconds, .maxBytes = maxBytes});
        // The lambda refers to `request`, which stays alive in the coroutine's frame while it is
        // suspended.
        co_await Until([&request] { return request.isDone(); });

        const HttpResponse& response = request.response();
        m_fetched = response.succeeded() ? response.text() : "";
        if (response.tooLarge) {
            log.GLogError(kPatchFlowGroup,
                          "'{0}' is longer than the {1} bytes that are taken of it at most, so it is not "
                          "read.",
                          url, maxBytes);
            co_return;
        }
        if (m_fetched.empty() && attempt == kFetchAttempts) {
            log.GLogWarning(kPatchFlowGroup, "Download '{0}' failed: {1}, error: '{2}'", url, ToString(response.result),
                            response.error);
        }
    }
}

Routine PatchFlow::ChooseVersion()
{
    co_await Fetch(Assets::UpdateInfoURL(), "正在获取远程补丁版本控制文件", kMaxVersionInfoBytes);
    std::optional<RemoteVersionInfo>& info = m_system->remoteVersionInfo;
    if (!m_fetched.empty()) {
        const Value root = Json::TryParse(m_fetched).value_or(Value());
        info = RemoteVersionInfo::ParseCurrentRemoteVersionInfoFromJSON(root, m_client, true);
    }
    // Comes first because the branch after it reads `info`, and because `FetchRemoteManifest`
    // takes the front of `downloadURLs`, which must not be empty.
    if (!info || info->downloadURLs.empty() || info->appVersion != m_client.appVersion) {
        End(Status::Break, "获取最新补丁版本信息结束");
    } else if (LocalPrefs::GetInt(kSelfValidationKey) == 0 && m_system->localManifest->version >= info->resVersion) {
        End(Status::Successed, "当前已经是最新版本，补丁更新流程结束");
    }
}

Routine PatchFlow::FetchRemoteManifest()
{
    const RemoteVersionInfo info = *m_system->remoteVersionInfo;
    // Assigned through the returned reference, so the address stays set for later users of
    // `Assets`.
    Assets::DownloadURL() = info.downloadURLs.front();
    // For version 42 the name is "AssetsVersion_42.json" below that address.
    const std::string url =
        StringUtils::Format("{0}/{1}_{2}{3}", Assets::DownloadURL(), PatchFlowManifest::FileNameWithoutExtension,
                            info.resVersion, PatchFlowManifest::Extension);
    co_await Fetch(url, "下载最新补丁版本清单", PatchFlowManifest::kMaxTextBytes);
    if (!m_fetched.empty()) {
        m_system->remoteManifest = ReadRemoteManifest(m_fetched);
    }
    if (!m_system->remoteManifest) {
        End(Status::Break, "下载最新版本补丁清单结束");
        co_return;
    }
    if (UDebug::enabled()) {
        PatchFlowManifest::DumpDiffResult(m_system->localManifest->Diff(*m_system->remoteManifest),
                                          "<Local VS. Remote>", PatchFlowManifest::kAllButEqual);
    }
    co_await NextFrame();
}

Routine PatchFlow::Conclude()
{
    // Only now, so that a check which is cut short is made again.
    if (LocalPrefs::HasKey(kSelfValidationKey)) {
        LocalPrefs::DeleteKey(kSelfValidationKey);
        // A failure to save the settings must not keep the manifest from being written.
        Utils::PCall(LocalPrefs::Save);
    }
    // From 12 to 13 the manifest is saved and the run ends as `Successed`. A self-validation at an
    // unchanged 12 has no newer version to record and ends as `Finished`.
    if (ProjectPath::hasAssetsTransferred() && m_system->localManifest->version < m_system->remoteManifest->version) {
        if (Utils::PCall([this] { SaveManifest(); })) {
            End(Status::Successed, "版本补丁更新完成");
            co_return;
        }
        co_await RealSeconds(1);
    }
    // Also reached after a failed save. `SaveManifest` replaces the local manifest last, so the
    // version shown is then still the old one.
    m_ui->SetVersion(m_client.appVersion, m_system->localManifest->version);
    End(Status::Finished, "版本补丁更新结束");
}

void PatchFlow::SaveManifest()
{
    LogFile& log = ULogFile::sharedInstance();
    const PatchFlowManifest& remote = *m_system->remoteManifest;
    PatchFlowManifest saved = remote;
    // Merging needs a local list from the writable folder and something in `m_wanted`; otherwise
    // the remote list is saved unchanged. If the local list has A and B and the remote one B and
    // C, A is kept beside the remote entries.
    if (m_localManifestIsWritable && !m_wanted.empty()) {
        // The local one also lists the files that stay although the server has dropped them. It takes every remote
        // entry, not only this run's downloads: an earlier run may have installed the others.
        saved = *m_system->localManifest;
        for (const Asset& asset : remote.assets()) {
            saved.UpdateAssetInfo(asset.plainPath(), asset.md5, asset.size);
        }
        // Updating the entries leaves the version as it was; without this line the next run would
        // find the old number and fetch the manifest again.
        saved.version = remote.version;
        saved.platform = remote.platform;
        saved.buildTime = Utils::GetFormatedLocalTime();
        log.GLog(kPatchFlowGroup, "File count compare: {0} VS. {1}", saved.totalFileCount(), remote.totalFileCount());
        log.GLog(kPatchFlowGroup, "Total size compare: {0} VS. {1}", saved.totalSize(), remote.totalSize());
    }
    const std::string path = ProjectPath::assetsTransferredTagFilePath();
    // Written before the download folder is removed: if the write throws, the downloads and the
    // pending manifest stay, and files already put in place still match a record.
    Files::WriteAtomically(path, AsBytes(saved.ToJson()));
    FileUtils::RemoveTree(Assets::DownloadDataPath(), false);
    log.GLog(kPatchFlowGroup, "New AssetsVersionManifest has been saved: '{0}', version = {1}", path, saved.version);
    // Last, since the move empties `saved`, which the log line above still reads.
    m_system->localManifest = std::move(saved);
}

// Setting the status stops `Run` from starting another step but does not leave the calling one, so
// a caller with code after it must return by itself.
void PatchFlow::End(Status status, std::string_view text)
{
    Show(text);
    m_system->status = status;
}

} // namespace OrvenKit
