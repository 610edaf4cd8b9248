#pragma once

namespace TansyGame::MemoryPoolSettings {

/// Has the byte pool's present allocators give idle memory back seldom: small blocks are trimmed every two minutes, and
/// large ones dropped every minute.
void Setup();

} // namespace TansyGame::MemoryPoolSettings
