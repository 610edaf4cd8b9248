#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Rect.h"
#include "engine/ui/Alignment.h"

#include <string_view>

namespace Engine {

/// How a debug label looks.
struct DebugLabelStyle {
    Color color = Color::White();
    float fontSize = 14;
    Alignment alignment = Alignment::TopLeft;
};

/// Labels for debug overlays, drawn over everything in the frame in which they are asked for and gone in the next
/// frame that does not ask again. Ask during the frame's updates or presentation (a relay's `onGUI` is the usual
/// place).
namespace DebugLabels {

/// The rectangle is in screen pixels from the top left, y downwards, as overlays are usually laid out.
void Draw(Rect rect, std::string_view text, const DebugLabelStyle& style = {});

/// The labels drawn in the current frame so far.
int32_t count();

} // namespace DebugLabels

} // namespace Engine
