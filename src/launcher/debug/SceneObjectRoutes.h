#pragma once

#include "launcher/Launcher.h"

#include <string>

namespace Engine {
class HttpServer;
struct HttpRouteRequest;
struct HttpRouteResponse;
} // namespace Engine

/// The remote console's routes: the active scene objects, the run's log files and files of the application's folders.
/// Only the object list runs on the main thread; the others touch files alone.
namespace Launcher::SceneObjectRoutes {

void AddTo(Engine::HttpServer& server);

/// "^/object/list.json$": the names of the active scene objects, as a JSON array.
void ListSceneObjects(const Engine::HttpRouteRequest& request, Engine::HttpRouteResponse& response);
/// "^/console/outlog$" and "^/console/outlog=(\w+)$": a log file of this run.
void ViewDefaultLog(const Engine::HttpRouteRequest& request, Engine::HttpRouteResponse& response);
void ViewLog(const Engine::HttpRouteRequest& request, Engine::HttpRouteResponse& response);
/// "^/file/data=(.+)$", "^/file/streaming_assets=(.+)$" and "^/file/persistent_data=(.+)$".
void GetFile_dataPath(const Engine::HttpRouteRequest& request, Engine::HttpRouteResponse& response);
void GetFile_streamingAssetsPath(const Engine::HttpRouteRequest& request, Engine::HttpRouteResponse& response);
void GetFile_persistentDataPath(const Engine::HttpRouteRequest& request, Engine::HttpRouteResponse& response);

/// The file that a relative path names under `root`, or empty when it would lie outside.
std::string ResolveInside(const std::string& root, std::string_view relative);

} // namespace Launcher::SceneObjectRoutes
