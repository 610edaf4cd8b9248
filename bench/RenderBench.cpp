/*
 * Times the stages of drawing: decoding a picture, batching sprites into draw commands, rendering
 * whole frames, and simulating particles. The sprite and particle cases share Crowd, which owns
 * the test run, the stage and an atlas, and fills the scene on construction. Cases that call
 * stage.Build stop at the command list, while DrawCrowd opens an offscreen display and runs the
 * runtime with drawing on.
 */
#include "Allocations.h"

#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/render/Display.h"
#include "engine/render/drawing/RenderLoop.h"
#include "engine/render/image/Png.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/tiles/Grid.h"
#include "engine/render/tiles/Tilemap.h"
#include "engine/render/tiles/TilemapRenderer.h"
#include "engine/scene/Transform.h"
#include "support/engine/Stage.h"
#include "support/engine/TestRun.h"

using namespace Engine;

namespace {

/// The window on a desktop of 1080 lines.
constexpr PixelSize kScreen{458, 993};
constexpr float kFigureSize = 40;
constexpr int32_t kTileSize = 64;

/// A floor under a crowd, all from one atlas.
struct Crowd {
    explicit Crowd(int32_t count)
    {
        // A fixed seed gives the same places and sorting orders in each run, so results can be
        // compared.
        Random random(1);
        for (int32_t i = 0; i < count; ++i) {
            // Keeps a figure of 40 units inside the screen when placed by its corner: x stays up
            // to 418 and y up to 953.
            const Vector2 place(random.Range(0.0f, kScreen.width - kFigureSize),
                                random.Range(0.0f, kScreen.height - kFigureSize));
            const auto figure = SceneObject::Create("Figure")->AddComponent<SpriteRenderer>();
            // Walks the 16 by 16 frames of the atlas and starts over after 256. Figure 300 gets
            // column 12 and row 2, so its frame begins at (768, 128).
            const Rect frame(static_cast<float>(i % 16 * 64), static_cast<float>(i / 16 % 16 * 64), 64, 64);
            // 64 / 40 = 1.6 pixels to a unit, which makes a frame of 64 pixels 40 units wide.
            figure->SetSprite(Create<Sprite>(atlas, frame, Vector2(), 64 / kFigureSize));
            figure->SetSortingOrder(random.Range(0, 100));
            figure->transform()->SetPosition(place);
        }
    }

    void AddFloor() const
    {
        const Ref<SceneObject> floor = SceneObject::Create("Floor");
        floor->AddComponent<Grid>()->SetCellSize({kTileSize, kTileSize});
        const auto renderer = floor->AddComponent<TilemapRenderer>();
        renderer->SetSharedMaterial(BuiltinMaterial(BuiltinShader::Copy));
        renderer->SetSortingLayerName("Ground");
        const Ref<Tilemap> map = floor->AddComponent<Tilemap>();
        // One pixel to a unit makes the sprite as large as a grid cell of 64. The single tile is
        // shared by the 10,000 cells.
        const auto tile =
            Create<Tile>(Create<Sprite>(atlas, Rect(0, 0, kTileSize, kTileSize), Vector2(0.5f, 0.5f), 1.0f));
        for (int32_t i = 0; i < 100 * 100; ++i) {
            // Cells run from (-50, -50) to (49, 49), so the floor is 6,400 units across, far
            // larger than the screen.
            map->SetTile({i % 100 - 50, i / 100 - 50}, tile);
        }
    }

    // Members are built in this order and destroyed in reverse, so the run exists before the stage
    // and the atlas and outlives them. The constructor's body, which creates scene objects, comes
    // after the three.
    Testing::TestRun run;
    Testing::Stage stage{kScreen.width, kScreen.height};
    Ref<Texture> atlas = Texture::FromBitmap(Bitmap(1024, 1024, Color32(90, 160, 60, 200)));
};

/// Culling, sorting and batching, without the driver.
/// A picture of 1024 by 512 pixels as the packer writes them, read back: flat fields with edges, soft gradients, and a
/// band of noise, which compresses worst.
void DecodePicture(benchmark::State& state)
{
    Bitmap picture(1024, 512);
    uint32_t seed = 1;
    for (int32_t y = 0; y < picture.height(); ++y) {
        for (int32_t x = 0; x < picture.width(); ++x) {
            // A linear congruential step whose unsigned overflow wraps by design. The low bits of
            // such a generator repeat quickly, hence the shift by 16 for the noise.
            seed = seed * 1103515245 + 12345;
            const auto noise = static_cast<uint8_t>(seed >> 16);
            const bool inShape = (x / 64 + y / 64) % 3 == 0;
            // The top 64 rows are noise. Below, squares of 64 pixels alternate along diagonals:
            // the one at column 2, row 1 has the sum 3 and gets the gradient. x / 4 and y / 2 both
            // end at 255, so they fit a byte. Flat squares have a fully transparent column at each
            // multiple of 64.
            picture.At(x, y) = y < 64    ? Color32(noise, noise, noise, 255)
                               : inShape ? Color32(static_cast<uint8_t>(x / 4), static_cast<uint8_t>(y / 2), 200, 255)
                                         : Color32(30, 60, 90, static_cast<uint8_t>(x % 64 == 0 ? 0 : 255));
        }
    }
    const std::vector<uint8_t> png = EncodePng(picture);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodePng(png));
    }
    state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(DecodePicture)->Unit(benchmark::kMillisecond);

void BatchSprites(benchmark::State& state)
{
    const Crowd crowd(2000);
    // This first Build also takes any one-time work out of the timed loop and the allocation
    // count.
    state.counters["draw calls"] = static_cast<double>(crowd.stage.Build().commands().size());
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(crowd.stage.Build().commands().data());
    }
}
BENCHMARK(BatchSprites)->Unit(benchmark::kMillisecond);

/// A whole frame up to its last pixel. The CPU time includes a software driver's threads.
void DrawCrowd(benchmark::State& state)
{
    // With an argument of 0 the floor is drawn alone, a base to subtract from the crowds of 1,000
    // and 2,000.
    Crowd crowd(static_cast<int32_t>(state.range(0)));
    crowd.AddFloor();
    Service<Display>().Open({.offscreen = true});
    CaptureScreen();
    for (auto _ : state) {
        crowd.run.runtime->RunFrame(Draw::Yes);
    }
    state.counters["draw calls"] = Service<RenderLoop>().stats().drawCalls;
}
// Process CPU time adds up the threads, so it can exceed the time passed; real time therefore
// decides how many iterations run.
BENCHMARK(DrawCrowd)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

/// 100 effects of 50 particles: a frame of simulation, and their batching.
void RunParticles(benchmark::State& state)
{
    // No figures: the crowd serves here for its run and stage.
    Crowd crowd(0);
    for (int32_t i = 0; i < 100; ++i) {
        const auto system = SceneObject::Create("Effect")->AddComponent<ParticleSystem>();
        system->transform()->SetPosition({200, 500, 0});
        system->shape.enabled = true;
        system->sizeOverLifetime = {.enabled = true, .size = Curve::Linear(0, 1, 1, 0)};
    }
    // Six seconds pass before timing, so the measured frames start from effects in full flow
    // instead of empty ones.
    crowd.run.RunSeconds(6);
    crowd.stage.Build();
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        crowd.run.RunFrames();
        benchmark::DoNotOptimize(crowd.stage.Build().commands().data());
    }
}
BENCHMARK(RunParticles)->Unit(benchmark::kMillisecond);

} // namespace
