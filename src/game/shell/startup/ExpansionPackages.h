#pragma once

/// For the studio's "downloader" build, whose package holds next to no bundles: the start-up offers to fetch the rest
/// from the build machine, and waits for that. Only a debug build can be one.
namespace TansyGame::ExpansionPackages {

/// The start-up task: whether it may go on.
bool Poll();

/// The console's download has ended, or has been cancelled.
void StopWaiting();

} // namespace TansyGame::ExpansionPackages
