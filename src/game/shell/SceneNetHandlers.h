#pragma once

namespace TansyGame {

class NetMessageReg;

/// Binds the messages that concern no one feature: being kicked out, and menus that the server switches on and off.
void BindSceneNetHandlers(NetMessageReg& reg);

} // namespace TansyGame
