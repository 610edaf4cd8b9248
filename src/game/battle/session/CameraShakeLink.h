#pragma once

#include "engine/core/Service.h"

#include <cstdint>
#include <functional>

namespace TansyGame {

/// The camera shakes of the battle, which the shell's camera shaker plays: the start-up fills the slot, and while it is
/// empty a shake does nothing. Main thread only.
struct CameraShakeLink {
    static CameraShakeLink& Get() { return Engine::Service<CameraShakeLink>(); }

    /// The signal preset's number, the length in seconds, the strength and the shake's tag.
    std::function<void(int32_t preset, float duration, float power, int32_t tag)> shake;
};

} // namespace TansyGame
