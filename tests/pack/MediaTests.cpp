#include "engine/audio/AudioClip.h"
#include "engine/platform/Xml.h"
#include "engine/platform/Zip.h"
#include "engine/render/textures/BitmapFont.h"
#include "engine/render/textures/Sprite.h"
#include "engine/ui/text/FontFace.h"
#include "pack/PackTest.h"
#include "pack/art/ShelfPacking.h"
#include "pack/art/Surface.h"
#include "pack/art/SystemFonts.h"
#include "pack/script/Recipe.h"
#include "pack/sound/Synthesiser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace PackTests {

using namespace Engine;
using Pack::PackOnShelves;
using Pack::SheetLayout;

using Media = Testing::PackTest;

/// Counted from the sprite's top left corner, as pictures are written.
Color32 PixelOf(Ref<Sprite> sprite, int x, int y)
{
    const Bitmap& sheet = sprite->texture()->bitmap();
    return sheet.At(static_cast<int>(sprite->rect().xMin()) + x,
                    sheet.height() - static_cast<int>(sprite->rect().yMax()) + y);
}

/// The samples of a clip from one time to another, in seconds.
std::span<const int16_t> SamplesOf(const Ref<AudioClip>& clip, double from, double to)
{
    const SoundData& data = clip->data();
    const auto at = [&](double seconds) { return static_cast<size_t>(seconds * data.frequency); };
    return std::span(data.samples).subspan(at(from), at(to) - at(from));
}

double Loudest(const Ref<AudioClip>& clip, double from, double to)
{
    int16_t most = 0;
    for (const int16_t sample : SamplesOf(clip, from, to)) {
        most = std::max<int16_t>(most, static_cast<int16_t>(std::abs(sample)));
    }
    return static_cast<double>(most);
}

/// The periods of the wave that begin between the two times.
int Periods(const Ref<AudioClip>& clip, double from, double to)
{
    const std::span<const int16_t> samples = SamplesOf(clip, from, to);
    int periods = 0;
    for (size_t index = 1; index < samples.size(); ++index) {
        periods += samples[index - 1] < 0 && samples[index] >= 0;
    }
    return periods;
}

TEST_F(Media, SpritesLieWhereTheirRectanglesSay)
{
    PackAndLoad<Texture>(R"(use "paint"
        atlas("A", {ramp = picture {size = {4, 2}, border = {1, 0, 1, 0}, rect {box = {0, 0, 4, 2}, fill = down("#000", "#FFF")}}})
        atlas("A", {disc = picture {size = {60, 60}, circle(30, 30, 20, {fill = "#F00"}), circle(30, 30, 10, {fill = "#FFF", blend = "erase"})}})
        )",
                         "UI/Atlas/A.png");
    const std::vector<Ref<Sprite>> sprites = LoadAll<Sprite>("UI/Atlas/A.png");
    const Ref<Sprite> disc = sprites.at(0);
    const Ref<Sprite> ramp = sprites.at(1);

    EXPECT_EQ(ramp->border(), Vector4(1, 0, 1, 0));
    EXPECT_EQ(PixelOf(ramp, 0, 0), Color32(64, 64, 64));
    EXPECT_EQ(PixelOf(ramp, 3, 1), Color32(191, 191, 191));
    EXPECT_EQ(PixelOf(ramp, 5, 3), PixelOf(ramp, 3, 1)) << "the edge goes on across the margin";

    // Smooth edges cover just the ring's area.
    double area = 0;
    for (int pixel = 0; pixel < 60 * 60; ++pixel) {
        area += PixelOf(disc, pixel % 60, pixel / 60).a / 255.0;
    }
    EXPECT_NEAR(area, std::numbers::pi * (20 * 20 - 10 * 10), 1);
    EXPECT_EQ(PixelOf(disc, 9, 30), Color32(255, 0, 0, 0)) << "clear pixels beside an edge take its colour";
}

// Fitted to a box three times as tall as it is wide, an emoji keeps to the box's middle third, or, standing, rests on
// its foot.
TEST_F(Media, AStandingEmojiRestsOnTheFootOfItsBox)
{
    PackAndLoad<Texture>(R"(use "paint"
        atlas("E", {middle = picture {size = {16, 48}, emoji {text = "🔥", box = {0, 0, 16, 48}}}})
        atlas("E", {standing = picture {size = {16, 48}, emoji {text = "🔥", box = {0, 0, 16, 48}, standing = true}}})
        )",
                         "UI/Atlas/E.png");
    const std::vector<Ref<Sprite>> sprites = LoadAll<Sprite>("UI/Atlas/E.png");
    // The share of the ink in each third of the height, from the top.
    const auto thirds = [](Ref<Sprite> sprite) {
        std::array<double, 3> ink{};
        for (int pixel = 0; pixel < 16 * 48; ++pixel) {
            ink.at(static_cast<size_t>(pixel / 16 / 16)) += PixelOf(sprite, pixel % 16, pixel / 16).a;
        }
        const double all = ink[0] + ink[1] + ink[2];
        for (double& share : ink) {
            share /= all;
        }
        return ink;
    };
    const std::array<double, 3> middle = thirds(sprites.at(0));
    const std::array<double, 3> standing = thirds(sprites.at(1));
    // The flame's ink is heavier below, and a little of it reaches past the square that the box's width gives it.
    EXPECT_GT(middle[1], 0.8);
    EXPECT_LT(standing[0], 0.01);
    EXPECT_GT(standing[2], 0.8);
}

TEST_F(Media, AShapeCoversJustItsArea)
{
    // A box rounded more than its shorter side allows is a pill: a 10 by 10 middle between two half discs of radius 5.
    // The triangle's base is 16 and its height 16; the ring's radii are 10 and 8.
    PackAndLoad<Texture>(R"(use "paint"
        atlas("C", {pill = picture {size = {24, 14}, rect {box = {2, 2, 20, 10}, radius = 8, fill = "#FFF"}},
                    peak = picture {size = {20, 20}, polygon {points = {{2, 2}, {18, 2}, {10, 18}}, fill = "#FFF"}},
                    ring = picture {size = {20, 20}, ellipse {box = {0, 0, 20, 20}, stroke = 2, fill = "#FFF"}},
                    vee = picture {size = {20, 20}, line {points = {{2, 2}, {10, 18}, {18, 2}}, grow = 1, fill = "#FFF"}},
                    glow = picture {size = {20, 20}, rect {box = {6, 6, 8, 8}, blur = 8, fill = "#FFF"}}}))",
                         "UI/Atlas/C.png");
    std::map<std::string, Ref<Sprite>, std::less<>> sprites;
    for (const Ref<Sprite>& sprite : LoadAll<Sprite>("UI/Atlas/C.png")) {
        sprites.emplace(sprite->name(), sprite);
    }
    ASSERT_EQ(sprites.size(), 5U);
    const auto area = [&](std::string_view name) {
        const Ref<Sprite> sprite = sprites.find(name)->second;
        const auto width = static_cast<int>(sprite->rect().width);
        const auto height = static_cast<int>(sprite->rect().height);
        double covered = 0;
        for (int pixel = 0; pixel < width * height; ++pixel) {
            covered += PixelOf(sprite, pixel % width, pixel / width).a / 255.0;
        }
        return covered;
    };
    EXPECT_NEAR(area("pill"), 10 * 10 + std::numbers::pi * 5 * 5, 1);
    EXPECT_NEAR(area("peak"), 16 * 16 / 2.0, 1);
    EXPECT_NEAR(area("ring"), std::numbers::pi * (10 * 10 - 8 * 8), 1);
    EXPECT_EQ(PixelOf(sprites.find("vee")->second, 10, 7).a, 0) << "a line encloses nothing";
    const Ref<Sprite> glow = sprites.find("glow")->second;
    EXPECT_GT(PixelOf(glow, 4, 10).a, 0) << "a blur reaches past the edge";
    EXPECT_LT(PixelOf(glow, 7, 10).a, 255) << "and into it";
    // Across a blur's width the edge eases in and out, as 3t² - 2t³ of the straight share t. The middles of these
    // pixels lie 1.5 outside the box and 1.5 inside it: t is 0.5 ∓ 1.5 / 8, 0.3125 and 0.6875.
    EXPECT_NEAR(PixelOf(glow, 4, 10).a, 0.23193 * 255, 1);
    EXPECT_NEAR(PixelOf(glow, 7, 10).a, 0.76807 * 255, 1);
}

// A radial gradient spans the box that it fills, so a box twice as wide as it is tall stretches it: its last stop lies
// at the middle of each side.
TEST_F(Media, ARadialGradientReachesItsLastStopAtTheMiddleOfEachSide)
{
    PackAndLoad<Texture>(R"(use "paint"
        atlas("R", {oval = picture {size = {20, 10}, rect {box = {0, 0, 20, 10}, fill = radial("#FFF", "#000")}}}))",
                         "UI/Atlas/R.png");
    const Ref<Sprite> oval = LoadAll<Sprite>("UI/Atlas/R.png").at(0);
    // The middles of these pixels lie 9.5 of 10 along the width, a half of 5 off it, and 4.5 of 5 down the height,
    // a half of 10 off it: at √(0.95² + 0.1²) and √(0.05² + 0.9²) of the way.
    EXPECT_NEAR(PixelOf(oval, 19, 5).r, (1 - std::hypot(0.95, 0.1)) * 255, 1);
    EXPECT_NEAR(PixelOf(oval, 10, 9).r, (1 - std::hypot(0.05, 0.9)) * 255, 1);
}

TEST_F(Media, APaintedTextSetsEachGlyphAfterTheOneBefore)
{
    PackAndLoad<Texture>(R"(use "paint"
        atlas("T", {pair = picture {size = {100, 100},
            text {text = "II", font = "truetype/noto/NotoSans-Bold.ttf", box = {0, 0, 100, 100}, fill = "#FFF"}}}))",
                         "UI/Atlas/T.png");
    const Ref<Sprite> pair = LoadAll<Sprite>("UI/Atlas/T.png").at(0);
    // Across the middle, the runs of ink and of clear: two strokes apart, each whole. The font sets its I's further
    // apart than a stroke is wide.
    std::vector<std::pair<bool, int>> runs;
    for (int x = 0; x < 100; ++x) {
        const bool ink = PixelOf(pair, x, 50).a >= 128;
        if (runs.empty() || runs.back().first != ink) {
            runs.emplace_back(ink, 0);
        }
        ++runs.back().second;
    }
    ASSERT_EQ(runs.size(), 5U);
    EXPECT_TRUE(runs[1].first && runs[3].first);
    EXPECT_EQ(runs[1].second, runs[3].second);
    EXPECT_GT(runs[2].second, runs[1].second);
}

// A painted text is cut to the box of its ink: each edge of what is left holds some, and all of the glyph's is kept.
TEST(SystemFonts, APaintedTextIsCutToItsInkAndKeepsAllOfIt)
{
    const std::unique_ptr<FontFace> face =
        Pack::SystemFonts::Open(Pack::Recipe({}, std::string("truetype/noto/NotoSans-Bold.ttf")));
    std::vector<ShapedGlyph> glyphs;
    face->Shape(U"O", 0, 1, glyphs);
    const GlyphBitmap bitmap = face->Rasterize({.id = glyphs.at(0).id, .pixelSize = 40});
    const Pack::Surface painted = Pack::SystemFonts::DrawText(*face, "O", 40);

    float ink = 0;
    std::array<bool, 4> edgeInked{};
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            const float alpha = painted.At(x, y).a;
            ink += alpha;
            if (alpha > 0) {
                edgeInked[0] = edgeInked[0] || x == 0;
                edgeInked[1] = edgeInked[1] || y == 0;
                edgeInked[2] = edgeInked[2] || x == painted.width() - 1;
                edgeInked[3] = edgeInked[3] || y == painted.height() - 1;
            }
        }
    }
    float glyphInk = 0;
    for (const uint8_t coverage : bitmap.coverage) {
        glyphInk += static_cast<float>(coverage) / 255;
    }
    EXPECT_EQ(edgeInked, (std::array{true, true, true, true}));
    EXPECT_NEAR(ink, glyphInk, 0.01F);
}

TEST_F(Media, AnAtlasLaysItsSpritesOnShelvesOneClearOfAnother)
{
    // Each is too wide to share a shelf of the first sheet's 64 pixels, and lower than the one before it.
    PackAndLoad<Texture>(R"(use "paint"
        atlas("B", {tall = {size = {40, 30}}, mid = {size = {40, 20}}, low = {size = {40, 10}}}))",
                         "UI/Atlas/B.png");
    const std::vector<Ref<Sprite>> sprites = LoadAll<Sprite>("UI/Atlas/B.png");
    ASSERT_EQ(sprites.size(), 3U);
    for (size_t i = 0; i < sprites.size(); ++i) {
        for (size_t j = i + 1; j < sprites.size(); ++j) {
            EXPECT_FALSE(sprites[i]->rect().Overlaps(sprites[j]->rect())) << i << " and " << j;
        }
    }
}

TEST(ShelfPacking, TriesEachSideFromTheSmallestUpToTheLargest)
{
    // Each cell keeps a pixel clear on every side; the sheet's side doubles from 64, or starts at the largest if lower.
    struct Case {
        int maxSide;
        std::vector<SheetLayout::Cell> cells;
        std::optional<std::pair<int, int>> size;
    };
    const Case cases[] = {
        {128, {{.width = 100, .height = 100}}, std::pair(102, 102)},
        {128, {{.width = 127, .height = 10}}, std::nullopt},
        {32, {{.width = 30, .height = 30}}, std::pair(32, 32)},
        {64, {{.width = 40, .height = 20}, {.width = 40, .height = 30}}, std::pair(42, 54)},
        {64, {{.width = 31, .height = 10}, {.width = 30, .height = 10}}, std::pair(33, 24)},
        // Two shelves would be too high for 64, so both lie on one of 128.
        {128, {{.width = 40, .height = 40}, {.width = 40, .height = 30}}, std::pair(84, 42)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("largest {}, first cell {}", c.maxSide, c.cells[0].width));
        const std::optional<SheetLayout> layout = PackOnShelves(c.cells, 1, c.maxSide);
        ASSERT_EQ(layout.has_value(), c.size.has_value());
        if (layout) {
            EXPECT_EQ(std::pair(layout->width, layout->height), *c.size);
        }
    }
}

TEST_F(Media, EachKindOfTextureHasItsOwnSizeMipmapsAndWrapping)
{
    // An atlas holds the interface, shown smaller on a desktop, so it alone has mipmaps; a texture has no margin.
    PackAndLoad<Texture>(R"(use "paint"
        atlas("A", {icon = picture {size = {4, 4}, pixelsPerUnit = 50}})
        sheet("Figures/S.png", {frame = {size = {4, 4}}})
        texture("Tiles/Tiled.png", picture {size = {9, 5}, repeats = true})
        texture("Tiles/Plain.png", picture {size = {9, 5}}))",
                         "UI/Atlas/A.png");
    struct Case {
        std::string_view path;
        bool mipmaps;
        TextureWrap wrap;
    };
    for (const Case& c :
         {Case{"UI/Atlas/A.png", true, TextureWrap::Clamp}, Case{"Figures/S.png", false, TextureWrap::Clamp},
          Case{"Tiles/Tiled.png", false, TextureWrap::Repeat}, Case{"Tiles/Plain.png", false, TextureWrap::Clamp}}) {
        SCOPED_TRACE(c.path);
        const Ref<Texture> texture = LoadAll<Texture>(std::string(c.path)).at(0);
        EXPECT_EQ(texture->mipmaps(), c.mipmaps);
        EXPECT_EQ(texture->wrap(), c.wrap);
    }
    const Ref<Texture> plain = LoadAll<Texture>("Tiles/Plain.png").at(0);
    EXPECT_EQ(std::pair(plain->width(), plain->height()), std::pair(9, 5));
    EXPECT_EQ(LoadAll<Sprite>("UI/Atlas/A.png").at(0)->pixelsPerUnit(), 50);
}

TEST_F(Media, ASheetsFramesKnowHowFarTheyShowAnything)
{
    PackAndLoad<Texture>(R"(use "paint"
        sheet("Figures/S.png", {
            dot = picture {size = {16, 8}, rect {box = {4, 2, 3, 2}, fill = "#F00"}},
            edge = picture {size = {8, 8}, rect {box = {0, 0, 3, 8}, fill = "#0F0"}},
            full = picture {size = {4, 4}, rect {box = {0, 0, 4, 4}, fill = "#00F"}},
            high = picture {size = {4, 8}, rect {box = {0, 0, 4, 3}, fill = "#FF0"}},
        }))",
                         "Figures/S.png");
    const std::vector<Ref<Sprite>> sprites = LoadAll<Sprite>("Figures/S.png");
    const auto visible = [&](size_t index) {
        const Ref<Sprite> sprite = sprites.at(index);
        return Rect(sprite->visibleRect().position() - sprite->rect().position(), sprite->visibleRect().size());
    };
    // A pixel's ring around the coloured ones, counted from the bottom left, and never beyond the frame.
    EXPECT_EQ(visible(0), Rect(3, 3, 5, 4));
    EXPECT_EQ(visible(1), Rect(0, 0, 4, 8));
    EXPECT_EQ(sprites.at(2)->visibleRect(), sprites.at(2)->rect());
    EXPECT_EQ(visible(3), Rect(0, 4, 4, 4)) << "as wide as its frame, but not as high";
}

TEST_F(Media, ATrimmedSheetKeepsOnlyWhatItsFramesShow)
{
    struct Frame {
        Rect rect, visible, visibleLocal;
        Vector2 pivot;
    };
    struct Packed {
        std::vector<Frame> frames;
        int area = 0;
    };
    const auto pack = [this](std::string_view trimmed) {
        PackAndLoad<Texture>(fmt::format(R"(use "paint"
            sheet("Figures/S.png", {{
                dot = picture {{size = {{16, 8}}, {0} rect {{box = {{4, 2, 3, 2}}, fill = "#F00"}}}},
                edge = picture {{size = {{8, 8}}, {0} rect {{box = {{0, 0, 3, 8}}, fill = "#0F0"}}}},
                full = picture {{size = {{4, 4}}, rect {{box = {{0, 0, 4, 4}}, fill = "#00F"}}}},
            }}))",
                                         trimmed),
                             "Figures/S.png");
        Packed packed;
        for (const Ref<Sprite> sprite : LoadAll<Sprite>("Figures/S.png")) {
            packed.frames.push_back(
                {sprite->rect(), sprite->visibleRect(), sprite->visibleLocalRect(), sprite->pivot()});
            const Bitmap& sheet = sprite->texture()->bitmap();
            packed.area = sheet.width() * sheet.height();
            // What shows is kept, within the texture.
            const Rect visible = sprite->visibleRect();
            EXPECT_GE(visible.xMin(), 0);
            EXPECT_LE(visible.yMax(), sheet.height());
            const Vector2 middle = visible.center();
            EXPECT_GT(sheet.At(static_cast<int>(middle.x), sheet.height() - 1 - static_cast<int>(middle.y)).a, 0);
        }
        return packed;
    };
    const Packed whole = pack("");
    const Packed trimmed = pack("trimmed = true,");
    EXPECT_LT(trimmed.area, whole.area);
    // A frame that its picture fills is kept whole, and its edge still goes on across the ring about it.
    const Ref<Sprite> full = LoadAll<Sprite>("Figures/S.png").at(2);
    for (const auto& [x, y] : {std::pair{1, -1}, std::pair{1, 4}, std::pair{-1, 1}, std::pair{4, 1}}) {
        EXPECT_EQ(PixelOf(full, x, y), Color32(0, 0, 255)) << x << "," << y;
    }
    ASSERT_EQ(trimmed.frames.size(), whole.frames.size());
    for (size_t index = 0; index < whole.frames.size(); ++index) {
        SCOPED_TRACE(index);
        // A frame keeps its size and its pivot, and its visible part lies as far into it as before.
        const Frame& was = whole.frames[index];
        const Frame& is = trimmed.frames[index];
        EXPECT_EQ(is.rect.size(), was.rect.size());
        EXPECT_EQ(is.pivot, was.pivot);
        EXPECT_EQ(is.visible.position() - is.rect.position(), was.visible.position() - was.rect.position());
        EXPECT_EQ(is.visible.size(), was.visible.size());
        EXPECT_EQ(is.visibleLocal, was.visibleLocal);
    }
}

TEST_F(Media, ABitmapFontsGlyphsPointAtTheirPictures)
{
    const Ref<BitmapFont> font = PackAndLoad<BitmapFont>(R"(bitmapFont("F.fontsettings",
        {font = "truetype/noto/NotoSans-Bold.ttf", size = 40, characters = "O- I", fill = "#0F0"}))",
                                                         "F.fontsettings");
    const auto middleOf = [&](char code) {
        const Vector2 uv = font->FindGlyph(code)->uv.center();
        const Bitmap& sheet = font->texture()->bitmap();
        return sheet.At(static_cast<int>(uv.x * sheet.width()), static_cast<int>((1 - uv.y) * sheet.height()));
    };
    EXPECT_EQ(middleOf('I'), Color32(0, 255, 0));
    EXPECT_EQ(middleOf('-'), Color32(0, 255, 0));
    EXPECT_EQ(middleOf('O').a, 0);
    EXPECT_GT(font->FindGlyph('-')->minY, 0);
    EXPECT_GT(font->FindGlyph(' ')->advance, 0);
    EXPECT_EQ(std::tuple(font->fontSize(), font->ascent(), font->lineHeight()), std::tuple(40, 40, 40));
    // Each glyph's box is its picture's, clear rim and all, so that nothing of it shows beside the box.
    const Bitmap& sheet = font->texture()->bitmap();
    const auto pixels = [](float share, int side) {
        return static_cast<int>(std::lround(share * static_cast<float>(side)));
    };
    for (const char code : {'O', '-', 'I'}) {
        SCOPED_TRACE(code);
        const BitmapGlyph& glyph = *font->FindGlyph(code);
        const int width = pixels(glyph.uv.width, sheet.width());
        const int height = pixels(glyph.uv.height, sheet.height());
        EXPECT_EQ(glyph.maxX - glyph.minX, width);
        EXPECT_EQ(glyph.maxY - glyph.minY, height);
        const int left = pixels(glyph.uv.x, sheet.width());
        const int top = sheet.height() - pixels(glyph.uv.yMax(), sheet.height());
        for (int x = left - 1; x <= left + width; ++x) {
            EXPECT_EQ(sheet.At(x, top - 1).a, 0) << x;
            EXPECT_EQ(sheet.At(x, top + height).a, 0) << x;
        }
        for (int y = top; y < top + height; ++y) {
            EXPECT_EQ(sheet.At(left - 1, y).a, 0) << y;
            EXPECT_EQ(sheet.At(left + width, y).a, 0) << y;
        }
    }

    // An outline of 2 widens the rim from one pixel to three, and each glyph advances by half of that more.
    const BitmapGlyph plain = *font->FindGlyph('I');
    const Ref<BitmapFont> outlined = PackAndLoad<BitmapFont>(R"(bitmapFont("G.fontsettings",
        {font = "truetype/noto/NotoSans-Bold.ttf", size = 40, characters = "I", fill = "#0F0", outline = {2, "#000"}}))",
                                                             "G.fontsettings");
    const BitmapGlyph& wider = *outlined->FindGlyph('I');
    EXPECT_EQ(wider.advance, plain.advance + 1);
    EXPECT_EQ(wider.maxX - wider.minX, plain.maxX - plain.minX + 4);
}

TEST_F(Media, ANoteHasItsPitchAndALoopItsLength)
{
    const Ref<AudioClip> clip = PackAndLoad<AudioClip>(R"(use "music"
        sound("A", {loop = 1, type = "Music", times(3, function()
            return tone {pitch = pitch "A5", start = 0.5, length = 1, volume = 1}
        end)}))",
                                                       "Sound/A.wav");
    const std::vector<int16_t>& samples = clip->data().samples;
    EXPECT_EQ(clip->length(), 1);
    EXPECT_NEAR(std::ranges::max(samples), 0.95 * 32767, 50) << "too loud a mix is turned down, not clipped";

    int periods = 0;
    for (size_t index = 1; index < samples.size(); ++index) {
        periods += samples[index - 1] < 0 && samples[index] >= 0;
    }
    EXPECT_NEAR(periods, 880, 2) << "the half that rings past the loop's end is heard at its start";
}

TEST_F(Media, APreviewHoldsEachPictureAndSoundAndWithoutOneNothingIsWrittenBesideTheOutput)
{
    Write("data/a.lua", R"(use "paint"
        texture("Tiles/Plain.png", picture {size = {9, 5}})
        sound("UI/beep", {{length = 0.01}}))");
    // A pack run from a folder of its own writes nothing there.
    const std::filesystem::path elsewhere = folder / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    {
        struct WorkingIn {
            const std::filesystem::path before = std::filesystem::current_path();
            explicit WorkingIn(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
            WorkingIn(const WorkingIn&) = delete;
            WorkingIn& operator=(const WorkingIn&) = delete;
            ~WorkingIn() { std::filesystem::current_path(before); }
        } working(elsewhere);
        Pack::Run(packing);
    }
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));

    packing.preview = folder / "preview";
    Pack::Run(packing);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "preview/Assets/Resources/Tiles/Plain.png"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "preview/Assets/Resources/Sound/UI/beep.wav"));
}

TEST_F(Media, ASoundListEntryCarriesTheDistancesOverWhichItFades)
{
    Write("data/a.lua", R"(
        sound("Battle/boom", {distance = {10, 45}, {length = 0.01}})
        sound("UI/beep", {{length = 0.01}}))");
    const Pack::Report report = Pack::Run(packing);
    const XmlElement list = Xml::Parse(AsText(ZipReader(report.package).Read("assets/Sound/Sound.xml")));
    using Range = std::pair<std::string, std::string>;
    std::map<std::string, Range> distances;
    for (const XmlElement& sound : list.children) {
        distances[std::string(sound.Attribute("SFXName").value_or(""))] = {
            std::string(sound.Attribute("MinDist").value_or("none")),
            std::string(sound.Attribute("MaxDist").value_or("none"))};
    }
    EXPECT_EQ(distances["boom"], Range("10", "45"));
    EXPECT_EQ(distances["beep"], Range("none", "none")) << "a sound heard the same everywhere has none";
}

TEST_F(Media, ASoundListEntryCarriesItsKindHowItPlaysItsVolumeAndItsPriority)
{
    Write("data/a.lua", R"(
        sound("UI/theme", {loop = 2, type = "Music", volume = 0.5, priority = 0, {length = 0.01}})
        sound("UI/beep", {{length = 0.01}}))");
    const Pack::Report report = Pack::Run(packing);
    const XmlElement list = Xml::Parse(AsText(ZipReader(report.package).Read("assets/Sound/Sound.xml")));
    std::map<std::string, std::vector<std::string>> entries;
    for (const XmlElement& sound : list.children) {
        const XmlElement& sample = sound.children.at(0);
        entries[std::string(sound.Attribute("SFXName").value_or(""))] = {
            std::string(sound.Attribute("SoundType").value_or("none")),
            std::string(sample.Attribute("PlayType").value_or("none")),
            std::string(sample.Attribute("Volume").value_or("none")),
            std::string(sample.Attribute("Priority").value_or("none"))};
    }
    EXPECT_THAT(entries["theme"], testing::ElementsAre("Music", "Loop", "0.5", "0"));
    EXPECT_THAT(entries["beep"], testing::ElementsAre("Normal", "Once", "none", "none"));
}

TEST_F(Media, AToneFadesByItsOwnDecayAndASoundEchoesAfterItsDelayAtItsLevel)
{
    // Square waves of half the full scale, so that a window's loudest sample is its level.
    PackAndLoad<AudioClip>(R"(use "music"
        sound("Fading", {{wave = "square", pitch = 1000, length = 1, decay = 0.2, volume = 0.5}})
        sound("Echoing", {echo = {0.25, 0.5}, {wave = "square", pitch = 1000, length = 0.01, volume = 0.5}}))",
                           "Sound/Fading.wav");
    const auto loudest = Loudest;
    const Ref<AudioClip> fading = LoadAll<AudioClip>("Sound/Fading.wav").at(0);
    // After two and a half decays, e to the minus 2.5 of the start is left; the end is not ramped down.
    EXPECT_NEAR(loudest(fading, 0.5, 0.51) / loudest(fading, 0, 0.01), std::exp(-2.5), 0.01);
    EXPECT_NEAR(loudest(fading, 0.97, 0.98) / loudest(fading, 0, 0.01), std::exp(-4.85), 0.01);

    const Ref<AudioClip> echoing = LoadAll<AudioClip>("Sound/Echoing.wav").at(0);
    const double first = loudest(echoing, 0, 0.01);
    EXPECT_NEAR(loudest(echoing, 0.25, 0.26) / first, 0.5, 0.01);
    EXPECT_NEAR(loudest(echoing, 0.5, 0.51) / first, 0.25, 0.01);
    EXPECT_EQ(loudest(echoing, 0.1, 0.24), 0) << "silent between";
}

TEST_F(Media, AToneRisesOverItsAttackFallsOverItsReleaseSlidesToItsEndPitchWobblesAndIsMuffledByItsCutoff)
{
    // Waves of half the full scale, so that a window's loudest sample is its level.
    PackAndLoad<AudioClip>(R"(use "music"
        sound("Shaped", {{wave = "square", pitch = 1000, length = 1, attack = 0.2, release = 0.2, volume = 0.5},
                         {wave = "square", pitch = 1000, length = 0.05, volume = 0.1}})
        sound("Sliding", {{wave = "sine", pitch = 440, endPitch = 880, length = 2, attack = 0, volume = 0.5}})
        sound("Wobbling", {{wave = "sine", pitch = 1000, length = 1, vibrato = 12, volume = 0.5}})
        sound("Muffled", {{wave = "square", pitch = 1000, length = 1, cutoff = 100, volume = 0.5}})
        sound("Triangle", {{wave = "triangle", pitch = 1000, length = 0.1, volume = 0.5}})
        sound("Folded", {loop = 1, {wave = "sine", pitch = 1000, length = 0.5, volume = 0.5},
                         {wave = "sine", pitch = 1000, start = 0.5, length = 1, volume = 0.5}}))",
                           "Sound/Shaped.wav");
    const Ref<AudioClip> shaped = LoadAll<AudioClip>("Sound/Shaped.wav").at(0);
    const double full = Loudest(shaped, 0.5, 0.51);
    EXPECT_NEAR(full, 0.5 * 32767, 100) << "a mix that is loud enough keeps its level";
    EXPECT_NEAR(shaped->length(), 1, 0.01) << "a shorter tone cuts off none of a longer one";
    EXPECT_NEAR(Loudest(shaped, 0.1, 0.101) / full, 0.5, 0.02) << "halfway through the attack";
    EXPECT_NEAR(Loudest(shaped, 0.9, 0.901) / full, 0.5, 0.02) << "halfway through the release";

    // An octave in two seconds: 440 times 2 to the t / 2 hertz, so from 1.9 s to 2 s
    // 440 (2 - 2^0.95) / (ln 2 / 2) periods.
    const Ref<AudioClip> sliding = LoadAll<AudioClip>("Sound/Sliding.wav").at(0);
    EXPECT_NEAR(Periods(sliding, 1.9, 2), 86.5, 2);
    EXPECT_NEAR(Periods(sliding, 0, 0.1), 44.7, 2) << "440 (2^0.05 - 1) / (ln 2 / 2)";
    EXPECT_LT(std::abs(SamplesOf(sliding, 0, 0.01).front()), 100)
        << "a sine starts from silence, so that no attack is needed";

    // An octave up and down five and a half times a second: the first half of a swing above the pitch, the second
    // below it.
    const Ref<AudioClip> wobbling = LoadAll<AudioClip>("Sound/Wobbling.wav").at(0);
    EXPECT_GT(Periods(wobbling, 0, 1 / 11.0), 1.5 * Periods(wobbling, 1 / 11.0, 2 / 11.0));

    // A square wave through a filter of one pole at a tenth of its pitch rises and falls in each half period, of
    // 1 / 2000 s, only as far as tanh(pi 100 / 2000) of its level.
    const Ref<AudioClip> muffled = LoadAll<AudioClip>("Sound/Muffled.wav").at(0);
    EXPECT_NEAR(Loudest(muffled, 0.5, 0.51) / full, std::tanh(std::numbers::pi * 100 / 2000), 0.01);

    const std::span<const int16_t> triangle = LoadAll<AudioClip>("Sound/Triangle.wav").at(0)->data().samples;
    EXPECT_NEAR(std::ranges::max(triangle), 0.5 * 32767, 100);
    EXPECT_NEAR(std::ranges::min(triangle), -0.5 * 32767, 100) << "a triangle swings as far down as up";

    // What rings past a loop's end is added to its start, here in step with the tone already there.
    const Ref<AudioClip> folded = LoadAll<AudioClip>("Sound/Folded.wav").at(0);
    EXPECT_NEAR(Loudest(folded, 0.1, 0.2) / Loudest(folded, 0.6, 0.7), 2, 0.05);
}

TEST(Wav, ASoundIsWrittenAsSixteenBitMonoAtItsRateWithEachSampleRounded)
{
    const float samples[] = {0.5F, -1, 2.75F / 32767};
    const std::vector<uint8_t> file = Pack::EncodeWav(samples);
    // Little-endian: 32000 is 00 7d 00 00, and the byte rate of 64000 is 00 fa 00 00.
    const std::vector<uint8_t> expected = {'R', 'I', 'F',  'F',  42, 0,    0,    0,    'W',  'A', 'V', 'E',  'f',
                                           'm', 't', ' ',  16,   0,  0,    0,    1,    0,    1,   0,   0x00, 0x7d,
                                           0,   0,   0x00, 0xfa, 0,  0,    2,    0,    16,   0,   'd', 'a',  't',
                                           'a', 6,   0,    0,    0,  0x00, 0x40, 0x01, 0x80, 3,   0};
    EXPECT_EQ(file, expected);
}

} // namespace PackTests
