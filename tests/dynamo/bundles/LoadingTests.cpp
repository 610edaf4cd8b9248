/*
 * Loads small bundles from disk, both at once and over several frames, and checks what callers
 * receive, which references are counted and when bundles close. A typical test fills the shelf,
 * starts the library, requests loads and runs frames until the callbacks have put their results
 * into texts, where a load that brought no asset shows as "nothing". It then compares reference
 * counts, open bundles, live records and the log. Releasing a record and closing its bundle are
 * separate steps: counts fall at once, but the bundle waits for a sweep, so tests either let time
 * pass or force one.
 */
#include "dynamo/LibraryTest.h"

#include "engine/assets/DataAsset.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Json.h"
#include "kit/base/data/Dataset.h"
#include "kit/core/assets/bundles/AssetBundleRef.h"
#include "kit/core/assets/bundles/BundleInfo.h"
#include "kit/core/assets/loading/AssetType.h"
#include "kit/core/assets/records/AssetObject.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <ranges>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Dynamo {

/// Refers to an asset of another bundle.
class Letter final : public DataAsset {
    ENGINE_TYPE(Letter, DataAsset);

public:
    Ref<TextAsset> body;
};

ENGINE_REGISTER(Letter)
{
    // This name has to match the key in the JSON that a test writes for a Letter, since the
    // reference is read through it.
    type.Field("body", &Letter::body);
}

using BundleLoading = LibraryTest;

TEST_F(BundleLoading, OpensDependenciesFirstAndCountsThemUntilTheRecordGoes)
{
    // Bundle 9 refers to the text in bundle 1 and also depends on 2, while 3 belongs to nobody.
    // Hence the counts 1, 1, 1, 0 and the three open bundles below, whichever way the asset was
    // loaded.
    const std::string path = BundleShelf::FullPath("letter.asset");
    shelf.Add(9, path, TestBundle().Data(path, "Letter", R"({"body": {"$asset": "Assets/Resources/1.txt"}})"),
              {{1, 2}});
    StartWithTexts(3);
    settings().DebugTraceBundleDetails = true;

    for (const bool async : {false, true}) {
        SCOPED_TRACE(async);
        HandleRef<AssetObject> asset;
        if (async) {
            const auto keep = [&](HandleRef<AssetObject> loaded) {
                asset = loaded;
                // Taking the record over lets it outlive the request. Otherwise it would go with
                // the request, and the counts after 300 frames could not be compared with those of
                // the synchronous load.
                asset->SetOwner(AssetOwner::Scope_Custom);
            };
            ABMApi::LoadAsync(path, keep, nullptr, kStrong);
            ASSERT_TRUE(RunUntil([&] { return asset.get() != nullptr; }));
            // The frame of delivery is the first of the 300 and these make 299, so the request
            // still holds its reference beside the record's: 2. One frame more and the record's is
            // left alone.
            RunFrames(298);
            EXPECT_EQ(RefsOf(1), 2) << "the request keeps its own for 300 frames";
            RunFrames(1);
        } else {
            asset = ABMApi::Load("assets/resources/LETTER.asset", nullptr, kStrong);
        }
        const Ref<TextAsset> body = asset->obj().As<Letter>()->body;
        EXPECT_EQ(body->text(), "text 1");
        EXPECT_THAT((std::vector{RefsOf(9), RefsOf(1), RefsOf(2), RefsOf(3)}), ElementsAre(1, 1, 1, 0));
        EXPECT_EQ(asset->abRef().details->Get<Shared<Dataset>>("__deps")->GetArrayCount(), 2);
        EXPECT_EQ(ABMApi::slots().Func_CheckAssetBundlesStatus(path), 1);
        // Long enough for sweeps to run, and yet nothing closes, because the record still refers
        // to each of the three bundles.
        RunSeconds(20);
        EXPECT_EQ(OpenCount(), 3U);

        AssetObject::Delete(asset);
        // Deleting the record drops its references at once, those to dependencies included. The
        // bundles close later, within the nine seconds below, and the text that came from bundle 1
        // goes with them.
        EXPECT_THAT((std::vector{RefsOf(9), RefsOf(1), RefsOf(2)}), ElementsAre(0, 0, 0));
        RunSeconds(9);
        EXPECT_EQ(OpenCount(), 0U);
        EXPECT_FALSE(body);
        EXPECT_EQ(ABMApi::slots().Func_CheckAssetBundlesStatus(path), 0);
    }
}

TEST_F(BundleLoading, ServesHigherPrioritiesFirstAndPromotesTheBundlesThatTheyNeed)
{
    shelf.AddText(9, {{4}});
    StartWithTexts(4);
    // With a low limit the bundles cannot all open together, so the order of the texts shows the
    // order of service.
    settings().MaxBundleLoadingNum = 1;
    // The Low loads get a frame's start before the others arrive. Load 9 needs bundle 4, so 4
    // opens early and its Low load overtakes the Normal load of 3, whose bundle still has to wait.
    LoadAsync(1, Note(), LoadingPriority::Low);
    LoadAsync(2, Note(), LoadingPriority::Low);
    LoadAsync(4, Note(), LoadingPriority::Low);
    RunFrames();
    LoadAsync(3, Note(), LoadingPriority::Normal);
    LoadAsync(9, Note(), LoadingPriority::High);
    ASSERT_TRUE(RunUntilNoted(5));

    const auto placeOf = [&](std::string_view text) { return std::ranges::find(texts, text) - texts.begin(); };
    EXPECT_EQ(texts.front(), "text 9");
    EXPECT_LT(placeOf("text 4"), placeOf("text 3")) << "its bundle came early, for the urgent load";
    EXPECT_LT(placeOf("text 3"), placeOf("text 2"));
    EXPECT_LT(placeOf("text 1"), placeOf("text 2"));
}

TEST_F(BundleLoading, StartsNoMoreInAFrameThanTheBackgroundPriorityAllows)
{
    constexpr uint64_t kCount = 24;
    StartWithTexts(kCount);
    using enum LoadingPriority;
    // A frame's share that comes to less than one is the whole of it.
    for (const auto& [priority, allowed, most] :
         {std::tuple{Low, 4, 2}, {BelowNormal, 4, 3}, {Normal, 4, 5}, {High, 4, 17}, {Low, 2, 3}}) {
        SCOPED_TRACE(fmt::format("{} of {}", most, allowed));
        // Each round starts the library afresh, so limits, priority and the hook are set again
        // after the start and before the first load.
        Restart();
        shelf.Start();
        settings().MaxBundleLoadingNum = allowed;
        settings().MaxAssetLoadingNum = allowed;
        texts.clear();
        EngineUtils::BackgroundLoadingPriority::SetCurrent(priority);
        std::map<int32_t, int32_t> opensInFrame;
        ABMApi::slots().OnBundleLoaded = [&](auto&&...) { ++opensInFrame[Time::frameCount()]; };
        for (uint64_t guid = 1; guid <= kCount; ++guid) {
            LoadAsync(guid, Note(), priority);
        }
        int32_t mostInFlight = 0;
        ASSERT_TRUE(RunUntil([&] {
            // Sampled each time the wait checks its condition, so the peak is seen while loads are
            // still under way, not after the last of them.
            mostInFlight = std::max(mostInFlight, ABMApi::slots().Func_GetAssetLoadRequestCount().second);
            return texts.size() == kCount;
        }));
        EXPECT_EQ(mostInFlight, most);
        EXPECT_EQ(std::ranges::max(opensInFrame | std::views::values), most);
    }
}

TEST_F(BundleLoading, YieldsAfterFiveMillisecondsAtLowPriority)
{
    StartWithTexts(2);
    Touch(1);
    Touch(2);
    EngineUtils::BackgroundLoadingPriority::SetCurrent(LoadingPriority::Low);
    // The limit has to be exceeded for a yield: after 6 ms the second callback comes a frame
    // later, while exactly 5 ms still lets it run in the same frame.
    for (const auto& [taken, framesApart] : {std::pair{0.006, 1}, {0.005, 0}}) {
        SCOPED_TRACE(taken);
        std::vector<int32_t> frames;
        const auto slow = [&, taken](HandleRef<AssetObject>) {
            frames.push_back(Time::frameCount());
            // Moves the clock by hand, so the callback seems to take that long without any real
            // waiting.
            Clock::Advance(taken);
        };
        LoadAsync(1, slow, LoadingPriority::Low);
        LoadAsync(2, slow, LoadingPriority::Low);
        RunFrames(10);
        ASSERT_EQ(frames.size(), 2U);
        EXPECT_EQ(frames[1], frames[0] + framesApart);
    }
}

TEST_F(BundleLoading, ThePacingHookHoldsAStepBackAndHearsOfItsEnd)
{
    StartWithTexts(1);
    bool mayRun = false;
    int finished = 0;
    int stepsAsked = 0;
    const auto step = [&](LoadingPriority, int32_t) {
        ++stepsAsked;
        return std::optional<bool>();
    };
    // The result counts the hooks that were set, here all three.
    EXPECT_EQ(ABMApi::SetupFrameAsyncLoadSmootherHooks(
                  step, [&](auto&&...) { return mayRun; }, [&](auto&) { ++finished; }),
              3);
    const ID64 id = LoadAsync(1, Note());
    // The condition is never met, so this just lets the time run out. The load must still be held
    // at half its progress afterwards, for the second hook keeps answering no.
    RunUntil([] { return false; }, 0.5);
    EXPECT_EQ(ABMApi::GetLoadingProgress(id), 0.5f);
    mayRun = true;
    ASSERT_TRUE(RunUntilNoted(1));
    EXPECT_EQ(finished, 3) << "the bundle, the asset and the delivery";
    EXPECT_GT(stepsAsked, 0) << "and the step hook is asked, its silence leaving the library's own rule";
    EXPECT_EQ(ABMApi::GetLoadingProgress(id), -1);
}

TEST_F(BundleLoading, CallersOfOnePathShareARecordWhateverStageASynchronousLoadMeets)
{
    StartWithTexts(1);
    // Each round lets the asynchronous loads get one frame further before the synchronous one
    // meets them. Once they are delivered before that, no stage is left to try and the loop ends.
    for (int frames = 0; frames < 9; ++frames) {
        SCOPED_TRACE(frames);
        ABMApi::Close();
        std::vector<AssetObject*> received;
        const auto keep = [&](HandleRef<AssetObject> asset) { received.push_back(asset.get()); };
        LoadAsync(1, keep);
        // Withdrawn from between two others of the same path, which must both still be served. Its
        // callback would have written to texts, which the end of the test finds empty.
        ID64 withdrawn = LoadAsync(1, Note());
        LoadAsync(1, keep);
        EXPECT_TRUE(AssetLoader::CancelAsyncLoading(withdrawn));
        // The copy counts down over the checks: with frames = 2 it sees 2, 1 and then 0, where the
        // wait ends. With 0 it ends at the first check.
        RunUntil([&, left = frames]() mutable { return left-- == 0; });
        if (!received.empty()) {
            break;
        }
        HandleRef<AssetObject> asset = Load(1);
        asset->SetOwner(AssetOwner::Scope_Custom);
        ASSERT_TRUE(RunUntil([&] { return !received.empty(); }));
        // Both asynchronous callers get the very record that the synchronous load returned, and
        // the bundle was opened once.
        EXPECT_THAT(received, ElementsAre(asset.get(), asset.get()));
        EXPECT_EQ(TextOf(asset), "text 1");
        EXPECT_EQ(OpenCount(), 1U);
        AssetObject::Delete(asset);
    }
    EXPECT_THAT(texts, IsEmpty());
}

TEST_F(BundleLoading, ASynchronousLoadSharesTheRecordOfAnyTypeButNotOfOtherFlags)
{
    StartWithTexts(1);
    // Left pending on purpose, so that the loads below meet a request that is not finished.
    // Different flags give a record of its own and one warning, yet the asset is still delivered.
    LoadAsync(1, Note());
    const HandleRef<AssetObject> shared = Load(1);
    const HandleRef<AssetObject> untyped = ABMApi::Load(BundleShelf::TextPath(1), nullptr, kStrong);
    const HandleRef<AssetObject> weak = Load(1, AssetLoadFlag::None);
    EXPECT_EQ(log.Take("ABM: Load flags mismatch!"), 1);
    ASSERT_TRUE(shared && weak);
    EXPECT_EQ(untyped.get(), shared.get()) << "a load that names no type shares it";
    EXPECT_NE(weak.get(), shared.get());
    EXPECT_EQ(TextOf(weak), "text 1");
    ASSERT_TRUE(RunUntilNoted(1));
}

TEST_F(BundleLoading, ALoadCancelledAtAnyStageLeavesItsSuccessorAndTheCountsIntact)
{
    StartWithTexts(1);
    for (int frames = 0; frames < 6; ++frames) {
        SCOPED_TRACE(frames);
        texts.clear();
        // Fails the test if it is ever called, so each round also proves that the cancelled load
        // had not been delivered by then.
        ID64 id = LoadAsync(1, [](HandleRef<AssetObject>) { ADD_FAILURE(); });
        RunUntil([&, left = frames]() mutable { return left-- == 0; });
        ASSERT_TRUE(AssetLoader::CancelAsyncLoading(id));
        LoadAsync(1, Note());
        ASSERT_TRUE(RunUntilNoted(1));
        EXPECT_THAT(texts, ElementsAre("text 1"));
        RunFrames(5);
        // Neither the cancelled load nor its successor, whose callback keeps nothing, may leave a
        // reference behind: one would keep the bundle open through this forced sweep.
        ABMApi::Sweep(true);
        EXPECT_EQ(OpenCount(), 0U);
        EXPECT_EQ(AssetObject::liveCount(), 0);
    }
}

TEST_F(BundleLoading, ALoadThatACallbackStartsWaitsForTheNextFrame)
{
    StartWithTexts(1);
    ID64 second;
    LoadAsync(1, [&](HandleRef<AssetObject> asset) {
        texts.push_back(TextOf(asset));
        second = LoadAsync(1, Note());
    });
    ASSERT_TRUE(RunUntilNoted(1));
    // The request exists but has not been advanced in the frame that created it. Otherwise a
    // callback that loads again each time could keep a frame from ending.
    EXPECT_EQ(ABMApi::GetLoadingProgress(second), 0);
    ASSERT_TRUE(RunUntilNoted(2));
    EXPECT_THAT(texts, ElementsAre("text 1", "text 1"));
}

// A delivered asset that no callback keeps is unloaded with its record, unless a callback has loaded its path again:
// that load is given the very object, still loaded, rather than one read anew.
TEST_F(BundleLoading, AnAssetNobodyKeepsIsUnloadedUnlessACallbackLoadsItAgain)
{
    StartWithTexts(1);
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again);
        Ref<Object> first;
        Ref<Object> second;
        LoadAsync(1, [&](HandleRef<AssetObject> asset) {
            first = asset->obj();
            texts.push_back(TextOf(asset));
            if (again) {
                // This runs after the outer callback has returned, so it may use the test's own
                // variables but not the outer asset parameter.
                LoadAsync(1, [&](HandleRef<AssetObject> later) {
                    texts.push_back(TextOf(later));
                    EXPECT_EQ(later->obj(), first);
                    second = later->obj();
                    AssetObject::Delete(later);
                });
            }
        });
        // Two texts are due when the callback loads again, one otherwise. By then no record of the
        // asset is left, so both references have to read as null.
        ASSERT_TRUE(RunUntilNoted(again ? 2 : 1));
        EXPECT_FALSE(first) << "unloaded with the last record";
        EXPECT_FALSE(second);
        texts.clear();
    }
}

// A delivered record stays the library's until a receiver of a higher level takes it over: one of the library's own
// level cannot claim it, and what was taken over outlives the request.
TEST_F(BundleLoading, ACallbackReceivesTheRecordAsTheLibrarysUntilAHigherScopeTakesItOver)
{
    StartWithTexts(1);
    HandleRef<AssetObject> kept;
    LoadAsync(1, [&](HandleRef<AssetObject> asset) {
        ASSERT_TRUE(asset);
        EXPECT_EQ(asset->owner().id, AssetOwner::ScopeId::AssetBundleManager);
        EXPECT_FALSE(asset->SetOwner(AssetOwner::Scope_EngineResourcesLoader).first) << "a level already taken";
        // SetOwner answers with whether the new owner was accepted and who held the record before.
        const auto [took, previous] = asset->SetOwner(AssetOwner::Scope_LoadQueue, &kept);
        EXPECT_TRUE(took);
        EXPECT_EQ(previous.id, AssetOwner::ScopeId::AssetBundleManager);
        kept = asset;
        texts.push_back(TextOf(asset));
    });
    ASSERT_TRUE(RunUntilNoted(1));
    RunFrames(2);
    EXPECT_EQ(TextOf(kept), "text 1") << "the request let go of what was taken over";
    // Whoever takes a record over has to delete it, as the request will not.
    AssetObject::Delete(kept);
}

TEST_F(BundleLoading, CallbacksMayLoadCancelThrowAndClose)
{
    StartWithTexts(2);
    ID64 sibling;
    LoadAsync(1, [&](HandleRef<AssetObject>) {
        // The sibling gets its id after this callback is written but before it runs, and is
        // captured by reference for that reason. It waits on the same path, so it is cancelled in
        // the middle of the deliveries.
        AssetLoader::CancelAsyncLoading(sibling);
        LoadAsync(1, Note());
        throw std::runtime_error("a clumsy caller");
    });
    sibling = LoadAsync(1, [](HandleRef<AssetObject>) { ADD_FAILURE(); });
    LoadAsync(1, Note());
    ASSERT_TRUE(RunUntilNoted(2));
    // One text is from the third load, which the exception must not stop, and the other from the
    // load that the callback started before it threw.
    EXPECT_THAT(texts, ElementsAre("text 1", "text 1"));
    EXPECT_EQ(log.Take("a clumsy caller"), 1);

    // Closing from inside a callback drops the requests still waiting: no text is added in the
    // half second that follows. The load at the end shows that the library can be used again
    // afterwards.
    LoadAsync(1, [](HandleRef<AssetObject>) { ABMApi::Close(); });
    LoadAsync(1, Note());
    LoadAsync(2, Note());
    RunUntil([] { return false; }, 0.5);
    EXPECT_EQ(texts.size(), 2U);
    EXPECT_EQ(OpenCount(), 0U) << "not even the one that was being opened";
    EXPECT_EQ(TextOf(Load(2)), "text 2");
}

TEST_F(BundleLoading, ABadDependencyFailsItsLoadsOnlyAndIsTriedAgain)
{
    shelf.AddText(9, {{1, 2, 3}});
    StartWithTexts(4);
    const std::string file = BundleShelf::FileOf(2);
    const Bytes whole = Files::Read(file);
    Bytes garbled = whole;
    // Inverting every bit makes sure that the byte changes, whatever it held.
    garbled.at(30) ^= 0xFF;
    const std::vector<std::function<void()>> damages = {
        [&] { std::filesystem::remove(file); },
        [&] { Files::Write(file, {}); },
        [&] { Files::Write(file, ByteView(whole).first(whole.size() / 2)); },
        [&] { Files::Write(file, garbled); },
    };
    for (const auto& damage : damages) {
        damage();
        texts.clear();
        LoadAsync(9, Note());
        LoadAsync(4, Note());
        ASSERT_TRUE(RunUntilNoted(2));
        // Load 9 fails through its dependency and delivers no asset, while 4, which does not need
        // bundle 2, is served as usual.
        EXPECT_THAT(texts, ::testing::UnorderedElementsAre("nothing", "text 4"));
        // Take removes what it counts, so each round finds exactly one such line rather than the
        // sum of the rounds.
        EXPECT_EQ(log.Take("Load Assets/Resources/9.txt failed. assetType = Mix"), 1);
        EXPECT_GE(log.Take("ABM: dump begin..."), 1) << "a failed load leaves the state of the bundles in the log";
        EXPECT_EQ(ABMApi::slots().Func_GetAssetBundleStatus(2).second, "Error");
        EXPECT_FALSE(Load(9));
        log.Take(file);

        // The good file is restored and the bundles are swept away, so that the next round opens
        // this one from disk again and meets its new damage instead of an open bundle.
        Files::Write(file, whole);
        log.Take("NativeDecompressBundle");
        Touch(9);
        ABMApi::Sweep(true);
        EXPECT_EQ(OpenCount(), 0U);
    }
}

TEST_F(BundleLoading, ABundlesFileIsFoundWhateverTheCaseOfTheManifestsName)
{
    // The manifest's names ignore case, which the file system may not: the file is in lower case.
    const std::string upper = "ABCDEF0000000001";
    // Built under the upper-case id but saved under a lower-case name. Where the file system tells
    // the cases apart, the file is found only if the library looks for the lower-case name.
    TestBundle(upper).Text(BundleShelf::TextPath(1), "text 1").Save(BundleShelf::Folder() + "/abcdef0000000001.ab");
    const Value manifest = Value::Map{
        {"header", Value::Map{{"target", "Android"}}},
        {"assets", Value::Map{{BundleShelf::TextPath(1), upper}}},
        {"bundles",
         Value::Map{
             {upper, Value::Map{{"deps", Value::List{}}, {"flags", 0}, {"etype", Engine::BitsOf(AssetType::Mix)}}}}}};
    Files::WriteText(BundleShelf::Folder() + "/AssetBundleManifest.json", Json::Write(manifest));
    Files::WriteText(ProjectPath::assetsTransferredTagFilePath(), "{}");
    ASSERT_TRUE(BundleShelf::StartOverInstalledFiles());
    EXPECT_EQ(TextOf(Load(1)), "text 1");
}

/// A manifest of one text at `TextPath(1)`, in the bundle `guid` that holds `text`.
void WriteManifest(std::string_view file, std::string_view target, uint64_t guid, std::string_view text)
{
    // Sixteen lower-case hexadecimal digits, padded with zeros: 10 becomes "000000000000000a". The
    // asset path is the same in each manifest written here, so the text that a load returns tells
    // which manifest was used.
    const std::string id = fmt::format("{:016x}", guid);
    TestBundle(id).Text(BundleShelf::TextPath(1), std::string(text)).Save(BundleShelf::FileOf(guid));
    const Value manifest = Value::Map{
        {"header", Value::Map{{"target", Value(target)}}},
        {"assets", Value::Map{{BundleShelf::TextPath(1), Value(id)}}},
        {"bundles",
         Value::Map{
             {id, Value::Map{{"deps", Value::List{}}, {"flags", 0}, {"etype", Engine::BitsOf(AssetType::Mix)}}}}}};
    Files::WriteText(BundleShelf::Folder() + "/" + std::string(file), Json::Write(manifest));
    Files::WriteText(ProjectPath::assetsTransferredTagFilePath(), "{}");
}

TEST_F(BundleLoading, ADebugBuildReadsTheManifestWithDebugInformationFirstAndAGivenOneComesBeforeEither)
{
    for (const bool isDebug : {false, true}) {
        SCOPED_TRACE(isDebug);
        // Set before the restart, so that the library starts with the wanted kind of build. Both
        // manifests lie in the folder each time, and the text shows which of them was taken.
        options.application.profile.isDebugBuild = isDebug;
        Restart();
        WriteManifest("AssetBundleManifest.json", "Android", 1, "plain");
        WriteManifest("AssetBundleManifest_Debug.json", "Android", 2, "debug");
        ASSERT_TRUE(BundleShelf::StartOverInstalledFiles());
        EXPECT_EQ(TextOf(Load(1)), isDebug ? "debug" : "plain");
        ABMApi::Destroy();
    }
    Restart();
    WriteManifest("Given.json", "Android", 3, "given");
    ASSERT_TRUE(BundleShelf::StartOverInstalledFiles());
    ASSERT_TRUE(ABMApi::LoadManifest(BundleShelf::Folder() + "/Given.json"));
    EXPECT_EQ(TextOf(Load(1)), "given");
}

TEST_F(BundleLoading, AManifestThatNamesNoTargetLeavesTheLibraryUnloaded)
{
    WriteManifest("AssetBundleManifest.json", "", 1, "text 1");
    // Reading the file and being loaded are different answers: start-up succeeds, yet without a
    // target the library does not count as loaded.
    EXPECT_TRUE(BundleShelf::StartOverInstalledFiles()) << "it was read";
    EXPECT_FALSE(ABMApi::loaded());
    EXPECT_EQ(TextOf(AssetLoader::Load("1.txt")), "nothing") << "the loader does not look into its bundles";
}

TEST_F(BundleLoading, ALoadBeforeAnyManifestIsReadSaysSo)
{
    Setup::Initialize();
    ABMApi::Create();
    EXPECT_FALSE(Load(1));
    EXPECT_EQ(log.Take("ABM: Load(): No Manifest loaded."), 1);
}

TEST_F(BundleLoading, ALoadWithItsSubAssetsHasThemAllInItsRecord)
{
    const std::string path = BundleShelf::FullPath("tale.asset");
    // Two objects under one path. A plain load leaves the record's list empty, even of the main
    // object, while a load with sub-assets lists both.
    shelf.Add(9, path, TestBundle().Add(path, {{"Letter", "tale"}, {"Letter", "prologue"}}), {});
    ASSERT_TRUE(shelf.Start());
    for (const auto& [flags, count] : {std::pair{kStrong, 0U}, {kStrong | AssetLoadFlag::LoadAssetWithSubAssets, 2U}}) {
        SCOPED_TRACE(count);
        HandleRef<AssetObject> loaded = ABMApi::Load(path, &TypeOf<Letter>(), flags);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->objs().size(), count);
        AssetObject::Delete(loaded);
        // Without this, the asynchronous load could meet what the synchronous one left behind,
        // instead of reading the asset for itself.
        ABMApi::Sweep(true);
        // Empty until the callback runs, which tells a load still on its way from one that
        // delivered a list of 0.
        std::optional<size_t> delivered;
        ABMApi::LoadAsync(
            path,
            [&](HandleRef<AssetObject> asset) {
                delivered = asset ? asset->objs().size() : 0;
                AssetObject::Delete(asset);
            },
            &TypeOf<Letter>(), flags);
        ASSERT_TRUE(RunUntil([&] { return delivered.has_value(); }));
        EXPECT_EQ(delivered, count);
    }
}

TEST_F(BundleLoading, ABundlesFlagsAndFirstGenerationAreSetByItsIdAndAGenerationBelowNoneLeavesItsOwn)
{
    StartWithTexts(2);
    EXPECT_FALSE(ABMApi::SetAssetBundleMetaFlags(0x77, BundleFlags::None, 0)) << "no such bundle";
    // The order matters: 0 has to undo the 3 before -1 is tried. Bundle 2 is never set and serves
    // as the measure, since both have to open at the same generation.
    for (const int32_t generation : {3, 0, -1}) {
        ASSERT_TRUE(ABMApi::SetAssetBundleMetaFlags(1, BundleFlags::None, generation));
    }
    Load(1);
    Load(2);
    AssetLoader::Dump();
    // The 3 was put back to none, and -1 left it so: both bundles open at the first generation.
    for (const char* id : {"0000000000000001", "0000000000000002"}) {
        EXPECT_TRUE(log.Contains(fmt::format("[ {} : -- ] Flags = 00100 : gen = 1", id))) << id;
    }
}

TEST_F(BundleLoading, AnAssetThatTheManifestLacksIsRefusedAtOnce)
{
    StartWithTexts(1);
    EXPECT_FALSE(Load(5));
    // The zero id means that no request was made, so there is nothing to wait for or cancel. The
    // refusal is logged once for each of the two loads.
    EXPECT_EQ(LoadAsync(5, Note()), ID64::Zero);
    EXPECT_EQ(log.Take("'Assets/Resources/5.txt' : TextAsset failed due to the manifest info missing."), 2);
}

TEST_F(BundleLoading, ASceneKeepsItsBundleWithARecordWithoutObjects)
{
    const std::string path = "Assets/Scenes/Town.scene";
    shelf.Add(1, path, TestBundle().Scene(path), {.type = AssetType::Level});
    shelf.Start();
    int32_t refs = 0;
    // The callback always changes refs from 0 when the bundle is held: to its count if the record
    // comes without an object, and to -1 if there is no record or it has one. The count of 2 is
    // the record's and the request's.
    AssetLoader::LoadAsync(
        path, [&](HandleRef<AssetObject> scene) { refs = scene && !scene->obj() ? RefsOf(1) : -1; }, nullptr, kStrong);
    ASSERT_TRUE(RunUntil([&] { return refs != 0; }));
    EXPECT_EQ(refs, 2);
    EXPECT_TRUE(AssetLoader::Load(path, nullptr, kStrong));
}

TEST_F(BundleLoading, AnswersQuestionsAboutTheManifestAndTheBundles)
{
    shelf.AddText(0xA, {{2, 1}});
    shelf.AddText(0xB, {{1}});
    StartWithTexts(2);
    const ABMApi::Slots& api = ABMApi::slots();
    const std::vector<std::string> paths = {BundleShelf::TextPath(0xA), "nowhere", BundleShelf::TextPath(0xB)};
    // Each asset's own bundle comes first, then its dependencies in the order given, here 2 before
    // 1. The unknown path is skipped with a log entry, and bundle 1, already listed for the first
    // asset, is not repeated for the last.
    EXPECT_THAT(api.Func_GetAllBundleIdList(paths),
                ElementsAre("000000000000000a", "0000000000000002", "0000000000000001", "000000000000000b"));
    EXPECT_TRUE(log.Contains("bundle not found for asset: nowhere"));
    EXPECT_EQ(api.Func_CheckAssetBundlesStatus("nowhere"), -1);

    Load(1);
    LoadAsync(2, Note());
    using Status = std::pair<int32_t, std::string>;
    EXPECT_EQ(api.Func_GetAssetBundleStatus(1), (Status{3, "Loaded"}));
    EXPECT_EQ(api.Func_GetAssetBundleStatus(2), (Status{0, "Invalid"})) << "still opening, so not in the table yet";
    ABMApi::SetDebugMode(true);
    EXPECT_TRUE(ABMApi::ValidateAsset("10.txt"));
    // Guid 0xA is 10, hence the name. The three are the asset's bundle and its two dependencies,
    // of which just bundle 1 is open; the check still answers true.
    EXPECT_TRUE(log.Contains("ABM: ValidateAsset( '10.txt' ) -> loaded = 1/3"));
    // Its report describes each dependency, in the order of their ids, by its record where it is open.
    const std::string logged = LogFileText();
    // The marker "result:" and its line break are 8 characters. The report ends at a closing brace
    // on a line of its own, and adding 2 takes in that line break and the brace but not what
    // follows.
    const size_t reportAt = logged.find("result:\n", logged.find("ValidateAsset( '10.txt' )")) + 8;
    const Value report = Json::Parse(logged.substr(reportAt, logged.find("\n}\n", reportAt) + 2 - reportAt));
    std::vector<std::string> depIds;
    std::ranges::transform(report["deps"].AsMap(), std::back_inserter(depIds), &Value::Entry::key);
    EXPECT_THAT(depIds, ElementsAre("0000000000000001", "0000000000000002"));
    EXPECT_TRUE(report["deps"]["0000000000000001"].Find("loader"));
    EXPECT_EQ(report["deps"]["0000000000000002"]["info"]["id"], Value("0000000000000002"));
    EXPECT_FALSE(report["deps"]["0000000000000002"].Find("loader"));
    EXPECT_EQ(report["root"]["info"]["id"], Value("000000000000000a"));
    AssetLoader::Dump();
    EXPECT_TRUE(log.Contains("Opened/Loaded/Max AssetBundle Count: 1/1/600"));
    EXPECT_TRUE(log.Contains("[ 0000000000000001 : -- ] Flags = 00100 : gen = 1"));
    EXPECT_TRUE(log.Contains("=> Assets/Resources/2.txt, None"));

    using Meta = std::pair<BundleFlags, std::string>;
    EXPECT_EQ(api.Func_GetAssetBundleMetaFlagsWithName(1), (Meta{BundleFlags::None, "0000000000000001"}));
    EXPECT_EQ(api.Func_GetAssetBundleMetaFlagsWithName(0xC), (Meta{BundleFlags::None, ""}));

    // The slots are still called after this, so their functions have to answer when there is no
    // library behind them.
    ABMApi::Destroy();
    EXPECT_EQ(OpenCount(), 0U);
    EXPECT_FALSE(ABMApi::loaded());
    EXPECT_TRUE(api.Func_IsSweepEnabled()) << "there is nothing to keep from a sweep";
    EXPECT_FALSE(Load(1));
}

TEST_F(BundleLoading, AnAssetsCheckCountsABundleThatFailedToOpenAsNotLoaded)
{
    shelf.AddText(9, {{1, 2}});
    StartWithTexts(2);
    std::filesystem::remove(BundleShelf::FileOf(2));
    LoadAsync(9, Note());
    ASSERT_TRUE(RunUntilNoted(1));
    ASSERT_EQ(ABMApi::slots().Func_GetAssetBundleStatus(2).second, "Error");
    log.Clear();
    ABMApi::SetDebugMode(true);
    EXPECT_TRUE(ABMApi::ValidateAsset("9.txt"));
    // Bundle 9 itself and bundle 1 are open, which makes two of three. A record that holds an
    // error is not counted, and the true above does not mean that everything is loaded.
    EXPECT_TRUE(log.Contains("ABM: ValidateAsset( '9.txt' ) -> loaded = 2/3"));
}

TEST_F(BundleLoading, AVideoIsHeldStronglyThoughItsLoadDidNotAskForIt)
{
    shelf.AddText(8, {.type = AssetType::Video});
    StartWithTexts(1);
    // Both are loaded without the strong flag. The ordinary text is counted as one weak reference,
    // while the video has none and logs a warning instead.
    for (const auto& [guid, weak, warned] : {std::tuple{1, 1, 0}, {8, 0, 1}}) {
        SCOPED_TRACE(guid);
        const HandleRef<AssetObject> asset = Load(guid, AssetLoadFlag::None);
        EXPECT_EQ(TextOf(asset), fmt::format("text {}", guid));
        EXPECT_EQ(StatusOf(guid)["weakref"], Value(weak));
        EXPECT_EQ(log.Take("ABM: not strong references for video!"), warned);
    }
}

TEST_F(BundleLoading, AnAssetsReferenceCarriesTheFlagsOfItsBundleAndOfEachDependency)
{
    shelf.AddText(1, {.flags = BundleFlags::Immortal});
    shelf.AddText(2, {});
    shelf.AddText(9, {.deps = {1, 2}, .flags = BundleFlags::Ref_0});
    ASSERT_TRUE(shelf.Start());
    const HandleRef<AssetObject> asset = Load(9);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->abRef().flags, BundleRefFlags::Ref_0);
    // The flags stand in the order of the dependencies, 1 and then 2, so a plain dependency still
    // takes a place with None. The asset's own bundle is kept apart from them.
    EXPECT_THAT(asset->abRef().depFlags, ElementsAre(BundleRefFlags::Immortal, BundleRefFlags::None));
}

// An engine load still on its way takes its share of the frame's allowance, so that a burst of loads of large assets
// does not start them all at once.
TEST_F(BundleLoading, LoadsWaitingOnTheEngineKeepTheFramesAllowanceOfLoads)
{
    settings().MaxAssetLoadingNum = 2;
    constexpr uint64_t kCount = 8;
    std::vector<uint64_t> large;
    for (uint64_t guid = 1; guid <= kCount; ++guid) {
        AddLargeText(shelf, guid);
        large.push_back(guid);
    }
    // Its load opens the others' bundles, so that their loads all reach the engine in the first frame.
    shelf.AddText(kCount + 1, {.deps = large});
    ASSERT_TRUE(shelf.Start());
    ASSERT_TRUE(Load(kCount + 1));
    for (const uint64_t guid : large) {
        LoadAsync(guid, Note());
    }
    const AssetRequestQueue& requests = AssetBundleManager::sharedInstance().requests();
    int32_t most = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            most = std::max(most, requests.curAssetLoadAsyncReqCount());
            return texts.size() == kCount;
        },
        30));
    // The allowance of 2 and one more, the same rule by which an allowance of 4 peaked at 5 at
    // normal priority.
    EXPECT_EQ(most, 3);
}

// A load cancelled while the engine still reads its asset counts as read until the reading ends, so that the cache is
// not swept under it, and what the reading brings is let go.
TEST_F(BundleLoading, ALoadCancelledWhileTheEngineReadsItCountsAsReadUntilTheReadingEnds)
{
    AddLargeText(shelf, 1);
    AddLargeText(shelf, 2);
    ASSERT_TRUE(shelf.Start());
    LoadAsync(1, Note());
    ID64 cancelled = LoadAsync(2, [](HandleRef<AssetObject>) { ADD_FAILURE(); });
    const AssetRequestQueue& requests = AssetBundleManager::sharedInstance().requests();
    // Both reach the engine in one frame, which reads only the first in the next.
    ASSERT_TRUE(RunUntil([&] { return requests.curAssetLoadAsyncReqCount() == 2; }, 10));
    ASSERT_TRUE(AssetLoader::CancelAsyncLoading(cancelled));
    RunFrames(1);
    // The first load has been read and no longer counts, so the one left is the cancelled load. As
    // long as it counts, its bundle has to stay open.
    EXPECT_EQ(requests.curAssetLoadAsyncReqCount(), 1) << "still read by the engine";
    EXPECT_TRUE(IsOpen(2));
    // The frame that reads it delivers the first, and makes no record of what the cancelled one read.
    RunFrames(1);
    EXPECT_EQ(texts.size(), 1U);
    EXPECT_EQ(requests.curAssetLoadAsyncReqCount(), 0);
    EXPECT_EQ(AssetObject::liveCount(), 0);
    RunFrames(5);
    // With the reading over, nothing protects bundle 2 any longer, so a forced sweep can close
    // both bundles.
    ABMApi::Sweep(true);
    EXPECT_EQ(OpenCount(), 0U);
    EXPECT_EQ(AssetObject::liveCount(), 0);
}

} // namespace Dynamo
