/*
 * Checks the asset layer from path strings to loaded bundles: classifying and completing paths,
 * parsing manifests, holding script-data bundles, and finding image sizes, sprites and named
 * objects. Parser tests feed JSON written in place, while service tests first call
 * RestartWithPackage with the files of a package and then ask the service's shared instance. Log
 * messages are part of the expected results, so tests count or clear them where they arise.
 * Several tests share kManifest, whose hexadecimal ids return as numbers: ff_12 as 255, and c, d
 * and e as 12, 13 and 14.
 */
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Text.h"
#include "engine/platform/Json.h"
#include "engine/render/materials/ShaderVariantCollection.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/Transform.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/core/assets/AssetRootText.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"
#include "kit/core/assets/bundles/ScriptDataLoader.h"
#include "kit/core/assets/caches/ImageInfo.h"
#include "kit/core/assets/loading/AssetPaths.h"
#include "kit/core/assets/paths/AssetReferencePath.h"
#include "kit/core/assets/records/NTStringComparer.h"
#include "kit/core/assets/records/ObjectNames.h"
#include "kit/core/assets/sprites/SpriteBank.h"
#include "kit/core/assets/sprites/SpriteManager.h"
#include "kit/core/services/GlobalStatus.h"
#include "support/engine/TestBundle.h"
#include "support/kit/KitTest.h"

using namespace OrvenKit;

namespace {

using AssetData = Testing::KitTest;

// The flags matter to the dependency tests: 20 is 4 + 16, d carries 16 and e carries 2048. Bundle
// c appears only as a dependency, and "skipped" has a value that is no bundle id, which must not
// fail the load.
constexpr const char* kManifest = R"({"header": {"target": "Android"},
    "assets": {"Assets/UI/A.png": "ff_12", "Assets/d.txt": "d", "skipped": 3},
    "bundles": {"ff_12": {"flags": 20, "etype": 2, "path": "ui", "deps": ["c", "d", "e"]},
                "d": {"flags": 16}, "e": {"flags": 2048}}})";

TEST_F(AssetData, PathsAreClassifiedAndCompleted)
{
    using namespace AssetLoader;
    // An inner extension before .asset decides the type, and case does not matter.
    EXPECT_EQ(ClassifyAsset("fx/hit.mesh.asset"), AssetType::Mesh);
    EXPECT_EQ(ClassifyAsset("fx/hit.PNG"), AssetType::Texture);
    EXPECT_EQ(ClassifyAsset("fx/hit.xyz"), AssetType::Generic);
    // None of these has a usable extension: nothing at all, a name that is only an extension, a
    // dot in a folder name, and an ending of 16 characters.
    for (const char* bare : {"", ".png", "a.b/hit", "a.0123456789abcdef"}) {
        EXPECT_EQ(ClassifyAsset(bare), AssetType::Unknown) << bare;
    }
    EXPECT_EQ(LoadParams("fx/warm.shadervariants", nullptr).type->name(), TypeOf<ShaderVariantCollection>().name());
    EXPECT_EQ(LoadParams("ui/icon.png", &TypeOf<Sprite>()).type->name(), TypeOf<Sprite>().name())
        << "the type asked for comes before the extension's";

    struct Case {
        const char* path;
        const Type* type;
        const char *project, *tested, *resource;
    };
    // A relative path is placed under Resources with the variant already in it. A full path stays
    // as it is in ProjectPath and gets the variant only in VariantPath, and outside Resources it
    // has no resource path. AudioClip implies no single extension here, so only its resource path
    // can be built.
    const Case cases[] = {
        {"ui/a", nullptr, "Assets/Resources/V/ui/a.prefab", "Assets/Resources/V/ui/a.prefab", "V/ui/a"},
        {"a", &TypeOf<Transform>(), "Assets/Resources/V/a.prefab", "Assets/Resources/V/a.prefab", "V/a"},
        {"a", &TypeOf<AudioClip>(), "", "", "V/a"},
        {"fx/warm", &TypeOf<ShaderVariantCollection>(), "Assets/Resources/V/fx/warm.shadervariants",
         "Assets/Resources/V/fx/warm.shadervariants", "V/fx/warm"},
        {"Assets/Art/a", &TypeOf<TextAsset>(), "Assets/Art/a.bytes", "Assets/V/Art/a.bytes", ""},
        {"Assets/Resources/Default/a.mat", nullptr, "Assets/Resources/Default/a.mat",
         "Assets/Resources/Default/V/a.mat", "V/Default/a"},
    };
    for (const Case& c : cases) {
        LoadParams params(c.path, c.type);
        EXPECT_EQ(params.ProjectPath("V"), c.project);
        EXPECT_EQ(params.VariantPath("V"), c.tested);
        EXPECT_EQ(params.ResourcePath("V"), c.resource);
    }
}

TEST_F(AssetData, AReferencePathNamesItsLoader)
{
    using enum LoaderType;
    struct Case {
        const char* fullPath;
        LoaderType loader;
        const char* path;
    };
    // The loader follows from the folders, and the path is then cut to what that loader takes: a
    // marker folder such as LOD_VFX is dropped, a scene keeps its bare name, an atlas sprite
    // becomes its group with an @, and an event is put in braces. The raw atlas folder counts only
    // directly under Assets; below Resources or StreamingAssets it falls back to Default.
    const Case cases[] = {
        {"Assets/Resources/LOD_VFX/hit/spark.prefab", VFX, "hit/spark"},
        {"Assets/Resources/Prefab/a.PREFAB", Prefab, "Prefab/a"},
        {"Assets/Resources/Localized/USA/en/UI/a.prefab", UI, "Localized/USA/en/UI/a"},
        {"Assets/Resources/Default/UI/Texture/a.png", UIAsset, ""},
        {"Assets/Scenes/output/Lobby.scene", Scene, "Lobby"},
        {"Assets/RawAssets/UI/AtlasSprites/Item/gold.png", AtlasSprite, "@Item"},
        {"Assets/Resources/RawAssets/AtlasSprites/Item/gold.png", Default, ""},
        {"Assets/StreamingAssets/RawAssets/AtlasSprites/Item/gold.png", Default, ""},
        {"Assets/Resources/Sound/UI/click.wav", SFX, "click"},
        {"Assets/AudioMiddleware/ScriptableObjects/Event/1F.asset", AudioMiddlewareEvent, "{1F}"},
    };
    for (const Case& c : cases) {
        const AssetReferencePath path = AssetReferencePath::CreateFromFullPath(c.fullPath);
        EXPECT_EQ(path.loaderType, c.loader) << c.fullPath;
        EXPECT_EQ(path.path, c.path);
    }
    // Only the sound row complains, since no handle exists for it; its path is filled in all the
    // same.
    EXPECT_EQ(log.Take("SFXHandle does not exists for AudioClip: click"), 1);
    EXPECT_TRUE(AssetReferencePath::CreateFromFullPath(cases[3].fullPath).isDefaultResource);
    EXPECT_FALSE(AssetReferencePath::CreateFromFullPath(cases[1].fullPath).isDefaultResource);

    const auto scene = AssetReferencePath::CreateFromFullPath(cases[4].fullPath);
    EXPECT_EQ(scene.ToString(), "fullPath = Assets/Scenes/output/Lobby.scene\npath = Lobby\nloaderType = Scene\n");
    // The asset type is part of the identity: with the same path, the untyped reference sorts
    // first and the hashes differ.
    const auto typed = AssetReferencePath::CreateFromFullPath(cases[4].fullPath, &TypeOf<AssetLoader::Level>());
    EXPECT_EQ(AssetReferencePath::GetAssetType(typed.assetType), &TypeOf<AssetLoader::Level>());
    EXPECT_EQ(scene.CompareTo(typed), -1);
    EXPECT_NE(scene.GetHashCode(), typed.GetHashCode());
}

TEST_F(AssetData, TheManifestFindsBundlesAndFiltersDependencies)
{
    AssetBundleManifest manifest;
    ASSERT_TRUE(manifest.LoadFromText(kManifest, "m", false, true));
    const Shared<BundleInfo> ui = manifest.Find("assets/ui/a.PNG");
    // The number of a bundle is the hexadecimal part of its id before the underscore: ff is 255.
    // Lookups by path, file name and id all ignore case.
    EXPECT_EQ(ui, manifest.FindByGuid(255));
    EXPECT_EQ(ui, manifest.FindByName("a.png"));
    EXPECT_EQ(ui->depGuids, (std::vector<uint64_t>{12, 13, 14}));
    // Bundle c has no entry in the bundles table, yet being named as a dependency gives it a
    // record of the mixed type.
    EXPECT_EQ(manifest.FindById("C")->assetType, AssetType::Mix);
    // Comparing addresses shows that the caller gets a view of the manifest's own string, not of a
    // copy, so the view must not outlive the manifest's contents.
    EXPECT_EQ(manifest.InternAssetPathString("Assets/d.txt").data(), manifest.allAssets()[1].data());
    EXPECT_TRUE(ui->DumpToText("").starts_with("id = ff_12, type = Texture, flags = Immortal | DefaultBundle ( 4 + 16 "
                                               ") = 20, pathId = ui\n  Dependencies:\n"));

    AssetBundleManifest::SetIgnoreDeprecatedDependencies(true);
    // With the switch on and the third argument true, the dependencies flagged 16 and 2048 are
    // left out, so only 12 remains and d cannot be found at all. Replacing 20 with 4 takes the 16
    // from ff_12 itself, which is still found.
    ASSERT_TRUE(manifest.LoadFromText(Text::Replace(kManifest, "20,", "4,"), "m", true));
    EXPECT_EQ(manifest.FindByGuid(255)->depGuids, std::vector<uint64_t>{12});
    EXPECT_FALSE(manifest.FindById("d"));
}

TEST_F(AssetData, AManifestReadsEachFieldFromItsOwnNameAndFindsOnlyWhatItLists)
{
    const std::string a(32, 'a');
    const std::string b(32, 'b');
    // Doubled braces stand for single ones in the format string; {0} and {1} are the two hashes.
    // Giving each hash a different letter shows up any mix-up of the fields.
    const std::string text = fmt::format(
        R"({{"header": {{"target": "Android"}},
            "assets": {{"Assets/x/one.png": "1", "Assets/y/one.png": "2", "Assets/z.txt": "1"}},
            "bundles": {{"1": {{"flags": 262144, "fileHash": "{0}", "typeHash": "{1}", "path": "p"}},
                         "2": {{"fileHash": "{0}"}}}}}})",
        a, b);
    AssetBundleManifest manifest;
    ASSERT_TRUE(manifest.LoadFromText(text, "m", false, true));
    const Shared<BundleInfo> first = manifest.FindById("1");
    const Shared<BundleInfo> second = manifest.FindById("2");
    ASSERT_TRUE(first && second && first->debugInfo);
    EXPECT_EQ(first->fileHash, a);
    EXPECT_EQ(first->debugInfo->typeTreeHash, b);
    // Flag 262144 is set on the first bundle only, so the same fileHash entry is ignored on the
    // second.
    EXPECT_EQ(second->fileHash, "") << "a hash only where the flag asks for one";
    EXPECT_EQ(second->assetType, AssetType::Mix) << "a mixed bundle unless it says";
    EXPECT_EQ(first->index, 0);
    EXPECT_EQ(second->index, 1);
    EXPECT_EQ(manifest.FindByName("one.png"), second) << "the last of a name";
    // A dot sorts before a slash, so an ordered search for this path stops at Assets/y/one.png.
    // The entry found must still be compared with the path asked for.
    EXPECT_EQ(manifest.InternAssetPathString("Assets/y.txt"), "") << "not the next one in order";

    // A bundle listed twice takes its dependencies from its last entry alone.
    AssetBundleManifest twice;
    ASSERT_TRUE(twice.LoadFromText(R"({"bundles": {"1": {"deps": ["2"]}, "1": {"deps": ["3"]}}})", "m"));
    EXPECT_EQ(twice.FindById("1")->depGuids, std::vector<uint64_t>{3});

    // A manifest that fails keeps nothing of what it held.
    EXPECT_FALSE(manifest.LoadFromText("{", "m"));
    // LoadFromText empties the manifest on failure, whereas a failed Reload keeps the old
    // contents, as a later test shows.
    EXPECT_TRUE(manifest.bundles().empty());
    log.Clear();
}

TEST_F(AssetData, ASpriteBankFindsEachSpriteOnItsSheetOrInItsGroup)
{
    // Five sheets, the second without a path; "big" has four sheets and eight names, so it keeps a table in which a
    // name on two sheets is the later's.
    const Value json = Engine::Json::Parse(R"({
        "sheetPath2Index": ["s0", "", "s2", "s3", "s4"],
        "sheetsDataList": [{"a": {}, "dup": {}, "b": {}}, {"x": {}}, {"c": {}, "notes": 3, "d": {}},
                           {"dup": {}, "e": {}}, {"f": {}, "g": {}}],
        "sheetName2Index": {"single": 2, "blank": {"x": 1}, "beyond": {"n": 5}, "gone": {"s": 3},
                            "big": {"0": 0, "2": 2, "3": 3, "4": 4}}})");
    // A group can be one sheet index or a table whose values are indices. Index 1 leads to the
    // sheet without a path and 5 lies past the end, so "blank" and "beyond" find nothing.
    SpriteBank bank(json, "bank");
    struct Case {
        const char* sprite;
        const char* where;
        bool inGroup;
        int32_t sheet;
    };
    // "dup" is on sheets 0 and 3, and the later one wins. "notes" has a number where a sprite has
    // an object, so it is no sprite. An empty sheet path matches nothing, not even the sheet whose
    // path is empty.
    for (const Case& c : {Case{"c", "single", true, 2}, Case{"x", "blank", true, -1}, Case{"n", "beyond", true, -1},
                          Case{"dup", "big", true, 3}, Case{"a", "big", true, 0}, Case{"notes", "s2", false, -1},
                          Case{"d", "s2", false, 2}, Case{"x", "", false, -1}}) {
        SCOPED_TRACE(fmt::format("{} in {}", c.sprite, c.where));
        EXPECT_EQ(c.inGroup ? bank.FindInGroup(c.sprite, c.where) : bank.FindOnSheet(c.sprite, c.where), c.sheet);
    }

    const auto exists = [](std::string_view path) { return path == "s0" || path == "s2" || path == "s4"; };
    EXPECT_EQ(bank.DropMissingSheets(exists), std::vector<std::string>{"s3"})
        << "a sheet without a path is not looked for";
    // Sheet 0 also has a "dup", but the lookup does not fall back to it once the table's entry
    // points to a dropped sheet.
    EXPECT_EQ(bank.FindInGroup("dup", "big"), -1) << "the table's sheet is gone";
    EXPECT_EQ(bank.FindInGroup("e", "gone"), -1);
    const std::vector<std::string> unusable = bank.DropUnusableGroups();
    // "blank" is not reported: its sheet has no path but still lists a sprite.
    EXPECT_EQ(unusable, (std::vector<std::string>{"beyond", "gone"})) << "only those with nothing left on any sheet";
}

TEST_F(AssetData, AnInvalidManifestIsRefusedWholeAndAFailedReloadKeepsTheOld)
{
    // Each text breaks one rule: there must be content and a bundles table, no asset may be listed
    // twice even in another case, no two ids may give the same number (1 and 01), and ids,
    // dependencies and file hashes must not contain path parts.
    for (const char* text :
         {"", R"({"assets": {}})", R"({"assets": {"a": "1", "a": "1"}, "bundles": {}})",
          R"({"assets": {"a": "1", "A": "1"}, "bundles": {}})", R"({"bundles": {"1": {}, "01": {}}})",
          R"({"bundles": {"1_/../../x": {}}})", R"({"bundles": {"1": {"deps": ["/etc/x"]}}})",
          R"({"bundles": {"1": {"flags": 262144, "fileHash": "/../x"}}})"}) {
        AssetBundleManifest manifest;
        EXPECT_FALSE(manifest.LoadFromText(text, "m")) << text;
        EXPECT_TRUE(manifest.bundles().empty());
        EXPECT_FALSE(log.errors().empty());
        log.Clear();
    }

    AssetBundleManifest manifest;
    // Loading from a file lets Reload read the same path again, so the test only rewrites m.json
    // between the calls.
    ASSERT_TRUE(manifest.Load(folder.Write("m.json", kManifest)));
    folder.Write("m.json", "{");
    EXPECT_FALSE(manifest.Reload());
    log.Clear();
    // The broken file was refused before anything was replaced, so the old asset is still listed.
    EXPECT_TRUE(manifest.FindByName("d.txt"));
    folder.Write("m.json", Text::Replace(kManifest, "d.txt", "new.txt"));
    EXPECT_TRUE(manifest.Reload());
    EXPECT_FALSE(manifest.FindByName("d.txt"));

    // A manifest read with its bundles' paths is read so again, whichever entry has one.
    AssetBundleManifest described;
    ASSERT_TRUE(described.Load(folder.Write("d.json", R"({"bundles": {"1": {"path": "p"}, "2": {}}})"), false, true));
    ASSERT_TRUE(described.Reload());
    EXPECT_EQ(described.FindById("1")->path(), "p");

    // A reload keeps the platform that the manifest was first read for.
    folder.Write("m.json", Text::Replace(kManifest, "Android", "iOS"));
    EXPECT_TRUE(manifest.Reload());
    EXPECT_EQ(manifest.target(), "Android");
    log.Clear();
}

TEST_F(AssetData, DependenciesAreCreatedInOrderAndDestroyedInReverse)
{
    std::string order;
    ABMApi::slots().Func_Destroy = [&] { order += "."; };
    // Creation of "a" throws; the error is logged, "b" is still created, and "a" is nevertheless
    // destroyed later.
    ABMApi::AddDependency("a", [] { throw std::runtime_error("no a"); }, [&] { order += "-a"; });
    ABMApi::AddDependency("b", [&] { order += "+b"; }, [&] { order += "-b"; });
    EXPECT_FALSE(ABMApi::AddDependency("b", [] {}, nullptr));
    ABMApi::Create();
    ABMApi::Destroy();
    // Teardown runs backwards, b before a, and the general Func_Destroy slot comes last, as the
    // final dot shows.
    EXPECT_EQ(order, "+b-b-a.");
    EXPECT_EQ(log.Take("no a") + log.Take("'b' is duplicated"), 2);

    // A second request while one is pending returns the same operation. It is finished and
    // forgotten within two frames.
    EXPECT_EQ(ABMApi::UnloadUnusedAssets(), ABMApi::UnloadUnusedAssets());
    RunFrames(2);
    EXPECT_FALSE(ABMApi::GetUnloadUnusedAssetsOP());
}

TEST_F(AssetData, ScriptDataBundlesAreKeptWhileReferenced)
{
    // The manifest has to lie in the folder of the running platform, here Android, or LoadManifest
    // does not find it.
    RestartWithPackage({{"ScriptData/Android/AssetBundleManifest.json", kManifest}});
    ScriptDataLoader& loader = ScriptDataLoader::sharedInstance();
    ASSERT_TRUE(loader.LoadManifest());
    const Shared<BundleInfo> info = loader.manifest()->FindByGuid(255);
    EXPECT_TRUE(info->fromStream);

    const Ref<Bundle> main = Testing::TestBundle("main").Text("Assets/a.txt", "a").Open();
    const Ref<Bundle> second = Testing::TestBundle("second").Open();
    const Ref<Bundle> unused = Testing::TestBundle("unused").Open();
    // Only 255 and its dependency 13 are loaded. 12 and 14 stay absent, and 99 belongs to no
    // manifest entry.
    loader.AddBundle(255, main);
    loader.AddBundle(13, second);
    loader.AddBundle(99, unused);
    // With the cache's sweep due, taking the references must not let the sweep drop a dependency first.
    RunSeconds(61);
    HandleRef<AssetObject> record =
        AssetObject::New(main->Load("Assets/a.txt"), {.abRef = loader.MakeBundleRef(*info)});
    // Bit 0 stands for the bundle itself and the following bits for its dependencies 12, 13 and 14
    // in order. With only the bundle and 13 loaded, bits 0 and 2 are set.
    EXPECT_EQ(record->abRef().hash, 0b101);
    // The record's reference holds both bundles through the sweep; 99 has no reference and goes.
    loader.Sweep(true);
    EXPECT_TRUE(main && second && !unused);

    loader.Close();
    // Closing the loader releases even a referenced bundle, while the object loaded from it lives
    // on. The test made the record itself, so it also deletes it.
    EXPECT_FALSE(main);
    EXPECT_TRUE(record->obj());
    AssetObject::Delete(record);
}

TEST_F(AssetData, ScriptDataComesFromThePlatformsOwnFolder)
{
    struct Case {
        Platform platform;
        std::string_view folder;
    };
    // Linux shares the Standalone folder, and Web, which has none of its own, uses Default.
    for (const Case& c : {Case{Platform::Android, "Android"}, Case{Platform::IOS, "iOS"},
                          Case{Platform::Linux, "Standalone"}, Case{Platform::Web, "Default"}}) {
        SCOPED_TRACE(c.folder);
        options.application.profile.platform = c.platform;
        RestartWithPackage({{"ScriptData/" + std::string(c.folder) + "/AssetBundleManifest.json", kManifest}});
        ScriptDataLoader& loader = ScriptDataLoader::sharedInstance();
        EXPECT_TRUE(loader.LoadManifest());
        EXPECT_EQ(log.Take("ScriptDataLoader load manifest: '"), 1);
        // The loader must be closed before the next round restarts with another platform.
        loader.Close();
    }
}

TEST_F(AssetData, APackageWithoutScriptDataSaysSoOnce)
{
    // The package holds one unrelated file, so it is present but has no script data.
    RestartWithPackage({{"ImageInfo.json", "{}"}});
    ScriptDataLoader& loader = ScriptDataLoader::sharedInstance();
    EXPECT_FALSE(loader.LoadManifest());
    EXPECT_EQ(log.Take("the package has no script data"), 1) << "told at the first look";
    for (int look = 2; look <= 5; ++look) {
        EXPECT_FALSE(loader.LoadManifest());
    }
    EXPECT_EQ(log.Take("the package has no script data"), 0) << "and at no later one";
    // Missing script data is a normal state, so it must not be logged as a failure either.
    EXPECT_EQ(log.Count("failed"), 0);
}

TEST_F(AssetData, ImageSizesComeFromThePackageOrAFile)
{
    RestartWithPackage(
        {{"ImageInfo.json", R"({"root": "Assets/Art", "a.png": [1024, 70000], "odd": [1], "deep": [1, 2, 3]})"}});
    ASSERT_TRUE(ImageInfo::Reload());
    // The root is put before each name. Sizes are kept in 16 bits, so the height wraps: 70000 -
    // 65536 = 4464.
    EXPECT_EQ(ImageInfo::GetImageInfo("Assets/Art/a.png"), (ImageInfo{1024, 4464}));
    EXPECT_FALSE(ImageInfo::GetImageInfo("Assets/Other/a.png") || ImageInfo::GetImageInfo("Assets/Art/odd") ||
                 ImageInfo::GetImageInfo("Assets/Art/deep"));
    EXPECT_EQ(log.Take("can't be found"), 2) << "a size is two numbers";

    // A repeated name makes Reload return false, yet the table is the new file's: the first entry
    // counts, and without a root the name stands alone.
    EXPECT_FALSE(ImageInfo::Reload(folder.Write("i.json", R"({"a": [1, 2], "a": [3, 4]})")));
    log.Clear();
    EXPECT_EQ(ImageInfo::GetImageInfo("a"), (ImageInfo{1, 2}));
}

TEST_F(AssetData, AFileOfTheAssetRootIsReadFromThePackageAndNeverFromATransferredCopy)
{
    RestartWithPackage({{"ImageInfo.json", "packaged"}});
    // This copy has the same name but other text, so reading the wrong place would show in the
    // result.
    folder.Write("data/StreamingAssets/ImageInfo.json", "copied");
    const AssetRootText file = AssetRootText::Read(ProjectPath::GetAssetRoot() + "/ImageInfo.json");
    EXPECT_EQ(file.text, "packaged");
    // The source is named relative to the asset root, without the root itself.
    EXPECT_EQ(file.source, "ImageInfo.json");
    EXPECT_TRUE(file.fromPackage);
}

TEST_F(AssetData, ASheetThatAPatchPutAtThePathOfAnotherIsFoundByItsOwnNames)
{
    const auto sheet = [](std::initializer_list<std::string_view> names) {
        std::vector<Ref<Object>> sprites;
        for (const std::string_view name : names) {
            sprites.push_back(Create<Sprite>());
            sprites.back()->SetName(name);
        }
        return sprites;
    };
    std::vector<Ref<Object>> before = sheet({"a", "b"});
    std::vector<Ref<Object>> patched = sheet({"c", "d"});
    // Both calls use the same path and type and differ only in the objects. Names remembered for
    // the first sheet must not be used for the second, or "c" would not be found.
    EXPECT_EQ(ObjectNames::For(before, "Art/hero", &TypeOf<Sprite>())->Find(before, "b", nullptr), before[1]);
    EXPECT_EQ(ObjectNames::For(patched, "Art/hero", &TypeOf<Sprite>())->Find(patched, "c", nullptr), patched[0]);
}

TEST_F(AssetData, SpritesAreFoundByPatchBankAndGroupAndCounted)
{
    // Group "g" spans sheets 0 and 2 and has an index 7 past the end; "h" is a single index. The
    // patch for "en" contains just the sprite "a".
    RestartWithPackage({
        {"SpriteDatabase.json",
         R"({"sheetPath2Index": ["s0", "gap", "s2"], "sheetName2Index": {"g": {"x": 0, "y": 2, "z": 7}},
                                    "sheetsDataList": [{"a": {}, "b": {}}, {}, {"a": {}, "c": {}}]})"},
        {"SpriteDatabase_LocalizedPatch.json", R"({"en": {"sheetPath2Index": ["s0"], "sheetsDataList": [{"a": {}}]}})"},
        {"AtlasSpriteDatabase.json",
         R"({"sheetPath2Index": ["t"], "sheetName2Index": {"h": 0}, "sheetsDataList": [{"d": {}}]})"},
    });
    SpriteManager& sprites = SpriteManager::sharedInstance();
    // The @ marks a group name instead of a sheet path. Sheets 0 and 2 both have an "a", and sheet
    // 0 is found first. In the printed key the patch name follows the dash, empty here.
    EXPECT_EQ(sprites.GetSprite("a", "@g").ToString(), "sprite[s0:a-]");
    EXPECT_EQ(sprites.GetSprite("c", "@g").assetPath, "s2");
    // With no bank named, the search goes on to the atlas bank; naming that bank confines the
    // search to it.
    EXPECT_EQ(sprites.GetSprite("d", "t").ToString(), "atlassprite[t:d-]");
    EXPECT_TRUE(sprites.GetSprite("a", "s0", SpriteKey::kAtlasBank).isEmpty());
    EXPECT_EQ(log.Take("SpriteManager: update varient internally: '"), 1) << "at the first lookup only";

    const SpriteKey plain = sprites.GetSprite("a", "s0");
    EXPECT_EQ(plain.AddRef(nullptr), 1);
    // From here on the patch is consulted first. It lacks "b", which is therefore still found in
    // the base sheet with an empty patch name.
    GlobalStatus::SetCurAssetVariant("en");
    const SpriteKey patched = sprites.GetSprite("a", "s0");
    EXPECT_EQ(patched.patchName, "en");
    EXPECT_EQ(sprites.GetSprite("b", "s0").patchName, "");
    patched.AddRef(nullptr);
    EXPECT_EQ(patched.AddRef(nullptr), 2);
    // The two keys share sheet and sprite name but differ in patch, so releasing the plain one
    // leaves the patched count at 2.
    EXPECT_EQ(plain.Release(), 0) << "its own count, not the patch's";

    ABMApi::slots().Func_HasLoaded = [] { return true; };
    // The slot makes a new, empty manifest on each call, so sheet "t" counts as missing. Its group
    // "h" then has nothing left, and the sprite "d" can no longer be found.
    ABMApi::slots().Func_GetAssetBundleManifest = &MakeShared<AssetBundleManifest>;
    sprites.ValidateAssets(SpriteKey::kAtlasBank, true, true, std::vector<std::string>{"other/"});
    EXPECT_EQ(log.Take("does not exist: 't' : 'AtlasSpriteDatabase'") + log.Take("not useable: 'h'"), 2);
    EXPECT_TRUE(sprites.GetSprite("d", "t").isEmpty());

    // Destroying the manager reports keys still referenced; the patched one was never released and
    // shows up with its two references.
    SpriteManager::Destroy();
    EXPECT_EQ(log.Take("sprite[s0:a-en], ref = 2"), 1);
}

TEST(NTStringComparer, HashesEachCharacterIntoTheSum)
{
    // h = h * 399283 + c * 131925805, in 32 bits.
    EXPECT_EQ(NTStringComparer::GetHashCode("a"), 4206868493U);
    EXPECT_EQ(NTStringComparer::GetHashCode("abc"), 0x4DF3A70AU);
    // The hash ends at the first zero character, so this four-character view hashes like "ab". The
    // case-blind comparer turns "AB" into the same lowercase text and gives the same number.
    EXPECT_EQ(NTStringComparer::GetHashCode(std::string_view("ab\0c", 4)), 3766590289U);
    EXPECT_EQ(NTStringComparerIgnoreCase::GetHashCode("AB"), 3766590289U);
    EXPECT_EQ(NTStringComparer::GetHashCode(""), 0U);

    // The bundle library's table of pending requests hashes each unit by 540791597 (194975 * 399283).
    using RequestPaths = BasicNTStringComparer<true, 540791597U>;
    // One character is just its code times the factor, cut to 32 bits: 97 * 540791597 =
    // 52456784909, less 12 * 2^32, leaves 917177357.
    EXPECT_EQ(RequestPaths::GetHashCode("a"), 917177357U);
    EXPECT_EQ(RequestPaths::GetHashCode("abc"), 903249674U);
    EXPECT_EQ(RequestPaths::GetHashCode("AB"), RequestPaths::GetHashCode("ab"));
}

} // namespace
