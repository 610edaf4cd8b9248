#pragma once

namespace OrvenKit::EngineStartup {

/// Starts the kit: notes the main thread, chooses the folders, opens the log and sets debug mode. The program calls it
/// once, right after it has started the engine's run and before the first scene. It all ends with the run.
void OnAfterAssembliesLoaded();

} // namespace OrvenKit::EngineStartup
