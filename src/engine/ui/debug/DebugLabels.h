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

/// Labels, filled rectangles and buttons for debug overlays, drawn over everything in the frame in which they are asked
/// for and gone in the next frame that does not ask again. Ask during the frame's updates or presentation (a relay's
/// `onGUI` is the usual place); what is asked later is drawn over what was asked before.
namespace DebugLabels {

/// The rectangle is in screen pixels from the top left, y downwards, as overlays are usually laid out.
void Draw(Rect rect, std::string_view text, const DebugLabelStyle& style = {});
void Fill(Rect rect, Color color);
/// True when the button that the overlay drew in the same place of the previous frame's order (the same number of
/// buttons asked for before it) was tapped since. A tap reaches only the frame's first button that asks after it.
bool Button(Rect rect, std::string_view text, Color color = Color::White(), float fontSize = 14);

/// The labels drawn in the current frame so far.
int32_t count();

} // namespace DebugLabels

} // namespace Engine
