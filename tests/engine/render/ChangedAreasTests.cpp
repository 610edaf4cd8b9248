/*
 * Checks which parts of the screen are reported for redrawing when two successive frames differ.
 * Draw lists are filled anew for each frame and handed over as passes, with one state number for
 * each call, and the object under test compares them with what it took the time before. So each
 * test first takes a picture as the baseline, then changes something and takes it again. No value
 * means that the whole screen must be drawn, while an empty list means that nothing changed.
 */
#include "RenderTest.h"

#include "engine/render/drawing/ChangedAreas.h"
#include "engine/render/drawing/DrawList.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/meshes/Vertex.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

using namespace Engine;
using namespace Testing;

namespace {

// Of a size whose pixels are exact in the projection.
constexpr RectInt kScreen{0, 0, 128, 128};
// Stand for the state of a call. They stay the same from frame to frame, so differences come from
// the vertices, the passes or the view.
constexpr uint64_t kPanelState = 1;
constexpr uint64_t kTextState = 2;

/// A glyph of ten by eight pixels, its bottom left corner given, its look told by its texture coordinate.
Quad Glyph(float x, float y, float look = 0, Color32 color = kWhite)
{
    // The look moves only the texture coordinates, so a glyph can change its vertices while its
    // box stays where it was.
    return MakeQuad({x, y, 10, 8}, {look, 0, 0.1f, 1}, color);
}

/// A screen of a panel with two labels, one above the other, drawn in one call after the panel's.
struct Picture {
    std::vector<Quad> top{Glyph(10, 80), Glyph(20, 80, 0.1f), Glyph(30, 80, 0.2f), Glyph(40, 80), Glyph(50, 80)};
    std::vector<Quad> bottom{Glyph(10, 10, 0.3f), Glyph(20, 10), Glyph(30, 10)};
    Color32 panel = kBlue;
    // The panel covers 80 of the screen's 128 rows, so a change of its colour alone already
    // touches more than half of the screen.
    Rect panelPlace{0, 20, 128, 80};
    Matrix4x4 worldToClip = Matrix4x4::Ortho(0, 128, 0, 128, -1, 1);
    std::optional<Color> clear = Color::Black();
    Ref<Material> textMaterial;
    bool hasOverlay = false;

    // Builds the frame from the current fields and gives what changed since the previous take on
    // the same areas object. Change the fields between two calls to describe the next frame.
    std::optional<std::vector<RectInt>> TakeIn(ChangedAreas& areas)
    {
        m_list.Begin(worldToClip, kScreen);
        m_list.AddQuads({}, MakeQuad(panelPlace, {}, panel));
        // Both labels go into one vector and so into one call. A glyph added to the top label
        // therefore shifts the position of each vertex of the bottom one.
        std::vector<Vertex> text;
        for (const Quad& glyph : top) {
            text.insert(text.end(), glyph.begin(), glyph.end());
        }
        for (const Quad& glyph : bottom) {
            text.insert(text.end(), glyph.begin(), glyph.end());
        }
        m_list.AddQuads({.material = textMaterial, .texture = Stage::Solid(Color::White())}, text);
        // The overlay is begun but gets no calls, so the two states fit with or without it, and
        // only the number of passes differs.
        m_overlay.Begin(worldToClip, kScreen);
        std::vector<ScreenPass> passes{{&m_list, clear}};
        if (hasOverlay) {
            passes.push_back({&m_overlay, std::nullopt});
        }
        const std::vector<uint64_t> states{kPanelState, kTextState};
        return areas.Take(passes, states, kScreen);
    }

private:
    DrawList m_list;
    DrawList m_overlay;
};

} // namespace

TEST(ChangedAreas, AreTheBoxesOfWhatChangedEachApart)
{
    ChangedAreas areas;
    Picture picture;
    // The first take has nothing to compare with and asks for the whole screen; the same picture
    // again gives no areas.
    ASSERT_EQ(picture.TakeIn(areas), std::nullopt);
    EXPECT_THAT(picture.TakeIn(areas), testing::Optional(testing::IsEmpty()));

    // A glyph of the top label changes, one more follows it, which moves all of the bottom label's vertices on in
    // the call; the bottom label's first glyph changes colour. Each area takes a pixel more about its glyph.
    picture.top[2] = Glyph(30, 80, 0.5f);
    picture.top.push_back(Glyph(90, 80));
    picture.bottom[0] = Glyph(10, 10, 0.3f, kRed);
    EXPECT_THAT(picture.TakeIn(areas), testing::Optional(testing::UnorderedElementsAre(
                                           RectInt{29, 79, 12, 10}, RectInt{89, 79, 12, 10}, RectInt{9, 9, 12, 10})));

    // The glyph that went away leaves its place to be drawn again; glyphs near each other make one area.
    picture.top.pop_back();
    // The glyphs at 40 and 50 touch, so their areas join into one from 39 to 61, which is 22 wide.
    picture.top[3] = Glyph(40, 80, 0.7f);
    picture.top[4] = Glyph(50, 80, 0.8f);
    EXPECT_THAT(picture.TakeIn(areas),
                testing::Optional(testing::UnorderedElementsAre(RectInt{39, 79, 22, 10}, RectInt{89, 79, 12, 10})));
}

TEST(ChangedAreas, AreFewAndCoverEveryChange)
{
    ChangedAreas areas;
    Picture picture;
    picture.top.clear();
    for (int32_t i = 0; i < 9; ++i) {
        // Puts nine glyphs on a grid of 50 pixels, far enough apart that their changes have to be
        // gathered to stay within the limit.
        picture.top.push_back(Glyph(static_cast<float>(i % 3 * 50), static_cast<float>(i / 3 * 50)));
    }
    picture.TakeIn(areas);
    for (Quad& glyph : picture.top) {
        // The glyphs keep their places and only their look changes, so the old and the new box are
        // the same.
        glyph = MakeQuad({glyph[0].position.x, glyph[0].position.y, 10, 8}, {0.9f, 0, 0.1f, 1}, kWhite);
    }
    const std::optional<std::vector<RectInt>> found = picture.TakeIn(areas);
    ASSERT_TRUE(found.has_value());
    EXPECT_LE(found->size(), ChangedAreas::kMostAreas);
    for (const Quad& glyph : picture.top) {
        const Vector2Int corner(static_cast<int32_t>(glyph[0].position.x), static_cast<int32_t>(glyph[0].position.y));
        // Both opposite corners must lie in one and the same area; two areas that each hold one
        // corner would leave the glyph between them uncovered.
        EXPECT_TRUE(std::ranges::any_of(
            *found, [&](RectInt area) { return area.Contains(corner) && area.Contains(corner + Vector2Int(10, 8)); }));
    }
}

TEST(ChangedAreas, UpToHalfTheScreenAreDrawnAsAreasAndMoreAsTheWholeScreen)
{
    // The panel's area takes a pixel more above and below it: 62 rows make 64, half of the screen's 128.
    for (const auto& [height, half] : {std::pair{62.0f, true}, {63.0f, false}}) {
        SCOPED_TRACE(height);
        ChangedAreas areas;
        Picture picture;
        picture.panelPlace = {0, 20, 128, height};
        picture.TakeIn(areas);
        picture.panel = kRed;
        if (half) {
            // The extra pixel is cut off at the sides, where the panel already reaches the
            // screen's edges, so the width stays 128.
            EXPECT_THAT(picture.TakeIn(areas), testing::Optional(testing::ElementsAre(RectInt{0, 19, 128, 64})));
        } else {
            EXPECT_EQ(picture.TakeIn(areas), std::nullopt);
        }
    }
}

TEST(ChangedAreas, AreTheWholeScreenWhereTheyCannotBeTold)
{
    struct Case {
        std::string_view change;
        std::function<void(Picture&, ChangedAreas&)> make;
    };
    const Ref<Material> swaying = Create<Material>(Shader::FromText(kSwayingShader));
    const std::vector<Case> cases{
        {"forgotten", [](Picture&, ChangedAreas& areas) { areas.Forget(); }},
        {"a pass more", [](Picture& picture, ChangedAreas&) { picture.hasOverlay = true; }},
        {"the view moved",
         [](Picture& picture, ChangedAreas&) { picture.worldToClip = Matrix4x4::Ortho(1, 129, 0, 128, -1, 1); }},
        {"another clearing", [](Picture& picture, ChangedAreas&) { picture.clear.reset(); }},
        {"most of the screen", [](Picture& picture, ChangedAreas&) { picture.panel = kRed; }},
        {"a glyph that its shader moves",
         [&](Picture& picture, ChangedAreas& areas) {
             // The material is set and taken once before the glyph changes, so the new material is
             // not what differs in the final take. What is left is a change of vertices whose
             // place on the screen the shader decides.
             picture.textMaterial = swaying;
             picture.TakeIn(areas);
             picture.bottom[0] = Glyph(10, 10, 0.6f);
         }},
    };
    for (const Case& test : cases) {
        ChangedAreas areas;
        Picture picture;
        picture.TakeIn(areas);
        test.make(picture, areas);
        // Every case starts from a taken baseline, so a missing value here comes from the change
        // and not from a first take.
        EXPECT_EQ(picture.TakeIn(areas), std::nullopt) << test.change;
    }
}

using ChangedAreasOfCalls = RenderTest;

TEST_F(ChangedAreasOfCalls, CoverWhatEachKindOfCallChangedWhereItShowsAndNoMore)
{
    const Ref<Mesh> mesh = QuadMesh(1000);
    struct Case {
        std::string_view change;
        std::function<void(DrawList&, bool)> draw;
        std::optional<std::vector<RectInt>> areas;
    };
    const auto glyph = [](float x, float y) {
        // The position is captured by value because the returned function is called after the
        // helper's parameters are gone. The first frame draws at x 10, the later one at the given
        // x, both at the same height.
        return [x, y](DrawList& list, bool later) { list.AddQuads({}, Glyph(later ? x : 10, y)); };
    };
    // The first glyph's area ends at 21. Moved to 37, the new area starts at 36, a gap of 15, and
    // the two join into one 39 wide; moved to 38, the gap is 16 and they stay apart.
    const std::vector<Case> cases{
        {"a glyph that moves fifteen pixels on", glyph(37, 10), std::vector<RectInt>{{9, 9, 39, 10}}},
        {"a glyph that moves sixteen pixels on", glyph(38, 10), std::vector<RectInt>{{9, 9, 12, 10}, {37, 9, 12, 10}}},
        {"a glyph that moves above the screen", glyph(30, 130), std::vector<RectInt>{}},
        {"a glyph that its clip hides",
         [](DrawList& list, bool later) { list.AddQuads({.clip = Rect{0, 0, 64, 128}}, Glyph(later ? 100 : 80, 10)); },
         std::vector<RectInt>{}},
        {"a line that moves",
         [](DrawList& list, bool later) {
             const float x = later ? 40 : 10;
             list.AddLines({}, std::array{Vertex{{x, 10, 0}}, Vertex{{x, 60, 0}}});
         },
         std::vector<RectInt>{{9, 9, 2, 52}, {39, 9, 2, 52}}},
        {"a mesh that draws fewer of its indices",
         [&](DrawList& list, bool later) {
             // Both frames share this mesh, so its range is set on each draw: six indices first,
             // then three. For such a change the whole screen is asked for.
             mesh->SetSubMesh(0, {.indexStart = 0, .indexCount = later ? 3 : 6});
             list.AddMesh({}, *mesh, 0, {});
         },
         std::nullopt},
    };
    for (const Case& test : cases) {
        ChangedAreas areas;
        DrawList list;
        std::optional<std::vector<RectInt>> found;
        for (const bool later : {false, true}) {
            list.Begin(Matrix4x4::Ortho(0, 128, 0, 128, -1, 1), kScreen);
            test.draw(list, later);
            // There must be one state for each call, so the count is taken from the list after it
            // is drawn.
            const std::vector<uint64_t> states(list.commands().size(), kTextState);
            found = areas.Take(std::vector<ScreenPass>{{&list, Color::Black()}}, states, kScreen);
        }
        if (test.areas) {
            EXPECT_THAT(found, testing::Optional(testing::UnorderedElementsAreArray(*test.areas))) << test.change;
        } else {
            EXPECT_EQ(found, std::nullopt) << test.change;
        }
    }

    // States for more calls than the passes hold, or for fewer, tell nothing.
    for (const size_t states : {2, 0}) {
        ChangedAreas areas;
        DrawList list;
        list.Begin(Matrix4x4::Ortho(0, 128, 0, 128, -1, 1), kScreen);
        list.AddQuads({}, Glyph(10, 10));
        const std::vector<ScreenPass> passes{{&list, Color::Black()}};
        // The baseline is taken with a fitting count and the passes do not change, so only the
        // wrong number of states can cause the full redraw in the next take.
        areas.Take(passes, std::vector<uint64_t>{kTextState}, kScreen);
        EXPECT_EQ(areas.Take(passes, std::vector<uint64_t>(states, kTextState), kScreen), std::nullopt) << states;
    }
}
