/*
 * Exercises sprite sheets from authored template to finished picture. Colours become a template,
 * the template a prototype entity, and the prototype is spawned into sprites that each hold a slot
 * in their sheet's buffers; running a frame brings the slots up to date and builds the draws.
 * Tests then look at one of three stages: components and slots, the draw list, or a captured
 * screen. The manager, the cache, the buffers and the choice of instancing are reached through
 * static calls rather than through the world, so a test that depends on one path sets it first,
 * and those that compare two restart in between.
 */
#include "engine/core/Service.h"
#include "engine/entities/EntityWorlds.h"
#include "engine/render/Display.h"
#include "engine/render/drawing/DrawList.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/textures/Sprite.h"
#include "engine/render/textures/Texture.h"
#include "engine/scene/Scenes.h"
#include "sprites/quads/GOU_BatchQuadRenderer.h"
#include "sprites/sheets/DynamicBufferManager.h"
#include "sprites/sheets/RenderInformation.h"
#include "sprites/sheets/SpriteAuth.h"
#include "sprites/sheets/SpriteComponents.h"
#include "sprites/sheets/SpriteSheetCache.h"
#include "sprites/sheets/SpriteSheetManager.h"
#include "sprites/sheets/SpriteSheetRenderer.h"
#include "sprites/sheets/SpriteSystems.h"
#include "sprites/sheets/SpriteTweens.h"
#include "support/kit/KitTest.h"
#include "support/sprites/SpriteField.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <vector>

using namespace SSR;
using Testing::SpriteField;

namespace {

// Sixteen wide and sixteen high, without a shadow: a negative last component stands for none,
// while zero or more is the shadow's distance. A negative first component mirrors the sprite.
constexpr Vector4 kPlain{16, 16, 0, -1};

class SpriteSheetTest : public Testing::KitTest {
protected:
    // Gives the prototype to spawn from, not a sprite in view. The template is named "bat" at each
    // call, so two calls in a test make two sheets from templates of the same name.
    Entity Convert(const std::vector<Color>& colors)
    {
        return EntityConversion::Convert(*field->world, SpriteField::Author("bat", colors)->sceneObject());
    }

    // Samples after each update, so `count` is also the number of updates that pass. A second call
    // carries on from where the first one stopped.
    std::vector<int32_t> FramesOf(Entity sprite, int count)
    {
        std::vector<int32_t> frames;
        while (std::ssize(frames) < count) {
            RunFrames();
            frames.push_back(field->world->Get<SpriteIndex>(sprite).Value);
        }
        return frames;
    }

    // Optional so that a test can take the whole field down, restart the kit and build a new one
    // in the same body.
    std::optional<SpriteField> field{std::in_place};
};

// Covers a looping animation first, then one that plays once, on the same sprite. The second part
// depends on the state the first leaves, so the order of the two matters.
TEST_F(SpriteSheetTest, AnimationsHoldEachFrameAndLoopOrStop)
{
    using Repetition = SpriteSheetAnimation::RepetitionType;
    const Entity sprite = field->Spawn(Convert({Color::Red(), Color::Green(), Color::Blue()}), {}, kPlain);
    // The first update still shows frame 0, then each frame lasts two updates: 1, 1, 2, 2, and
    // back to 0.
    EXPECT_EQ(FramesOf(sprite, 7), (std::vector{0, 1, 1, 2, 2, 0, 0}));

    auto& animations = field->world->System<SpriteSheetAnimationSystem>();
    // The sprite has frames for idle and dead only. Asked for a hit it answers 0, and asked for
    // dead it answers 1.
    EXPECT_EQ(animations.PlayAnimation(sprite, AnimationType::Hit, Repetition::Once), 0);
    EXPECT_EQ(animations.PlayAnimation(sprite, AnimationType::Dead, Repetition::Once), 1);
    // The three colours take frames 0 to 2 of the sheet, so the dead animation begins at 3. Played
    // once, it stays on 4 instead of going back to 3.
    EXPECT_EQ(FramesOf(sprite, 7), (std::vector{3, 3, 4, 4, 4, 4, 4}));
    EXPECT_FALSE(field->world->Get<SpriteSheetAnimation>(sprite).play);
}

TEST_F(SpriteSheetTest, AnAuthoredSpriteStartsAsItsFirstAnimationSaysAtItsObjectsScaleAndLeavesOutWhatHasNoFrames)
{
    using Repetition = SpriteSheetAnimation::RepetitionType;
    std::vector<float> scales;
    for (const float scale : {1.0F, 2.0F}) {
        // The scale goes into the name, giving "bat1" and "bat2", so each round bakes a sheet
        // under a name of its own.
        const Ref<SpriteAuth> auth = SpriteField::Author(fmt::format("bat{}", scale), {Color::Red(), Color::Green()});
        auth->m_animations[0].loop = false;
        // A state with no sprites at all. It must add no entry to the sprite's buffer of
        // animations, which the count of two below checks.
        auth->m_animations.push_back({.state = AnimationType::Run});
        auth->transform()->SetLocalScale({scale, scale, scale});
        const Entity sprite = EntityConversion::Convert(*field->world, auth->sceneObject());
        EXPECT_EQ(field->world->Get<SpriteSheetAnimation>(sprite).repetition, Repetition::Once);
        EXPECT_EQ(field->world->Get<EntityBuffer<SpriteFramBuffer>>(sprite).size(), 2) << "idle and dead";
        scales.push_back(field->world->Get<Scale2D>(sprite).Value);
    }
    // Only the ratio is checked: doubling the object's scale must double the sprite's, whatever
    // the size of one unit.
    EXPECT_FLOAT_EQ(scales[1], 2 * scales[0]);
}

// Runs three tweens of half a second side by side in steps of a quarter. They write to different
// parts of the sprite, two of them to the same scale component, so neither may overwrite what the
// other has set.
TEST_F(SpriteSheetTest, TweensEndOnTimeAndKeepTheFacing)
{
    EntityWorld& world = *field->world;
    // The width is negative, which faces the sprite the other way. The scale tween below has
    // positive ends only, so the sign has to come from the sprite.
    const Entity sprite = field->Spawn(Convert({Color::Red()}), {}, {-1, 1, 0, 0});
    world.Add(sprite, TweenColorData{{4, 4, 4, 1}, {1, 1, 1, 1}, 0.5F, 0, 1, 0, EaseType::Linear});
    world.Add(
        sprite,
        TweenScale{.from = {2, 2}, .to = {4, 6}, .easeType = EaseType::QuadraticIn, .duration = 0.5F, .times = 1});
    world.Add(sprite, TweenDistanceWithShadow{.to = 1, .easeType = EaseType::Linear, .duration = 0.5F, .times = -1});

    // The colour shows its start in the first frame and then moves: 4, 4 - 3 * 0.5 = 2.5, 1. The
    // size is already halfway in the first frame, and squared easing makes that a quarter: 2 + 2 *
    // 0.25 = 2.5 wide and 2 + 4 * 0.25 = 3 high. The shadow's distance repeats, so it reads 0.5, 1
    // and then 0.5 again.
    const std::pair<float, Vector4> expected[] = {
        {4, {-2.5F, 3, 0, 0.5F}}, {2.5F, {-4, 6, 0, 1}}, {1, {-4, 6, 0, 0.5F}}, {1, {-4, 6, 0, 1}}};
    for (const auto& [red, scale] : expected) {
        runtime->RunFrame(0.25);
        EXPECT_EQ(world.Get<SpriteSheetColor>(sprite).color.x, red);
        EXPECT_EQ(world.Get<SpriteSheetScale>(sprite).value, scale);
    }
}

// Two edge cases of the tweens: a duration of zero, and a repeating shadow tween that is told to
// turn back.
TEST_F(SpriteSheetTest, ATweenOfNoTimeEndsAtOnceAndAShadowThatTurnsBackStaysAtItsEnd)
{
    EntityWorld& world = *field->world;
    const Entity prototype = Convert({Color::Red()});
    const Entity sprite = field->Spawn(prototype, {}, {1, 1, 0, 0});
    const Entity unshadowed = field->Spawn(prototype, {}, kPlain);
    // The same colours as in a tween of half a second, which would show 4 in its first frame. With
    // no duration the end value 1 has to be there at once.
    world.Add(sprite, TweenColorData{{4, 4, 4, 1}, {1, 1, 1, 1}, 0, 0, 1, 0, EaseType::Linear});
    world.Add(sprite, TweenDistanceWithShadow{
                          .to = 1, .easeType = EaseType::Linear, .duration = 0.5F, .times = -1, .pingPong = true});
    world.Add(unshadowed,
              TweenDistanceWithShadow{.to = 1, .easeType = EaseType::Linear, .duration = 0.5F, .times = -1});

    // Without turning back, the third distance would be 0.5 again. Here it reaches 1 in the second
    // frame and holds.
    for (const float distance : {0.5F, 1.0F, 1.0F, 1.0F}) {
        runtime->RunFrame(0.25);
        EXPECT_EQ(world.Get<SpriteSheetColor>(sprite).color.x, 1) << "at its end from the first frame";
        EXPECT_EQ(world.Get<SpriteSheetScale>(sprite).value.w, distance);
        EXPECT_EQ(world.Get<SpriteSheetScale>(unshadowed).value.w, -1) << "a sprite without a shadow keeps none";
    }
}

// The baked vector holds the frame's width and height as fractions of the texture, then its left
// and lower offsets. For the first case that is 64 / 512, 32 / 256, 128 / 512 and 64 / 256.
TEST_F(SpriteSheetTest, AFramesPlaceIsAFractionOfTheFirstFramesTexture)
{
    const struct {
        int32_t width, height;
        Rect frame;
        Vector4 uv;
    } cases[] = {
        {512, 256, {128, 64, 64, 32}, {0.125F, 0.125F, 0.25F, 0.25F}},
        // 21 frame widths of 0.001 each, which is a little more than 21 / 1000 in floats.
        {1000, 1000, {21, 42, 1, 1}, {0.001F, 0.001F, 0.0210000016F, 0.0420000032F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame.x);
        const Ref<Texture> texture = Texture::FromBitmap(Bitmap(c.width, c.height, Color32()));
        const Ref<Sprite> frames[] = {Create<Sprite>(texture, c.frame)};
        // A name that is already recorded is refused, so the frame's x makes one for each case:
        // "sheet128" and "sheet21".
        const auto baked = SpriteSheetCache::BakeSprites(frames, fmt::format("sheet{}", c.frame.x), 0);
        ASSERT_EQ(baked.uvs.size(), 1U);
        EXPECT_EQ(baked.uvs[0], c.uv);
    }
}

// Follows a slot from its old owner to a new one. The dying sprite stays in the world with a tween
// still running, and neither that tween nor a second release may touch the slot once another
// sprite holds it.
TEST_F(SpriteSheetTest, ADyingSpriteNoLongerWritesToItsSlot)
{
    const Entity prototype = Convert({Color::Red()});
    const Entity dying = field->Spawn(prototype, {1, 1}, kPlain);
    const Entity second = field->Spawn(prototype, {2, 2}, kPlain);
    field->Spawn(prototype, {3, 3}, kPlain);
    field->world->Add(dying, TweenScale());
    // Gives up slot 0 but keeps the entity, whereas `DestroyEntity` on the next line frees slot 1
    // and ends its sprite as well.
    SpriteSheetManager::DestroyEntityBuffer(dying);
    SpriteSheetManager::DestroyEntity(second);
    // Takes over slot 0, the place of the dying sprite, and leaves slot 1 free.
    field->Spawn(prototype, {4, 4}, kPlain);
    // Released a second time, now that slot 0 belongs to the new sprite. If this freed the slot
    // again, the new sprite would vanish from the frames checked below.
    SpriteSheetManager::DestroyEntityBuffer(dying);
    RunFrames();

    const SheetSlots slots = *SpriteSheetManager::renderInformation().at(0).LiveSlots(*field->world);
    // A free slot between two live ones stays in the list and is marked, because the slots after
    // it keep their numbers.
    EXPECT_EQ(std::vector(slots.frames.begin(), slots.frames.end()), (std::vector{0, kFreeSlot, 0}));
    // The position is that of the sprite spawned at 4, so the dying one has not written its own
    // over it.
    EXPECT_EQ(slots.matrices[0].x, 4);

    List<int32_t> ids;
    // Asks for three slots while slots 0 and 2 are taken. The free slot 1 is handed out first, and
    // then the buffers grow by slots 3 and 4.
    DynamicBufferManager::UpdateBuffers(field->world->Get<SpriteSheetMaterial>(prototype).material, ids, 3);
    EXPECT_EQ(std::vector(ids.begin(), ids.end()), (std::vector{1, 3, 4}));
}

// Unlike a gap in the middle, free slots at the end are cut from what is drawn, and once no live
// slot is left there is no list at all.
TEST_F(SpriteSheetTest, SlotsFreedAtTheEndAreNotDrawnAndASheetOfOnlyFreedOnesDrawsNothing)
{
    const Entity prototype = Convert({Color::Red()});
    const Entity first = field->Spawn(prototype, {1, 1}, kPlain);
    const Entity last = field->Spawn(prototype, {2, 2}, kPlain);
    RunFrames();
    const RenderInformation& sheet = SpriteSheetManager::renderInformation().at(0);
    SpriteSheetManager::DestroyEntity(last);
    RunFrames();
    // Asked for again after each update, since it tells how the slots stand at that moment.
    const std::optional<SheetSlots> slots = sheet.LiveSlots(*field->world);
    ASSERT_TRUE(slots);
    EXPECT_EQ(std::vector(slots->frames.begin(), slots->frames.end()), std::vector{0})
        << "an instance for each slot drawn";
    SpriteSheetManager::DestroyEntity(first);
    RunFrames();
    EXPECT_FALSE(sheet.LiveSlots(*field->world));
}

// Frames index the table of texture places, so a sheet is drawn only while the two have the same
// length.
TEST_F(SpriteSheetTest, ASheetWhoseUvTableIsNotOneForEachFrameDrawsNothing)
{
    const Entity prototype = Convert({Color::Red(), Color::Green()});
    field->Spawn(prototype, {1, 1}, kPlain);
    RunFrames();
    const RenderInformation& sheet = SpriteSheetManager::renderInformation().at(0);
    // Shows that the sheet draws before the table is changed, so that the refusal below can come
    // only from the extra entry.
    ASSERT_TRUE(sheet.LiveSlots(*field->world));
    const Vector4 extra(1, 1, 0, 0);
    DynamicBufferManager::BakeUvBuffer(field->world->Get<SpriteSheetMaterial>(prototype).material,
                                       std::span(&extra, 1));
    EXPECT_FALSE(sheet.LiveSlots(*field->world));
}

// No frame runs between these spawns, so a slot must be taken at the spawn itself. If it were only
// settled by the next update, sprites spawned together would share one.
TEST_F(SpriteSheetTest, SpritesBoundOneAfterAnotherTakeSlotsOfTheirOwnAndASheetThatIsNotThereTakesNoRoom)
{
    const Entity prototype = Convert({Color::Red()});
    std::set<int32_t> slots;
    for (const float at : {1.0F, 2.0F, 3.0F}) {
        slots.insert(field->world->Get<BufferHook>(field->Spawn(prototype, {at, at}, kPlain)).bufferID);
    }
    // A set drops duplicates, so three entries mean three different slots.
    EXPECT_EQ(slots.size(), 3U);
    // Two that come after one has gone: the first takes its slot, the second one of its own.
    const Entity gone = field->Spawn(prototype, {4, 4}, kPlain);
    const int32_t freed = field->world->Get<BufferHook>(gone).bufferID;
    SpriteSheetManager::DestroyEntity(gone);
    const Entity first = field->Spawn(prototype, {5, 5}, kPlain);
    const Entity second = field->Spawn(prototype, {6, 6}, kPlain);
    EXPECT_EQ(field->world->Get<BufferHook>(first).bufferID, freed);
    EXPECT_NE(field->world->Get<BufferHook>(second).bufferID, freed);
    // A null material stands for a sheet that does not exist, and reserving room for it must do
    // nothing rather than throw.
    EXPECT_NO_THROW(DynamicBufferManager::ReserveSlots(Ref<Material>(), 8));
}

// Checks that a change to any one component reaches the slot by itself. The table pairs each edit
// with the part of the slot it should show up in.
TEST_F(SpriteSheetTest, ASlotTakesEachValueOfItsSpriteThatChangesAloneAndTheFrameThatIsShown)
{
    EntityWorld& world = *field->world;
    const Entity sprite = field->Spawn(Convert({Color::Red(), Color::Green(), Color::Blue()}), {1, 1}, kPlain);
    RunFrames();
    const auto slot = static_cast<size_t>(world.Get<BufferHook>(sprite).bufferID);
    // Reads the slots anew at each call, so every check sees them as the latest update left them.
    // The sprite must be alive, or there would be no list to take.
    const auto slots = [&] { return *SpriteSheetManager::renderInformation().at(0).LiveSlots(world); };

    // Each edit opens one component alone, so a copy that looked at another's change would miss it.
    const struct {
        const char* name;
        std::function<void()> edit;
        std::function<Vector4(const SheetSlots&)> slotted;
        Vector4 expected;
    } cases[] = {
        {"colour",
         [&] { world.Edit<SpriteSheetColor>(sprite).color = {2, 1, 0.5F, 1}; },
         [&](const SheetSlots& s) { return s.colors[slot]; },
         {2, 1, 0.5F, 1}},
        {"size",
         [&] { world.Edit<SpriteSheetScale>(sprite).value = {-8, 24, 0, 0.25F}; },
         [&](const SheetSlots& s) { return s.scales[slot]; },
         {-8, 24, 0, 0.25F}},
        {"shadow's width",
         [&] { world.Edit<SpriteMatrix>(sprite).matrix.w = 3; },
         [&](const SheetSlots& s) { return s.matrices[slot]; },
         {1, 1, 0, 3}},
    };
    // The edits pile up on the same sprite. Each is followed by one update, so its value has to
    // arrive in that update and not a later one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit();
        RunFrames();
        EXPECT_EQ(c.slotted(slots()), c.expected);
    }
    // The animation steps the frame every other update; the slot shows the frame of the same update.
    for (int32_t update = 0; update < 6; ++update) {
        // Six updates take the three frames through a full round at two updates each, so both the
        // steps and the return to the first are seen.
        RunFrames();
        EXPECT_EQ(slots().frames[slot], world.Get<SpriteIndex>(sprite).Value) << update;
    }
}

// Draws one scene through the instanced path and through meshes built on the CPU, checks chosen
// pixels of each, and then compares the two pictures with each other.
TEST_F(SpriteSheetTest, BothPathsDrawTheSamePictureWithOneCallASheetAndTheShadows)
{
    std::vector<Bitmap> pictures;
    for (const bool instanced : {false, true}) {
        // The old field goes before the kit restarts and the new one is built after it, so nothing
        // carries over from the first path into the second.
        field.reset();
        Restart();
        field.emplace();
        SpriteSheetRenderer::SetUseGPUInstancing(instanced);

        // Two templates of one name.
        const Entity red = Convert({Color::Red()});
        const Entity dim = Convert({Color(0, 0.2F, 0)});
        // Takes the first slot of the red sheet and is destroyed before the frame, so both paths
        // have to pass over a free slot ahead of live ones. Its place must show the white
        // background.
        const Entity gone = field->Spawn(red, {48, 16}, kPlain);
        field->Spawn(red, {16, 16}, {-16, 16, 0, -1});
        field->Spawn(red, {48, 44}, {16, 16, 125.25F, 0.5F});
        // A tint above one brightens: green 0.2 times 4 gives 0.8, or 204 of 255. The factor of 2
        // further down gives 0.4, or 102.
        field->world->Set(field->Spawn(dim, {16, 48}, kPlain), SpriteSheetColor{{4, 4, 4, 1}});
        // After those of the others, a tint and a shadow of their own in the same sheet.
        field->world->Set(field->Spawn(dim, {32, 4}, {8, 8, 0, -1}), SpriteSheetColor{{2, 2, 2, 1}});
        field->Spawn(red, {32, 28}, {8, 8, 110.5F, 0.25F});
        SpriteSheetManager::DestroyEntity(gone);
        field->stage.camera->SetBackgroundColor(Color::White());
        // Set up before the frame runs, so that the names sampled during it tell which path was
        // taken.
        const Testing::SampleNames samples;
        RunFrames();
        EXPECT_TRUE(samples.Has(instanced ? "SpriteSheetRenderer..DrawWithGPUInstances"
                                          : "SpriteSheetRenderer..UpdateCPUMeshRenderers"));

        // Quads built on the CPU draw their shadows apart, with a call for all of them.
        EXPECT_EQ(field->stage.Build().commands().size(), instanced ? 2U : 3U);
        pictures.push_back(CaptureScreen());
        // Looks at the picture captured last, so it may be used only after the `push_back` above.
        const auto at = [&](int32_t x, int32_t y) { return Testing::Stage::At(pictures.back(), x, y); };
        EXPECT_EQ(at(16, 16), Color32(255, 0, 0));
        EXPECT_EQ(at(48, 16), Color32(255, 255, 255));
        // The sprite stands at 44 and is lifted by 8, which puts it between 44 and 60. Without the
        // lift it would end at 52 and this pixel would be white.
        EXPECT_EQ(at(48, 58), Color32(255, 0, 0)) << "lifted by half its height";
        EXPECT_NEAR(at(58, 36).r, 255 - 80, 1) << "the shadow, a quarter to the right and a quarter up";
        EXPECT_NEAR(at(16, 48).g, 204, 1) << "a flash";
        EXPECT_NEAR(at(32, 4).g, 102, 1) << "half the flash";
    }
    for (size_t i = 0; i < pictures[0].pixels().size(); ++i) {
        // The paths round differently, so a small distance in colour is let through, about 5 steps
        // of 255. Alpha is left out of it.
        const Vector4 difference(Color(pictures[0].pixels()[i]) - Color(pictures[1].pixels()[i]));
        ASSERT_LT(Length(difference.xyz()), 0.02F) << "pixel " << i;
    }
}

// Follows the built path from no sprite to one and back to none. Converting a prototype alone must
// not create the renderer.
TEST_F(SpriteSheetTest, TheBatchRendererComesWithTheFirstSpriteToDrawAndHidesTheLastOne)
{
    SpriteSheetRenderer::SetUseGPUInstancing(false);
    const Entity prototype = Convert({Color::Red()});
    RunFrames();
    EXPECT_FALSE(Scenes::FindComponent<GOUtility::GOU_BatchQuadRenderer>());

    const Entity sprite = field->Spawn(prototype, {16, 16}, kPlain);
    RunFrames();
    EXPECT_TRUE(Scenes::FindComponent<GOUtility::GOU_BatchQuadRenderer>());
    // A single call, as the sprite has no shadow that would need a second.
    EXPECT_EQ(field->stage.Build().commands().size(), 1U);

    SpriteSheetManager::DestroyEntity(sprite);
    RunFrames();
    EXPECT_TRUE(field->stage.Build().commands().empty());
}

TEST_F(SpriteSheetTest, ASheetsMeshesHoldAllTheSlotsThatItHasRoomFor)
{
    // Sprites that pile up, as drops on the ground do, against a sheet that has room for them all: the meshes have as
    // much room at the first as at the last, or they would grow as the count passes each power of two; and they write
    // only a block beyond the quads in view, or the room of a pile that may never come would cost its memory from the
    // start.
    SpriteSheetRenderer::SetUseGPUInstancing(false);
    const Entity prototype = Convert({Color::Red()});
    struct Vertices {
        size_t room = 0;
        size_t written = 0;
    };
    // Adds up all mesh filters, so the sprites' mesh and the shadows' mesh count together. A
    // filter without a mesh adds nothing.
    const auto meshVertices = [] {
        Vertices vertices;
        for (const Ref<MeshFilter>& filter : Scenes::FindComponents<MeshFilter>()) {
            vertices.room += filter->mesh() ? filter->mesh()->vertexRoom() : 0;
            vertices.written += filter->mesh() ? filter->mesh()->vertices().size() : 0;
        }
        return vertices;
    };
    constexpr int32_t kRoom = 1000;
    constexpr int32_t kAFrame = 50;
    // Rows of 40, so a thousand sprites fill 40 by 25 units and all of them stay within the view.
    const auto place = [](int32_t i) { return Vector2(static_cast<float>(i % 40), static_cast<float>(i / 40)); };
    field->Spawn(prototype, place(0), {16, 16, 100, 0});
    const Ref<Material> material = field->world->Get<SpriteSheetMaterial>(prototype).material;
    // Comes before the first frame, so that the meshes are first made with the whole room.
    DynamicBufferManager::ReserveSlots(material, kRoom);
    // Every buffer a slot writes to has the room, so the crowd's arrival grows none of them in the middle of play.
    const Entity buffers = DynamicBufferManager::GetEntityBuffer(material);
    EXPECT_GE(field->world->Read<SpriteIndexBuffer>(buffers).capacity(), kRoom);
    EXPECT_GE(field->world->Read<MatrixBuffer>(buffers).capacity(), kRoom);
    EXPECT_GE(field->world->Read<SpriteColorBuffer>(buffers).capacity(), kRoom);
    EXPECT_GE(field->world->Read<SpriteScaleBuffer>(buffers).capacity(), kRoom);
    RunFrames();
    const Vertices first = meshVertices();
    // Four corners for each quad and two quads for each slot: 2 * 4 * 1000 = 8000.
    EXPECT_GE(first.room, 2U * 4 * kRoom) << "room for a quad and a shadow for each slot";
    EXPECT_LT(first.written, first.room / 2) << "one sprite in view";
    for (int32_t i = 1; i < kRoom; ++i) {
        field->Spawn(prototype, place(i), {16, 16, 100, 0});
        // Runs a frame after every 50 spawns, so the count passes many sizes at which a mesh could
        // grow. The frame after the loop takes in the last 49.
        if (i % kAFrame == 0) {
            RunFrames();
        }
    }
    RunFrames();
    const Vertices last = meshVertices();
    EXPECT_EQ(last.room, first.room);
    EXPECT_GE(last.written, 4U * kRoom) << "every sprite in view";
}

TEST_F(SpriteSheetTest, EachSheetKeepsItsOwnDrawGroupWhicheverAreDrawn)
{
    // Each sheet takes a group of its own, in the order in which the sheets were made, whether it draws or not: a sheet
    // whose first sprite came between two that were drawn took the group and the mesh of the one after it, which moved
    // on to a group made for it at the end, in the middle of play. Made ready as a battle begins, every sheet finds its
    // group and its mesh there at its first sprite.
    SpriteSheetRenderer::SetUseGPUInstancing(false);
    const std::vector<Color> colors{Color::Red(), Color(0, 1, 0), Color::Blue(), Color::White()};
    std::vector<Entity> sheets;
    for (const Color& color : colors) {
        sheets.push_back(Convert({color}));
    }
    // Finds a sheet's mesh by its material, and gives a null one while no renderer uses that
    // material.
    const auto meshOf = [&](size_t sheet) {
        const Ref<Material> material = field->world->Get<SpriteSheetMaterial>(sheets[sheet]).material;
        for (const Ref<MeshRenderer>& renderer : Scenes::FindComponents<MeshRenderer>()) {
            if (renderer->sharedMaterial() == material) {
                return renderer->sceneObject()->GetComponent<MeshFilter>()->mesh();
            }
        }
        return Ref<Mesh>{};
    };
    const auto show = [&](size_t sheet) {
        field->Spawn(sheets[sheet], {8 + 16 * static_cast<float>(sheet), 16}, kPlain);
        RunFrames();
    };
    // The third sheet is shown before the second, so that the second arrives between two that are
    // already drawn.
    show(0);
    show(2);
    const Ref<Mesh> third = meshOf(2);
    ASSERT_TRUE(third);
    show(1);
    EXPECT_EQ(meshOf(2), third) << "the third sheet keeps its mesh as the second comes into view";

    field->world->FindSystem<SpriteSheetRenderer>()->PrepareSheets();
    // Counts the mesh filters in the scene, so an unchanged number means that no draw group was
    // added.
    const auto made = [] { return Scenes::FindComponents<MeshFilter>().size(); };
    const size_t prepared = made();
    // Given a crowd's room before its first sprite and made ready again, its mesh takes that room then: a quad, four
    // corners, for each slot.
    constexpr int32_t kCrowd = 256;
    DynamicBufferManager::ReserveSlots(field->world->Get<SpriteSheetMaterial>(sheets[3]).material, kCrowd);
    field->world->FindSystem<SpriteSheetRenderer>()->PrepareSheets();
    const Ref<Mesh> fourth = meshOf(3);
    ASSERT_TRUE(fourth);
    EXPECT_GE(fourth->vertexRoom(), size_t{4 * kCrowd}) << "the room of a sheet made ready";
    show(3);
    EXPECT_EQ(made(), prepared) << "a sheet made ready finds its mesh at its first sprite";
    EXPECT_EQ(meshOf(3), fourth);
    // Each sheet has its own column of 16, with middles at 8, 24, 40 and 56, so a sheet drawn with
    // another's mesh or material would show the wrong colour.
    const Bitmap picture = CaptureScreen();
    for (size_t sheet = 0; sheet < colors.size(); ++sheet) {
        EXPECT_EQ(Testing::Stage::At(picture, 8 + 16 * static_cast<int32_t>(sheet), 16), Color32(colors[sheet]))
            << sheet;
    }
}

TEST_F(SpriteSheetTest, BuiltQuadsLayEveryShadowUnderTheSprites)
{
    SpriteSheetRenderer::SetUseGPUInstancing(false);
    const Entity red = Convert({Color::Red()});
    field->Spawn(red, {16, 16}, kPlain);
    // The shadow of a later sprite of the same sheet, and of another sheet, reaches over the first one's middle.
    field->Spawn(red, {16, 30}, {16, 16, 100, 0});
    field->Spawn(Convert({Color::Blue()}), {24, 30}, {16, 16, 100, 0});
    field->stage.camera->SetBackgroundColor(Color::White());
    RunFrames();

    const Bitmap picture = CaptureScreen();
    // Both points lie inside the first sprite, which covers 8 to 24 each way. A shadow drawn over
    // it would darken the red.
    EXPECT_EQ(Testing::Stage::At(picture, 16, 18), Color32(255, 0, 0));
    EXPECT_EQ(Testing::Stage::At(picture, 20, 18), Color32(255, 0, 0));
    // Beyond the first sprite's right edge at 24, so here the shadow shows on the white ground,
    // which proves that it does reach this far.
    EXPECT_NEAR(Testing::Stage::At(picture, 28, 18).g, 255 - 80, 1) << "the shadow on the ground";
}

TEST_F(SpriteSheetTest, BuiltQuadsCoverOnlyTheVisiblePartOfAFrameAndDrawTheSamePicture)
{
    // A square of four red pixels amid clear ones, smoothed over the whole frame when it is enlarged.
    Bitmap pixels(6, 6, Color32(255, 0, 0, 0));
    // Row times six plus column: 14 and 15 are columns 2 and 3 of row 2, while 20 and 21 are the
    // same columns of row 3.
    for (const int32_t at : {14, 15, 20, 21}) {
        pixels.pixels()[at] = Color32(255, 0, 0);
    }
    std::vector<Bitmap> pictures;
    for (const bool trimmed : {false, true}) {
        field.reset();
        Restart();
        field.emplace();
        SpriteSheetRenderer::SetUseGPUInstancing(false);
        const Ref<Sprite> frame = Create<Sprite>(Texture::FromBitmap(pixels), Rect(0, 0, 6, 6));
        if (trimmed) {
            // Leaves one clear pixel around the red square, because smoothing spreads the red into
            // its neighbours. A tighter cut would slice off that soft edge and change the picture.
            frame->SetVisibleRect({1, 1, 4, 4});
        }
        const Ref<SpriteAuth> auth = SceneObject::CreateTemplate("dot")->AddComponent<SpriteAuth>();
        auth->m_animations = {{.samples = 1, .sprites = {frame}}};
        field->Spawn(EntityConversion::Convert(*field->world, auth->sceneObject()), {32, 32}, {48, 48, 0, -1});
        field->stage.camera->SetBackgroundColor(Color::White());
        RunFrames();

        pictures.push_back(CaptureScreen());
        const DrawList& list = field->stage.Build();
        ASSERT_EQ(list.commands().size(), 1U);
        const std::span<const Vertex> quad = list.vertices().first(4);
        // Enlarged to 48, each of the six pixels covers 8 units and the whole frame spans 8 to 56.
        // Cutting one pixel from each side gives 16 to 48. Corner 0 is the upper left and corner 2
        // the lower right.
        EXPECT_EQ(quad[0].position, Vector3(trimmed ? 16 : 8, trimmed ? 48 : 56, 0));
        EXPECT_EQ(quad[2].position, Vector3(trimmed ? 48 : 56, trimmed ? 16 : 8, 0));
    }
    EXPECT_EQ(Testing::Stage::At(pictures[1], 32, 32), Color32(255, 0, 0));
    // Compared exactly, with no tolerance, since trimming may drop only what was fully clear.
    EXPECT_TRUE(std::ranges::equal(pictures[0].pixels(), pictures[1].pixels()));
}

TEST_F(SpriteSheetTest, BuiltQuadsLeaveOutWhatTheMainCameraCannotSee)
{
    SpriteSheetRenderer::SetUseGPUInstancing(false);
    const Entity red = Convert({Color::Red()});
    field->Spawn(red, {16, 16}, kPlain);
    // Mirrored, reaching into the view across its left edge.
    field->Spawn(red, {-4, 40}, {-16, 16, 0, -1});
    // Far beyond each side of the view, each with its shadow.
    for (const Vector2 away : {Vector2(300, 16), Vector2(-300, 16), Vector2(16, 300), Vector2(16, -300)}) {
        field->Spawn(red, away, {16, 16, 100, 0});
    }
    field->stage.camera->SetBackgroundColor(Color::White());
    // A quad is two triangles, hence six indices, and sprites and shadows both count.
    const auto quadsDrawn = [this] {
        uint32_t indices = 0;
        for (const DrawCommand& command : field->stage.Build().commands()) {
            indices += command.indexCount;
        }
        return indices / 6;
    };
    RunFrames();
    // Only the two sprites near the left edge remain; the four far ones and their shadows add
    // nothing.
    EXPECT_EQ(quadsDrawn(), 2U);
    Bitmap picture = CaptureScreen();
    EXPECT_EQ(Testing::Stage::At(picture, 16, 16), Color32(255, 0, 0));
    // The mirrored sprite covers -12 to 4, so a strip of it is in view. Its width of -16 has to be
    // taken by size, not by sign, when its edges are tested.
    EXPECT_EQ(Testing::Stage::At(picture, 1, 40), Color32(255, 0, 0)) << "the part of the mirrored one in view";

    // The view follows the camera: there, only the sprite on its right and its shadow show.
    field->stage.camera->transform()->SetPosition({300, 32, -10});
    RunFrames();
    EXPECT_EQ(quadsDrawn(), 2U);
    picture = CaptureScreen();
    // With the camera at 300, the middle of the screen at 32 is where the sprite at 300 stands.
    EXPECT_EQ(Testing::Stage::At(picture, 32, 16), Color32(255, 0, 0));
    EXPECT_NEAR(Testing::Stage::At(picture, 34, 4).g, 255 - 80, 1) << "its shadow";
}

// Plays three battles on the same template and clears up after each. Growth from one round to the
// next would show as a rising number of live objects.
TEST_F(SpriteSheetTest, ABattlesEndLeavesNothingBehind)
{
    const Ref<SpriteAuth> auth = SpriteField::Author("bat", {Color::Red()});
    std::vector<size_t> objects;
    for (int battle = 0; battle < 3; ++battle) {
        const Entity prototype = EntityConversion::Convert(*field->world, auth->sceneObject());
        for (int i = 0; i < 3000; ++i) {
            field->Spawn(prototype, {}, {1, 1, 0, 0});
        }
        RunFrames();
        EXPECT_EQ(field->stage.Build().commands().size(), 2U)
            << "3,000 sprites in a mesh, and their shadows in another";

        // The world goes first, then the recorded sheets and their buffers, and a frame runs
        // before the count so that anything put off until then is over.
        field->world->Dispose();
        SpriteSheetCache::Clear();
        DynamicBufferManager::Clear();
        RunFrames();
        objects.push_back(Objects::liveCount());
        // The next battle needs a world that the manager knows and that has the sprite systems, or
        // its spawns would have nothing to work in.
        field->world = Service<EntityWorlds>().Create("Next");
        SpriteSheetManager::SetWorld(field->world);
        AddSpriteSystems(*field->world);
    }
    // The first round is compared with the last, not with the state before any battle, so objects
    // made once and kept do not count as left behind.
    EXPECT_EQ(objects.front(), objects.back());
}

TEST_F(SpriteSheetTest, ATrimmedFrameOfAWideSheetTakesItsPartByItsOwnWidthAndHeight)
{
    const Ref<Sprite> frame = Create<Sprite>(Texture::FromBitmap(Bitmap(12, 6, Color32(255, 0, 0))), Rect(0, 0, 6, 4));
    frame->SetVisibleRect({3, 1, 2, 2});
    const Ref<Sprite> frames[] = {frame};
    const auto baked = SpriteSheetCache::BakeSprites(frames, "wide", 0);
    ASSERT_EQ(baked.visibleParts.size(), 1U);
    // Measured within the frame and not the sheet: 3 / 6, 1 / 4, 2 / 6 and 2 / 4. The frame is not
    // square, so mixing up width and height would give other numbers.
    EXPECT_EQ(baked.visibleParts[0], Vector4(0.5F, 0.25F, 2.0F / 6, 0.5F));

    SpriteSheetRenderer::SetUseGPUInstancing(false);
    const Ref<SpriteAuth> auth = SceneObject::CreateTemplate("wide")->AddComponent<SpriteAuth>();
    auth->m_animations = {{.samples = 1, .sprites = {frame}}};
    field->Spawn(EntityConversion::Convert(*field->world, auth->sceneObject()), {32, 32}, {48, 48, 0, -1});
    RunFrames();
    const DrawList& list = field->stage.Build();
    ASSERT_EQ(list.commands().size(), 1U);
    // Texture coordinates run from 0 to 1, so these starting values give way to the first corner.
    // Taking the extremes makes the check independent of the order of the corners.
    float low = 1;
    float high = 0;
    for (const Vertex& corner : list.vertices().first(4)) {
        low = std::min(low, corner.uv.y);
        high = std::max(high, corner.uv.y);
    }
    // The frame is half the sheet's width and two thirds of its height; its part starts a quarter up it and covers
    // half.
    EXPECT_NEAR(low, 1.0F / 6, 1e-5F);
    EXPECT_NEAR(high, 1.0F / 2, 1e-5F);
}

// The second attempt brings two frames under the taken name. A length of 2 or another material
// afterwards would show that the refusal came too late.
TEST_F(SpriteSheetTest, ANameRecordedAlreadyIsRefusedAndItsSheetKeepsItsFrames)
{
    const Ref<Texture> texture = Texture::FromBitmap(Bitmap(8, 8, Color32()));
    const Ref<Sprite> one[] = {Create<Sprite>(texture, Rect(0, 0, 4, 4))};
    const Ref<Sprite> two[] = {Create<Sprite>(texture, Rect(0, 0, 4, 4)), Create<Sprite>(texture, Rect(4, 0, 4, 4))};
    const Ref<Material> first = SpriteSheetCache::BakeSprites(one, "twice", 0).material;
    EXPECT_THROW(SpriteSheetCache::BakeSprites(two, "twice", 0), std::invalid_argument);
    EXPECT_EQ(SpriteSheetCache::GetLength("twice"), 1);
    EXPECT_EQ(SpriteSheetCache::GetMaterial("twice"), first);
}

} // namespace
