#include "launcher/debug/SceneObjectRoutes.h"

#include "engine/core/Value.h"
#include "engine/platform/Json.h"
#include "engine/platform/net/HttpServer.h"
#include "engine/platform/net/Url.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/ProjectPath.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Launcher::SceneObjectRoutes {

namespace {

constexpr std::string_view kReadMethods = "(GET|HEAD)";

void CollectActive(Ref<Transform> transform, Value::List& names)
{
    if (!transform || !transform->sceneObject()->activeInHierarchy()) {
        return;
    }
    names.emplace_back(transform->sceneObject()->name());
    for (const Ref<Transform>& child : transform->children()) {
        CollectActive(child, names);
    }
}

/// The whole file, which its writer may hold open.
void SendFile(const std::string& path, HttpRouteResponse& response)
{
    std::ifstream file(path, std::ios::binary);
    if (!file || !std::filesystem::is_regular_file(path)) {
        throw std::runtime_error("Cannot read '" + path + "'");
    }
    std::ostringstream content;
    content << file.rdbuf();
    response.Send(content.str());
}

void SendLog(std::string_view group, HttpRouteResponse& response)
{
    try {
        SendFile(ULogFile::sharedInstance().GetLogFilePath(group), response);
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogWarning(error.what());
    }
}

void GetFile(const std::string& root, const HttpRouteRequest& request, HttpRouteResponse& response)
{
    try {
        const std::string path = ResolveInside(root, Url::Unescape(request.match.at(1)));
        if (path.empty()) {
            ULogFile::sharedInstance().LogWarning("Refused a file outside '{0}': '{1}'", root, request.match.at(1));
            return;
        }
        SendFile(path, response);
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogWarning(error.what());
    }
}

} // namespace

void AddTo(HttpServer& server)
{
    const std::string methods(kReadMethods);
    server.AddRoute("^/object/list.json$", methods, true, &ListSceneObjects);
    server.AddRoute("^/console/outlog$", methods, false, &ViewDefaultLog);
    server.AddRoute(R"(^/console/outlog=(\w+)$)", methods, false, &ViewLog);
    server.AddRoute("^/file/data=(.+)$", methods, false, &GetFile_dataPath);
    server.AddRoute("^/file/streaming_assets=(.+)$", methods, false, &GetFile_streamingAssetsPath);
    server.AddRoute("^/file/persistent_data=(.+)$", methods, false, &GetFile_persistentDataPath);
}

void ListSceneObjects(const HttpRouteRequest&, HttpRouteResponse& response)
{
    Value::List names;
    std::vector<Ref<Scene>> scenes = Scenes::loaded();
    scenes.push_back(Scenes::persistent());
    for (const Ref<Scene>& scene : scenes) {
        if (!scene) {
            continue;
        }
        for (const Ref<SceneObject>& root : scene->roots()) {
            CollectActive(root->transform(), names);
        }
    }
    // Names are any text, so they are written as JSON strings, escaped.
    response.Send(Json::Write(Value(std::move(names))), "application/json");
}

void ViewDefaultLog(const HttpRouteRequest&, HttpRouteResponse& response)
{
    SendLog("default", response);
}

void ViewLog(const HttpRouteRequest& request, HttpRouteResponse& response)
{
    SendLog(request.match.at(1), response);
}

void GetFile_dataPath(const HttpRouteRequest& request, HttpRouteResponse& response)
{
    GetFile(ProjectPath::dataPath(), request, response);
}

void GetFile_streamingAssetsPath(const HttpRouteRequest& request, HttpRouteResponse& response)
{
    GetFile(ProjectPath::streamingAssetsPath(), request, response);
}

void GetFile_persistentDataPath(const HttpRouteRequest& request, HttpRouteResponse& response)
{
    GetFile(ProjectPath::persistentDataPath(), request, response);
}

std::string ResolveInside(const std::string& root, std::string_view relative)
{
    std::string cleaned(relative);
    std::ranges::replace(cleaned, '\\', '/');
    const std::filesystem::path given(cleaned);
    if (cleaned.empty() || given.is_absolute() || given.has_root_name()) {
        return {};
    }
    const std::filesystem::path base = std::filesystem::path(root).lexically_normal();
    const std::filesystem::path target = (base / given).lexically_normal();
    const std::filesystem::path inside = target.lexically_relative(base);
    if (inside.empty() || inside == "." || *inside.begin() == "..") {
        return {};
    }
    return target.generic_string();
}

} // namespace Launcher::SceneObjectRoutes
