#include "engine/core/Application.h"
#include "engine/core/Arithmetic.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Text.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/FileUtils.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/host/ExitCodes.h"
#include "kit/base/runtime/text/PathText.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/native/NativeAPI.h"
#include "kit/core/patch/InstalledFiles.h"
#include "kit/core/patch/PatchFlow.h"
#include "kit/core/patch/download/Assets.h"
#include "kit/core/patch/download/Downloader.h"

#include <algorithm>

namespace OrvenKit {
namespace {

using namespace Downloads;
using PatchFlowFilesManifest = AssetsVersionManifest;
using DiffStatus = PatchFlowFilesManifest::DiffStatus;

constexpr std::string_view kPatchFlowFilesGroup = PatchSystem::GroupName;
constexpr std::string_view kUnpackingText = "游戏资源解压中，不消耗流量…";
constexpr std::string_view kFilesMissingText = "补丁文件下载过程出现缺失错误！";
constexpr int64_t kSpareDiskBytes = 10 << 20;
constexpr float kUnpackPollSeconds = 0.5f;
/// Long enough to read a line.
constexpr float kPauseSeconds = 1;

std::string InstalledPath(std::string_view relativePath)
{
    return StringUtils::CombinePath(ProjectPath::persistentDataPath_StreamingAssets(), relativePath);
}

void DebugLog(const auto&... message)
{
    if (UDebug::enabled()) {
        ULogFile::sharedInstance().GLog(kPatchFlowFilesGroup, message...);
    }
}

/// What the package itself holds; nothing when that cannot be read.
PatchFlowFilesManifest ReadPackagedManifest()
{
    bool builtin = true;
    const std::string text = StreamingAssetsLoader::LoadText(PatchFlowFilesManifest::FileName, builtin, true, false);
    PatchFlowFilesManifest manifest;
    if (!text.empty()) {
        Utils::PCall([&] { manifest = PatchFlowFilesManifest::FromJson(text); });
    }
    return manifest;
}

std::string_view NetworkText()
{
    switch (Device::current().reachability()) {
    case Reachability::ViaCarrier:
        return "当前设备使用数据流量";
    case Reachability::ViaLocalNetwork:
        return "当前设备使用局域网络";
    default:
        return "当前设备网络不可用";
    }
}

/// The old file stays until the new one takes its place.
void MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // The manifest will vouch for this file, so it must reach the disk before the manifest does.
    File(from, File::Mode::Append).Sync();
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::rename(from, to);
}

} // namespace

Routine PatchFlow::TransferPackage()
{
    if (ProjectPath::hasAssetsTransferred()) {
        co_return;
    }
    Show("准备更新补丁文件");
    const std::string folder = ProjectPath::persistentDataPath_StreamingAssets();
    FileUtils::CreateDirectory(folder, false);
    FileUtils::RemoveTree(folder, false);
    if (EngineUtils::platform() != Platform::Android) {
        co_await CopyPackage();
    } else if (m_ui->Android_UnpackFromAPK) {
        co_await UnpackPackage();
    }
    if (UDebug::Ensure(ProjectPath::hasAssetsTransferred(), "hasAssetsTransferred = true")) {
        ApplicationStreamingAssetsLoader::Config::RemoveAllNonBuiltinConfigs();
    }
}

Routine PatchFlow::UnpackPackage()
{
    const WorkerTask task = Dispatcher::RunOnWorker([ui = m_ui] {
        const std::string folder = ProjectPath::persistentDataPath_StreamingAssets();
        ui->Android_UnpackFromAPK(ProjectPath::dataPath(), folder, ui->syncObject, [&](int32_t, int64_t totalBytes) {
            return NativeAPI::GetDiskFreeSpace(folder) >= totalBytes + kSpareDiskBytes;
        });
    });
    Show(kUnpackingText);
    while (!task.isDone()) {
        co_await RealSeconds(kUnpackPollSeconds);
        m_ui->SetProgress(m_ui->GetProgressValue());
        if (const std::string name = UDebug::enabled() ? m_ui->GetFilesInfo().fileName : ""; !name.empty()) {
            m_ui->SetRawText(name, true);
        }
    }
    m_ui->SetText("", false);
}

Routine PatchFlow::CopyPackage()
{
    const std::string source = ProjectPath::streamingAssetsPath();
    std::vector<std::string> paths = PatchFlowFilesManifest::CollectLocalAssets(source, true, false);
    // The manifest marks the copy as whole, so it goes last.
    std::ranges::stable_partition(paths,
                                  [](const std::string& path) { return path != PatchFlowFilesManifest::FileName; });

    Show(kUnpackingText);
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string from = StringUtils::CombinePath(source, paths[i]);
        const std::string to = InstalledPath(paths[i]);
        DebugLog("Copy file from '{0}' -> '{1}'.", from, to);
        m_ui->SetProgress(static_cast<float>(i) / static_cast<float>(paths.size()));
        if (UDebug::enabled()) {
            m_ui->SetRawText(paths[i], true);
        }
        Utils::PCall([&] { Files::WriteAtomically(to, Files::Read(from)); });
        co_await NextFrame();
    }
    m_ui->SetText("", false);
}

Routine PatchFlow::UpdateFiles()
{
    if (!ProjectPath::hasAssetsTransferred()) {
        co_return;
    }
    Show("扫描本地资源文件");
    if (!Utils::PCall([this] { FindChanges(); })) {
        End(Status::Break, kFilesMissingText);
        co_return;
    }
    if (m_wanted.empty() && m_withdrawn.empty()) {
        co_return;
    }
    m_ui->SetProgress(0);
    Show(NetworkText());
    co_await RealSeconds(kPauseSeconds);
    Show("准备下载补丁文件");
    co_await RealSeconds(kPauseSeconds);

    DeleteWithdrawnFiles();
    co_await Download();
    co_await Install();
    ApplicationStreamingAssetsLoader::Config::RemoveAllNonBuiltinConfigs();
}

void PatchFlow::FindChanges()
{
    // A scan that finds nothing means that everything is missing, not that nothing is.
    const PatchFlowFilesManifest current =
        PatchFlowFilesManifest::Scan(ProjectPath::GetAssetRoot(), {}).value_or(PatchFlowFilesManifest());
    const auto hashFile = [](const std::string& path) { return NativeAPI::HashFileMD5(InstalledPath(path)); };
    std::vector<PatchFlowFilesManifest::Difference> changes = current.Diff(*m_system->remoteManifest, hashFile);

    const PatchFlowFilesManifest packaged = ReadPackagedManifest();
    std::erase_if(changes, [&](const PatchFlowFilesManifest::Difference& change) {
        return change.status == DiffStatus::Equal ||
               (change.status == DiffStatus::New && IsAlreadyHere(change.asset, packaged));
    });
    if (UDebug::enabled()) {
        PatchFlowFilesManifest::DumpDiffResult(changes, "<Current VS. Remote>", PatchFlowFilesManifest::kAllButEqual);
    }
    for (const auto& [status, asset] : changes) {
        (status == DiffStatus::Delete ? m_withdrawn : m_wanted).push_back(asset);
    }
}

/// For a file that the scan did not list: it may be of a kind that scans pass over, or still lie in the package.
bool PatchFlow::IsAlreadyHere(const Asset& asset, const PatchFlowFilesManifest& packaged) const
{
    const std::string path = asset.plainPath();
    if (NativeAPI::IsFile(InstalledPath(path))) {
        return Text::EqualsIgnoreCase(NativeAPI::HashFileMD5(InstalledPath(path)), asset.md5);
    }
    const bool isBundle = asset.basePath == "AssetBundles" && asset.extension == "ab";
    if (isBundle && m_ui->IsBuiltinAssetBundle && m_ui->IsBuiltinAssetBundle(asset.name, asset.md5)) {
        DebugLog("Ignore builtin assetbundle: '{0}'", asset.name);
        return true;
    }
    // Bundles and sounds are not unpacked ahead of their use.
    const Asset* shipped = isBundle || path.starts_with("Audio/") ? packaged.Find(path) : nullptr;
    return shipped != nullptr && Text::EqualsIgnoreCase(shipped->md5, asset.md5);
}

void PatchFlow::DeleteWithdrawnFiles() const
{
    for (const Asset& asset : m_withdrawn) {
        const std::string path = asset.plainPath();
        if (!PatchSystem::IsStrictDirectory(path)) {
            DebugLog("Skip delete file: '{0}'", path);
        } else if (NativeAPI::DeleteFile(InstalledPath(path))) {
            ULogFile::sharedInstance().GLog(kPatchFlowFilesGroup, "Delete file: '{0}'", InstalledPath(path));
        }
    }
}

Routine PatchFlow::Download()
{
    for (int32_t retries = 0;; ++retries) {
        co_await DownloadOnce();
        if (m_batch->result() != DownloadRequestBatch::Result::Failed) {
            co_return;
        }
        ULogFile::sharedInstance().GLogError(kPatchFlowFilesGroup, "Failed to download versions with error '{0}'.",
                                             m_batch->error());
        if (!Downloader::MayRetry(retries)) {
            break;
        }
        Show("补丁文件下载失败，继续重试");
    }
    Show("补丁文件下载失败，即将退出");
    co_await RealSeconds(2 * kPauseSeconds);
    if (!EngineUtils::isEditor()) {
        Application::Quit(static_cast<int32_t>(ExitCode::NoUpdate));
    }
}

Routine PatchFlow::DownloadOnce()
{
    m_batch = DownloadRequestBatch::Create();
    int64_t missingBytes = 0;
    for (const Asset& asset : m_wanted) {
        const std::string name = asset.ToString();
        const auto content = DownloadContent::Get(Assets::GetDownloadURL(name), Assets::GetDownloadDataPath(name),
                                                  asset.md5, static_cast<uint64_t>(asset.size));
        content->GetDownloadedBytes();
        missingBytes += static_cast<int64_t>(content->downloadSize());
        m_batch->AddContent(content);
    }
    m_ui->SetText("下载补丁文件开始, 共计大小：", false);
    co_await RealSeconds(kPauseSeconds);
    m_ui->AppendRawText(StringUtils::FormatMemorySize(missingBytes), true);

    m_batch->SendRequest();
    while (!m_batch->isDone()) {
        co_await RealSeconds(kPauseSeconds);
        DebugLog("Waiting for downloading [{0}%][{1}]...", ToInt32(m_batch->progress() * 100),
                 StringUtils::FormatMemorySize(static_cast<int64_t>(m_batch->downloadedBytes())));
        Show("补丁文件下载中...");
        m_ui->SetProgress(m_batch->progress());
    }
}

Routine PatchFlow::Install()
{
    // Without it, the check at the next start would take a file put in place here for a damaged one.
    if (!Utils::PCall([this] { InstalledFiles::RecordPending(m_system->remoteManifest->ToJson()); })) {
        End(Status::Break, kFilesMissingText);
        co_return;
    }
    size_t installed = 0;
    for (size_t i = 0; i < m_batch->contents().size(); ++i) {
        const DownloadContent& content = *m_batch->contents()[i];
        if (content.status != DownloadContent::Status::Downloaded) {
            ULogFile::sharedInstance().GLogError(kPatchFlowFilesGroup, "Download file from '{0}' failed.", content.url);
            continue;
        }
        installed += Utils::PCall(MoveIntoPlace, content.savePath, InstalledPath(m_wanted[i].plainPath())) ? 1 : 0;
        co_await NextFrame();
    }
    if (installed != m_wanted.size()) {
        End(Status::Break, kFilesMissingText);
    }
}

} // namespace OrvenKit
