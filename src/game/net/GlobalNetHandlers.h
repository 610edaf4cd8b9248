#pragma once

namespace TansyGame {

/// Registers, for the rest of the run, the handlers that every connection needs: the session key and its refresh, the
/// ping's echo, the server's error reports and its demand for a newer client. Called once, at start-up.
void RegisterGlobalNetHandlers();

} // namespace TansyGame
