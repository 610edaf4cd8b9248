#pragma once

#include <string_view>

/// Commands that "Global.cfg" has run before and after a start-up task:
///
///     "loading_hooks": {"InitBase": {"pre": [["rflxset", "StartupState", "WarmupAllShaders", "", true]]}}
///
/// A command is the word "rflxset" or "rflxcall", a registered type, one of its static members, a module (ignored) and
/// the value or the arguments. A patch can replace that file, so a command reaches only what has been allowed here.
namespace TansyGame::LoadingHooks {

/// For the rest of the run. The type goes by its short name.
void Allow(std::string_view typeName, std::string_view memberName);

/// `moment` is "pre" or "post". A command that throws is logged, and ends the list.
void Run(std::string_view taskName, std::string_view moment);

} // namespace TansyGame::LoadingHooks
