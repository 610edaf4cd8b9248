/*
 * Packs a small set of scripts and checks what the packer writes: the package, the downloader's
 * package, and the patches and expansion for the server. The fixture's script makes a chain that
 * most checks lean on, a lamp that needs a material that needs a sheet. A test changes the inputs
 * by writing files or setting packing before it calls Pack::Run, then reads the outputs back
 * through the report. Some checks go through the engine or the client's own readers, so that both
 * sides agree on the formats.
 */
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"
#include "engine/render/textures/Texture.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/FontFace.h"
#include "kit/base/data/BinaryWordFilter.h"
#include "kit/core/assets/bundles/BundleInfo.h"
#include "kit/core/assets/memory/BinaryProfileRecords.h"
#include "pack/Asset.h"
#include "pack/PackTest.h"

#include <gmock/gmock.h>

#include <set>

namespace PackTests {

using namespace Engine;
using testing::UnorderedElementsAre;

class Package : public Testing::PackTest {
protected:
    Package()
    {
        // The lamp needs Glow.mat and that needs the sheet Dots.png. With the sound these are four
        // bundles, for the text under Default/ is built in. A test that writes package.lua again
        // replaces the bundle rules but keeps these assets.
        Write("config/Global.cfg", "{}");
        Write("data/a.lua", R"(use "objects" use "paint"
            atlas("Dots", {dot = picture {size = {8, 8}, circle(4, 4, math.random(3), {fill = "#FFF"})}})
            asset("Glow.mat", data "Material" {mainTexture = "UI/Atlas/Dots.png"})
            template("First/Lamp", node "Lamp" {component "SpriteRenderer" {materials = {"Glow.mat"}}})
            textAsset("Default/Hello.txt", "hello")
            sound("UI/beep", {{length = 0.01}}))");
    }

    static Value JsonIn(const Pack::Report& report, const std::string& name)
    {
        return Json::Parse(AsText(ZipReader(report.package).Read("assets/" + name)));
    }

    /// A version list as the client reads it: each file's plain name, and its name on the server.
    static std::map<std::string, std::string> Listed(const Value& list)
    {
        std::map<std::string, std::string> names;
        for (const Value& file : list["assets"].AsList()) {
            // Paths and extensions are stored once, and each file holds indexes into those lists.
            // With path "AssetBundles", name "x", extension "ab" and digest "d", the entry becomes
            // "AssetBundles/x.ab" mapped to "AssetBundles/x_d.ab".
            const std::filesystem::path folder = list["pathList"][file["path"].AsInteger()].AsString();
            const std::string stem = folder / file["name"].AsString();
            const std::string extension = "." + list["extList"][file["ext"].AsInteger()].AsString();
            names[stem + extension] = stem + "_" + file["md5"].AsString() + extension;
        }
        return names;
    }
};

TEST_F(Package, ManifestsDescribeTheBundlesAndAllThatTheyDependOn)
{
    const Pack::Report report = Pack::Run(packing);
    const Value manifest = JsonIn(report, "AssetBundles/AssetBundleManifest.json");
    // An asset that the manifest doesn't name gives a null value here, which is how the built-in
    // text is checked below.
    const auto idOf = [&](const std::string& path) { return manifest["assets"]["Assets/Resources/" + path]; };
    const std::string lamp = idOf("First/Lamp.prefab").AsString();
    EXPECT_EQ(manifest["header"]["target"], Value("Android"));
    EXPECT_THAT(lamp, testing::MatchesRegex("[0-9a-f]{16}"));
    // The lamp itself names just the material; the sheet is listed because the material needs it.
    // Dependencies are therefore complete, and a reader needn't follow them from bundle to bundle.
    EXPECT_THAT(manifest["bundles"][lamp]["deps"].AsList(),
                UnorderedElementsAre(idOf("Glow.mat"), idOf("UI/Atlas/Dots.png")));
    EXPECT_EQ(manifest["bundles"][lamp]["etype"], Value(13));
    EXPECT_TRUE(idOf("Default/Hello.txt").isNull());

    const Value launchers = JsonIn(report, "AssetBundles/DefaultAssetBundleManifest.json");
    EXPECT_EQ(launchers["assets"].size(), 1U);
    // One asset is listed but three bundles, since the bundles that the lamp depends on must come
    // with it.
    EXPECT_EQ(launchers["bundles"].size(), 3U);
    EXPECT_TRUE(launchers["bundles"][lamp]["flags"].AsInteger() & 16);

    // The lamp's bundle needs two and none needs it; the material's needs one, and only the lamp's needs it; the
    // sheet's needs none, and two need it.
    using OrvenKit::BundleFlags;
    const auto flagsOf = [&](const std::string& path) {
        return static_cast<BundleFlags>(manifest["bundles"][idOf(path).AsString()]["flags"].AsInteger());
    };
    EXPECT_EQ(flagsOf("First/Lamp.prefab"), BundleFlags::DefaultBundle | BundleFlags::Ref_0);
    EXPECT_EQ(flagsOf("Glow.mat"), BundleFlags::Ref_1);
    EXPECT_EQ(flagsOf("UI/Atlas/Dots.png"), BundleFlags::Leaf);

    const Value info = JsonIn(report, "AssetBundles/BundleInfo.json");
    // The lamp, the material, the sheet and the sound make four. This must hold before the loop,
    // which reads that many entries.
    ASSERT_EQ(info["totalCount"], Value(4));
    size_t totalSize = 0;
    // The lists files, md5 and size run in parallel: one index means the same bundle in all three.
    // Digest and size are worked out again from the bytes in the package.
    for (size_t index = 0; index < 4; ++index) {
        const Bytes file =
            ZipReader(report.package).Read("assets/AssetBundles/" + info["files"][index].AsString() + ".ab");
        EXPECT_EQ(info["md5"][index], Value(Md5::Hex(file)));
        EXPECT_EQ(info["size"][index], Value(file.size()));
        totalSize += file.size();
    }
    EXPECT_EQ(info["totalSize"], Value(totalSize));

    // Both the path and the short name lead to index 0, which is the sheet's place in
    // sheetsDataList.
    EXPECT_EQ(JsonIn(report, "AtlasSpriteDatabase.json"),
              Json::Parse(R"({"sheetPath2Index": ["Assets/Resources/UI/Atlas/Dots.png"],
        "sheetName2Index": {"Dots": 0}, "sheetsDataList": [{"dot": {}}]})"));
    Install(report.package);
    // Built-in assets are loaded through Resources, without a bundle and without the file
    // extension.
    EXPECT_EQ(Resources::Load<TextAsset>("Default/Hello")->text(), "hello");
}

TEST_F(Package, ABundleOfTwoKindsIsMixedAndWhatNeedsItNeedsAllThatItNeeds)
{
    // The lamp needs the glow, which shares a bundle with a thing that needs the shine, which shares a bundle with a
    // spark that needs the sparks' sheet: the lamp's bundle needs all four. Its bundle's id comes before the glow's, so
    // it is closed while the glow's still holds only what it needs itself.
    Write("package.lua", R"(
        application("Test", {version = "1.2.0", resourceVersion = 7, platform = "Android", contentUrl = "http://host/",
                             regions = {"Universal"}, languages = {"en"}})
        bundle("built-in", {builtIn = true, "Default/"})
        bundle("lamp", {default = true, "First/"})
        bundle("looks", {"Glow.mat", "Other/"})
        bundle("shiny", {"Shine.mat", "Shiny/"}))");
    // This script is packed along with a.lua. The lamp's bundle needs looks through the glow, and
    // looks needs shiny through the thing and the Dots sheet through the glow. Shiny in turn needs
    // the Sparks sheet through the spark, though neither the lamp nor the glow uses it.
    Write("data/b.lua", R"(use "objects"
        atlas("Sparks", {spark = {size = {1, 1}}})
        asset("Shine.mat", data "Material" {})
        asset("Shiny/Spark.mat", data "Material" {mainTexture = "UI/Atlas/Sparks.png"})
        template("Other/Thing", node "Thing" {component "SpriteRenderer" {materials = {"Shine.mat"}}}))");
    const Value manifest = JsonIn(Pack::Run(packing), "AssetBundles/AssetBundleManifest.json");
    const auto idOf = [&](const std::string& path) { return manifest["assets"]["Assets/Resources/" + path]; };
    const Value& looks = manifest["bundles"][idOf("Glow.mat").AsString()];
    // Assets gathered by one rule share a bundle, and so the same id.
    EXPECT_EQ(idOf("Other/Thing.prefab"), idOf("Glow.mat"));
    EXPECT_EQ(looks["etype"], Value(static_cast<int>(Pack::AssetKind::Mix)));
    // The mask has one bit for each kind in the bundle, at the position of the kind's number. The
    // single etype can't name two kinds, so it says Mix and the mask tells which they are.
    EXPECT_EQ(looks["tmask"], Value(1 << static_cast<int>(Pack::AssetKind::Material) |
                                    1 << static_cast<int>(Pack::AssetKind::Template)));
    EXPECT_THAT(manifest["bundles"][idOf("First/Lamp.prefab").AsString()]["deps"].AsList(),
                UnorderedElementsAre(idOf("Glow.mat"), idOf("UI/Atlas/Dots.png"), idOf("Shine.mat"),
                                     idOf("UI/Atlas/Sparks.png")));
}

TEST_F(Package, ASceneUnderARulesPrefixHasABundleOfItsOwnUnlessTheRuleIsBuiltIn)
{
    // The client takes a bundle to hold either a scene or assets, so only the built-in bundle takes both.
    Write("package.lua", R"(
        application("Test", {version = "1.2.0", resourceVersion = 7, platform = "Android", contentUrl = "http://host/",
                             regions = {"Universal"}, languages = {"en"}})
        bundle("built-in", {builtIn = true, "Default/", "Assets/Scenes/output/Boot.scene"})
        bundle("first", {default = true, "First/", "Assets/Scenes/"}))");
    // Off falls under the prefix of the rule "first" and so might have joined the lamp's bundle.
    // Boot matches that prefix too, but the built-in rule names it in full, and the built-in rule
    // wins.
    Write("scenes/a.lua", R"(scene("Off", {}) scene("Boot", {}))");
    const Value manifest = JsonIn(Pack::Run(packing), "AssetBundles/AssetBundleManifest.json");
    const Value& scene = manifest["assets"]["Assets/Scenes/output/Off.scene"];
    // The id is used as a key below, so a missing scene has to stop the test here.
    ASSERT_TRUE(scene.isString());
    EXPECT_NE(scene, manifest["assets"]["Assets/Resources/First/Lamp.prefab"]);
    EXPECT_EQ(manifest["bundles"][scene.AsString()]["etype"], Value(static_cast<int>(Pack::AssetKind::Scene)));
    EXPECT_TRUE(manifest["assets"]["Assets/Scenes/output/Boot.scene"].isNull()) << "built in";
}

TEST_F(Package, ADownloaderBuildHoldsOnlyTheBundlesThatAStartNeeds)
{
    // The lamp is needed from the start, but not the sound; the launcher needs only its note.
    Write("package.lua", R"(
        application("Test", {version = "1.2.0", resourceVersion = 7, platform = "Android", contentUrl = "http://host/",
                             regions = {"Universal"}, languages = {"en"},
                             downloader = {beacon = "http://inside/dot", "First/Lamp.prefab"}})
        bundle("built-in", {builtIn = true, "Default/"})
        bundle("first", {"First/"})
        bundle("shaders", {default = true, "Shaders/"}))");
    Write("data/b.lua", R"(textAsset("Shaders/Note.txt", "launching"))");
    const Pack::Report report = Pack::Run(packing);
    const Value manifest = JsonIn(report, "AssetBundles/AssetBundleManifest.json");
    const auto idOf = [&](const std::string& path) {
        return manifest["assets"]["Assets/Resources/" + path].AsString();
    };
    // The lamp brings the two assets that it needs, and the note is here because its rule is the
    // default one.
    const std::set<std::string> launching = {idOf("First/Lamp.prefab"), idOf("Glow.mat"), idOf("UI/Atlas/Dots.png"),
                                             idOf("Shaders/Note.txt")};
    const ZipReader downloader(report.downloaderPackage);
    std::set<std::string> packed;
    for (const ZipEntry& entry : downloader.entries()) {
        if (entry.name.ends_with(".ab")) {
            // The stem drops the folder and ".ab", which leaves the bundle's id as the manifest
            // writes it.
            packed.insert(std::filesystem::path(entry.name).stem().string());
        }
    }
    EXPECT_EQ(packed, launching);
    // The full package holds one bundle more than the downloader, that of the sound.
    EXPECT_EQ(JsonIn(report, "AssetBundles/BundleInfo.json")["totalCount"], Value(launching.size() + 1));

    // The downloader carries a BundleInfo.json of its own, which counts and sums just the bundles
    // inside it. The ids are the same as in the full package.
    const Value info = Json::Parse(AsText(downloader.Read("assets/AssetBundles/BundleInfo.json")));
    ASSERT_EQ(info["totalCount"], Value(launching.size()));
    size_t totalSize = 0;
    for (size_t index = 0; index < launching.size(); ++index) {
        const Bytes file = downloader.Read("assets/AssetBundles/" + info["files"][index].AsString() + ".ab");
        EXPECT_EQ(info["md5"][index], Value(Md5::Hex(file)));
        totalSize += file.size();
    }
    EXPECT_EQ(info["totalSize"], Value(totalSize));

    // The beacon from package.lua is written into the downloader's settings alone; those of the
    // full package stay empty.
    EXPECT_EQ(Json::Parse(AsText(downloader.Read("assets/Global.cfg"))),
              Json::Parse(R"({"beacons": {"internalURL": "http://inside/dot"}})"));
    EXPECT_EQ(JsonIn(report, "Global.cfg"), Json::Parse("{}"));

    // The manifest still names the bundles that the expansion brings, and the version list only what is there.
    EXPECT_EQ(Json::Parse(AsText(downloader.Read("assets/AssetBundles/AssetBundleManifest.json"))), manifest);
    const auto listed = Listed(Json::Parse(AsText(downloader.Read("assets/AssetsVersion.json"))));
    EXPECT_EQ(std::ranges::count_if(listed, [](const auto& file) { return file.first.ends_with(".ab"); }),
              static_cast<std::ptrdiff_t>(launching.size()));

    // Without a beacon of its own, the downloader's settings are the package's; and what the expansion brings stays
    // out of it, though the start needs it.
    Write("package.lua", R"(
        application("Test", {version = "1.2.0", resourceVersion = 7, platform = "Android", contentUrl = "http://host/",
                             regions = {"Universal"}, languages = {"en"}, downloader = {"First/Lamp.prefab"},
                             expansion = {"Glow.mat"}})
        bundle("built-in", {builtIn = true, "Default/"}))");
    Write("config/Global.cfg", R"({"beacons": {"internalURL": "http://package/dot"}})");
    const Pack::Report plain = Pack::Run(packing);
    const ZipReader plainDownloader(plain.downloaderPackage);
    EXPECT_EQ(Json::Parse(AsText(plainDownloader.Read("assets/Global.cfg"))),
              Json::Parse(R"({"beacons": {"internalURL": "http://package/dot"}})"));
    // The id is taken from the full package's manifest, where the material is still named although
    // its bundle is left out of the downloader.
    const std::string glow =
        JsonIn(plain, "AssetBundles/AssetBundleManifest.json")["assets"]["Assets/Resources/Glow.mat"].AsString();
    EXPECT_FALSE(plainDownloader.Find("assets/AssetBundles/" + glow + ".ab"));

    // No script makes a lantern. The lamp wasn't covered by a rule in the package.lua just before
    // either, yet it could be named there, so the fault is about an asset that doesn't exist and
    // not about a missing rule.
    Write("package.lua", R"(
        application("Test", {version = "1.2.0", resourceVersion = 7, platform = "Android", contentUrl = "http://host/",
                             regions = {"Universal"}, languages = {"en"}, downloader = {"First/Lantern.prefab"}})
        bundle("built-in", {builtIn = true, "Default/"}))");
    EXPECT_THAT([&] { Pack::Run(packing); }, testing::ThrowsMessage<Pack::ContentError>(testing::HasSubstr(
                                                 "'Assets/Resources/First/Lantern.prefab' is in no bundle")));
}

TEST_F(Package, TheWordListTakesEachLineTrimmedButBlanksAndComments)
{
    Write("words/a.txt", "# no word\n  rude  \n\nbad\n");
    OrvenKit::BinaryWordFilter filter;
    ASSERT_TRUE(filter.LoadBytes(ZipReader(Pack::Run(packing).package).Read("assets/offstring.bin")));
    std::string text = "so rude, bad # no word";
    // Two words come out of the four lines: "rude" without its spaces, and "bad". They are masked
    // in place, one star for each letter. "# no word" in the text stays as it is, which shows that
    // the comment line didn't become a word.
    EXPECT_TRUE(filter.MaskWords(text));
    EXPECT_EQ(text, "so ****, *** # no word");
}

TEST_F(Package, ProfileRecordsGiveEachAssetItsMemoryAndAllThatItNeeds)
{
    Write("data/b.lua", R"(use "paint" atlas("Wide", {wide = picture {size = {96, 24}}}))");
    const Pack::Report report = Pack::Run(packing);
    OrvenKit::BinaryProfileRecords records;
    ASSERT_TRUE(records.LoadFromMemory(ZipReader(report.package).Read("assets/RTProfileRecords.bin")));
    // Each lookup below writes the asset's kind into this variable, so the check for Texture
    // speaks of the sheet, the last path looked up.
    OrvenKit::AssetType type = OrvenKit::AssetType::Unknown;
    const int32_t lamp = records.CompressPathToIndex("Assets/Resources/First/Lamp.prefab", type);
    const int32_t glow = records.CompressPathToIndex("Assets/Resources/Glow.mat", type);
    const int32_t dots = records.CompressPathToIndex("Assets/Resources/UI/Atlas/Dots.png", type);
    EXPECT_EQ(type, OrvenKit::AssetType::Texture);
    // An index below zero would mean that the path isn't recorded. These checks come first because
    // the records fetched with the indexes are used without a test for null.
    ASSERT_GE(lamp, 0);
    ASSERT_GE(glow, 0);
    ASSERT_GE(dots, 0);
    const OrvenKit::BinaryProfileRecords::Record* record = records.GetRecord(lamp);
    std::vector<int32_t> needs;
    // Dependencies are indexes into the same records as the assets, so they can be compared with
    // the indexes looked up above. As in the manifest, the sheet counts as a need of the lamp.
    for (int32_t i = 0; i < record->depsLength; ++i) {
        needs.push_back(records.DependencyAt(*record, i));
    }
    EXPECT_THAT(needs, UnorderedElementsAre(glow, dots));
    // The sheet counts as its pixels: at least the 8 by 8 dot, four bytes each.
    EXPECT_GE(records.GetRecord(dots)->memorySize, 8 * 8 * 4);
    EXPECT_EQ(records.DecompressPath(dots), "Assets/Resources/UI/Atlas/Dots.png");

    // Exactly: the pixels of a sheet wider than it is high, and the few hundred bytes of its and its sprite's fields.
    const int32_t wide = records.CompressPathToIndex("Assets/Resources/UI/Atlas/Wide.png", type);
    ASSERT_GE(wide, 0);
    const int64_t memory = records.GetRecord(wide)->memorySize;
    // The size of the finished sheet is the packer's choice, so it is taken from the texture as
    // the engine loads it, not from the 96 by 24 picture in the script.
    Install(report.package);
    const Ref<Texture> sheet = LoadAll<Texture>("UI/Atlas/Wide.png").at(0);
    // A square sheet couldn't show width and height being mixed up. For a sheet of 96 by 24 the
    // pixels take 9216 bytes, while 96 by 96 would give 36864, far beyond the 1024 bytes allowed
    // on top.
    ASSERT_GT(sheet->width(), sheet->height());
    const int64_t pixelBytes = int64_t{4} * sheet->width() * sheet->height();
    EXPECT_GE(memory, pixelBytes);
    EXPECT_LT(memory, pixelBytes + 1024);
}

TEST_F(Package, APatchIsANewerVersionOnTheServerThatDiffersOnlyInWhatChanged)
{
    // The bytes are read now because the next run writes its package to the same output folder.
    const Bytes unpatched = Files::Read(Pack::Run(packing).package);
    folder.Write("patch/config/Global.cfg", R"({"new": 1})");
    // This adds a sprite to the atlas that a.lua already makes, so the sheet, the sprite database
    // and the memory records change, but the lamp and the material don't.
    folder.Write("patch/art/more.lua", "atlas('Dots', {blank = {size = {1, 1}}})");
    packing.patches = {folder / "patch"};
    const Pack::Report report = Pack::Run(packing);
    EXPECT_EQ(Files::Read(report.package), unpatched);

    const Value announced = Json::Parse(Files::ReadText(report.serverFolder / "Patches/RemoteVersioning.json"));
    // The entry is found by platform, region and the languages joined in the order that
    // package.lua gives them.
    const Value& entry = announced["Android"]["Universal"]["zh-en"];
    EXPECT_EQ(entry["appVersion"], Value("1.2.0"));
    // The package has resource version 7, and the patch is the next one.
    EXPECT_EQ(entry["resVersion"], Value(8));
    EXPECT_EQ(entry["downloadURLs"][size_t{0}], Value("http://host/Patches/$(PLATFORM)/$(APP_VERSION)"));

    const std::filesystem::path served = report.serverFolder / "Patches/Android/1.2.0";
    const auto installed = Listed(JsonIn(report, "AssetsVersion.json"));
    std::vector<std::string> changed;
    const Value versionList = Json::Parse(Files::ReadText(served / "AssetsVersion_8.json"));
    size_t servedSize = 0;
    for (const auto& [name, nameOnServer] : Listed(versionList)) {
        // The name on the server contains the digest of the file's content, so a file that changes
        // gets a new name there.
        EXPECT_THAT(nameOnServer, testing::HasSubstr("_" + Md5::HexOfFile(served / nameOnServer) + "."));
        // Both lists use the same plain names, and a different server name means a different
        // digest. The lookup throws if the patch lists a file that the package lacks; this patch
        // brings none.
        if (installed.at(name) != nameOnServer) {
            changed.push_back(name);
        }
        // Every listed file is summed, the unchanged ones too.
        servedSize += Files::Read(served / nameOnServer).size();
    }
    EXPECT_EQ(versionList["totalSize"], Value(servedSize)) << "the size of the whole patch";
    // A bigger sheet also takes more memory.
    EXPECT_THAT(changed, UnorderedElementsAre("Global.cfg", "AtlasSpriteDatabase.json", "RTProfileRecords.bin",
                                              testing::EndsWith(".ab")));

    // Built-in assets lie in the package itself and not in a bundle, so the whole run is refused.
    folder.Write("patch/data/b.lua", "textAsset('Default/New.txt', '')");
    EXPECT_THROW(Pack::Run(packing), Pack::ContentError) << "built-in assets cannot be patched";
    // The patch folder is still on disk but is no longer named in packing. A run without patches
    // also has to remove the version list that an earlier run left on the server.
    packing.patches.clear();
    Pack::Run(packing);
    EXPECT_FALSE(Files::Exists(served / "AssetsVersion_8.json"));
}

TEST_F(Package, TheExpansionIsTheInstalledReleasesBundlesThoughAPatchChangesThem)
{
    // A downloader build fetches what its expansion brings to go with the package it came in, so the expansion on the
    // server is the first release's bundles, each listed with its own digest and size, however the patch changed them.
    Write("package.lua", R"(
        application("Test", {version = "1.2.0", resourceVersion = 7, platform = "Android", contentUrl = "http://host/",
                             regions = {"Universal"}, languages = {"en"}, downloader = {"First/Lamp.prefab"},
                             expansion = {"UI/Atlas/Dots.png", "Glow.mat"}})
        bundle("built-in", {builtIn = true, "Default/"})
        bundle("first", {default = true, "First/"}))");
    folder.Write("patch/art/more.lua", "atlas('Dots', {blank = {size = {1, 1}}})");
    packing.patches = {folder / "patch"};
    const Pack::Report report = Pack::Run(packing);
    const Value manifest = JsonIn(report, "AssetBundles/AssetBundleManifest.json");
    const auto idOf = [&](const std::string& path) {
        return manifest["assets"]["Assets/Resources/" + path].AsString();
    };
    // The package holds the first release, so these are the bytes to compare the expansion with.
    const auto installed = [&](const std::string& id) {
        return ZipReader(report.package).Read("assets/AssetBundles/" + id + ".ab");
    };
    const std::string dots = idOf("UI/Atlas/Dots.png");
    const std::filesystem::path served = report.serverFolder / "Patches/Android/1.2.0";
    const auto patched = Listed(Json::Parse(Files::ReadText(served / "AssetsVersion_8.json")));
    // Without this difference, the comparisons below would pass whichever of the two releases the
    // expansion was made from.
    ASSERT_NE(Files::Read(served / patched.at("AssetBundles/" + dots + ".ab")), installed(dots))
        << "the patch changed the sheet";

    const std::filesystem::path expansion = report.serverFolder / "Expansions/pkg_launcher_ex";
    const Value info = Json::Parse(Files::ReadText(expansion / "BundleInfo.json"));
    ASSERT_EQ(info["totalCount"], Value(2));
    std::set<std::string> listed;
    size_t totalSize = 0;
    // Each bundle is published twice, as a loose file and inside the zip under a folder with the
    // expansion's name. Both must equal the installed bytes, and so must the digest and size
    // listed for it.
    for (size_t index = 0; index < 2; ++index) {
        const std::string id = info["files"][index].AsString();
        const Bytes bundle = installed(id);
        listed.insert(id);
        EXPECT_EQ(Files::Read(expansion / (id + ".ab")), bundle);
        EXPECT_EQ(
            ZipReader(report.serverFolder / "Expansions/pkg_launcher_ex.zip").Read("pkg_launcher_ex/" + id + ".ab"),
            bundle);
        EXPECT_EQ(info["md5"][index], Value(Md5::Hex(bundle)));
        EXPECT_EQ(info["size"][index], Value(bundle.size()));
        totalSize += bundle.size();
    }
    // Sets are compared, so the order in which BundleInfo.json lists the bundles doesn't matter.
    EXPECT_EQ(listed, (std::set{dots, idOf("Glow.mat")}));
    EXPECT_EQ(info["totalSize"], Value(totalSize));
}

TEST_F(Package, OnlyWhatChangedIsMadeAnewAndTheBytesDoNotDependOnIt)
{
    EXPECT_EQ(Pack::Run(packing).remadeCount, 2U);
    // The new first line moves everything in the script down by one but changes nothing that it
    // makes. The one thing remade is then the new sound.
    Write("data/a.lua", "-- Every line moves.\n" + Files::ReadText(folder / "content/data/a.lua"));
    Write("sound/b.lua", "sound('UI/boop', {{length = 0.02}})");
    const Pack::Report incremental = Pack::Run(packing);
    EXPECT_EQ(incremental.remadeCount, 1U);

    // The second package needs a folder of its own, or it would overwrite the incremental one and
    // be compared with itself. The dot's radius comes from math.random, so equal bytes also need
    // the same number to be drawn each time.
    packing.output = folder / "fresh";
    EXPECT_EQ(Files::Read(Pack::Run(packing).package), Files::Read(incremental.package));
}

TEST_F(Package, EveryAssetOfTheGameLoads)
{
    // This opens the game's package from the build folder instead of packing the fixture's
    // scripts, so the content must have been built beforehand.
    Install(BRIGHTMOOR_BUILD_DIR "/content/brightmoor.zip");
    for (const Ref<Bundle> bundle : Bundle::All()) {
        for (const std::string& path : bundle->assetPaths()) {
            EXPECT_TRUE(bundle->Load(path)) << path;
        }
    }
    // Built-in assets belong to no bundle, so the loop above doesn't reach them.
    EXPECT_FALSE(Resources::LoadAll("Default").empty());

    // The literal holds one element for each code point, and each is looked up by itself. It is
    // enough that one of the faces has the glyph, since no single font needs to cover all the
    // scripts.
    for (const char32_t character : std::u32string(U"Aé×…宝龘★กำ")) {
        EXPECT_TRUE(
            std::ranges::any_of(Font::FacesOf(nullptr), [&](const auto& face) { return face->HasGlyph(character); }));
    }
}

} // namespace PackTests
