#pragma once

#include "game/Game.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace TansyGame {

/// Console commands that reach the device and the engine directly: its information, vibrations, the shader cache, a
/// movie, addresses, the version, the frame rate and the sprite sheets' indirect draws. Main thread only.
class DebugConsoleMethods {
public:
    static void SystemInfo_Show();
    static void Handheld_Vibrate();
    static void Handheld_ClearShaderCache();
    static void Handheld_PlayFullScreenMovie(std::string_view path);
    static void Vibration_Pop();
    static void Vibration_Peek();
    static void Vibration_Nope();
    static void Vibration_OneShot(int32_t milliseconds);
    static void Vibration_Waveform(std::string_view pattern);
    static void Vibration_WaveformX(std::string_view pattern);
    static void Application_OpenURL(std::string_view path);
    static void Application_absoluteURL();
    static void Application_version();
    static void Application_targetFrameRate(int32_t targetFrameRate);
    static void Graphics_DrawMeshInstancedIndirect(bool enable);

    /// The timings of a waveform's text; {0, 50}, and an error, for a text of two pieces or more that gives fewer
    /// than two numbers. Empty for a text of fewer than two pieces.
    static std::vector<int64_t> ParseTimings(std::string_view text, std::string_view pattern);
};

} // namespace TansyGame
