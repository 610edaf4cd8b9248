#pragma once

#include "engine/core/math/Vector.h"
#include "launcher/Launcher.h"

#include <optional>

namespace Launcher {

/// Lets a tester mark a moment in the log, by holding three fingers still for five seconds.
class LongPressChecker {
public:
    static constexpr float KLongTouchTime = 5.0F;

    /// Once a frame. Writes the marker when the gesture is complete.
    void Update();

private:
    struct Press {
        float time = 0;
        int32_t frame = 0;
        Vector2 position;
    };

    bool Check();

    std::optional<Press> m_press;
    int32_t m_consoleLogIndex = 0;
};

} // namespace Launcher
