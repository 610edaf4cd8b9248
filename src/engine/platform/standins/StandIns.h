#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Value.h"

#include <functional>
#include <string>
#include <string_view>

// The client's own services in place of the outside ones that a shipped game carries: the account service, a social
// sign-in, rewarded videos, analytics, attribution, the store's review prompt and the Java side. Their other side is
// the development server, over HTTP at the content server's address; each shows its own page where the real service
// would cover the game.

namespace Engine {

class SceneObject;
class Transform;

namespace StandIns {

/// Puts every stand-in in place of the services that are not there. They report themselves available once
/// `SetServerUrl` has named their server.
void Install();

/// The social sign-in's settings, from the game's configuration: {appId, clientToken, graphApiVersion,
/// limitAppEventUsage}.
void ConfigureSocialSignIn(const Value& settings);

/// The server's address, without a final slash; empty until known.
void SetServerUrl(std::string_view url);
const std::string& serverUrl();
bool hasServer();

/// The status and the body of an answer; status 0 when no server answered.
using Answer = std::function<void(int32_t status, const std::string& body)>;
/// A request to the server, on a worker; `answer`, when given, runs on the main thread. A body makes it a POST of
/// JSON. `answer` is told 0 at once when there is no server.
void Fetch(std::string_view path, const Value& body, Answer answer);

/// Tells the server of an analytics or attribution call, and forgets it.
void Report(std::string_view service, std::string_view op, std::string_view name, std::string_view param = {},
            const Value& value = {});

/// The first node of that name at any depth below `root`, nearest first; null when there is none.
Ref<Transform> FindNode(const Ref<Transform>& root, std::string_view name);

/// A copy of a page's template, in the device's language, over everything else; null when there is none.
Ref<SceneObject> OpenPage(std::string_view name);

} // namespace StandIns
} // namespace Engine
