#include "support/engine/TestCanvas.h"

#include "engine/core/Service.h"
#include "engine/platform/Files.h"
#include "engine/render/Screen.h"
#include "engine/render/drawing/DrawQueue.h"
#include "engine/render/drawing/RenderLoop.h"
#include "engine/ui/canvas/Canvases.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/text/Font.h"

namespace Testing {

using namespace Engine;

namespace {

Ref<Font> InstalledFont(std::string_view file)
{
    return Font::FromBytes(Files::Read(std::filesystem::path("/usr/share/fonts") / file));
}

} // namespace

TestCanvas::TestCanvas()
{
    // Every test of the interface also proves that no change it makes is missed by the walk of the canvases, nor by
    // the draw lists kept from one picture to the next, nor by a window's picture drawn where it changed.
    Canvases::SetChecksSkippedWalks(true);
    DrawQueue::SetChecksKeptLists(true);
    RenderLoop::SetChecksKeptPictures(true);
    const Ref<Font> font = InstalledFont("truetype/noto/NotoSans-Bold.ttf");
    font->SetFallbacks(
        {InstalledFont("truetype/noto/NotoSansThai-Bold.ttf"), InstalledFont("opentype/noto/NotoSansCJK-Bold.ttc")});
    Font::SetDefault(font);

    Screen::SetSize(1000, 2000);
    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas = RectTransform::Create("Canvas")->sceneObject()->AddComponent<Canvas>();
    canvas->SetReferenceSize({1000, 2000});
}

Ref<RectTransform> TestCanvas::Node(Rect place, Ref<Transform> parent) const
{
    const Ref<RectTransform> node = RectTransform::Create("Node", parent ? parent : canvas->transform());
    node->SetAnchors({}, {});
    node->SetOffsets(place.min(), place.max());
    return node;
}

const DrawList& TestCanvas::Draw() const
{
    Service<Canvases>().UpdateBatches();
    return Service<DrawQueue>().Build(DrawView::Overlay());
}

} // namespace Testing
