/*
 * Registers the console commands by name and carries them out, mostly by handing the typed
 * argument straight to the engine's device, application and vibration calls. The waveform commands
 * do more: they cut their text into pieces, turn these into numbers through ParseTimings and
 * vibrate when enough timings come out. The methods are static and keep no state of their own;
 * settings such as the frame rate live in the engine.
 */
#include "game/shell/debug/DebugConsoleMethods.h"

#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "engine/platform/Handheld.h"
#include "engine/platform/console/DebugConsole.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/gfx/GraphicsUtils.h"
#include "kit/core/services/EngineAPIWrapper.h"
#include "sprites/sheets/SpriteSheetRenderer.h"

#include <algorithm>

namespace TansyGame {

namespace {

// Cuts at commas and at spaces alike. "0, 50" gives "0" and "50", because the empty piece between
// the comma and the space is dropped.
std::vector<std::string> Pieces(std::string_view text)
{
    return Text::SplitAny(text, ", ", Text::EmptyPieces::Drop);
}

} // namespace

ENGINE_CONSOLE_COMMANDS(DebugConsoleMethods)
{
    using D = DebugConsoleMethods;
    console.Add("Engine.SystemInfo.Show", "Show SystemInfo", &D::SystemInfo_Show);
    console.Add("Engine.Handheld.Vibrate", "Triggers device vibration.", &D::Handheld_Vibrate);
    console.Add("Engine.Handheld.ClearShaderCache", "Drops the compiled shaders, which compile again when drawn.",
                &D::Handheld_ClearShaderCache);
    console.Add("Engine.Handheld.PlayFullScreenMovie", "Plays a full-screen movie.", &D::Handheld_PlayFullScreenMovie);
    console.Add("Vibration.Pop", "Tiny pop vibration.", &D::Vibration_Pop);
    console.Add("Vibration.Peek", "Small peek vibration.", &D::Vibration_Peek);
    console.Add("Vibration.Nope", "3 small vibrations.", &D::Vibration_Nope);
    console.Add("Vibration.OneShot", "vibration with a duration.", &D::Vibration_OneShot);
    console.Add("Vibration.Waveform", "vibration with a Waveform.", &D::Vibration_Waveform);
    console.Add("Vibration.WaveformX", "vibration with a Waveform with amplitudes", &D::Vibration_WaveformX);
    console.Add("Engine.Application.OpenURL", "Opens the URL specified.", &D::Application_OpenURL);
    console.Add("Engine.Application.absoluteURL", "The URL of the document.", &D::Application_absoluteURL);
    console.Add("Engine.Application.version", "Application version number.", &D::Application_version);
    console.Add("Engine.Application.targetFrameRate",
                "Specifies the frame rate at which Engine tries to render your game.", &D::Application_targetFrameRate);
    console.Add("Graphics.DrawMeshInstancedIndirect", "Enable or Disable Graphics.DrawMeshInstancedIndirect API.",
                &D::Graphics_DrawMeshInstancedIndirect);
}

void DebugConsoleMethods::SystemInfo_Show()
{
    Gfx::GraphicsUtils::ShowSystemInfo();
}

void DebugConsoleMethods::Handheld_Vibrate()
{
    Handheld::Vibrate();
}

void DebugConsoleMethods::Handheld_ClearShaderCache()
{
    Handheld::ClearShaderCache();
}

void DebugConsoleMethods::Handheld_PlayFullScreenMovie(std::string_view path)
{
    Handheld::PlayFullScreenMovie(path);
}

void DebugConsoleMethods::Vibration_Pop()
{
    Vibration::VibratePop();
}

void DebugConsoleMethods::Vibration_Peek()
{
    Vibration::VibratePeek();
}

void DebugConsoleMethods::Vibration_Nope()
{
    Vibration::VibrateNope();
}

void DebugConsoleMethods::Vibration_OneShot(int32_t milliseconds)
{
    // The command takes a duration alone, so the strength is the default one.
    Vibration::Vibrate(milliseconds, Vibration::kDefaultAmplitude);
}

// Parses `text`; `pattern` is the whole argument as typed and serves the error line alone. The
// result is either empty or has at least two entries, which both waveform commands rely on.
std::vector<int64_t> DebugConsoleMethods::ParseTimings(std::string_view text, std::string_view pattern)
{
    const std::vector<std::string> pieces = Pieces(text);
    std::vector<int64_t> timings;
    // Too few pieces end here without an error line, and the callers then do not vibrate.
    if (pieces.size() < 2) {
        return timings;
    }
    for (const std::string& piece : pieces) {
        // A piece that is no number is skipped: "10, x, 30" gives {10, 30}, while "10, x" leaves
        // one number and so falls back to {0, 50} below.
        if (const std::optional<int64_t> timing = Text::ParseInt64(piece)) {
            timings.push_back(*timing);
        }
    }
    if (timings.size() < 2) {
        timings = {0, 50};
        ULogFile::sharedInstance().LogError("Vibration.Waveform: illegal arguments: {0}", pattern);
    }
    return timings;
}

void DebugConsoleMethods::Vibration_Waveform(std::string_view pattern)
{
    if (pattern.empty()) {
        return;
    }
    const std::vector<int64_t> timings = ParseTimings(pattern, pattern);
    if (!timings.empty()) {
        Vibration::Vibrate(timings, -1);
    }
}

// Takes timings, then optionally a semicolon and amplitudes, as in "0,100,50;80,90". Without
// usable amplitudes it ends in the same call as Vibration_Waveform.
void DebugConsoleMethods::Vibration_WaveformX(std::string_view pattern)
{
    if (pattern.empty()) {
        return;
    }
    const size_t semicolon = pattern.find(';');
    // A semicolon at the very start does not split: the whole text then goes to ParseTimings and
    // no amplitudes are read.
    const bool split = semicolon != std::string_view::npos && semicolon > 0;
    const std::vector<int64_t> timings = ParseTimings(split ? pattern.substr(0, semicolon) : pattern, pattern);
    std::vector<int32_t> amplitudes;
    if (split) {
        const std::vector<std::string> pieces = Pieces(pattern.substr(semicolon + 1));
        if (pieces.size() >= 2) {
            for (const std::string& piece : pieces) {
                if (const std::optional<int32_t> amplitude = Text::ParseInt32(piece)) {
                    // Any negative amplitude becomes -1 and the rest are brought into 1 to 255, so
                    // 0 becomes 1 and 300 becomes 255.
                    amplitudes.push_back(*amplitude < 0 ? -1 : std::clamp(*amplitude, 1, 255));
                }
            }
            // Gives one amplitude for each timing. Three timings with {80, 90} end up with {80,
            // 90, 0}, and surplus amplitudes are cut off.
            amplitudes.resize(timings.size(), 0);
        }
    }
    if (timings.size() < 2) {
        return;
    }
    // The list is empty when there was no split or fewer than two amplitude pieces; otherwise it
    // is as long as the timings.
    if (amplitudes.size() >= 2) {
        Vibration::Vibrate(timings, amplitudes, -1);
    } else {
        Vibration::Vibrate(timings, -1);
    }
}

void DebugConsoleMethods::Application_OpenURL(std::string_view path)
{
    EngineAPIWrapper::Application::OpenURL(path);
}

void DebugConsoleMethods::Application_absoluteURL()
{
    // Only a build for a web page has an address of its own.
    ULogFile::sharedInstance().Log("Application.absoluteURL: '{0}'", "");
}

void DebugConsoleMethods::Application_version()
{
    ULogFile::sharedInstance().Log("Application.version: '{0}'", Application::info().version);
}

void DebugConsoleMethods::Application_targetFrameRate(int32_t targetFrameRate)
{
    // Zero and negative rates all become -1, so the setter gets either -1 or a rate of at least 1.
    const int32_t target = targetFrameRate < 1 ? -1 : targetFrameRate;
    // Logged before the rate is set, so that the first value is still the old one.
    ULogFile::sharedInstance().Log("Application.targetFrameRate: {0} -> {1}", Application::targetFrameRate(), target);
    Application::SetTargetFrameRate(target);
}

void DebugConsoleMethods::Graphics_DrawMeshInstancedIndirect(bool enable)
{
    // The renderer's switch disables the feature, hence the negation; the log shows the value as
    // it was typed.
    SSR::SpriteSheetRenderer::SetDisableDrawMeshInstancedIndirect(!enable);
    ULogFile::sharedInstance().Log("Graphics.DrawMeshInstancedIndirect = {0}", enable);
}

} // namespace TansyGame
