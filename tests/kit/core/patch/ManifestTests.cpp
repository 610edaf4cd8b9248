/*
 * Holds the manifest of a patch to what it may list and to what is worked out from it. Text goes
 * in through FromJson, which must throw on stray paths, repeated names and too many files or
 * bytes. Folders on the disk go in through Scan, and Diff sets the result against a remote list.
 * The last test turns to the announcement: which entry a device and an application version get,
 * and how a version is brought into form.
 */
#include "engine/platform/Json.h"
#include "engine/platform/Md5.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/patch/AssetsVersionManifest.h"
#include "kit/core/patch/PatchSystem.h"
#include "support/kit/KitTest.h"

#include <string>
#include <vector>

namespace OrvenKit {
namespace {

using Manifest = AssetsVersionManifest;
using Manifests = Testing::KitTest;

// Splices the entries into a manifest with two fixed lists, from which an entry picks its folder
// and extension by index. Folders 0 and 1 are good, 2 to 4 and extension 1 are bad. An entry
// without an index takes the first of the list.
Manifest WithEntries(std::string_view entries)
{
    return Manifest::FromJson(R"({"pathList": ["", "Database", "..", "/etc", "a//b"], "extList": ["lua", "x/../../y"],
                                  "assets": [)" +
                              std::string(entries) + "]}");
}

TEST_F(Manifests, EntriesThatCouldLeadAstrayAreRefused)
{
    EXPECT_EQ(WithEntries(R"({"name": "a", "path": 1})").assets()[0].plainPath(), "Database/a.lua");
    // Index 5 is one past the five folders. 65537 would turn into 1, the good folder, if it were
    // cut to 16 bits, and the size 4294967296 into 0 if it were cut to 32. The last case is two
    // entries that are each sound but both come to Database/a.lua.
    for (const std::string_view entries :
         {R"({"name": "a", "path": 2})", R"({"name": "a", "path": 3})", R"({"name": "a", "path": 4})",
          R"({"name": "a", "path": 5})", R"({"name": "a", "path": -1})", R"({"name": "a", "path": 65537})",
          R"({"name": "a", "ext": 1})", R"({"name": "../a"})", R"({"name": "..\\a"})", R"({"name": "a\u0000"})",
          R"({"name": "a", "md5": "/../../../../../../../../../../x"})", R"({"name": "a", "size": -1})",
          R"({"name": "a", "size": 4294967296})", R"({"name": "Database/a"}, {"name": "a", "path": 1})"}) {
        EXPECT_ANY_THROW(WithEntries(entries)) << entries;
    }
}

TEST_F(Manifests, OneThatListsMoreFilesOrBytesThanAGameHasIsRefused)
{
    const auto entries = [](size_t count, int64_t size) {
        std::string text;
        for (size_t i = 0; i < count; ++i) {
            text += (i == 0 ? R"({"name": "f)" : R"(, {"name": "f)") + std::to_string(i) + R"(", "size": )" +
                    std::to_string(size) + "}";
        }
        return text;
    };
    // 16 files of 2 GiB less a byte are the most bytes taken; one more is too many.
    constexpr int64_t kLargest = INT32_MAX;
    // 16 times 2,147,483,647 is 34,359,738,352, so the total must be counted in 64 bits. The limit
    // lies 16 bytes higher, which puts the extra files of 16 and 17 bytes below on its two sides.
    EXPECT_EQ(WithEntries(entries(16, kLargest)).totalSize(), 16 * kLargest);
    EXPECT_THROW(WithEntries(entries(17, kLargest)), ValueError);
    // To the byte: all that may be listed is taken, and a byte more is refused.
    EXPECT_EQ(WithEntries(entries(16, kLargest) + R"(, {"name": "g", "size": 16})").totalSize(),
              Manifest::kMaxTotalBytes);
    EXPECT_THROW(WithEntries(entries(16, kLargest) + R"(, {"name": "g", "size": 17})"), ValueError);
    EXPECT_EQ(WithEntries(entries(Manifest::kMaxFiles, 0)).totalFileCount(), 100'000);
    try {
        WithEntries(entries(Manifest::kMaxFiles + 1, 0));
        ADD_FAILURE() << "a list of 100,001 files was taken";
    } catch (const ValueError& error) {
        EXPECT_STREQ(error.what(), "The manifest lists 100001 files, more than the 100000 that a manifest may list.");
    }
}

TEST_F(Manifests, AScanIsComparedHashingOnlyWhereSizesAgree)
{
    // All six hold the same three bytes, so hashFile may give one hash for whichever file it is
    // asked about.
    for (const char* name : {"same.txt", "Database/edited.lua", "longer", "gone.txt", "x.meta", "AssetsVersion.json"}) {
        folder.Write(std::string("root/") + name, "abc");
    }
    Manifest remote;
    remote.UpdateAssetInfo("same.txt", Md5::Hex("abc"), 3);
    remote.UpdateAssetInfo("Database/edited.lua", Md5::Hex("abd"), 3);
    remote.UpdateAssetInfo("longer", Md5::Hex("abcd"), 4);
    remote.UpdateAssetInfo("new.a.b", Md5::Hex(""), 0);
    // Setting what is already listed returns false, and the total of 3 + 3 + 4 + 0 shows that the
    // file is not counted twice.
    EXPECT_FALSE(remote.UpdateAssetInfo("longer", Md5::Hex("abcd"), 4));
    remote = Manifest::FromJson(remote.ToJson());
    EXPECT_EQ(remote.totalSize(), 10);

    int hashed = 0;
    const auto hashFile = [&](const std::string&) { return ++hashed, Md5::Hex("abc"); };
    std::map<std::string, Manifest::DiffStatus> statuses;
    for (const auto& [status, asset] : Manifest::Scan(folder / "root", {})->Diff(remote, hashFile)) {
        statuses[asset.plainPath()] = status;
    }
    using enum Manifest::DiffStatus;
    EXPECT_EQ(statuses, (decltype(statuses){{"same.txt", Equal},
                                            {"Database/edited.lua", NotEqual},
                                            {"longer", NotEqual},
                                            {"gone.txt", Delete},
                                            {"new.a.b", New}}));
    // same.txt and edited.lua have the listed size of 3 and must be hashed. The file longer has 3
    // bytes against 4 listed, which settles it, and the other two are on one side only.
    EXPECT_EQ(hashed, 2);
}

TEST_F(Manifests, ADumpOfADiffPrintsOnlyTheStatusesThatItsMaskHolds)
{
    Manifest local;
    local.UpdateAssetInfo("same", Md5::Hex("a"), 1);
    local.UpdateAssetInfo("edited", Md5::Hex("b"), 1);
    local.UpdateAssetInfo("gone", Md5::Hex("c"), 1);
    Manifest remote;
    remote.UpdateAssetInfo("same", Md5::Hex("a"), 1);
    remote.UpdateAssetInfo("edited", Md5::Hex("d"), 1);
    remote.UpdateAssetInfo("new", Md5::Hex("e"), 1);
    UDebug::SetEnable(true);
    using enum Manifest::DiffStatus;
    struct Case {
        int32_t mask;
        std::vector<std::string> printed, unprinted;
    };
    // A mask has a bit for each status, at the place of its enum value. The second case turns
    // Equal, NotEqual and Delete the other way round and keeps New.
    for (const Case& c : {Case{Manifest::kAllButEqual,
                               {"[NotEqual]: 'edited'", "[New]: 'new'", "[Delete]: 'gone'"},
                               {"[Equal]: 'same'"}},
                          Case{1 << static_cast<int32_t>(Equal) | 1 << static_cast<int32_t>(New),
                               {"[Equal]: 'same'", "[New]: 'new'"},
                               {"[NotEqual]: 'edited'", "[Delete]: 'gone'"}}}) {
        Manifest::DumpDiffResult(local.Diff(remote), "", c.mask);
        for (const std::string& line : c.printed) {
            EXPECT_EQ(log.Take(line), 1) << c.mask << line;
        }
        for (const std::string& line : c.unprinted) {
            EXPECT_EQ(log.Take(line), 0) << c.mask << line;
        }
    }
}

TEST_F(Manifests, AScanCanPutHashesIntoNames)
{
    // This copy already carries the hash of its own content. Both files come to the plain name
    // ui.ab, so one entry may remain, and the content without a hash in its name wins.
    const auto older = folder.Write("root/ui_" + Md5::Hex("old") + ".ab", "old");
    folder.Write("root/ui.ab", "new");
    const Manifest manifest = *Manifest::Scan(folder / "root", {.computeFileHash = true, .appendFileHash = true});
    ASSERT_EQ(manifest.totalFileCount(), 1);
    EXPECT_EQ(manifest.FullPathOf(manifest.assets()[0]), "ui_" + Md5::Hex("new") + ".ab");
    EXPECT_TRUE(std::filesystem::exists(folder / ("root/" + manifest.assets()[0].ToString())));
    EXPECT_FALSE(std::filesystem::exists(older));
}

TEST_F(Manifests, TheAnnouncementIsChosenByDeviceAndApplicationVersion)
{
    const Value root = Json::Parse(R"({"test_devices": ["other", ["BRIGHTMOOR-DEVICE"]], "Android": {
        "dev": {"USA": {"en": {"resVersion": 99}}, "Japan": {"en": 5}},
        "Japan": {"en": {"resVersion": 7}},
        "Brazil": {"en": {"resVersion": -5}}, "Mexico": {"en": {"resVersion": 4294967297}},
        "USA": {"en": [{"appVersion": "1.0.0", "resVersion": 1},
                       {"appVersion": "1.1.0", "resVersion": 2, "downloadURLs": "http://h/$(REGION)/$(APP_VERSION)/"},
                       {"appVersion": "1.2.0", "resVersion": 3}]}}})");
    const auto choose = [&](std::string region, std::string version, bool checkTester) {
        return RemoteVersionInfo::ParseCurrentRemoteVersionInfoFromJSON(root, {"Android", region, "en", version},
                                                                        checkTester);
    };
    EXPECT_EQ(choose("USA", "1.1.0", false)->downloadURLs, std::vector<std::string>{"http://h/USA/1.1.0"});
    // No entry is for 2.0.0, so the one for 1.2.0, last and highest of the list, is taken.
    EXPECT_EQ(choose("USA", "2.0.0", false)->resVersion, 3);
    EXPECT_TRUE(choose("USA", "1.1.0", true)->development);
    // The entry for Japan under dev is a bare number and of no use, so the public one serves the
    // tester.
    EXPECT_EQ(choose("Japan", "1.1.0", true)->resVersion, 7);
    EXPECT_FALSE(choose("Korea", "1.1.0", true));
    // A version out of range is held to the nearest one, never wrapped round to an older one.
    EXPECT_EQ(choose("Brazil", "1.1.0", false)->resVersion, 0);
    EXPECT_EQ(choose("Mexico", "1.1.0", false)->resVersion, INT32_MAX);

    // Parts that are not whole numbers are dropped and the rest move up: 1.2b.3 leaves 1 and 3,
    // and a zero fills the third place. A fourth part is cut off.
    for (const auto& [version, fixed] :
         {std::pair{"", "0.0.0"}, {"1.2.3.4", "1.2.3"}, {"1.2b.3", "1.3.0"}, {"3..1", "3.1.0"}}) {
        EXPECT_EQ(PatchSystem::GetFixedAppVersion(version), fixed);
    }
}

} // namespace
} // namespace OrvenKit
