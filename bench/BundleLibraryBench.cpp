/*
 * Measures the asset library while 600 bundles are open: its update in a frame with nothing to
 * load, and the load and release of an asset it already holds. Both benchmarks first build an
 * `OpenBundles`, which fills a shelf, starts it and loads one text per guid, and only then start
 * counting allocations.
 */
#include "Allocations.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Clock.h"
#include "kit/core/assets/caches/AssetManager.h"
#include "support/dynamo/BundleShelf.h"
#include "support/kit/KitTest.h"

namespace {

using namespace OrvenKit;
using Testing::BundleShelf;

/// The library with that many bundles open, each held by an asset.
struct OpenBundles {
    explicit OpenBundles(uint64_t count)
    {
        Testing::StartKit(run);
        BundleShelf shelf;
        for (uint64_t guid = 1; guid <= count; ++guid) {
            shelf.AddText(guid, {});
        }
        // Comes after the last text is added and before the first load, which asks for the shelf's
        // paths.
        shelf.Start();
        for (uint64_t guid = 1; guid <= count; ++guid) {
            Hold(BundleShelf::TextPath(guid));
        }
    }

    static HandleRef<IAssetHandle> Hold(std::string_view path)
    {
        return AssetManager::sharedInstance().Load(path, &TypeOf<TextAsset>(), AssetTag::None,
                                                   AssetLoadFlag::StrongReferences);
    }

    Testing::TestRun run;
};

/// The argument is the time between frames in milliseconds. Above 8000, every frame is one that looks at all bundles.
void BundlesIdleUpdateWith600Open(benchmark::State& state)
{
    const OpenBundles bundles(600);
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        // Milliseconds to seconds: 16 advances the clock by 0.016, 8001 by 8.001.
        Clock::Advance(static_cast<double>(state.range(0)) / 1000);
        AssetLoader::TickAsyncLoading();
        ABMApi::Update();
    }
    state.counters["open"] = static_cast<double>(Bundle::All().size());
}
BENCHMARK(BundlesIdleUpdateWith600Open)->Arg(16)->Arg(8001);

void BundlesCachedLoadAndRelease(benchmark::State& state)
{
    const OpenBundles bundles(600);
    // Guid 300 is among the 1 to 600 loaded by the constructor, so the loop does not measure a
    // first load.
    const std::string path = BundleShelf::TextPath(300);
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        HandleRef<IAssetHandle> handle = OpenBundles::Hold(path);
        AssetHandleHelper::Free(handle);
    }
}
BENCHMARK(BundlesCachedLoadAndRelease);

} // namespace
