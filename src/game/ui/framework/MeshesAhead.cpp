#include "game/ui/framework/MeshesAhead.h"

#include "engine/core/Service.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/Canvases.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/layout/Layout.h"
#include "game/ui/widgets/TextHelper.h"
#include "game/ui/widgets/UIText.h"

namespace TansyGame {

void BuildMeshesAhead(const Engine::Component& node)
{
    // Each label with its text from the table and in its own font, as its waking gives them: drawn without, it would
    // be shaped and drawn anew as it woke.
    for (const Ref<TextHelper>& fixed : node.GetComponentsInChildren<TextHelper>(Engine::Inactive::Include)) {
        fixed->Refresh();
    }
    for (const Ref<UIText>& text : node.GetComponentsInChildren<UIText>(Engine::Inactive::Include)) {
        if (const std::string font = text->GetFontName(); !font.empty()) {
            text->SetFont(UIText::LoadFontAsset(font, false));
        }
    }
    // At the size of the view, as the next frame fits the canvas to it: a battle's start may come first.
    Engine::Service<Engine::Canvases>().Settle();
    Engine::Layout::RebuildNow(node.transform());
    const Ref<Engine::Canvas> canvas = Engine::Canvas::RootOf(node);
    // Before the canvas has first been laid out, a unit is a pixel.
    const float pixelsPerUnit = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    for (const Ref<Engine::Graphic>& graphic :
         node.GetComponentsInChildren<Engine::Graphic>(Engine::Inactive::Include)) {
        graphic->UpdateMesh(pixelsPerUnit);
    }
}

} // namespace TansyGame
