#pragma once

/// What the kit assumes about how values lie in memory. The compiler checks it.
namespace OrvenKit::RuntimeValidationOnLoad {

/// Notes in the console that the checks hold. The boot calls it before the first scene.
void OnBeforeSceneLoad();

} // namespace OrvenKit::RuntimeValidationOnLoad
