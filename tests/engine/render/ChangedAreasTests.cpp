#include "RenderTest.h"

#include "engine/render/drawing/ChangedAreas.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"

#include <functional>

using namespace Engine;
using namespace Testing;

namespace {

// Of a size whose pixels are exact in the projection.
constexpr RectInt kScreen{0, 0, 128, 128};
constexpr uint64_t kPanelState = 1;
constexpr uint64_t kTextState = 2;

/// A glyph of ten by eight pixels, its bottom left corner given, its look told by its texture coordinate.
Quad Glyph(float x, float y, float look = 0, Color32 color = kWhite)
{
    return MakeQuad({x, y, 10, 8}, {look, 0, 0.1f, 1}, color);
}

/// A screen of a panel with two labels, one above the other, drawn in one call after the panel's.
struct Picture {
    std::vector<Quad> top{Glyph(10, 80), Glyph(20, 80, 0.1f), Glyph(30, 80, 0.2f), Glyph(40, 80), Glyph(50, 80)};
    std::vector<Quad> bottom{Glyph(10, 10, 0.3f), Glyph(20, 10), Glyph(30, 10)};
    Color32 panel = kBlue;
    Matrix4x4 worldToClip = Matrix4x4::Ortho(0, 128, 0, 128, -1, 1);
    std::optional<Color> clear = Color::Black();
    Ref<Material> textMaterial;
    bool hasOverlay = false;

    std::optional<std::vector<RectInt>> TakeIn(ChangedAreas& areas)
    {
        m_list.Begin(worldToClip, kScreen);
        m_list.AddQuads({}, MakeQuad({0, 20, 128, 80}, {}, panel));
        std::vector<Vertex> text;
        for (const Quad& glyph : top) {
            text.insert(text.end(), glyph.begin(), glyph.end());
        }
        for (const Quad& glyph : bottom) {
            text.insert(text.end(), glyph.begin(), glyph.end());
        }
        m_list.AddQuads({.material = textMaterial, .texture = Stage::Solid(Color::White())}, text);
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
        picture.top.push_back(Glyph(static_cast<float>(i % 3 * 50), static_cast<float>(i / 3 * 50)));
    }
    picture.TakeIn(areas);
    for (Quad& glyph : picture.top) {
        glyph = MakeQuad({glyph[0].position.x, glyph[0].position.y, 10, 8}, {0.9f, 0, 0.1f, 1}, kWhite);
    }
    const std::optional<std::vector<RectInt>> found = picture.TakeIn(areas);
    ASSERT_TRUE(found.has_value());
    EXPECT_LE(found->size(), ChangedAreas::kMostAreas);
    for (const Quad& glyph : picture.top) {
        const Vector2Int corner(static_cast<int32_t>(glyph[0].position.x), static_cast<int32_t>(glyph[0].position.y));
        EXPECT_TRUE(std::ranges::any_of(
            *found, [&](RectInt area) { return area.Contains(corner) && area.Contains(corner + Vector2Int(10, 8)); }));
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
        EXPECT_EQ(picture.TakeIn(areas), std::nullopt) << test.change;
    }
}
