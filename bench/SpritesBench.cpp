/*
 * Times a full frame of the sprite sheet renderer together with floating texts, through to the
 * draw commands. The scene is filled first, a few frames let it settle, and after that the loop
 * alternates a run frame with a stage build.
 */
#include "Allocations.h"

#include "engine/core/Random.h"
#include "engine/render/drawing/DrawList.h"
#include "sprites/sheets/SpriteSheetRenderer.h"
#include "support/kit/KitTest.h"
#include "support/sprites/SpriteField.h"

using namespace Engine;

namespace {

/// A frame of 2,000 animated sprites with shadows, of 8 sheets, under 200 floating texts, up to its draw calls. The
/// argument picks the path: 0 batches on the processor, as the phone does, and 1 instances.
void SpriteSheets(benchmark::State& state)
{
    constexpr int32_t kSheets = 8;
    constexpr int32_t kSpritesPerSheet = 250;
    constexpr int32_t kTexts = 200;
    // Long enough that no text expires during the run, which would shrink the load.
    constexpr float kLongLife = 1e6F;

    Testing::TestRun run;
    Testing::StartKit(run);
    // A static setting, made before the sprites exist. It outlasts this run, so each run must set
    // it for itself.
    SSR::SpriteSheetRenderer::SetUseGPUInstancing(state.range(0) != 0);
    const Testing::SpriteField field(1000);
    // A point in the circle of radius 500 around (500, 500), so both coordinates stay between 0
    // and 1000.
    const auto somewhere = [] { return Vector2(500, 500) + Random::Global().InsideUnitCircle() * 500; };
    for (int32_t sheet = 0; sheet < kSheets; ++sheet) {
        // Authored anew in each pass, so the 250 sprites of a pass share one prototype and the
        // passes do not share theirs.
        const auto auth = Testing::SpriteField::Author("monster", std::vector(8, Color::Red()));
        const Entity prototype = EntityConversion::Convert(*field.world, auth->sceneObject());
        for (int32_t i = 0; i < kSpritesPerSheet; ++i) {
            field.Spawn(prototype, somewhere(), {40, 40, 100.4F, 0});
        }
    }
    const auto texts = Testing::SpriteField::AddTexts();
    for (int32_t i = 0; i < kTexts; ++i) {
        texts->AddText(std::string_view("1234"), somewhere(), kLongLife, Color::White());
    }
    // The new sprites and texts go through three frames before the draw calls are counted and the
    // timing starts.
    run.RunFrames(3);
    state.counters["draw calls"] = static_cast<double>(field.stage.Build().commands().size());

    const AllocationCounter allocations(state);
    for (auto _ : state) {
        run.RunFrames();
        benchmark::DoNotOptimize(field.stage.Build().commands().data());
    }
}
BENCHMARK(SpriteSheets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
