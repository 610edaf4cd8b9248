/*
 * Derives the sibling project folders from the process's working directory, which in an editor is
 * taken to be the project folder. The paths pass through FromWorkingDirectory, which answers with
 * an empty text outside an editor; the names are then empty too, and the tests for a tag come out
 * false, which leaves IsMainProject true.
 */
#include "engine/core/Application.h"
#include "kit/base/runtime/files/ProjectPath.h"

#include <filesystem>

namespace OrvenKit::ProjectPath {
namespace {

namespace fs = std::filesystem;

std::string FromWorkingDirectory(std::string_view tail)
{
    if (!Engine::Application::profile().isEditor) {
        return {};
    }
    const std::string path = fs::current_path().string() + std::string(tail);
    // canonical resolves "..", so that the last part is a real name for GetProjectRootName, but it
    // throws for a path that does not exist.
    return fs::is_directory(path) ? fs::canonical(path).string() : path;
}

std::string SiblingProject(std::string_view tag)
{
    const std::string root = GetProjectRootPath();
    // In "/work/game_build" the remote project is "/work/game_remote": the folder's own tag goes
    // before the new one is added.
    return root.empty() ? "" : root + '/' + RemoveProjectNameTag(GetProjectEngineRootName()) + std::string(tag);
}

} // namespace

std::string GetProjectRootPath()
{
    return FromWorkingDirectory("/..");
}

std::string GetProjectEngineRootPath()
{
    return FromWorkingDirectory("");
}

std::string GetProjectEngineTempPath()
{
    return FromWorkingDirectory("/Temp");
}

std::string GetProjectEngineDataPath()
{
    return FromWorkingDirectory("/Assets");
}

std::string GetProjectRootName()
{
    return fs::path(GetProjectRootPath()).filename().string();
}

std::string GetProjectEngineRootName()
{
    return fs::path(GetProjectEngineRootPath()).filename().string();
}

std::string GetBuildProjectPath()
{
    return SiblingProject(BuildProject_NameTag);
}

std::string GetRemoteProjectPath()
{
    return SiblingProject(RemoteProject_NameTag);
}

std::string GetMainProjectPath()
{
    return SiblingProject("");
}

bool IsBuildProject()
{
    return GetProjectEngineRootName().ends_with(BuildProject_NameTag);
}

bool IsRemoteProject()
{
    return GetProjectEngineRootName().ends_with(RemoteProject_NameTag);
}

bool IsSourceCodeProject()
{
    // Looks at the folder above the project, unlike the tests for the other two tags.
    return GetProjectRootName().starts_with(SourceCodeProject_NameTag);
}

bool IsMainProject()
{
    return !IsBuildProject() && !IsSourceCodeProject() && !IsRemoteProject();
}

std::string RemoveProjectNameTag(std::string_view name)
{
    // Each tag is tried once in this order, so "game_remote_build" loses both.
    for (const std::string_view tag : {BuildProject_NameTag, RemoteProject_NameTag}) {
        if (name.ends_with(tag)) {
            name.remove_suffix(tag.size());
        }
    }
    return std::string(name);
}

} // namespace OrvenKit::ProjectPath
