#pragma once

namespace TansyGame {

/// Gives the scripts' message bridge the frame's sizes, the protocol version and the networker's checksum and raw
/// send. Without a networker, the checksum is 0 and nothing is sent.
void GlueScriptsToNet();

} // namespace TansyGame
