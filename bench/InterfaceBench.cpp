/*
 * Times whole interface frames over one fixed scene. The constructor builds the scene and settles
 * it with two frames and a draw; Measure then applies the caller's change, runs a frame and draws,
 * once per iteration. The idle case passes an empty change and the moving case shifts the grid, so
 * the gap between them is the price of movement.
 */
#include "Allocations.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/images/Image.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/scrolling/ScrollView.h"
#include "engine/ui/text/Label.h"
#include "support/engine/TestCanvas.h"
#include "support/engine/TestRun.h"

namespace {

using namespace Engine;

/// A bag of 500 nodes, all in sight: a hundred buttons, each with two pictures and two outlined texts.
struct Bag : Testing::TestRun, Testing::TestCanvas {
    Bag()
    {
        const auto view = Add<Image, Mask, ScrollView>({0, 0, 1000, 2000});
        grid = Add<GridLayout>({0, 0, 1000, 2000}, view->transform());
        // Cells of 100 by 200 in a grid of 1000 by 2000 make 10 columns and 10 rows, just enough
        // for the 100 buttons.
        grid->SetCellSize({100, 200});
        view->SetContent(grid->rectTransform());
        for (int index = 0; index < 100; ++index) {
            const Ref<Transform> cell = Add<Image, Button>({}, grid->transform())->transform();
            Add<Image>({10, 100, 80, 80}, cell);
            Add<Image>({70, 170, 30, 30}, cell);
            for (const float height : {0.0f, 50.0f}) {
                const auto label = Add<Label>({0, height, 100, 50}, cell);
                // The text at height 0 is the same on each button; the one at 50 differs, from x0
                // and x7 up to x693.
                label->SetText(height == 0 ? "宝箱" : "x" + std::to_string(index * 7));
                label->SetOutline(Color::Black(), 3);
            }
        }
        RunFrames(2);
        Draw();
    }

    /// All that the engine does for a frame, up to the driver.
    void Measure(benchmark::State& state, const std::function<void()>& change)
    {
        // The counts are static and already hold the set-up's work, so their start values are
        // subtracted below. The results are totals of the run, not per frame.
        const uint64_t shaped = Label::shapingCount();
        const uint64_t laidOut = Layout::rebuildCount();
        {
            const AllocationCounter allocations(state);
            for (auto _ : state) {
                change();
                runtime->RunFrame();
                benchmark::DoNotOptimize(&Draw());
            }
        }
        state.counters["shapings"] = static_cast<double>(Label::shapingCount() - shaped);
        state.counters["layouts"] = static_cast<double>(Layout::rebuildCount() - laidOut);
        state.counters["drawCalls"] = static_cast<double>(Draw().commands().size());
    }

    Ref<GridLayout> grid;
};

void InterfaceIdle500Nodes(benchmark::State& state)
{
    Bag().Measure(state, [] {});
}

void InterfaceMoving500Nodes(benchmark::State& state)
{
    Bag bag;
    float turn = 0;
    // The phase grows by one radian a frame, so x runs through 0.84, 0.91, 0.14 and so on: a new
    // place each time, within one unit of the start.
    bag.Measure(state, [&] { bag.grid->transform()->SetLocalPosition({std::sin(++turn), 0}); });
}

BENCHMARK(InterfaceIdle500Nodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(InterfaceMoving500Nodes)->Unit(benchmark::kMicrosecond);

} // namespace
