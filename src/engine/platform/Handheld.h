#pragma once

#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Engine {

class Button;
class Label;

/// The phone's own effects, through the current `Device`: vibrations, the compiled-shader cache and a movie on the
/// whole screen. Main thread only.
namespace Handheld {

/// Half a second at the device's usual strength.
void Vibrate();
/// Gives how many compiled shaders were dropped.
size_t ClearShaderCache();
/// This build plays no video: the screen goes black with the movie's name until a tap.
void PlayFullScreenMovie(std::string_view path);

} // namespace Handheld

/// Short patterns of vibration. Timings alternate pause and vibration, in milliseconds, starting with a pause.
/// Amplitudes go from 1 to 255, and -1 is the device's usual strength. A repeat index of -1 plays once; the device
/// repeats nothing, so any other plays once as well.
namespace Vibration {

inline constexpr int32_t kDefaultAmplitude = -1;
/// What the device is given for the usual strength.
inline constexpr int32_t kUsualStrength = 255;

void VibratePop();
void VibratePeek();
void VibrateNope();
void Vibrate(int64_t milliseconds, int32_t amplitude = kDefaultAmplitude);
void Vibrate(std::span<const int64_t> pattern, int32_t repeat = -1);
void Vibrate(std::span<const int64_t> pattern, std::span<const int32_t> amplitudes, int32_t repeat = -1);

} // namespace Vibration

/// The stand-in for a movie on the whole screen: it shows the movie's name and closes at a tap.
class MovieOverlay final : public Behaviour {
    ENGINE_TYPE(MovieOverlay, Behaviour);

public:
    static constexpr std::string_view kTemplate = "Default/System/MovieOverlay";

    Ref<Label> m_title;
    Ref<Button> m_close;

protected:
    void OnCreate() override;
};

} // namespace Engine
