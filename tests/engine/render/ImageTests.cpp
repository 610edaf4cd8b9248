#include "RenderTest.h"

#include "engine/platform/Files.h"
#include "engine/render/image/Filters.h"
#include "engine/render/image/Png.h"
#include "engine/render/materials/Material.h"
#include "engine/render/textures/BitmapFont.h"
#include "engine/render/textures/SpriteAtlas.h"

using namespace Engine;
using namespace Testing;
using ImageTest = RenderTest;

TEST_F(ImageTest, APngKeepsEveryPixel)
{
    Bitmap bitmap(3, 2, kRed);
    bitmap.At(2, 0) = {10, 20, 30, 40};
    bitmap.At(0, 1) = {50, 60, 70, 0};
    SavePng(bitmap, folder / "shots/a.png");

    const Bitmap decoded = DecodePng(Files::Read(folder / "shots/a.png"));
    EXPECT_EQ(decoded.width(), 3);
    EXPECT_TRUE(std::ranges::equal(decoded.pixels(), bitmap.pixels()));
}

TEST_F(ImageTest, ADamagedPngIsRefusedWithAReason)
{
    const Bytes whole = EncodePng(Bitmap(8, 8, kGreen));
    Bytes flipped = whole;
    flipped[20] ^= 0xFF;
    for (const ByteView bytes :
         {ByteView(), ByteView(whole).first(whole.size() / 2), ByteView(flipped), AsBytes("GIF89a")}) {
        EXPECT_THAT([&] { DecodePng(bytes); },
                    testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("Bad PNG image: ")));
    }
}

TEST_F(ImageTest, PixelsOutsideAreRefused)
{
    Bitmap bitmap(4, 4);
    EXPECT_THROW(bitmap.At(4, 0), std::out_of_range);
    EXPECT_THROW(bitmap.Paste(3, 0, Bitmap(2, 1)), std::out_of_range);
    EXPECT_THROW(Bitmap(-1, 1), std::invalid_argument);
}

TEST_F(ImageTest, ClearPixelsDoNotDarkenTheirNeighbours)
{
    Bitmap bitmap(4, 2);
    bitmap.At(0, 0) = kRed;
    Bitmap half = Halved(bitmap);
    EXPECT_EQ(half.At(0, 0), Color32(255, 0, 0, 64));
    BleedEdges(half);
    EXPECT_EQ(half.At(1, 0), Color32(255, 0, 0, 0));
}

TEST_F(ImageTest, SpritesAndGlyphsAreFoundOnTheirTexture)
{
    const Ref<Texture> texture = Texture::FromBitmap(Bitmap(512, 256));
    const Ref<Sprite> sprite = Create<Sprite>(texture, Rect(128, 64, 64, 32), Vector2(0.5f, 0), 32.0f);
    sprite->SetName("wolf");
    const Ref<SpriteAtlas> atlas = Create<SpriteAtlas>(std::vector<Ref<Sprite>>{nullptr, sprite});
    EXPECT_EQ(atlas->GetSprite("wolf")->uvRect(), Rect(0.25f, 0.25f, 0.125f, 0.125f));
    EXPECT_EQ(sprite->localRect(), Rect(-1, 0, 2, 1));
    EXPECT_FALSE(atlas->GetSprite("bear"));

    const Ref<BitmapFont> font =
        Create<BitmapFont>(texture, std::vector<BitmapGlyph>{{.code = '7', .advance = 20}}, 32);
    EXPECT_EQ(font->FindGlyph('7')->advance, 20);
    EXPECT_EQ(font->FindGlyph('8'), nullptr);
    EXPECT_EQ(font->material()->mainTexture(), texture);
}
