#pragma once

#include "engine/core/types/Flags.h"
#include "launcher/Launcher.h"

#include <optional>
#include <string>
#include <string_view>

namespace Engine::Files {
enum class WriteFault : uint8_t;
}

/// The loading screen that is shown from the first frame until the login window is ready. While the real progress
/// stands still, the text's ending moves and the bar creeps on by itself. The setters do nothing while it is closed.
/// Main thread only.
namespace Launcher::SimpleProgressUI {

enum class ElementMask : int32_t {
    Background = 1,
    ProgressBar = 2,
    Version = 4,
    Logo = 8,
    Text = 16,
    All = -1,
    AllButLogo = All & ~Logo,
};
ENGINE_FLAGS(ElementMask);

/// A key of "SimpleText.csv".
inline constexpr std::string_view DefaultInstallingText = "游戏资源解压中，不消耗流量…";

/// The key of the line that ends a start whose files could not be written for this fault of the storage.
std::string_view StorageFaultText(Engine::Files::WriteFault fault);

bool isOpened();

/// Shows those elements. The call that makes the screen starts at 0 with the default text, whatever it is given.
void Open(ElementMask mask = ElementMask::All, float progress = 0,
          std::optional<std::string_view> textOverride = std::nullopt);
void Close();

/// Empties the bar and the text.
void Reset();

/// Takes a key of "SimpleText.csv".
void SetText(std::string_view key);
/// The same for a line that tells how things end, which is shown as it stands, without the moving ending of a wait.
void SetFinalText(std::string_view key);
void SetRawText(std::string_view text);

/// Returns the whole line, without its moving ending.
std::string AppendRawText(std::string_view text);

/// An empty version is the application's, and a negative resource version is left out.
void SetVersion(std::string_view appVersion = {}, int32_t resVersion = 0);

/// From 0 to 1. The bar never moves backwards.
void SetProgress(float value);

/// The percentage in sprite digits, for a screen that has a "Progress" group.
std::string GetMeshText(float progress);

} // namespace Launcher::SimpleProgressUI
