// The game's lists lay themselves out again at each step of a scroll, in a battle too, where a chest's reels scroll
// for a second and more, and its effects play their particles on the canvas: laying a group out again, and drawing
// an effect's particles again, take nothing from the heap.

#include "engine/core/types/Member.h"
#include "engine/platform/Json.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/ui/canvas/UIParticle.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/scrolling/RecyclingScrollView.h"
#include "support/allocations/Allocations.h"
#include "support/engine/EngineTest.h"
#include "support/engine/TestCanvas.h"

namespace TansyGame {
namespace {

using namespace Engine;

class ListLayouts : public Testing::HeapCounted<Testing::EngineTest>, public Testing::TestCanvas {};

TEST_F(ListLayouts, LayingOutAgainTakesNothingFromTheHeap)
{
    // A column of rows of cells, the shape of a list of reels, and a grid beside it.
    const auto column = Add<ColumnLayout>({0, 0, 400, 1000});
    const auto grid = Add<GridLayout>({500, 0, 320, 1000});
    std::vector<Ref<RowLayout>> rows;
    for (int line = 0; line < 6; ++line) {
        const auto row = Add<RowLayout>({0, 0, 400, 100}, column->transform());
        rows.push_back(row);
        for (int cell = 0; cell < 4; ++cell) {
            Node({0, 0, 80, 80}, row->transform());
            Node({}, grid->transform());
        }
    }
    RunFrames();

    const uint64_t rebuildsBefore = Layout::rebuildCount();
    const uint64_t before = Testing::AllocationCount();
    for (int step = 1; step <= 10; ++step) {
        column->SetSpacing(static_cast<float>(step));
        grid->SetSpacing({static_cast<float>(step), 0});
        for (const Ref<RowLayout>& row : rows) {
            row->SetSpacing(static_cast<float>(step));
        }
        RunFrames();
    }
    EXPECT_GT(Layout::rebuildCount(), rebuildsBefore + 10) << "laid out again";
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
}

/// A chest's reels turn past hundreds of cells in a second and more: the view kept the cells in sight in a queue of
/// blocks, which took a block anew each time they scrolled past the end of its last, every 64 cells.
TEST_F(ListLayouts, AListScrolledFarRecyclesItsCellsWithoutTheHeap)
{
    const auto view = Add<RecyclingScrollView>({0, 0, 200, 500});
    const auto column = Add<ColumnLayout>({0, 0, 200, 500}, view->transform());
    view->SetContent(column->rectTransform());
    view->SetHorizontal(false);
    view->SetVertical(true);
    view->SetCount(RecyclingScrollView::kEndless);
    const Ref<RectTransform> idle = Node({});
    view->SetSource({
        .take = [&](int32_t) -> Ref<Transform> {
            return idle->childCount() > 0 ? idle->child(idle->childCount() - 1) : Node({0, 0, 200, 100});
        },
        .giveBack = [&](Ref<Transform> cell) { cell->SetParent(idle, KeepWorld::No); },
        .fill = [](Ref<Transform>, int32_t) {},
    });
    view->Refill();
    const auto scrollTo = [&](int32_t index) {
        view->ScrollToCellWithinTime(index, 1);
        for (int frame = 0; frame < 90; ++frame) {
            RunFrames();
        }
        ASSERT_EQ(view->firstIndex(), index);
    };
    // Its first turns, each way, make the cells in sight and give the lists that a turn's steps fill their room.
    scrollTo(600);
    scrollTo(50);

    for (const int32_t index : {600, 300, 900}) {
        const uint64_t before = Testing::AllocationCount();
        scrollTo(index);
        EXPECT_EQ(Testing::AllocationCount() - before, 0u) << index;
    }
}

/// A chest's effects draw their particles on the canvas at every frame while they play, where each drawing made a new
/// list of the particles' quads.
TEST_F(ListLayouts, AnEffectsParticlesDrawnAgainOnTheCanvasTakeNothingFromTheHeap)
{
    const Ref<SceneObject> effect = SceneObject::Create("effect");
    effect->transform()->SetParent(Node({400, 900, 200, 200}));
    effect->AddComponent<UIParticle>()->SetScale(100);
    const Ref<SceneObject> sparks = SceneObject::Create("sparks");
    sparks->transform()->SetParent(effect->transform());
    // A steady stream that moves, so that every frame draws the particles anew, as many of them as the last.
    WriteFields(*sparks->AddComponent<ParticleSystem>(),
                Json::Parse(R"({"main": {"loop": true, "duration": 1, "startLifetime": 0.5, "startSize": 0.2,
                                         "startSpeed": 1, "maxParticles": 200},
                                "emission": {"rateOverTime": 200}})"));
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames();
        Draw();
    }
    const size_t quads = Draw().commands().size();

    const uint64_t before = Testing::AllocationCount();
    for (int frame = 0; frame < 10; ++frame) {
        RunFrames();
        Draw();
    }
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_GT(sparks->GetComponent<ParticleSystem>()->particleCount(), 40) << "a stream of particles";
    EXPECT_GT(quads, 0u);
}

/// An interface's effect of one burst of 36 sparks, which plays as it wakes.
struct Burst {
    Ref<SceneObject> effect;
    Ref<UIParticle> drawing;
    Ref<ParticleSystem> sparks;
};

Burst MakeBurst(ListLayouts& canvas)
{
    Burst burst;
    burst.effect = SceneObject::Create("effect");
    burst.effect->transform()->SetParent(canvas.Node({400, 900, 200, 200}));
    burst.drawing = burst.effect->AddComponent<UIParticle>();
    burst.drawing->SetScale(100);
    const Ref<SceneObject> sparks = SceneObject::Create("sparks");
    sparks->transform()->SetParent(burst.effect->transform());
    burst.sparks = sparks->AddComponent<ParticleSystem>();
    WriteFields(*burst.sparks,
                Json::Parse(R"({"main": {"loop": false, "duration": 0.8, "startLifetime": 0.6, "startSize": 0.2,
                                         "startSpeed": 1},
                                "emission": {"rateOverTime": 0, "bursts": [{"count": 36}]}})"));
    return burst;
}

/// A chest's effects come from their pool minutes into a fight: a burst's first play drew its particles into lists that
/// grew by steps, and each play found its systems again, into new lists.
TEST_F(ListLayouts, AnEffectsBurstDrawsIntoItsRoomAndPlaysAgainFromItsPoolWithoutTheHeap)
{
    const Burst burst = MakeBurst(*this);
    RunFrames();
    ASSERT_EQ(burst.sparks->particleCount(), 36);
    uint64_t before = Testing::AllocationCount();
    const size_t built = burst.drawing->UpdateMesh(1).quads().size();
    EXPECT_LE(Testing::AllocationCount() - before, 3u) << "its quads, its mesh's and its mesh's runs, once each";
    EXPECT_EQ(built, 36u);
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames();
        Draw();
    }

    for (int play = 0; play < 3; ++play) {
        SCOPED_TRACE(play);
        burst.effect->SetActive(false);
        RunFrames();
        before = Testing::AllocationCount();
        burst.effect->SetActive(true);
        RunFrames();
        const size_t quads = Draw().commands().size();
        // The first play from the pool also takes a place in the scheduler's list of objects woken again.
        EXPECT_LE(Testing::AllocationCount() - before, play == 0 ? 1u : 0u);
        EXPECT_GT(quads, 0u) << "drawn again";
    }
}

/// The effects that a chest's windows play wait in their pools from the battle's start, spawned there once: one that
/// took its room as it was spawned draws its first sparks without the heap, where its first drawing took its quads and
/// its mesh's two lists.
TEST_F(ListLayouts, AnEffectGivenItsRoomInItsPoolDrawsItsFirstBurstWithoutTheHeap)
{
    const Burst burst = MakeBurst(*this);
    // Spawned into its pool: its systems wake and start unseen, and it goes back.
    RunFrames();
    burst.drawing->MakeRoom();
    burst.effect->SetActive(false);
    RunFrames();

    const uint64_t before = Testing::AllocationCount();
    burst.effect->SetActive(true);
    RunFrames();
    ASSERT_EQ(burst.sparks->particleCount(), 36);
    const size_t built = burst.drawing->UpdateMesh(1).quads().size();
    EXPECT_LE(Testing::AllocationCount() - before, 1u) << "a place in the scheduler's list of the objects woken again";
    EXPECT_EQ(built, 36u);
}

} // namespace
} // namespace TansyGame
