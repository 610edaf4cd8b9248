/*
 * Runs the update as one routine on a patch object that the state creates on entering and destroys
 * on leaving. The routine sets the CDN root, refreshes the server list, patches, and then either
 * quits with a notice or goes on to the start-up state. The patch system draws nothing itself
 * here: it gets a table of callbacks that lead to the progress screen, the log and the package
 * unpacking. The versioning address must be set before the patch object starts its work.
 */
#include "game/shell/states/UpdateState.h"

#include "engine/core/Text.h"
#include "game/Game.h"
#include "game/net/ServerListRefresh.h"
#include "game/shell/states/PackageUnpacking.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/core/patch/InstalledFiles.h"
#include "kit/core/patch/PatchSystem.h"
#include "launcher/boot/BehaviourEntry.h"
#include "launcher/bundles/BundleInfoList.h"
#include "launcher/bundles/DefaultResources.h"
#include "launcher/env/ApplicationWorkingEnv.h"
#include "launcher/env/BuildbotInfo.h"
#include "launcher/screen/SimpleProgressUI.h"
#include "launcher/servers/ServerListDataHelper.h"

namespace TansyGame {

using namespace Launcher;

namespace {

constexpr float kFailureNoticeSeconds = 5;
constexpr std::string_view kUnfetchedFilesText = "游戏文件已损坏，且无法重新下载，请连接网络后重新启动游戏：";
constexpr float kClosingPauseSeconds = 1;

void OpenScreen()
{
    SimpleProgressUI::Open(SimpleProgressUI::ElementMask::AllButLogo);
}

// Empty text is not logged, so clearing the screen's text leaves no blank line in the log.
void LogShown(std::string_view text, bool log)
{
    if (log && !text.empty()) {
        ULogFile::sharedInstance().GLog(PatchSystem::GroupName, text);
    }
}

void ShowText(std::string_view text, bool log)
{
    LogShown(text, log);
    SimpleProgressUI::SetText(text);
}

Shared<PatchSystem::UIApi> MakePatchUI()
{
    const Shared<PatchSystem::UIApi> ui = MakeShared<PatchSystem::UIApi>();
    ui->Open = OpenScreen;
    ui->IsOpened = SimpleProgressUI::isOpened;
    ui->Reset = SimpleProgressUI::Reset;
    ui->SetVersion = SimpleProgressUI::SetVersion;
    ui->SetProgress = SimpleProgressUI::SetProgress;
    ui->SetText = ShowText;
    ui->SetRawText = [](std::string_view text, bool log) {
        LogShown(text, log);
        SimpleProgressUI::SetRawText(text);
    };
    // Logs what AppendRawText returns, not the text that was passed in.
    ui->AppendRawText = [](std::string_view text, bool log) { LogShown(SimpleProgressUI::AppendRawText(text), log); };

    // The mutex is not needed here, because the unpacking keeps its progress behind a lock of its
    // own.
    ui->Android_UnpackFromAPK = [](const std::string& package, const std::string& outPath, std::mutex&,
                                   const PatchSystem::UIApi::SpaceCheck& hasSpace) {
        PackageUnpacking::UnpackFromAPK(package, outPath, hasSpace);
    };
    ui->GetProgressValue = [] { return PackageUnpacking::progress().value; };
    // Takes one copy of the progress, so that the count, the bytes and the name come from the same
    // moment.
    ui->GetFilesInfo = [] {
        const PackageUnpacking::Progress progress = PackageUnpacking::progress();
        return PatchSystem::UIApi::FilesInfo{progress.fileCount, progress.totalBytes, progress.fileName};
    };

    // Looked up once, when the table is built, and captured by value; the callback does not ask
    // DefaultResources again.
    const auto packaged = DefaultResources::valid() ? DefaultResources::sharedInstance()->bundleInfoList() : nullptr;
    ui->IsBuiltinAssetBundle = [packaged](std::string_view name, std::string_view md5) {
        const BundleInfoList::Info info = packaged ? packaged->Get(name) : BundleInfoList::Info();
        // An empty md5 asks only whether the package has a bundle of that name; otherwise the
        // content must match too.
        return info && (md5.empty() || md5 == info.md5);
    };
    return ui;
}

// Swaps the host and keeps the scheme, port and path. Expects a url with a scheme.
std::string WithHost(std::string url, std::string_view host)
{
    constexpr std::string_view kSchemeEnd = "://";
    const size_t start = url.find(kSchemeEnd) + kSchemeEnd.size();
    // The host ends at the first colon or slash. After a four-letter scheme it starts at 7; if
    // neither character follows, the count is larger than what is left and replace stops at the
    // end of the string.
    return url.replace(start, url.find_first_of(":/", start) - start, host);
}

// Logs a std::exception from the routine and then ends normally, so that a failed step does not
// end Process() before it can decide what to do. The routine is taken by value, which keeps it
// alive while it is awaited.
Routine Guarded(Routine routine)
{
    try {
        co_await routine;
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
    }
}

} // namespace

bool UpdateState::SetupRemoteVersioningURL()
{
    using ApplicationWorkingEnv::EnvType;
    const std::optional<ApplicationWorkingEnv::EnvInfo> env = ApplicationWorkingEnv::TryGetCurrent();
    const std::string& buildMachine = BuildbotInfo::sharedInstance().buildbotIP;
    std::string url = env ? env->remoteVersioningURL : "";
    // An address of the environment's own wins. Only a non-production environment without one
    // falls back to the default address on the build machine; in the remaining cases the default
    // is left as it was.
    if (env && url.empty() && env->type != EnvType::Prod && !buildMachine.empty()) {
        url = WithHost(PatchSystem::Default_RemoteVersioningURL(), buildMachine);
    }
    if (!url.empty()) {
        PatchSystem::SetDefault_RemoteVersioningURL(url);
    }
    ULogFile::sharedInstance().GLog(PatchSystem::GroupName, "Default_RemoteVersioningURL: '{0}'",
                                    PatchSystem::Default_RemoteVersioningURL());
    return !url.empty();
}

void UpdateState::OnEnter(StateCue& /*cue*/)
{
    OpenScreen();
    SimpleProgressUI::Reset();
    ULogFile::sharedInstance().Log("UpdateState.OnEnter");
    // Entering again while the patch object exists only resets the screen; a second routine would
    // patch alongside the first.
    if (m_processor) {
        return;
    }
    SetupRemoteVersioningURL();
    // Assigned before the routine starts, because Process() reaches the patch system through this
    // member.
    m_processor = SceneObject::Create("[VersionUpdater]")->AddComponent<PatchSystem>();
    m_processor->StartRoutine(Process());
}

void UpdateState::OnLeave(StateCue& /*cue*/)
{
    ULogFile::sharedInstance().Log("UpdateState.OnLeave");
    SimpleProgressUI::Reset();
    // The member is cleared before the object goes, so a later OnEnter builds a new one.
    if (const Ref<PatchSystem> processor = std::exchange(m_processor, nullptr)) {
        DestroyNow(processor->sceneObject());
    }
}

Routine UpdateState::Process()
{
    if (const auto envs = ApplicationWorkingEnv::TryGetData(); envs && !envs->cdn.empty()) {
        // Set before the server list is refreshed, so that the refresh can already use this root.
        ServerListDataHelper::SetDefault_CdnRoot(envs->cdn);
        ULogFile::sharedInstance().Log("CDN Root: '{0}'", envs->cdn);
    }
    ULogFile::sharedInstance().Log("Default_CdnRoot: '{0}'", ServerListDataHelper::Default_CdnRoot());
    co_await Guarded(RefreshServerList());
    co_await Guarded(m_processor->StartTask(MakePatchUI()));

    const std::vector<std::string>& damaged = InstalledFiles::Check().awaitingFetch;
    const bool broken = m_processor->status == PatchSystem::Status::Break;
    if (broken && !damaged.empty()) {
        // The package holds older copies, or none, so the player must know what was lost.
        ShowText(kUnfetchedFilesText, true);
        LogShown(SimpleProgressUI::AppendRawText(" " + Text::Join(damaged, ", ")), true);
    }
    // In the editor or with debugging on, a failed patch does not quit: the routine goes on to the
    // start-up below.
    if (broken && !EngineUtils::isEditor() && !UDebug::enabled()) {
        // With damaged files the screen already names them, and this text would replace that list.
        if (damaged.empty()) {
            ShowText("补丁文件下下载失败，即将退出", true);
        }
        // Leaves the notice on screen long enough to be read before the application closes.
        co_await RealSeconds(kFailureNoticeSeconds);
        BehaviourEntry::Quit(ExitCode::NoUpdate);
        co_return;
    }
    co_await RealSeconds(kClosingPauseSeconds);
    // Kept as the last step, since leaving this state destroys the object that the routine runs
    // on.
    gameScene().ChangeToState(GameStateId::Startup);
}

} // namespace TansyGame
