/*
 * Brings the kit up in a running test engine and swaps the application package that it starts
 * from. Both ways to restart end in `StartKit`, which registers the log and failure hooks again
 * for the new run. A restart with files stops the engine first, rebuilds the package on disk and
 * only then starts, so the new run begins with the new content.
 */
#include "support/kit/KitTest.h"

#include "engine/platform/Files.h"
#include "engine/platform/Zip.h"
#include "kit/base/logging/EngineLog.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/frame/UpdateProxies.h"
#include "kit/base/runtime/host/EngineStartup.h"

namespace Testing {

using namespace OrvenKit;

void StartKit(TestRun& run)
{
    EngineStartup::OnAfterAssembliesLoaded();
    EngineUtils::RegisterLogCallback();
    PublishUpdateProxies();

    LogCapture& log = run.log;
    // The hook holds the run's log by reference, so the run must outlive every call of the hook.
    ULogFile::sharedInstance().AddLogHook([&log](const LogFile::EngineLogArgs& entry) {
        // The capture has heard the others already, from the engine.
        if (entry.fromEngineCallback == 0 && !UDebug::enabled()) {
            log.Add(LevelOf(entry.type), entry.message);
        }
    });
    UpdateCallbackGroup::onCallbackFailed().Add(
        [&log](const std::exception& error) { log.Add(LogLevel::Exception, StringUtils::ToString(error)); });
}

void KitTest::Restart()
{
    EngineTest::Restart();
    StartKit(*this);
}

void KitTest::RestartWithPackage(const std::map<std::string, std::string>& files)
{
    Stop();
    const std::filesystem::path package = options.application.packagePath;
    // The old package may be a file or a folder; `remove_all` deletes either, and accepts a path
    // that does not exist. Without it, a folder would keep files of the package before.
    std::filesystem::remove_all(package);
    if (options.application.profile.platform == Platform::Android) {
        ZipWriter archive;
        archive.AddText("manifest.txt", "A package for tests");
        for (const auto& [name, content] : files) {
            archive.AddText("assets/" + name, content);
        }
        archive.Save(package);
    } else {
        for (const auto& [name, content] : files) {
            Files::WriteText(package / "assets" / name, content);
        }
    }
    Restart();
}

std::string KitTest::LogFileText(std::string_view group)
{
    // Flushed first, so that the text read back includes entries still waiting to be written.
    ULogFile::sharedInstance().Flush();
    return Files::ReadText(ULogFile::sharedInstance().GetLogFilePath(group));
}

} // namespace Testing
