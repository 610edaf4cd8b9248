/*
 * Turns the phone's effects into calls on the current `Device`, the graphics device and a cloned
 * overlay. The vibration functions all end in the last `Vibrate`, which works out a strength for
 * each timing and hands both lists to the device. A movie is replaced by a clone of a template,
 * whose `MovieOverlay` shows the path as its title and destroys its scene object when the close
 * button is clicked.
 */
#include "engine/platform/Handheld.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Device.h"
#include "engine/render/Display.h"
#include "engine/render/device/GlDevice.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Label.h"

#include <fmt/format.h>
#include <vector>

namespace Engine {

ENGINE_REGISTER(MovieOverlay)
{
    type.Field("m_title", &MovieOverlay::m_title);
    type.Field("m_close", &MovieOverlay::m_close);
}

namespace {

constexpr int64_t kHandheldMilliseconds = 500;

// A negative amplitude stands for the usual strength and large ones are capped: -1 gives 255, 90
// stays 90, 300 gives 255.
int32_t Strength(int32_t amplitude)
{
    return amplitude < 0 ? Vibration::kUsualStrength : std::min(amplitude, 255);
}

} // namespace

void Handheld::Vibrate()
{
    Vibration::Vibrate(kHandheldMilliseconds);
}

size_t Handheld::ClearShaderCache()
{
    GlDevice* device = Service<Display>().device();
    // Without a graphics device nothing is dropped, and the log line and the result both say 0.
    const size_t dropped = device ? device->DropCompiledShaders() : 0;
    Log::Info(fmt::format("Shader cache cleared: {} compiled shaders.", dropped));
    return dropped;
}

void Handheld::PlayFullScreenMovie(std::string_view path)
{
    const Ref<SceneObject> source = Resources::Load<SceneObject>(MovieOverlay::kTemplate);
    if (!source) {
        Log::Warning(fmt::format("No movie can be shown: '{}'", path));
        return;
    }
    const Ref<SceneObject> overlay = Clone(source);
    Scenes::KeepAcrossLoads(overlay);
    // Inactive objects are searched too, so a template that starts hidden still gets its title.
    // Without the component or its label the overlay stays up, just without the path.
    if (const Ref<MovieOverlay> movie = overlay->GetComponentInChildren<MovieOverlay>(Inactive::Include);
        movie && movie->m_title) {
        movie->m_title->SetText(path);
    }
}

void MovieOverlay::OnCreate()
{
    if (m_close) {
        m_close->onClick.Add(this, [this] { Destroy(sceneObject()); });
    }
}

void Vibration::VibratePop()
{
    Vibrate(std::vector<int64_t>{0, 15}, std::vector<int32_t>{0, 90});
}

void Vibration::VibratePeek()
{
    Vibrate(std::vector<int64_t>{0, 25}, std::vector<int32_t>{0, 160});
}

void Vibration::VibrateNope()
{
    // The odd places vibrate: three pulses of 50 ms with pauses of 100 ms between them, 350 ms in
    // all.
    Vibrate(std::vector<int64_t>{0, 50, 100, 50, 100, 50});
}

void Vibration::Vibrate(int64_t milliseconds, int32_t amplitude)
{
    Vibrate(std::vector<int64_t>{0, milliseconds}, std::vector<int32_t>{0, amplitude});
}

void Vibration::Vibrate(std::span<const int64_t> pattern, int32_t repeat)
{
    // The pauses keep amplitude 0: a pattern {0, 50, 100, 50} gets {0, -1, 0, -1}, and the next
    // overload turns each -1 into 255.
    std::vector<int32_t> amplitudes(pattern.size());
    for (size_t i = 1; i < amplitudes.size(); i += 2) {
        amplitudes[i] = kDefaultAmplitude;
    }
    Vibrate(pattern, amplitudes, repeat);
}

void Vibration::Vibrate(std::span<const int64_t> pattern, std::span<const int32_t> amplitudes, int32_t)
{
    // Pauses stand still whatever amplitude they were given.
    std::vector<int32_t> strengths(pattern.size());
    // Amplitudes that run out before the pattern does are made up with the usual strength; those
    // beyond the pattern are ignored.
    for (size_t i = 1; i < pattern.size(); i += 2) {
        strengths[i] = Strength(i < amplitudes.size() ? amplitudes[i] : kDefaultAmplitude);
    }
    Device::current().Vibrate(pattern, strengths);
}

} // namespace Engine
