/*
 * Sets up a screen and a camera so that tests can place sprites by pixel and read back draw lists
 * or pixels.
 */
#include "support/engine/Stage.h"

#include "engine/core/Service.h"
#include "engine/render/Screen.h"
#include "engine/render/drawing/DrawQueue.h"
#include "engine/scene/Transform.h"

using namespace Engine;

void Engine::PrintTo(Color32 color, std::ostream* stream)
{
    *stream << '#' << Color(color).ToHex();
}

namespace Testing {

Stage::Stage(int32_t width, int32_t height)
{
    Screen::SetSize(width, height);
    const Ref<SceneObject> object = SceneObject::Create("Camera");
    object->SetTag(Camera::kMainTag);
    // On a 64 by 64 screen the camera stands at (32, 32) and sees 32 units up and down, so y runs
    // from 0 to 64.
    object->transform()->SetPosition({Screen::size() / 2, -10});
    camera = object->AddComponent<Camera>();
    camera->SetOrthographicSize(Screen::size().y / 2);
}

Ref<Texture> Stage::Solid(Color color)
{
    return Texture::FromBitmap(Bitmap(1, 1, color));
}

Ref<SpriteRenderer> Stage::Show(Ref<Texture> texture, Rect area)
{
    const Ref<Sprite> sprite = Create<Sprite>(texture, Rect(), Vector2(), 1.0f);
    const Ref<SpriteRenderer> renderer = SceneObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    renderer->SetSprite(sprite);
    // The scale is the area over the sprite's size: one pixel shown over 8 by 4 is scaled by 8 and
    // 4.
    renderer->transform()->SetLocalPlacement(
        area.position(), {}, {area.width / sprite->rect().width, area.height / sprite->rect().height, 1});
    return renderer;
}

Color32 Stage::At(const Bitmap& picture, int32_t x, int32_t y)
{
    // Bitmap rows count from the top: at height 64, y 0 reads row 63.
    return picture.At(x, picture.height() - 1 - y);
}

const DrawList& Stage::Build() const
{
    return Service<DrawQueue>().Build(DrawView::Of(*camera));
}

} // namespace Testing
