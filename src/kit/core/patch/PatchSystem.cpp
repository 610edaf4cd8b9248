#include "kit/core/patch/PatchSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/patch/PatchFlow.h"
#include "kit/core/patch/download/Assets.h"

#include <algorithm>

namespace OrvenKit {
namespace {

constexpr std::string_view kDevelopmentContentServer = "http://127.0.0.1:8470";
constexpr std::string_view kStrictDirectories[] = {"LuaRoot/", "Database/", "ScriptData/"};
constexpr size_t kVersionParts = 3;

struct Address {
    Address()
    {
        const std::string& given = Application::info().contentUrl;
        url = StringUtils::Format("{0}/Patches/{1}",
                                  given.empty() ? kDevelopmentContentServer : Text::TrimEnd(given, "/"),
                                  AssetsVersionManifest::RemoteVersioningFileName);
    }

    std::string url;
};

Routine RunFlow(Ref<PatchSystem> system, Shared<PatchSystem::UIApi> ui)
{
    PatchFlow flow(system, std::move(ui));
    co_await flow.Run();
}

} // namespace

ENGINE_REGISTER(PatchSystem) {}

std::string PatchSystem::Default_RemoteVersioningURL()
{
    return Service<Address>().url;
}

void PatchSystem::SetDefault_RemoteVersioningURL(std::string url)
{
    Service<Address>().url = std::move(url);
}

bool PatchSystem::IsEnabled()
{
    return !Downloads::Assets::IsWebGLPlatform();
}

void PatchSystem::EnableSelfValidation()
{
    if (LocalPrefs::GetInt(PrefsKey_PatchSystem_SelfValidation) == 0) {
        LocalPrefs::SetInt(PrefsKey_PatchSystem_SelfValidation, 1);
        LocalPrefs::Save();
    }
}

bool PatchSystem::IsStrictDirectory(std::string_view relativePath)
{
    return std::ranges::any_of(kStrictDirectories,
                               [&](std::string_view folder) { return Text::ContainsIgnoreCase(relativePath, folder); });
}

std::string PatchSystem::GetAppVersion()
{
    return GetFixedAppVersion(Application::info().version);
}

std::string PatchSystem::GetFixedAppVersion(std::string_view version)
{
    std::vector<std::string> parts = Text::Split(version, '.');
    std::erase_if(parts, [](const std::string& part) { return !Text::ParseInteger<uint32_t>(part); });
    parts.resize(kVersionParts, "0");
    return Text::Join(parts, ".");
}

Routine PatchSystem::StartTask(Shared<UIApi> ui)
{
    return RunFlow(this, ui ? ui : MakeShared<UIApi>());
}

void PatchSystem::ClearManifests()
{
    localManifest.reset();
    remoteManifest.reset();
}

void PatchSystem::OnCreate()
{
    Downloads::Assets::UpdateInfoURL() = Default_RemoteVersioningURL();
}

} // namespace OrvenKit
