#include "game/ui/battle/hud/TextsAhead.h"

#include "engine/ui/canvas/Canvas.h"
#include "game/ui/UI.h"

namespace TansyGame {

void MakeRoomForTexts(UIText& label, std::span<const std::string> longest)
{
    const std::string own = label.text();
    const Ref<Canvas> canvas = Canvas::RootOf(label);
    // Before the canvas has first been laid out, a unit is a pixel.
    const float pixelsPerUnit = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    for (const std::string& text : longest) {
        label.SetText(text);
        label.UpdateMesh(pixelsPerUnit);
    }
    label.SetText(own);
}

} // namespace TansyGame
