#include "kit/core/patch/download/Assets.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "engine/platform/net/Url.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/FileUtils.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/core/patch/download/Downloader.h"
#include "kit/core/patch/download/Scheduler.h"

namespace OrvenKit::Downloads {
namespace {

struct AssetsSettings {
    std::string updateInfoUrl;
    std::string downloadUrl;
    LogLevel logLevel = LogLevel::Info;
    Ref<SceneObject> host;
};

std::string PreparedPath(std::string_view folder, std::string_view filename)
{
    const std::string path = StringUtils::Format("{0}/{1}", folder, filename);
    FileUtils::CreateDirectory(path, true);
    return path;
}

bool IsLogged(LogLevel level)
{
    return Service<AssetsSettings>().logLevel <= level;
}

} // namespace

std::string& Assets::UpdateInfoURL()
{
    return Service<AssetsSettings>().updateInfoUrl;
}

std::string& Assets::DownloadURL()
{
    return Service<AssetsSettings>().downloadUrl;
}

std::string Assets::DownloadDataPath()
{
    return StringUtils::Format("{0}/{1}", ProjectPath::persistentDataPath(), RootName);
}

bool Assets::IsWebGLPlatform()
{
    return Application::profile().platform == Platform::Web && !Application::profile().isEditor;
}

std::string_view Assets::Protocol()
{
    switch (Application::profile().platform) {
    case Platform::MacOS:
    case Platform::IOS:
        return "file://";
    case Platform::Windows:
        return "file:///";
    default:
        return {};
    }
}

std::string Assets::GetDownloadURL(std::string_view filename)
{
    std::string url = DownloadURL();
    // Each part is escaped, so that a name with a space or a '#' still names its file.
    for (const std::string& part : Text::Split(filename, '/')) {
        url += "/" + Url::Escape(part);
    }
    return url;
}

std::string Assets::GetDownloadDataPath(std::string_view filename)
{
    return PreparedPath(DownloadDataPath(), filename);
}

std::string Assets::GetTemporaryCachePath(std::string_view filename)
{
    return PreparedPath(Application::cacheDir(), filename);
}

bool Assets::IsDownloaded(const Downloadable& item)
{
    return Files::Size(GetDownloadDataPath(item.file)) == item.size;
}

std::string Utility::FormatBytes(uint64_t bytes)
{
    constexpr std::pair<uint64_t, std::string_view> kUnits[] = {
        {1 << 30, "GB"}, {1 << 20, "MB"}, {1 << 10, "KB"}, {1, "B"}};
    for (const auto& [unit, name] : kUnits) {
        if (bytes >= unit) {
            return StringUtils::Format("{0:##.##} {1}", static_cast<double>(bytes) / static_cast<double>(unit), name);
        }
    }
    return "0 B";
}

void Logger::SetLogLevel(LogLevel level)
{
    Service<AssetsSettings>().logLevel = level;
}

void Logger::D(std::string_view message)
{
    if (IsLogged(LogLevel::Debug)) {
        ULogFile::sharedInstance().GLog(TAG, message);
    }
}

void Logger::I(std::string_view message)
{
    if (IsLogged(LogLevel::Info)) {
        ULogFile::sharedInstance().GLog(TAG, message);
    }
}

void Logger::W(std::string_view message)
{
    if (IsLogged(LogLevel::Warning)) {
        ULogFile::sharedInstance().GLogWarning(TAG, message);
    }
}

void Logger::E(std::string_view message)
{
    if (IsLogged(LogLevel::Error)) {
        ULogFile::sharedInstance().GLogError(TAG, message);
    }
}

void Initializer::Init()
{
    Ref<SceneObject>& host = Service<AssetsSettings>().host;
    if (!host) {
        host = SceneObject::Create("[Downloader]", Root::root());
        host->AddComponent<Scheduler>();
        host->AddComponent<Downloader>();
    }
}

} // namespace OrvenKit::Downloads
