#pragma once

namespace Engine::SceneTime {

/// Game time since a scene last replaced the others, or since the start of the run.
float sinceLoaded();

} // namespace Engine::SceneTime
