#pragma once

#include "engine/core/Service.h"

#include <functional>

namespace OrvenKit {

/// The frames-a-second counter of the boot object's frame-rate settings, for code below them: the settings fill the
/// slot as they wake, and while it is empty asking does nothing. Main thread only.
struct FrameRateOverlay {
    static FrameRateOverlay& Get() { return Engine::Service<FrameRateOverlay>(); }

    static void Show(bool show)
    {
        if (const auto& slot = Get().show) {
            slot(show);
        }
    }

    std::function<void(bool show)> show;
};

} // namespace OrvenKit
