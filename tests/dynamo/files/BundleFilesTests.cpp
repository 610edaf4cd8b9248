#include "dynamo/LibraryTest.h"

#include "dynamo/bundles/AssetBundleItem.h"
#include "dynamo/files/AssetBundleCache.h"
#include "dynamo/files/BundleFileCache.h"
#include "dynamo/files/BundleHeader.h"
#include "dynamo/files/DecompressJob.h"
#include "dynamo/files/DiskSpace.h"
#include "dynamo/files/Glue.h"
#include "engine/core/Clock.h"
#include "engine/core/Dispatcher.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/core/native/DLLAPI.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <latch>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace Dynamo {

class BundleFiles : public LibraryTest {
protected:
    static BundleFileCache& files() { return Service<BundleFileCache>(); }
    static std::string CopyOf(uint64_t guid) { return files().MakeCachedFilePath(BundleShelf::FileOf(guid)); }
    static Value LoaderOf(uint64_t guid) { return StatusOf(guid)["loader"]; }

    /// Stands for a decompressor that has work to do.
    void DecompressByCopying()
    {
        Service<AssetBundleCache>().SetupNativeBundleDecompressor([this](auto in, auto out, int32_t& size, auto&&...) {
            ++decompressions;
            const Bytes bytes = Files::Read(in);
            Files::Write(out, bytes);
            size = static_cast<int32_t>(bytes.size());
            return 0;
        });
        Service<AssetBundleCache>().SetupNativeBundleOffsetParser([](auto path, int32_t& size) {
            size = static_cast<int32_t>(*Files::Size(path));
            return 0;
        });
    }

    std::atomic<int> decompressions = 0;
};

TEST_F(BundleFiles, TheNativeHelpersAreAnnouncedInTheLogOnceARunAsTheyAreTaken)
{
    StartWithTexts(1);
    Glue::Initialize();
    const std::string text = LogFileText();
    std::vector<size_t> positions;
    for (const std::string_view line :
         {"OSMessageBox Setup.", "NativeSigHandler Setup.", "AssetBundleUtil.Setup, Has C bundle decoder : true",
          "ABM: SetupNativeBundleDecompressMask: set", "ABM: SetNativeBundleDecompressMask: "}) {
        positions.push_back(text.find(line));
        EXPECT_EQ(log.Take(line), line.starts_with("ABM:") ? 2 : 1) << line;
    }
    EXPECT_TRUE(std::ranges::is_sorted(positions) && positions.back() != std::string::npos) << text;
}

// A writable folder whose free space cannot be asked for, here one whose name the file system refuses: an editor gives
// the query up for good and from then on finds room anywhere, while a player's build goes on asking.
TEST_F(BundleFiles, AnEditorGivesUpADiskQueryThatFailsAndFindsRoomFromThenOn)
{
    const std::string dataDir = options.application.dataDir;
    const std::string readable = folder.path();
    const std::string unnamable = folder / std::string(300, 'x');
    for (const bool isEditor : {false, true}) {
        SCOPED_TRACE(isEditor);
        options.application.profile.isEditor = isEditor;
        options.application.dataDir = unnamable;
        Restart();
        Glue::Initialize();
        EXPECT_EQ(log.Take("DiskFreeSpace : ??"), 1);
        EXPECT_EQ(log.Take("GetDiskFreeSpace call may fail"), isEditor ? 1 : 0);
        EXPECT_EQ(Glue::GetDiskFreeSpace(), isEditor ? INT64_MAX : 0);
        EXPECT_EQ(Glue::GetDiskFreeSpace(readable) == INT64_MAX, isEditor);
        EXPECT_GT(Glue::GetDiskFreeSpace(readable), 0);
    }
    options.application.dataDir = dataDir;
    Restart();
    EXPECT_GE(log.Take(unnamable), 1) << "the runs could not write their log files there either";
    Glue::Initialize();
    EXPECT_LT(Glue::GetDiskFreeSpace(), INT64_MAX) << "a folder that answers asks again";
}

TEST_F(BundleFiles, ACopyServesLaterRunsUntilAPatchChangesItsSource)
{
    StartWithTexts(1);
    DecompressByCopying();
    EXPECT_EQ(TextOf(Load(1)), "text 1");
    EXPECT_EQ(LoaderOf(1)["dstFileLocation"], Value("Cache"));
    const std::vector<std::string> litter = {CopyOf(2), CopyOf(1) + ".tmp",
                                             files().ROOT() + "/old/0000000000000001.ab"};
    for (const std::string& file : litter) {
        Files::WriteText(file, "litter");
    }

    Restart();
    shelf.Start();
    DecompressByCopying();
    EXPECT_TRUE(std::ranges::none_of(litter, [](const std::string& file) { return Files::Exists(file); }));
    EXPECT_EQ(TextOf(Load(1)), "text 1");
    EXPECT_EQ(decompressions, 1);

    ABMApi::Close();
    TestBundle("0000000000000001").Text(BundleShelf::TextPath(1), "text 2").Save(BundleShelf::FileOf(1));
    EXPECT_EQ(TextOf(Load(1)), "text 2");
    // A copy that is still open keeps its place in the counts when the cache is cleared under it.
    const int32_t opened = files().curOpenedFileCount() + files().curMemoryFileSize();
    ASSERT_GT(opened, 0);
    ABMApi::ClearBundleCachedFiles();
    EXPECT_EQ(files().curOpenedFileCount() + files().curMemoryFileSize(), opened);
    ABMApi::Close();
    EXPECT_EQ(files().curOpenedFileCount() + files().curMemoryFileSize(), 0);
    EXPECT_EQ(TextOf(Load(1)), "text 2");
    ABMApi::Close();
    EXPECT_EQ(files().curCacheFileSize(), *Files::Size(CopyOf(1)));
    EXPECT_EQ(ABMApi::ClearBundleCachedFiles(), *Files::Size(BundleShelf::FileOf(1)));
    EXPECT_EQ(files().curCacheFileSize(), 0);
}

TEST_F(BundleFiles, AFullCacheEvictsTheCopiesThatWereUsedLongestAgo)
{
    StartWithTexts(4);
    DecompressByCopying();
    Load(1);
    for (const uint64_t guid : {3, 2}) {
        Touch(guid);
        ABMApi::Sweep(true);
        RunFrames();
    }
    files().SetMaxCacheFileSize(files().curCacheFileSize() + 20);
    Load(4);
    Dispatcher::WaitForWorkers();
    std::vector<std::string> left;
    for (const auto& file : std::filesystem::directory_iterator(files().ROOT())) {
        left.push_back(file.path());
    }
    EXPECT_THAT(left, ::testing::UnorderedElementsAre(CopyOf(1), CopyOf(2), CopyOf(4)));

    files().SetMaxCacheFileSize(1);
    files().EnsureSpace(true);
    EXPECT_TRUE(Files::Exists(CopyOf(1)) && Files::Exists(CopyOf(4)));
    EXPECT_TRUE(log.Contains("EnsureSpace failed"));
}

TEST_F(BundleFiles, BundlesAreReadIntoMemoryAsOpenFilesRunShort)
{
    StartWithTexts(10);
    files().SetMaxOpenedFileCount(8);
    for (uint64_t guid = 1; guid <= 10; ++guid) {
        settings().IsLoadBundleFromFromMemoryEnabled = guid < 9;
        ASSERT_TRUE(Load(guid));
        // The eighth is small, and finds less than a quarter of the files left. The tenth finds none.
        EXPECT_EQ(LoaderOf(guid)["isLoadFromMemory"], Value(guid == 8 || guid == 10)) << guid;
    }
    // Every file that may be open is, and that is not past the limit; the package's files take no room in the cache.
    EXPECT_FALSE(log.Contains("EnsureSpace failed"));
    EXPECT_EQ(files().curCacheFileSize(), 0);
    ABMApi::Close();
    EXPECT_EQ(files().curOpenedFileCount() + files().curLoadedFileCount() + files().curMemoryFileSize(), 0);
}

TEST_F(BundleFiles, AMaskedHeaderIsRestoredInMemory)
{
    shelf.AddText(1, {.flags = BundleFlags::LoadFromMemory});
    shelf.Start();
    Bytes bytes = Files::Read(BundleShelf::FileOf(1));
    BundleHeader::Mask(bytes);
    ASSERT_NE(bytes, Files::Read(BundleShelf::FileOf(1)));
    Files::Write(BundleShelf::FileOf(1), bytes);
    LoadAsync(1, Note());
    ASSERT_TRUE(RunUntilNoted(1));
    EXPECT_THAT(texts, ElementsAre("text 1"));
}

TEST_F(BundleFiles, ThePreloadCallbackMayNameAnotherFileWhileTheMainThreadServesIt)
{
    StartWithTexts(1);
    const std::string elsewhere = folder / "elsewhere.ab";
    std::filesystem::rename(BundleShelf::FileOf(1), elsewhere);
    std::latch entered(1);
    std::latch served(1);
    ABMApi::SetBundlePreloadTaskCallback([&](const std::string&, bool) {
        entered.count_down();
        served.wait();
        return elsewhere;
    });
    ABMApi::SetMainThreadResumeFromTaskCallback([&, passes = 0]() mutable {
        entered.wait();
        if (++passes < 4) {
            Clock::Advance(50); // Time in the callback does not count towards the time-out.
        } else if (passes == 4) {
            served.count_down();
        }
    });
    EXPECT_EQ(TextOf(Load(1)), "text 1");
    EXPECT_EQ(LoaderOf(1)["srcFileLocation"], Value("Builtin"));
}

TEST_F(BundleFiles, ALoadGivesUpOnAStuckJobWhichThenEndsHarmlessly)
{
    StartWithTexts(1);
    std::latch released(1);
    AssetBundleCache& cache = Service<AssetBundleCache>();
    cache.SetupNativeBundleDecompressor([&](auto&&...) {
        released.wait();
        return NativeCore::DLLAPI::kBundleNotHandled;
    });
    ABMApi::SetMainThreadResumeFromTaskCallback([] { Clock::Advance(25); });
    std::vector<int32_t> asked;
    cache.SetMainThreadWaitTimeoutCallback([&](int32_t elapsedMS) {
        asked.push_back(elapsedMS / 1000);
        return asked.size() == 2;
    });
    EXPECT_FALSE(Load(1));
    EXPECT_THAT(asked, ElementsAre(75, 125));
    EXPECT_EQ(log.Take("ABM: Wait for theading task over time!"), 1);

    ABMApi::Close();
    ABMApi::SetMainThreadResumeFromTaskCallback(nullptr);
    released.count_down();
    EXPECT_EQ(TextOf(Load(1)), "text 1");
    Dispatcher::WaitForWorkers();
}

// On a busy machine a worker may begin a job later than the job would take on the main thread, which waits for it.
TEST_F(BundleFiles, AJobThatNoWorkerHasBegunIsRunByTheLoadThatWaitsForIt)
{
    settings().MaxDecompressTaskCount = 1;
    StartWithTexts(2);
    std::mutex mutex;
    std::condition_variable changed;
    bool isReleased = false;
    std::map<uint64_t, std::thread::id> ranOn;
    const auto guidOf = [](std::string_view file) { return file.ends_with(BundleShelf::FileOf(1)) ? 1 : 2; };
    Service<AssetBundleCache>().SetupNativeBundleDecompressor([&](std::string_view in, auto&&...) {
        std::unique_lock lock(mutex);
        ranOn[guidOf(in)] = std::this_thread::get_id();
        changed.notify_all();
        // The first holds the only worker until the second has loaded, or for long enough to show that it waited.
        if (guidOf(in) == 1) {
            changed.wait_for(lock, std::chrono::seconds(2), [&] { return isReleased; });
        }
        return NativeCore::DLLAPI::kBundleNotHandled;
    });
    LoadAsync(1, Note());
    ASSERT_TRUE(RunUntil(
        [&] {
            const std::lock_guard lock(mutex);
            return ranOn.contains(1);
        },
        10));

    EXPECT_EQ(TextOf(Load(2)), "text 2");
    {
        const std::lock_guard lock(mutex);
        isReleased = true;
        EXPECT_EQ(ranOn.at(2), std::this_thread::get_id());
    }
    changed.notify_all();
    EXPECT_TRUE(RunUntilNoted(1));
    EXPECT_THAT(texts, ElementsAre("text 1"));
    Dispatcher::WaitForWorkers();
}

// A load that needs files now runs their jobs itself rather than handing them to workers, which a busy machine may keep
// off a processor while it waits. A game that serves its jobs from the main thread has them run on workers.
TEST_F(BundleFiles, ALoadRunsTheJobsOfTheFilesThatItNeedsItself)
{
    settings().MaxDecompressTaskCount = 1;
    shelf.AddText(2, {});
    shelf.AddText(3, {});
    shelf.AddText(1, {.deps = {2, 3}});
    shelf.Start();
    std::mutex mutex;
    std::vector<std::thread::id> ranOn;
    Service<AssetBundleCache>().SetupNativeBundleDecompressor([&](auto&&...) {
        {
            const std::lock_guard lock(mutex);
            ranOn.push_back(std::this_thread::get_id());
        }
        // Long enough for a worker to begin a job that was handed to it meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return NativeCore::DLLAPI::kBundleNotHandled;
    });
    EXPECT_EQ(TextOf(Load(1)), "text 1");
    EXPECT_THAT(ranOn, ElementsAre(std::this_thread::get_id(), std::this_thread::get_id(), std::this_thread::get_id()));
    EXPECT_EQ(Service<AssetBundleCache>().jobWaits().waited, 0);

    ABMApi::Close();
    ranOn.clear();
    int32_t resumes = 0;
    ABMApi::SetMainThreadResumeFromTaskCallback([&] { ++resumes; });
    EXPECT_EQ(TextOf(Load(1)), "text 1");
    ASSERT_EQ(ranOn.size(), 3);
    EXPECT_TRUE(std::ranges::none_of(ranOn, [](std::thread::id id) { return id == std::this_thread::get_id(); }));
    EXPECT_GT(resumes, 0);
    ABMApi::SetMainThreadResumeFromTaskCallback(nullptr);
    Dispatcher::WaitForWorkers();
}

TEST_F(BundleFiles, AJobTriesTenTimesUnlessAFullDiskAbortsIt)
{
    StartWithTexts(1);
    AssetBundleCache& cache = Service<AssetBundleCache>();
    // Each attempt leaves half a file, which a failure does not leave behind.
    cache.SetupNativeBundleDecompressor([&](auto, const auto& out, auto&&...) {
        Files::WriteText(out, "half");
        return ++decompressions, -4;
    });
    EXPECT_FALSE(Load(1));
    EXPECT_EQ(decompressions.exchange(0), 10);
    EXPECT_FALSE(Files::Exists(CopyOf(1) + ".tmp"));
    EXPECT_EQ(log.Take("ABM: Error: NativeDecompressBundle decode failed!"), 1);

    std::vector<bool> granted;
    cache.SetupNativeBundleDecompressor([&](auto, auto, auto&, auto, void* context, auto&) {
        for (int i = 0; i < 4; ++i) {
            granted.push_back(
                DiskSpace::RequireDiskSpaceMT(INT64_MAX / 2, *static_cast<DecompressorContext*>(context)));
        }
        return ++decompressions, -3;
    });
    EXPECT_FALSE(Load(1));
    EXPECT_EQ(decompressions, 3) << "the eleventh request aborts";
    EXPECT_EQ(std::ranges::count(granted, true), 1);
    EXPECT_EQ(log.Count("Not enough disk space. retry..."), 9);
    EXPECT_EQ(log.Take("error output file!"), 1);
}

// A player asked for disk space has the cache make room once, before the job tries again; a later job that fails and
// tries again without asking makes no room between its attempts.
TEST_F(BundleFiles, AskingThePlayerForSpaceHasTheCacheMakeRoomOnce)
{
    StartWithTexts(4);
    DecompressByCopying();
    ASSERT_TRUE(Load(1));
    files().SetMaxCacheFileSize(1);
    // The request is the process's, and an earlier test may have left one.
    DiskSpace::TakeEnsureSpaceRequired();
    std::atomic<int32_t> forced = 0;
    files().onPressure = [&forced](bool force) { forced += force ? 1 : 0; };
    // Each bundle's first attempt fails, the second's copy comes; the one that `asks` names asks for more room than
    // there is. The room made between a bundle's two attempts is kept by its file's name.
    std::string asks;
    std::map<std::string, int32_t> between;
    Service<AssetBundleCache>().SetupNativeBundleDecompressor(
        [&](auto in, auto out, int32_t& size, auto, void* context, auto&) {
            const std::string name = std::filesystem::path(in).filename();
            if (!between.contains(name)) {
                between[name] = -forced;
                if (name == asks) {
                    auto& asked = *static_cast<DecompressorContext*>(context);
                    DiskSpace::RequireDiskSpaceMT(1, asked);
                    DiskSpace::RequireDiskSpaceMT(INT64_MAX / 2, asked);
                }
                return -3;
            }
            between[name] += forced;
            const Bytes bytes = Files::Read(in);
            Files::Write(out, bytes);
            size = static_cast<int32_t>(bytes.size());
            return 0;
        });
    asks = std::filesystem::path(BundleShelf::FileOf(3)).filename();
    for (const uint64_t guid : {2, 3, 4}) {
        ASSERT_TRUE(Load(guid));
    }
    EXPECT_EQ(log.Take("Not enough disk space. retry..."), 1);
    std::vector<int32_t> made;
    for (const uint64_t guid : {2, 3, 4}) {
        made.push_back(between[std::filesystem::path(BundleShelf::FileOf(guid)).filename()]);
    }
    EXPECT_EQ(made, (std::vector<int32_t>{0, 1, 0}));
    files().onPressure = nullptr;
}

// A loader that something still holds is handed to the next load of its bundle only while its copy is the one it took.
TEST_F(BundleFiles, ALoaderIsHandedOutAgainOnlyWhileItsCopyIsUnchanged)
{
    StartWithTexts(1);
    DecompressByCopying();
    ASSERT_EQ(TextOf(Load(1)), "text 1");
    const Shared<AssetBundleItem> record = bundles().GetLoadedBundle(1);
    ASSERT_TRUE(record);
    const Shared<BundleInfo> info = record->bundleInfo;
    const std::string source = record->loader->file().srcFilePath;
    const EnginePriority priority = record->priority;
    ABMApi::Close();
    const auto loaderOf = [&] {
        return Service<AssetBundleCache>().LoadFromCacheOrDownload(source, info, FileLocation::Writeable, priority,
                                                                   true);
    };
    const Shared<ABLoader> first = loaderOf();
    ASSERT_EQ(first->file().dstFileLocation, FileLocation::Cache);
    EXPECT_EQ(loaderOf(), first);

    Files::WriteText(CopyOf(1), "cut short");
    const Shared<ABLoader> second = loaderOf();
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->disposed());
    EXPECT_TRUE(second->assetBundle());
    EXPECT_EQ(decompressions, 2);
    second->Dispose();
}

// A source opened where it lies is read from the offset that its helper finds, over the size that it reports, or over
// the whole file when it reports none.
TEST_F(BundleFiles, ASourceOpenedInPlaceIsReadFromTheOffsetThatItsHelperFinds)
{
    StartWithTexts(1);
    const std::string source = CopyOf(1) + ".source";
    Files::WriteText(source, "seventeen letters");
    struct Case {
        bool skipDecompression;
        int32_t reportedSize;
        int64_t size;
        int64_t offset;
    };
    for (const Case& each : {Case{false, 300, 300, 12}, Case{true, 300, 300, 12}, Case{true, 0, 17, 0}}) {
        DecompressJob::Tools tools{.decompressor =
                                       [&](auto, auto, int32_t& size, auto, auto, ABInfo& info) {
                                           size = each.reportedSize;
                                           info.offset = 12;
                                           return NativeCore::DLLAPI::kBundleUsableInPlace;
                                       },
                                   .offsetParser = [&](auto, int32_t& size) { return size = each.reportedSize, 12; },
                                   .skipDecompression = each.skipDecompression};
        DecompressJob job(source, FileLocation::Writeable, CopyOf(1), std::move(tools));
        job.Run();
        EXPECT_EQ(job.error(), "") << each.skipDecompression << each.reportedSize;
        EXPECT_TRUE(job.result().useSrcFile);
        EXPECT_EQ(job.result().dstFilePath, source);
        EXPECT_EQ(job.result().size, each.size) << each.skipDecompression << each.reportedSize;
        EXPECT_EQ(job.result().offset, each.offset) << each.skipDecompression << each.reportedSize;
    }
}

TEST_F(BundleFiles, ADecompressorThatReportsSuccessWithNothingWrittenFailsTheLoad)
{
    StartWithTexts(1);
    Service<AssetBundleCache>().SetupNativeBundleDecompressor([&](auto in, auto out, int32_t& size, auto&&...) {
        ++decompressions;
        Files::Write(out, Files::Read(in));
        size = 0;
        return 0;
    });
    EXPECT_FALSE(Load(1));
    EXPECT_GT(log.Take("bundle is invalid: " + CopyOf(1) + ".tmp"), 0);
    EXPECT_FALSE(Files::Exists(CopyOf(1)));
}

TEST_F(BundleFiles, AnOpenThatIsUnderWayIsFinishedOrUndoneAsTheSettingsSay)
{
    StartWithTexts(1);
    int opens = 0;
    ABMApi::slots().OnBundleLoaded = [&](auto&&...) { ++opens; };
    const auto startOpening = [&] {
        opens = 0;
        LoadAsync(1, Note());
        ASSERT_TRUE(RunUntil([] { return LoaderOf(1).Find("reqCreateFrame") != nullptr; }));
    };
    settings().CancelBundleRequestWithWeakUnloadBeforeCreate = true;
    startOpening();
    EXPECT_EQ(TextOf(Load(1)), "text 1");
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(OpenCount(), 1U);
    ABMApi::Close();

    for (const bool stops : {true, false}) {
        settings().ExplicitStopAssetBundleCreateRequest = stops;
        startOpening();
        ABMApi::Close();
        RunFrames(2);
        EXPECT_EQ(opens, stops ? 1 : 0);
        EXPECT_EQ(OpenCount(), 0U);
    }
}

TEST_F(BundleFiles, AWebPlayerReadsTheManifestAndTheBundlesFromThePackage)
{
    StartWithTexts(1);
    const std::filesystem::path package = folder / "web";
    std::filesystem::rename(ProjectPath::persistentDataPath_StreamingAssets(), package);
    options.application.profile.platform = Platform::Web;
    RestartWithPackage({});
    using namespace StreamingAssetsLoader;
    SetPackageInstallChecker([] { return true; });
    SetPackageFileSizeHook([&](std::string_view path) { return Files::Size(package / path).value_or(-1); });
    SetFindPackageFileHook([&](std::string_view path) {
        return Files::Exists(package / path)
                   ? PackageFile{.stream = std::make_shared<std::istringstream>(Files::ReadText(package / path))}
                   : PackageFile{};
    });
    ASSERT_TRUE(BundleShelf::StartOverInstalledFiles());
    EXPECT_EQ(TextOf(Load(1)), "text 1");
    EXPECT_EQ(LoaderOf(1)["dstFileLocation"], Value("Builtin"));
}

} // namespace Dynamo
