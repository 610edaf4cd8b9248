/*
 * Builds small sprite scenes whose pixels a test can predict, from generated textures instead of
 * art. The constructor makes the shaders and gives the sheet manager its world before it adds the
 * sprite systems to that world. `Author` makes a template, and `Spawn` clones an entity converted
 * from such a template, so the conversion has to come between the two.
 */
#include "support/sprites/SpriteField.h"

#include "engine/core/Service.h"
#include "engine/entities/EntityWorlds.h"
#include "engine/platform/Files.h"
#include "engine/render/textures/BitmapFont.h"
#include "engine/render/textures/Sprite.h"
#include "engine/render/textures/Texture.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "kit/core/services/ShaderCollection.h"
#include "sprites/sheets/SpriteSheetManager.h"
#include "sprites/sheets/SpriteSystems.h"

namespace Testing {

using namespace SSR;

SpriteField::SpriteField(int32_t side) : stage(side, side), world(Service<EntityWorlds>().Create("Field"))
{
    for (const std::string name : {"SpriteSheet", "SpriteSheet_CPUBatching"}) {
        Shader::FromText(Files::ReadText(BRIGHTMOOR_SOURCE_DIR "/content/shaders/Instanced/" + name + ".shader"));
    }
    ShaderCollection::sharedInstance();
    SpriteSheetManager::SetWorld(world);
    AddSpriteSystems(*world);
}

Ref<SpriteAuth> SpriteField::Author(const std::string& name, const std::vector<Color>& colors)
{
    // Each frame is the middle of three like pixels, so that filtering does not reach its neighbours.
    const auto count = static_cast<int32_t>(colors.size());
    // Three pixels for each colour and three more that stay black for `Dead`. Two colours make a
    // sheet of 9 pixels: 0 to 2, 3 to 5, and black from 6 to 8.
    Bitmap sheet(3 * (count + 1), 1, Color::Black());
    for (int32_t x = 0; x < 3 * count; ++x) {
        sheet.At(x, 0) = colors[x / 3];
    }
    const Ref<Texture> texture = Texture::FromBitmap(sheet);
    // Frame 1 starts at pixel 4, the middle of 3 to 5.
    const auto frame = [&](int32_t index) { return Create<Sprite>(texture, Rect(3.0F * index + 1, 0, 1, 1)); };

    const Ref<SpriteAuth> auth = SceneObject::CreateTemplate(name)->AddComponent<SpriteAuth>();
    // The first entry must stay first, as the loop below fills its sprites by index 0. `Hit` has
    // one frame without a sprite.
    auth->m_animations = {{.samples = 1},
                          {.state = AnimationType::Hit, .sprites = {nullptr}},
                          {.state = AnimationType::Dead, .samples = 2, .sprites = {frame(count), frame(count)}}};
    for (int32_t index = 0; index < count; ++index) {
        auth->m_animations[0].sprites.push_back(frame(index));
    }
    return auth;
}

Entity SpriteField::Spawn(Entity prototype, Vector2 position, Vector4 scale) const
{
    const Entity sprite = world->Clone(prototype);
    // The clone is bound before it gets its own position and scale; the prototype keeps its
    // values.
    SpriteSheetManager::Bind(sprite);
    world->Set(sprite, Rook::Fix2D::Position2D(position));
    world->Set(sprite, SpriteSheetScale{scale});
    return sprite;
}

Ref<GOUtility::GOU_EntityFlutteringTextRenderer> SpriteField::AddTexts()
{
    std::vector<BitmapGlyph> glyphs;
    for (const char digit : std::string_view("0123456789")) {
        // Each glyph covers the whole of a plain white texture, so a digit draws as a filled
        // block.
        glyphs.push_back({.code = digit, .uv = {0, 0, 1, 1}, .maxX = 20, .maxY = 40, .advance = 30});
    }
    // The badge is the glyph of the backtick, 64 by 64.
    glyphs.push_back({.code = '`', .uv = {0, 0, 1, 1}, .maxX = 64, .maxY = 64});
    const auto texts = SceneObject::Create("texts")->AddComponent<GOUtility::GOU_EntityFlutteringTextRenderer>();
    texts->SetFonts({Create<BitmapFont>(Stage::Solid(Color::White()), glyphs, 40)});
    texts->Warmup();
    return texts;
}

} // namespace Testing
