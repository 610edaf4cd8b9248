#pragma once

/// The singletons that live as long as the game scene: the connection, and a manager for each feature.
namespace TansyGame::FeatureManagers {

void CreateAll();
/// They stay destroyed for the rest of the run.
void DestroyAll();

} // namespace TansyGame::FeatureManagers
