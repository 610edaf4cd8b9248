#include "pack/art/Surface.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace PackTests {
namespace {

using Pack::Blend;
using Pack::Ink;

void ExpectInk(const Ink& actual, const Ink& expected)
{
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

// Inks are premultiplied: half a red is {0.5, 0, 0, 0.5}. Each blend is worked by hand from what it is for: over lays
// the ink on what lies under, letting that show through its clear part; add brightens, never past what covers it;
// inside paints only where something lies; erase takes away as much as the ink covers.
TEST(Surface, EachBlendMixesTheInkWithWhatLiesUnder)
{
    struct Case {
        std::string_view what;
        Ink under;
        Ink ink;
        Blend blend;
        Ink expected;
    };
    const Ink blue{0, 0, 1, 1};
    const Ink halfBlue{0, 0, 0.5F, 0.5F};
    const Ink halfRed{0.5F, 0, 0, 0.5F};
    for (const Case& c : {
             Case{"half a red over a blue", blue, halfRed, Blend::Over, {0.5F, 0, 0.5F, 1}},
             Case{"a quarter of a red over half a blue",
                  halfBlue,
                  {0.25F, 0, 0, 0.25F},
                  Blend::Over,
                  {0.25F, 0, 0.375F, 0.625F}},
             Case{"half a red added to half a blue", halfBlue, halfRed, Blend::Add, {0.5F, 0, 0.5F, 0.75F}},
             Case{"half a red added to half a red", halfRed, halfRed, Blend::Add, {0.75F, 0, 0, 0.75F}},
             Case{"a red inside half a blue", halfBlue, {1, 0, 0, 1}, Blend::Inside, {0.5F, 0, 0, 0.5F}},
             Case{"half a red inside half a blue", halfBlue, halfRed, Blend::Inside, {0.25F, 0, 0.25F, 0.5F}},
             Case{"a quarter erased from a blue", blue, {0, 0, 0, 0.25F}, Blend::Erase, {0, 0, 0.75F, 0.75F}},
             Case{"a clear ink over a blue", blue, {}, Blend::Over, blue},
         }) {
        SCOPED_TRACE(c.what);
        Pack::Surface surface(2, 1);
        surface.Paint(0, 0, c.under);
        surface.Paint(0, 0, c.ink, c.blend);
        ExpectInk(surface.At(0, 0), c.expected);
        ExpectInk(surface.At(1, 0), {});
    }
}

/// A surface of one row or column of inks, in order.
Pack::Surface Strip(std::initializer_list<Ink> inks, bool down = false)
{
    const auto length = static_cast<int>(inks.size());
    Pack::Surface strip(down ? 1 : length, down ? length : 1);
    int at = 0;
    for (const Ink& ink : inks) {
        strip.Paint(down ? 0 : at, down ? at : 0, ink);
        ++at;
    }
    return strip;
}

void ExpectNear(const Ink& actual, const Ink& expected)
{
    constexpr float kClose = 1e-5F;
    EXPECT_NEAR(actual.r, expected.r, kClose);
    EXPECT_NEAR(actual.g, expected.g, kClose);
    EXPECT_NEAR(actual.b, expected.b, kClose);
    EXPECT_NEAR(actual.a, expected.a, kClose);
}

const Ink kRed{1, 0, 0, 1};
const Ink kBlue{0, 0, 1, 1};

// Drawn half a pixel down, a red above a blue mixes them evenly in the pixel between; given a quarter turn clockwise
// about its middle, a red beside a blue comes to stand above it.
TEST(Surface, APlacedPictureIsSampledBetweenItsPixelsAndTurnedClockwise)
{
    Pack::Surface mixed(1, 3);
    mixed.Draw(Strip({kRed, kBlue}, true), {.to = {0, 0.5F}});
    ExpectNear(mixed.At(0, 1), {0.5F, 0, 0.5F, 1});

    Pack::Surface turned(1, 2);
    turned.Draw(Strip({kRed, kBlue}), {.from = {1, 0.5F}, .to = {0.5F, 1}, .degrees = 90});
    ExpectNear(turned.At(0, 0), kRed);
    ExpectNear(turned.At(0, 1), kBlue);
}

// Drawn twice as wide, a red pixel is sampled between it and the clear around it, so that it fades out over a pixel
// past each edge and keeps all its ink; placed a quarter past a pixel's edge, or three quarters, that last pixel of the
// fade lies on the left or on the right.
TEST(Surface, AMagnifiedPictureFadesOutOverAPixelPastEachEdge)
{
    struct Case {
        float to;
        std::array<float, 7> reds;
    };
    for (const Case& c : {Case{2.25F, {0, 0.125F, 0.625F, 0.875F, 0.375F, 0, 0}},
                          Case{2.75F, {0, 0, 0.375F, 0.875F, 0.625F, 0.125F, 0}}}) {
        SCOPED_TRACE(c.to);
        Pack::Surface row(7, 1);
        row.Draw(Strip({kRed}), {.to = {c.to, 0}, .scale = {2, 1}});
        for (int x = 0; x < 7; ++x) {
            SCOPED_TRACE(x);
            const float red = c.reds[static_cast<size_t>(x)];
            ExpectNear(row.At(x, 0), {red, 0, 0, red});
        }
    }
}

// Shrunk to a quarter, four columns of which three are red fall into one pixel, which is three quarters red; squashed
// flat, a picture draws nothing.
TEST(Surface, AShrunkenPictureAveragesAllThatFallsIntoAPixelAndAFlatOneDrawsNothing)
{
    Pack::Surface source(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            source.Paint(x, y, x < 3 ? kRed : kBlue);
        }
    }
    Pack::Surface shrunk(1, 1);
    shrunk.Draw(source, {.scale = {0.25F, 0.25F}});
    ExpectNear(shrunk.At(0, 0), {0.75F, 0, 0.25F, 1});

    Pack::Surface flat(4, 4);
    flat.Draw(source, {.scale = {1, 0}});
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            ExpectInk(flat.At(x, y), {});
        }
    }
}

} // namespace
} // namespace PackTests
