/*
 * Checks pictures from single pixels up to the textures, atlases, fonts and probes that use them.
 * The PNG tests encode generated bitmaps, sometimes splice in an extra chunk, and compare the
 * decoded pixels with the source. Others trace rectangles, halving and edge colours with small
 * numbers. The last tests restart the engine under different device profiles, or fill objects
 * through their named fields and read the result from their accessors.
 */
#include "RenderTest.h"

#include "engine/core/Application.h"
#include "engine/core/types/Member.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/render/image/Filters.h"
#include "engine/render/image/Png.h"
#include "engine/render/lights/ReflectionProbe.h"
#include "engine/render/materials/Material.h"
#include "engine/render/textures/BitmapFont.h"
#include "engine/render/textures/RenderTexture.h"
#include "engine/render/textures/SpriteAtlas.h"
#include "engine/render/textures/TextureFormat.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <vector>

using namespace Engine;
using namespace Testing;
using ImageTest = RenderTest;

namespace {

/// Pictures whose rows an encoder filters in each of the ways it has: noise, gradients across and down, flat runs
/// broken by single pixels, and pictures of a single row or column.
std::vector<Bitmap> VariedPictures()
{
    std::vector<Bitmap> pictures;
    uint32_t seed = 12345;
    // A generator with a fixed seed, so the noise does not change from run to run. Unsigned
    // arithmetic wraps by definition, and the cast keeps bits 16 to 23 of the state.
    const auto next = [&seed] { return static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16); };
    for (const auto [width, height] : {std::pair{37, 29}, {1, 1}, {1, 40}, {40, 1}, {256, 64}}) {
        Bitmap picture(width, height);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                // Cuts the height into five bands of different content. At height 29, rows 0 to 5
                // give 0 and row 6 gives 30 / 29 = 1; a picture one row high has just the noise of
                // band 0.
                const int32_t band = y * 5 / height;
                const auto across = static_cast<uint8_t>(x * 7);
                const auto down = static_cast<uint8_t>(y * 9);
                picture.At(x, y) = band == 0   ? Color32(next(), next(), next(), next())
                                   : band == 1 ? Color32(across, down, across, 255)
                                   : band == 2 ? Color32(down, down, across, static_cast<uint8_t>(x + y))
                                   : band == 3 ? Color32(x % 11 == 0 ? next() : 40, 80, 120, 200)
                                               : Color32(across, static_cast<uint8_t>(across + down), down, next());
            }
        }
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

// The CRC-32 that PNG puts on its chunks, worked out bit by bit: it starts from all ones and is
// inverted at the end.
uint32_t Crc32(ByteView bytes)
{
    uint32_t crc = 0xFFFFFFFF;
    for (const uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
        }
    }
    return ~crc;
}

/// The same PNG with a chunk after its header.
Bytes WithChunk(const Bytes& png, std::string_view type, ByteView data)
{
    // The signature takes 8 bytes; the header chunk adds 12 for its length, type and checksum, and
    // 13 of data. The split is thus at byte 33, and the input must be at least that long.
    constexpr size_t kAfterHeader = 8 + 12 + 13;
    Bytes chunk;
    const auto putBigEndian = [&chunk](uint32_t value) {
        for (const int shift : {24, 16, 8, 0}) {
            chunk.push_back(static_cast<uint8_t>(value >> shift));
        }
    };
    putBigEndian(static_cast<uint32_t>(data.size()));
    chunk.insert(chunk.end(), type.begin(), type.end());
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The checksum covers type and data but not the length, hence the 4 bytes skipped. It is
    // complete before putBigEndian grows the chunk, which could move the bytes being read.
    putBigEndian(Crc32(ByteView(chunk).subspan(4)));
    Bytes result(png.begin(), png.begin() + kAfterHeader);
    result.insert(result.end(), chunk.begin(), chunk.end());
    result.insert(result.end(), png.begin() + kAfterHeader, png.end());
    return result;
}

} // namespace

TEST_F(ImageTest, APngKeepsEveryPixel)
{
    Bitmap bitmap(3, 2, kRed);
    bitmap.At(2, 0) = {10, 20, 30, 40};
    // Fully clear yet coloured: the colour under zero alpha must survive the round trip too.
    bitmap.At(0, 1) = {50, 60, 70, 0};
    SavePng(bitmap, folder / "shots/a.png");

    const Bitmap decoded = DecodePng(Files::Read(folder / "shots/a.png"));
    EXPECT_EQ(decoded.width(), 3);
    EXPECT_TRUE(std::ranges::equal(decoded.pixels(), bitmap.pixels()));
}

// The packer's pictures are read by a road of their own; one with a gamma of its own goes through libpng, which reads
// sRGB's gamma as no change at all, so that both readers must give what was written.
TEST_F(ImageTest, EveryFilterOfAPngReadsBackTheSameByEitherReader)
{
    const Bytes srgbGamma{0x00, 0x00, 0xB1, 0x8F};
    for (const Bitmap& picture : VariedPictures()) {
        const Bytes png = EncodePng(picture);
        // The text chunk's length of 7 is given explicitly, as the string holds a zero byte after
        // its first five characters, where a plain literal would be cut short.
        for (const Bytes& bytes : {png, WithChunk(png, "gAMA", srgbGamma),
                                   WithChunk(png, "tEXt", AsBytes(std::string_view("Title\0x", 7)))}) {
            const Bitmap decoded = DecodePng(bytes);
            // The 1 by 40 and 40 by 1 pictures have equally many pixels, so comparing pixels alone
            // would not show swapped sides.
            ASSERT_EQ(decoded.width(), picture.width());
            ASSERT_EQ(decoded.height(), picture.height());
            EXPECT_TRUE(std::ranges::equal(decoded.pixels(), picture.pixels()))
                << picture.width() << "x" << picture.height();
        }
    }
}

TEST_F(ImageTest, ADamagedPngIsRefusedWithAReason)
{
    const Bytes whole = EncodePng(Bitmap(8, 8, kGreen));
    Bytes flipped = whole;
    // The header's data starts at byte 16 with a four-byte width, so byte 20 is the top byte of
    // the height. Flipping it makes the height absurd and breaks the chunk's checksum.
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
    // Rows 3 and 4 are needed and row 4 does not exist. Row 3 does, so the whole area has to be
    // checked before the first pixel is written.
    EXPECT_THROW(bitmap.Paste(0, 3, Bitmap(1, 2, Color32(255, 0, 0))), std::out_of_range);
    EXPECT_EQ(bitmap.At(0, 3), Bitmap(1, 1).At(0, 0)) << "left as it was";
    EXPECT_THROW(Bitmap(-1, 1), std::invalid_argument);
    EXPECT_THROW(Bitmap(1, Bitmap::kMaxSide + 1), std::invalid_argument);
}

TEST_F(ImageTest, ClearPixelsDoNotDarkenTheirNeighbours)
{
    Bitmap bitmap(4, 2);
    bitmap.At(0, 0) = kRed;
    Bitmap half = Halved(bitmap);
    // One opaque red pixel among four gives an alpha of 255 / 4, rounded to 64. Colour is weighted
    // by alpha, so red stays 255 instead of fading towards the clear pixels.
    EXPECT_EQ(half.At(0, 0), Color32(255, 0, 0, 64));
    BleedEdges(half);
    // The clear pixel takes its neighbour's colour but keeps alpha 0, so that filtered sampling
    // across the edge does not mix in black.
    EXPECT_EQ(half.At(1, 0), Color32(255, 0, 0, 0));
}

TEST_F(ImageTest, SpritesAndGlyphsAreFoundOnTheirTexture)
{
    const Ref<Texture> texture = Texture::FromBitmap(Bitmap(512, 256));
    // The uv rectangle is 128 / 512, 64 / 256, 64 / 512 and 32 / 256. At 32 pixels a unit the
    // sprite is 2 by 1 units, and the pivot halfway along its bottom puts the left edge at -1.
    const Ref<Sprite> sprite = Create<Sprite>(texture, Rect(128, 64, 64, 32), Vector2(0.5f, 0), 32.0f);
    sprite->SetName("wolf");
    // The null entry comes first, so a lookup by name has to step over it.
    const Ref<SpriteAtlas> atlas = Create<SpriteAtlas>(std::vector<Ref<Sprite>>{nullptr, sprite});
    EXPECT_EQ(atlas->GetSprite("wolf")->uvRect(), Rect(0.25f, 0.25f, 0.125f, 0.125f));
    EXPECT_EQ(sprite->localRect(), Rect(-1, 0, 2, 1));
    EXPECT_FALSE(atlas->GetSprite("bear"));

    const Ref<BitmapFont> font =
        Create<BitmapFont>(texture, std::vector<BitmapGlyph>{{.code = '7', .advance = 20}}, 32);
    EXPECT_EQ(font->FindGlyph('7')->advance, 20);
    EXPECT_EQ(font->FindGlyph('8'), nullptr);
    const Ref<Material> plain = font->material();
    EXPECT_EQ(plain->mainTexture(), texture);
    DestroyNow(font);
    RunFrames();
    // The test still holds a Ref here, so a Ref does not keep its object alive: it turns false
    // once the object is destroyed.
    EXPECT_FALSE(plain) << "the plain material that the font made goes with it";
}

TEST_F(ImageTest, EachTextureFormatIsTakenByTheDevicesThatCanSampleIt)
{
    using enum TextureFormat;
    struct Case {
        GraphicsApi api;
        bool astc;
        std::vector<TextureFormat> refused;
    };
    const Case cases[] = {
        {GraphicsApi::OpenGLES3, true, {}},
        {GraphicsApi::OpenGLES3, false, {ASTC_4x4}},
        {GraphicsApi::OpenGLES2, false, {ETC2_RGBA8, ASTC_4x4}},
        {GraphicsApi::Vulkan, true, {}},
        {GraphicsApi::OpenGL, false, {ASTC_4x4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << EnumName(c.api) << " " << c.astc);
        options.application.profile.graphicsApi = c.api;
        options.application.profile.supportsAstc = c.astc;
        Restart();
        for (const TextureFormat format : {Alpha8, RGB24, RGBA32, RGB565, RGBA4444, ETC2_RGBA8, ASTC_4x4}) {
            // Checked both ways: a format on the case's list must be refused, and one that is not
            // on it must be supported.
            EXPECT_EQ(SupportsTextureFormat(format), std::ranges::find(c.refused, format) == c.refused.end())
                << EnumName(format);
        }
    }
}

TEST_F(ImageTest, AnAtlasAndAProbeReadTheirTexturesFromTheirFields)
{
    const Ref<Sprite> sprite = Create<Sprite>(Solid(kRed), Rect(), Vector2(), 1.0f);
    sprite->SetName("wolf");
    const Ref<SpriteAtlas> atlas = Create<SpriteAtlas>();
    WriteFields(*atlas, Value::Map{{"sprites", Value::List{sprite}}});
    EXPECT_EQ(atlas->GetSprite("wolf"), sprite);

    const Ref<Texture> baked = Solid(kGreen);
    const Ref<ReflectionProbe> probe = SceneObject::Create("Probe")->AddComponent<ReflectionProbe>();
    WriteFields(*probe, Value::Map{{"bakedTexture", baked}});
    EXPECT_EQ(probe->bakedTexture(), baked);
    EXPECT_FALSE(probe->customBakedTexture());
    const Ref<Texture> custom = Solid(kBlue);
    WriteFields(*probe, Value::Map{{"customBakedTexture", custom}});
    // The baked texture is still set from before, so this shows that the custom one takes
    // precedence.
    EXPECT_EQ(probe->texture(), custom);
}

TEST_F(ImageTest, ARenderTextureReadsItsSizeDepthAndFormatFromItsFields)
{
    const Ref<RenderTexture> target = Create<RenderTexture>();
    // The format is given by its enumerator's name and has to be turned into the enum value, while
    // the sizes are plain numbers.
    WriteFields(*target, Json::Parse(R"({"width": 32, "height": 16, "depthBits": 24, "format": "R8"})"));
    EXPECT_EQ(target->width(), 32);
    EXPECT_EQ(target->height(), 16);
    EXPECT_EQ(target->depthBits(), 24);
    EXPECT_EQ(target->format(), RenderTextureFormat::R8);
}
