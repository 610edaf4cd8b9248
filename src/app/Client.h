#pragma once

#include "engine/Runtime.h"
#include "engine/render/device/NativeWindow.h"

#include <optional>
#include <string>
#include <string_view>

namespace App {

struct ClientOptions {
    static constexpr std::string_view kBootScene = "Boot";

    /// An empty package path or data folder stands for the default one.
    Engine::RuntimeOptions runtime;

    /// Empty: as large as suits the desktop.
    Engine::PixelSize size;

    /// Without a window nothing is drawn, except for screenshots.
    bool hasWindow = true;

    std::string scene{kBootScene};
};

/// Reads "WIDTHxHEIGHT".
std::optional<Engine::PixelSize> ParseSize(std::string_view text);

/// One run of the game, from the engine's start to the quit, which is its destruction.
class Client {
public:
    /// Starts the engine and the kit, and opens the window. Throws with a message for the player.
    explicit Client(const ClientOptions& options);

    /// Loads the first scene, which starts the game. Throws when the package lacks it.
    void Boot();

    void RunFrame();

    /// Runs frames at the game's pace until something asks to quit, and returns the exit code.
    int RunUntilQuit();

private:
    Engine::Runtime m_runtime;
    std::string m_scene;
    bool m_hasWindow;
};

} // namespace App
