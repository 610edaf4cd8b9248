#pragma once

/// Drives the asset system from frame to frame.
namespace TansyGame::AssetLoaderUpdater {

void Update();
/// Also sweeps the pools: every frame while loading has high priority, and otherwise when the frame has time to spare
/// or a sweep has waited long enough.
void LateUpdate();

} // namespace TansyGame::AssetLoaderUpdater
