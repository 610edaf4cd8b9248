/*
 * Checks the launcher's default bundles from their listing and loading to their release. The
 * fixture lays out a package of six small bundles, in which "a" depends on the other five, and
 * Preload() installs it and runs frames until the set has loaded or failed. On a loaded set the
 * tests follow reference counts, assets loaded by path, the cache on disk with its repair, and
 * preloaded bundles. Other tests mount zip archives as the contents of the package, or feed JSON
 * directly to a bundle list without loading any bundle.
 */
#include "engine/assets/Bundle.h"
#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"
#include "engine/platform/Zip.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/core/locale/LocalPrefs.h"
#include "launcher/LauncherTest.h"
#include "launcher/bundles/DefaultResources.h"
#include "launcher/bundles/StreamingAssetsPackage.h"
#include "launcher/bundles/WWWLoaderImp.h"

#include "engine/assets/TextAsset.h"
#include "engine/scene/SceneObject.h"
#include "kit/core/assets/records/AssetObject.h"

namespace Launcher {
namespace {

using Status = DefaultResources::Status;

// Builds a bundle with a single text asset whose text is the bundle's own name: "a" holds
// "Assets/a.txt" with the text "a". Equal names are expected to give equal bytes, since the
// cache's contents are compared with a second call.
std::string BundleFile(const std::string& name)
{
    return std::string(AsText(Testing::TestBundle(name).Text("Assets/" + name + ".txt", name).bytes()));
}

Bytes Archive(const std::map<std::string, std::string>& files)
{
    // The map hands the files over sorted by name, not in the order in which a test lists them. A
    // name that ends in a slash, with no text, makes a folder's entry.
    ZipWriter archive;
    for (const auto& [name, text] : files) {
        archive.AddText(name, text);
    }
    return archive.Build();
}

class DefaultResourcesTest : public Testing::LauncherTest {
protected:
    DefaultResourcesTest()
    {
        // Only two assets are listed by path, but opening "a" brings in all five of its
        // dependencies.
        files["AssetBundles/DefaultAssetBundleManifest.json"] = R"({
            "assets": {"Assets/a.txt": "a", "Assets/1.txt": "1"},
            "bundles": {"a": {"deps": ["1", "2", "3", "4", "5"]}}})";
        // Gives no digest, so a cached copy cannot be held against the package's record; the test
        // of differing copies puts in a list that has one.
        files["AssetBundles/BundleInfo.json"] = R"({"files": ["a"], "size": [7]})";
        for (const std::string name : {"a", "1", "2", "3", "4", "5"}) {
            files["AssetBundles/" + name + ".ab"] = BundleFile(name);
        }
    }

    // Can be called again in one test to play a later start of the launcher: the package is
    // installed anew from the present files while the cache on disk stays. If nothing settles in
    // time, the status None is returned and the caller's check fails.
    Status Preload()
    {
        Install();
        set = DefaultResources::sharedInstance();
        RunUntil([this] { return set->status() != Status::None; });
        return set->status();
    }

    static std::string Cached(const std::string& name) { return WWWLoaderImp::GetROOT() + '/' + name; }

    Ref<DefaultResources> set;
};

TEST_F(DefaultResourcesTest, OpensEachBundleOnceAndKeepsTheObjectsOfThoseInUse)
{
    ASSERT_EQ(Preload(), Status::Loaded);
    const std::vector<Ref<Bundle>> bundles = Bundle::All();
    ASSERT_EQ(bundles.size(), 6U);
    // The list holds "a", so the lookup does not depend on case.
    EXPECT_TRUE(set->bundleInfoList()->Get("A"));

    const uint64_t deps[] = {5, 0, 2};
    // In the returned mask bit 0 is for the bundle itself and bit i + 1 for the dependency at i;
    // an index of 0 counts nothing. The bundle 0 leaves bit 0 clear, 5 sets bit 1, 0 leaves bit 2
    // clear and 2 sets bit 3, which gives 0b1010.
    EXPECT_EQ(set->RefBundle(0, deps), 0b1010);
    // The mask claims a first dependency while none is passed, so the two disagree and the call
    // reports an error.
    EXPECT_FALSE(set->UnrefBundle(5, {}, 0b10));
    EXPECT_EQ(log.Take("UnrefBundle hash error!"), 1);

    const auto load = [&bundles](const std::string& path) {
        // The search result is used without a check, so the path has to be in one of the open
        // bundles.
        return (*std::ranges::find_if(bundles, [&](Ref<Bundle> b) { return b->Contains(path); }))->Load(path);
    };
    const Ref<Object> used = load("Assets/2.txt");
    const Ref<Object> released = load("Assets/5.txt");
    // Closes every bundle, but the object from bundle 2, which is still referenced, lives on. The
    // one from bundle 5, for which UnrefBundle() was called, goes with its bundle.
    set->UnloadAll();
    EXPECT_TRUE(Bundle::All().empty());
    EXPECT_TRUE(used);
    EXPECT_FALSE(released);
}

TEST_F(DefaultResourcesTest, AnAssetByPathComesFromItsBundleOnceAndIsCountedByTheObjectsThatHoldIt)
{
    ASSERT_EQ(Preload(), Status::Loaded);
    const auto [record, object] = set->Load("Assets/a.txt");
    ASSERT_TRUE(record);
    ASSERT_TRUE(object.As<TextAsset>());
    EXPECT_EQ(object.As<TextAsset>()->text(), "a");
    const auto [again, same] = set->Load("Assets/a.txt");
    EXPECT_EQ(again, record);
    EXPECT_EQ(same, object);
    // The record holds its bundle: the set counts it.
    EXPECT_EQ(record->asset()->abRef().hash & 1, 1);

    const auto [other, otherObject] = set->Load("Assets/1.txt");
    const Ref<SceneObject> holder = SceneObject::Create("holder");
    record->AttachToObject(holder);
    // The holder keeps one record at a time: attaching the second gives the first one back, so the
    // counts are 0 and 1 and not 1 and 1.
    other->AttachToObject(holder);
    EXPECT_EQ(record->refCount(), 0);
    EXPECT_EQ(other->refCount(), 1);
    DestroyNow(holder);
    EXPECT_EQ(other->refCount(), 0);
    // Giving back a record that nobody holds leaves the count at 0 and does not take it below.
    EXPECT_EQ(other->DefRef(), 0);

    // Neither a bundle nor the built-in resources have these; a "Default/" path asks no bundle.
    EXPECT_FALSE(set->Load("UI/Logo.png").second);
    // The path is tried twice: in the bundles under "Assets/Resources/" with its extension, then
    // among the built-in resources without it. The type in both messages follows from ".png".
    EXPECT_EQ(log.Take("AssetBundle.LoadAsset failed: 'Assets/Resources/UI/Logo.png' with type 'Texture'"), 1);
    EXPECT_EQ(log.Take("Resources.LoadAsset failed: 'UI/Logo' with type 'Texture'"), 1);
    EXPECT_FALSE(set->Load("Default/a.txt").second);
    EXPECT_EQ(log.Take("AssetBundle.LoadAsset failed"), 0);
    EXPECT_EQ(log.Take("Resources.LoadAsset failed: 'Default/a'"), 1);
    set->UnloadAll();
}

TEST_F(DefaultResourcesTest, TheCacheServesLaterRunsAndMendsItself)
{
    ASSERT_EQ(Preload(), Status::Loaded);
    EXPECT_EQ(log.Take("Default AssetBundleCache ROOT : " + WWWLoaderImp::GetROOT()), 1);
    // The package no longer has bundle 1, so the next start can only take it from the cache. The
    // damaged copy of "a" can be replaced, because the package still has that one.
    files.erase("AssetBundles/1.ab");
    Files::WriteText(Cached("a.ab"), "damaged");
    EXPECT_EQ(Preload(), Status::Loaded);
    EXPECT_EQ(log.Take("a.ab"), 1);
    EXPECT_EQ(Files::ReadText(Cached("a.ab")), BundleFile("a"));

    // With the cache gone, bundle 1 is nowhere to be found. The whole load fails, and no file is
    // left in the cache under its name.
    EXPECT_TRUE(DefaultResources::ClearCache());
    EXPECT_EQ(Preload(), Status::Failed);
    EXPECT_EQ(log.Take("Load Bundle failed!"), 1);
    EXPECT_FALSE(Files::Exists(Cached("1.ab")));
}

TEST_F(DefaultResourcesTest, ABundleThatCannotBeCachedIsOpenedFromWhatCame)
{
    // A file stands where the cache's folder goes, as good as a disk that takes nothing more.
    std::filesystem::remove_all(WWWLoaderImp::GetROOT());
    Files::WriteText(WWWLoaderImp::GetROOT(), "in the way");
    EXPECT_EQ(Preload(), Status::Loaded);
    // The folder could not be made, nor a copy of any of the six bundles written.
    EXPECT_EQ(log.Take("Not a directory"), 7);
    EXPECT_EQ(Files::ReadText(WWWLoaderImp::GetROOT()), "in the way");
}

/// The bar of the next start is paced by how long this load took, when that differs by a second or more from the last.
TEST_F(DefaultResourcesTest, TheLoadingTimeIsRememberedWhereItChangedByASecond)
{
    constexpr std::string_view kLoadingTime = "DEFAULT_RESOURCES_LOADING_TIME";
    // The load here takes well under a second. Against 5 that is a change of more than one second,
    // so the new time is stored; against 0.5 the change is smaller, and the old value stays.
    for (const auto& [remembered, isKept] : {std::pair{5.0F, false}, {0.5F, true}}) {
        SCOPED_TRACE(remembered);
        Install();
        // Has to be set between the installation and the start of the set, which is why this test
        // does not use Preload().
        LocalPrefs::SetFloat(kLoadingTime, remembered);
        set = DefaultResources::sharedInstance();
        ASSERT_TRUE(RunUntil([this] { return set->status() == Status::Loaded; }));
        const float now = LocalPrefs::GetFloat(kLoadingTime, 0);
        EXPECT_EQ(now == remembered, isKept) << now;
        EXPECT_LT(now, isKept ? 1 : remembered - 1);
    }
}

TEST_F(DefaultResourcesTest, ACachedCopyThatDiffersFromThePackagesRecordIsReadAgain)
{
    const std::string bundle = BundleFile("a");
    // The one file is the whole list, so its size serves as the total too. With the digest a
    // cached copy can be compared with the record byte for byte.
    files["AssetBundles/BundleInfo.json"] =
        fmt::format(R"({{"files": ["a"], "size": [{0}], "md5": ["{1}"], "totalSize": {0}, "totalCount": 1}})",
                    bundle.size(), Md5::Hex(bundle));
    ASSERT_EQ(Preload(), Status::Loaded);
    // Another bundle opens as well as the right one would, and a bundle's damaged entry is only found as it loads.
    std::string flipped = bundle;
    // Changes one bit of the last byte, so the length stays right and only the digest gives the
    // damage away.
    flipped.back() ^= 1;
    // Three kinds of damage: a sound bundle in the wrong place, one changed byte and an empty
    // file. Each is reported once and replaced by the package's copy.
    for (const std::string& damaged : {BundleFile("1"), flipped, std::string()}) {
        Files::WriteText(Cached("a.ab"), damaged);
        EXPECT_EQ(Preload(), Status::Loaded);
        EXPECT_EQ(log.Take("The cached bundle '" + Cached("a.ab") + "' is damaged"), 1);
        EXPECT_EQ(Files::ReadText(Cached("a.ab")), bundle);
    }
}

TEST_F(DefaultResourcesTest, PreloadsBundlesAndCleansUnpackedOnes)
{
    files["PreloadBundles/p.ab"] = BundleFile("p");
    ASSERT_EQ(Preload(), Status::Loaded);
    // The second entry's value is not a file name, and the entry is passed over without spoiling
    // the first.
    set->PreloadFromManifest(R"({"Assets/Resources/Default/UI/a.png": "p.ab", "skipped": 1})");
    // The mapping's key is the path below "Assets/Resources/" without its extension, so
    // "Assets/Resources/Default/UI/a.png" is found as "Default/UI/a".
    const std::string assetPath = set->resPathToAssetPathMapping()["Default/UI/a"];
    EXPECT_TRUE(RunUntil([&] { return static_cast<bool>(set->PollPreloader(assetPath)->bundle); }));

    const std::string unpacked = ProjectPath::persistentDataPath_StreamingAssets() + "/AssetBundles/";
    // The bundle list names "a" and not "b", so cleaning removes only the first; the unlisted file
    // is kept.
    Files::WriteText(unpacked + "a.ab", "packaged");
    Files::WriteText(unpacked + "b.ab", "patched");
    set->CleanBundlesByInfo();
    EXPECT_FALSE(Files::Exists(unpacked + "a.ab"));
    EXPECT_TRUE(Files::Exists(unpacked + "b.ab"));

    // The preloaded bundle closes with the set.
    const Ref<Bundle> preloaded = set->PollPreloader(assetPath)->bundle;
    // Makes sure that the reference is good beforehand, so that finding it empty after Destroy()
    // can only mean that the bundle was closed.
    ASSERT_TRUE(preloaded);
    DefaultResources::Destroy();
    EXPECT_FALSE(preloaded);
}

TEST_F(DefaultResourcesTest, MountsArchivesInOrderAndRetriesTheirDownload)
{
    ASSERT_EQ(Preload(), Status::Loaded);
    StreamingAssetsPackage::Setup();
    EXPECT_TRUE(StreamingAssetsPackage::Open(Archive({{"AssetBundles/x", "base"}})));
    // Names in an expansion archive are relative to "AssetBundles/", while the base archive spells
    // the folder out. Both archives thus hold the same file "AssetBundles/x".
    EXPECT_TRUE(StreamingAssetsPackage::OpenExPackage("one", Archive({{"x", "one"}, {"y", "one"}})));
    // Refused for the name alone, although its contents differ from those of the first.
    EXPECT_FALSE(StreamingAssetsPackage::OpenExPackage("one", Archive({{"z", "again"}})));
    EXPECT_EQ(log.Take("is already mounted"), 1);
    EXPECT_FALSE(StreamingAssetsPackage::containsAssetBundle());

    Files::Write(served / "two.zip", Archive({{"y", "two"}, {"AssetBundleManifest.json", "{}"}}));
    // The first three requests fail, so the mount below succeeds only if the download is tried
    // again often enough.
    server.AddFault({.pathPart = "two.zip", .times = 3});
    set->StartExpasionPackageDownloading("two", server.Url("two.zip"));
    EXPECT_TRUE(RunUntil([this] { return !set->IsExpasionPackageDownloading(); }));
    EXPECT_TRUE(StreamingAssetsPackage::containsAssetBundle());
    // The archive mounted first wins: "x" comes from the base and not from "one", and "y" from
    // "one" and not from "two". The second lookup also shows that case does not matter.
    EXPECT_EQ(AsText(StreamingAssetsLoader::ReadPackageFile("AssetBundles/x")), "base");
    EXPECT_EQ(AsText(StreamingAssetsLoader::ReadPackageFile("assetbundles/y")), "one");

    StreamingAssetsPackage::Close();
    EXPECT_EQ(StreamingAssetsLoader::GetPackageFileSize("AssetBundles/x"), -1);
}

TEST_F(DefaultResourcesTest, MountsAnUnreadablePackageEmptyAndLooksPastAnEmptyManifest)
{
    // Until it is set up, what it holds is nobody's.
    EXPECT_TRUE(StreamingAssetsPackage::Open(Archive({{"AssetBundles/AssetBundleManifest.json", "{}"}})));
    EXPECT_FALSE(StreamingAssetsPackage::containsAssetBundle());
    StreamingAssetsPackage::Close();

    StreamingAssetsPackage::Setup();
    // The manifest is there but holds nothing, and an empty one does not count as having bundles.
    EXPECT_TRUE(StreamingAssetsPackage::Open(Archive({{"AssetBundles/AssetBundleManifest.json", ""}})));
    EXPECT_EQ(log.Take("StreamingAssetsPackage.Open\nTotal Count = 1, Size = 0 B, Unmanaged = False\n\n\n"), 1);
    EXPECT_FALSE(StreamingAssetsPackage::containsAssetBundle());

    // Returns true even though the bytes cannot be read: the archive is mounted with no files and
    // its name is taken. The good archive that follows under the same name is therefore refused.
    EXPECT_TRUE(StreamingAssetsPackage::OpenExPackage("broken", ToBytes("no archive")));
    EXPECT_FALSE(StreamingAssetsPackage::OpenExPackage("broken", Archive({{"x", "late"}})));
    EXPECT_EQ(log.Take("Not a zip archive"), 1);
    EXPECT_EQ(log.Take("The Expasion package 'broken' is already mounted."), 1);
    EXPECT_EQ(StreamingAssetsLoader::GetPackageFileSize("AssetBundles/x"), -1);

    // Its folder's entry is no file.
    EXPECT_TRUE(
        StreamingAssetsPackage::OpenExPackage("good", Archive({{"AssetBundleManifest.json", "{}"}, {"Bundles/", ""}})));
    // The folder's entry is left out of the total: one file, whose "{}" makes the 2 bytes.
    EXPECT_EQ(log.Take("StreamingAssetsPackage.OpenExPackage( 'good' )\nTotal Count = 1, Size = 2 B, Unmanaged = True"),
              1);
    EXPECT_EQ(StreamingAssetsLoader::GetPackageFileSize("AssetBundles/Bundles/"), -1);
    EXPECT_TRUE(StreamingAssetsPackage::containsAssetBundle());
    StreamingAssetsPackage::Close();
    EXPECT_FALSE(StreamingAssetsPackage::containsAssetBundle());
}

TEST_F(DefaultResourcesTest, TheBundleListToleratesUnevenArrays)
{
    BundleInfoList list;
    EXPECT_TRUE(list.Load(R"({"totalCount": 2, "totalSize": 3, "files": ["a", "b", "c"], "size": [1, 2, 4],
        "md5": ["m", "n"], "hash": ["00112233445566778899AABBCCDDEEFF", "00000000000000000000000000000000"]})"));
    // The third file has neither a digest nor a hash and is left out, so the sizes add up to 1 + 2
    // = 3. The hash of "a" becomes part of its name in lower case.
    EXPECT_EQ(list.files(), (std::vector<std::string>{"a_00112233445566778899aabbccddeeff", "b"}));
    EXPECT_EQ(list.totalSize(), 3);
    EXPECT_FALSE(list.Get("c"));

    // Too few sizes cannot be made up for, so the whole list is refused and left empty.
    EXPECT_FALSE(list.Load(R"({"files": ["a", "b"], "size": [1]})"));
    EXPECT_EQ(list.count(), 0);
}

// A list with digests states its totals, and each total that its files do not add up to is an error to look into; the
// list is read all the same.
TEST_F(DefaultResourcesTest, ABundleListWhoseTotalsDisagreeWithItsFilesSaysSo)
{
    struct Case {
        int32_t totalCount, totalSize, disagreements;
    };
    // The files really number 2 and add up to 3 bytes: {3, 3} is wrong in the count, {2, 4} in the
    // size and {1, 2} in both. A stated count of 1 does not shorten the list either.
    for (const Case c : {Case{2, 3, 0}, Case{3, 3, 1}, Case{2, 4, 1}, Case{1, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << c.totalCount << " " << c.totalSize);
        BundleInfoList list;
        EXPECT_TRUE(list.Load(fmt::format(
            R"({{"totalCount": {0}, "totalSize": {1}, "files": ["a", "b"], "size": [1, 2], "md5": ["m", "n"]}})",
            c.totalCount, c.totalSize)));
        EXPECT_EQ(list.count(), 2);
        EXPECT_EQ(log.Take("Assertion failed!"), c.disagreements);
    }
}

TEST_F(DefaultResourcesTest, ABundleListThatGivesASizeBelowNothingOrPastTwoGibibytesIsRefused)
{
    for (const auto& [size, isRead] : {std::pair{int64_t{-2}, false},
                                       {int64_t{-1}, false},
                                       {int64_t{0}, true},
                                       {int64_t{INT32_MAX}, true},
                                       {int64_t{INT32_MAX} + 1, false}}) {
        SCOPED_TRACE(size);
        BundleInfoList list;
        EXPECT_EQ(list.Load(R"({"files": ["a", "b"], "size": [1, )" + std::to_string(size) + "]}"), isRead);
        EXPECT_EQ(list.count(), isRead ? 2 : 0);
        // Looking up a name that the list does not have gives a size of 0, so a refused list and a
        // size of 0 look alike here; the count above tells them apart.
        EXPECT_EQ(list.Get("b").size, isRead ? size : 0);
        EXPECT_EQ(log.Take("The bundle list gives 'b' a size of " + std::to_string(size) + " bytes"), isRead ? 0 : 1);
    }
}

TEST_F(DefaultResourcesTest, ABundleListThatNamesAFileOutsideItsFolderIsRefused)
{
    // A package is unpacked by these names: one bad name refuses the whole list.
    for (const char* name : {"../../preferences", "/etc/x", R"(ui\\..\\..\\x)", R"(line\nbreak)", "C:x"}) {
        SCOPED_TRACE(name);
        BundleInfoList list;
        // The names are raw strings with JSON escapes in them, which only the list's parser
        // resolves: each pair of backslashes becomes one, and the \n becomes a real line break.
        const std::string text = std::string(R"({"files": ["ui/login", ")") + name + R"("], "size": [1, 2]})";
        EXPECT_FALSE(list.Load(text));
        EXPECT_EQ(list.count(), 0);
        EXPECT_EQ(log.Take("outside its folder"), 1);
    }
    BundleInfoList list;
    // Two dots inside a name lead nowhere; they are refused only as a step of the path on their
    // own.
    EXPECT_TRUE(list.Load(R"({"files": ["ui/login", "a..b"], "size": [1, 2]})"));
    EXPECT_EQ(list.count(), 2);
}

} // namespace
} // namespace Launcher
