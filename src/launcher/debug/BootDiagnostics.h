#pragma once

#include "engine/core/Ref.h"
#include "launcher/Launcher.h"

#include <optional>
#include <string_view>

namespace GOUtility {
class GOU_RemoteFileReceiver;
}

/// Brings up the development aids of a running client during the boot: the remote console, and the development
/// console, which is the console on the screen and the file receiver. A debug build gets both at once. A release build
/// gets them when a tester has asked for debug mode ("APP_DEBUGMODE" or "APP_ENABLE_INGAMEDEBUGCONSOLE" once, the file
/// "dbgmode" in the data folder at every start). Main thread only.
namespace Launcher::BootDiagnostics {

inline constexpr std::string_view kEnableConsoleKey = "APP_ENABLE_INGAMEDEBUGCONSOLE";
inline constexpr std::string_view kDebugModeKey = "APP_DEBUGMODE";
inline constexpr std::string_view kDebugModeFile = "dbgmode";
inline constexpr std::string_view kConsoleHostName = "[DevelopmentConsole]";
inline constexpr std::string_view kConsoleWindowName = "[IngameDebugConsole]";
inline constexpr std::string_view kConsoleWindowTemplate = "Default/System/DebugConsole";

/// For a test that runs clients side by side: the aids take free ports in place of their usual ones. For the process.
void UseFreePorts(bool free);
bool usesFreePorts();

/// The whole set-up, once, when the boot's entry is made. `enableEditorConsole` is the entry's setting.
void InitDebugger(bool enableEditorConsole = false);
/// The remote console's host under the program root, made once.
void InitRemoteConsole();
/// `profilerEnabled` is empty or true.
void InitRemoteDebug(std::optional<bool> profilerEnabled, bool enableEditorConsole = false);
/// Switches debug mode and the development console on or off: the file receiver, and the console's button and panel on
/// the screen. Returns the receiver; null when there is none.
Ref<GOUtility::GOU_RemoteFileReceiver> ActiveInGameConsole(bool enable);

} // namespace Launcher::BootDiagnostics
