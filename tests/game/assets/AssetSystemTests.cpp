// The whole chain: content, packer, package, set-up, bundle library, loader and pools.
#include "engine/assets/Bundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/render/materials/ShaderVariantCollection.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/Scenes.h"
#include "game/assets/AssetSettings.h"
#include "game/assets/AssetSystemSetup.h"
#include "game/assets/CustomResourcesAPI.h"
#include "game/assets/LoadPacing.h"
#include "game/assets/PrefabPoolRef.h"
#include "game/assets/SceneLoader.h"
#include "game/assets/SpawnableObject.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"
#include "kit/core/assets/bundles/BundleInfo.h"
#include "kit/core/assets/caches/AssetManager.h"
#include "kit/core/assets/caches/GlobalAssetCache.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/records/AssetReference.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/assets/sprites/SpriteManager.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/locale/Locale.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "kit/core/services/GlobalStatus.h"
#include "kit/core/services/ShaderCollection.h"
#include "objects/utilities/GOU_MotionImpulseListener.h"
#include "support/engine/TestBundle.h"
#include "support/game/AssetTest.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <utility>

using namespace OrvenKit;
using namespace OrvenKit::AssetLoader;

namespace {

// Templates are named by a key without the root "Assets/Resources/" and the ending ".prefab",
// while the manifest and the pool settings go by the full path. The two constants name the same
// template, so they have to change together.
constexpr const char* kCoin = "Prefab/test/coin";
constexpr const char* kCoinPath = "Assets/Resources/Prefab/test/coin.prefab";
constexpr const char* kItems = "Assets/Resources/UI/Atlas/Item.png";

// Each test that needs content of its own restarts the asset system with a few Lua sources, then
// loads through the public calls and looks at the bundles, pools and log that result. The helpers
// below read state without changing it, apart from the restarts and Collect.
class AssetSystem : public Testing::AssetTest {
protected:
    /// A template whose sprite lies in another bundle.
    void RestartWithCoin()
    {
        // The coin's sprite is the sub-asset "gold" of the sheet at kItems, so loading the coin
        // has to open a second bundle. The English copy has the node name "penny", which lets a
        // test tell by name alone which of the two templates was picked.
        RestartWithContentPackedApart({{"templates/test_coin.lua", R"(use "objects"
            template("Prefab/test/coin", node "coin" {
                component "SpriteRenderer" {sprite = "@Item/gold"},
                component "SpawnableObject" {}, component "PrefabPoolRef" {}})
            template("Localized/Universal/en/Prefab/test/coin", node "penny" {}))"}});
    }

    /// A collection of shaders of these names, priorities and counts of variants, which the collection sorts by
    /// priority.
    void RestartWithShaders(std::string_view items)
    {
        // Each item is a Lua triple of name, priority and count: {"A", "High", 2} makes
        // Shaders/Test/A.shadervariants with one variant for keyword K1 and one for K2. A count of
        // 0 leaves warmUp nil, so that shader is listed with nothing to warm. The names become
        // asset paths and so must differ within one call.
        RestartWithContentPackedApart({{"templates/shaders.lua", R"(use "objects"
            local shader = "Assets/Shaders/Instanced/SpriteSheet.shader"
            local items = {}
            for _, item in ipairs {)" + std::string(items) + R"(} do
                local warmUp = nil
                if item[3] > 0 then
                    local variants = {}
                    for i = 1, item[3] do variants[i] = {shader = shader, keywords = {"K" .. i}} end
                    warmUp = "Shaders/Test/" .. item[1] .. ".shadervariants"
                    asset(warmUp, data "ShaderVariantCollection" {variants = variants})
                end
                items[#items + 1] = {name = item[1], shader = shader, variants = warmUp, priority = item[2]}
            end
            template("Shaders/ShaderCollection", node "ShaderCollection" {component "ShaderCollection" {m_shaders = items}})
        )"}});
        // The restart has just replaced the content, so the collection has to be loaded from it
        // before a test can warm anything up.
        AssetSystemSetup::LoadAllShaders();
    }

    /// How many copies of the template the pool's settings for its key make ahead.
    static int32_t PreloadAmountOf(PoolName name, const std::string& key)
    {
        // The settings are read through the call that modifies them: the callback notes the amount
        // and hands the settings back unchanged. The result stays 0 if the callback is not run.
        int32_t amount = 0;
        SceneObjectPool::sharedInstance()->GetPool(name)->ModifyPrefabPoolSettings(key, [&](auto settings) {
            amount = settings.preloadAmount;
            return settings;
        });
        return amount;
    }

    // Paths are looked up in the manifest of the content packed last, so a result belongs to the
    // current restart and should not be kept across another one.
    static Shared<BundleInfo> BundleOf(std::string_view path) { return ABMApi::GetAssetBundleManifest()->Find(path); }
    static bool IsOpen(std::string_view path)
    {
        // The path must be one that the manifest knows, since the bundle found is used at once for
        // its guid.
        return static_cast<bool>(ABMApi::GetLoadedAssetBundle(BundleOf(path)->guid));
    }
    static Ref<SpawnPool> pool() { return SceneObjectPool::sharedInstance()->GetPool(PoolName::Default); }

    void Collect()
    {
        // One round is not enough, because things let go at one level free others at the next and
        // the sweeps work with time: eight rounds of six seconds give 48 seconds in all. Within a
        // round the order runs from the users to what they use, pool, assets, then bundles, so
        // that a bundle is looked at after its assets have had their chance to go.
        for (int round = 0; round < 8; ++round) {
            RunSeconds(6);
            SweepPool(pool(), true);
            AssetManager::sharedInstance().Sweep(true);
            ABMApi::Sweep(true);
        }
    }
};

// The battle's camera shakes name their signal by preset.
TEST_F(AssetSystem, EveryShakePresetHasItsSignal)
{
    using Preset = GOUtility::ImpulseDefine::SignalPreset;
    // Each preset must move the camera at a sampled moment: _Y is judged by y, the other three by
    // x. The two presets with a single axis must also leave the other of x and y at exactly 0,
    // while _3D and _6D may move along both.
    for (const Preset preset : {Preset::_Y, Preset::_X, Preset::_3D, Preset::_6D}) {
        const Ref<OrvenKit::MotionImpulse::SignalSourceAsset> signal =
            GOUtility::ImpulseDefine::Default(preset).rawSignal;
        ASSERT_TRUE(signal) << static_cast<int32_t>(preset);
        Vector3 position;
        Quaternion rotation;
        signal->GetSignal(0.37F, position, rotation);
        EXPECT_NE(preset == Preset::_Y ? position.y : position.x, 0) << static_cast<int32_t>(preset);
        if (preset == Preset::_X || preset == Preset::_Y) {
            EXPECT_EQ(preset == Preset::_Y ? position.x : position.y, 0) << "along its own axis alone";
        }
    }
}

TEST_F(AssetSystem, ATemplateBringsItsDependenciesAndAllUnloadsAfterIt)
{
    // The content is packed once for both rounds. The asynchronous round therefore starts from
    // what the synchronous one has unloaded, and also shows that the same bundles can be opened
    // again.
    RestartWithCoin();
    for (const bool async : {false, true}) {
        auto coin = LoadPrefab(kCoin, {.async = async});
        // Waiting for the end of loading, not for success, keeps a failed load from using up the
        // whole wait; the checks that follow tell whether it worked.
        ASSERT_TRUE(RunUntil([&] { return !coin->isLoading(); }));
        const Ref<Sprite> sprite = coin->instance()->GetComponent<SpriteRenderer>()->sprite();
        EXPECT_EQ(sprite->name(), "gold");
        EXPECT_TRUE(IsOpen(kItems));
        // The copy carries a reference to the bundle it came from, which must be the template's
        // own and not that of the sheet.
        EXPECT_EQ(coin->instance()->GetComponent<PrefabPoolRef>()->abRef().guid, BundleOf(kCoinPath)->guid);

        // Another user of the sheet comes and goes.
        auto sheet = LoadGeneric(kItems, &TypeOf<Sprite>(), {.subAssetName = "gold"});
        // The sprite asked for by path and sub-asset name is the very object that the template
        // refers to, so the sheet is not loaded twice.
        EXPECT_EQ(sheet->As<Sprite>(), sprite);
        ReleaseAssetHandle(sheet);
        // The sheet's own handle is gone by now, and only the coin still needs the sheet. A full
        // collection must leave the sprite and its texture alive, or the coin on the screen would
        // lose its picture.
        Collect();
        EXPECT_TRUE(sprite && sprite->texture());
        EXPECT_TRUE(coin->isLoaded());

        // With the last user gone, both the coin's bundle and the one it depended on must close,
        // and no asset object may be left. A handle still held anywhere would show up in the
        // count.
        ReleaseAssetHandle(coin);
        Collect();
        EXPECT_FALSE(IsOpen(kCoinPath));
        EXPECT_FALSE(IsOpen(kItems));
        EXPECT_EQ(AssetObject::liveCount(), 0);
    }
}

// A sheet's sprite is counted in the bank of sheets, and an atlas's in the bank of atlases, where its tag sends it.
TEST_F(AssetSystem, ASpriteIsCountedInTheBankOfItsKind)
{
    constexpr const char* kLeader = "Assets/Resources/UI/Texture/leader_wizard.png";
    auto leader = LoadGeneric(kLeader, &TypeOf<Sprite>(), {.subAssetName = "leader_wizard"});
    EXPECT_EQ(leader->holdings().sprite.ToString(), fmt::format("sprite[{}:leader_wizard-]", kLeader));
    // The sheet's sprite above is asked for without a tag and is listed under "sprite"; the tag in
    // this request is what moves its sprite to "atlassprite". Path and sub-asset name are written
    // the same way in both.
    auto gold = LoadGeneric(kItems, &TypeOf<Sprite>(), {.subAssetName = "gold", .assetTag = AssetTag::AtlasSprite});
    EXPECT_EQ(gold->holdings().sprite.ToString(), fmt::format("atlassprite[{}:gold-]", kItems));
    ReleaseAssetHandle(gold);
    ReleaseAssetHandle(leader);
}

TEST_F(AssetSystem, TheLanguagePicksTheVariantAndSettingsReachThePools)
{
    RestartWithCoin();
    // The settings name templates by full path. The second entry has no template behind it: it
    // must be reported once and must not stop the first from being applied.
    AssetSettings::InitPrefabPoolSettings(Json::Parse(R"({
        "Assets/Resources/Prefab/test/coin.prefab": {"num": 3, "max": 5, "interval": 2},
        "Assets/Resources/Prefab/test/none.prefab": {"num": 1}})"));
    EXPECT_EQ(log.Take("the file does not exist: Assets/Resources/Prefab/test/none.prefab"), 1);

    // The current language is English here, so the variant is the localized "penny". The pool's
    // total of 3 is the "num" of the settings, which shows that settings written for the plain
    // coin also reach its localized copy. The interval is given in seconds and kept in
    // milliseconds, 2 becoming 2000.
    EXPECT_EQ(LoadPrefab(kCoin, {.assetVariant = kCurrentAssetVariant})->name(), "penny");
    EXPECT_EQ(pool()->TotalInstanceCount(), 3);
    EXPECT_EQ(pool()->GetPrefabPool(kCoin)->settings().sweepIntervalMS, 2000);

    // The order matters: the language is set, then announced, and only then is the current variant
    // read to clear the pool of copies made for other variants. The content has no Thai copy of
    // the coin, so the next load falls back to the plain template.
    Locale::SetCurLanguage(Language::th);
    Locale::NotifyLanguageChanged();
    ClearExcludeVariant(pool(), GlobalStatus::curAssetVariant());
    const auto coin = LoadPrefab(kCoin, {.assetVariant = kCurrentAssetVariant});
    EXPECT_EQ(coin->name(), "coin");

    // The copy is destroyed directly while its handle still holds it, which the pool reports.
    DestroyNow(coin->instance()->sceneObject());
    EXPECT_EQ(log.Take("didn't despawn to pool"), 1);
}

/// A copy of a pool's template destroyed in place of being given back says so; that it went to another pool than its
/// own, only while a pool is collecting its copies: a copy that came back from its pool once and out again is otherwise
/// not said to be in the wrong one.
TEST_F(AssetSystem, ACopyDestroyedOutsideItsPoolSaysItWasNotGivenBack)
{
    RestartWithCoin();
    const auto [found, coin] = LoadPrefabFromPool(kCoin, pool());
    ASSERT_TRUE(found && coin);
    // The copy has to go back and come out again before it is destroyed, since the case in
    // question is that of a copy on its second time out.
    pool()->Despawn(coin);
    const auto [again, same] = LoadPrefabFromPool(kCoin, pool());
    ASSERT_EQ(same, coin) << "the pool gives back the copy it holds";
    DestroyNow(coin->sceneObject());
    EXPECT_EQ(log.Take("didn't despawn to pool"), 1);
    EXPECT_EQ(log.Take("incorrect destroy call"), 0);
}

// An effect's pool settings reach its copy in each language of the region; the universal region's Chinese is the effect
// itself.
TEST_F(AssetSystem, AnEffectsPoolSettingsReachItsCopyInEachLanguageOfTheRegion)
{
    struct Case {
        std::string region, languages;
        std::vector<std::string> reached;
    };
    // "Universal" offers Thai too, but no Thai copy is packed, so nothing is expected for it. The
    // copy under Localized/Universal/zh is packed and yet not expected, and in "China" the Chinese
    // copy counts while the English one of the other region does not.
    const Case cases[] = {
        {"Universal", "zh-en-th", {"VFX/test/spark", "Localized/Universal/en/VFX/test/spark"}},
        {"China", "zh", {"VFX/test/spark", "Localized/China/zh/VFX/test/spark"}},
    };
    // All four templates are packed in both cases, so a key missing from the result was passed
    // over and not merely absent. The expected lists keep this order, because the result is
    // gathered by walking it.
    const std::vector<std::string> all{"VFX/test/spark", "Localized/Universal/en/VFX/test/spark",
                                       "Localized/Universal/zh/VFX/test/spark", "Localized/China/zh/VFX/test/spark"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        // The preferences are written before the restart, which is when the region and languages
        // are taken up. The first two letters of the mask serve as the current language:
        // "zh-en-th" gives "zh".
        LocalPrefs::SetString("Locale.region", c.region);
        LocalPrefs::SetString("Locale.language", c.languages.substr(0, 2));
        LocalPrefs::SetString("Locale.languagesMask", c.languages);
        std::string templates = "use \"objects\"\n";
        for (const std::string& key : all) {
            templates += "template(\"" + key + "\", node \"spark\" {})\n";
        }
        RestartWithContentPackedApart({{"templates/test_spark.lua", templates}});
        // If the region had not been taken up, the lists below would be judged against the wrong
        // one, so the test ends here.
        ASSERT_EQ(StringUtils::Format("{0}", Locale::curRegion()), c.region);
        AssetSettings::InitPrefabPoolSettings(Json::Parse(R"({"Assets/Resources/VFX/test/spark.prefab": {"num": 4}})"));

        std::vector<std::string> reached;
        for (const std::string& key : all) {
            if (PreloadAmountOf(PoolName::VFX, key) == 4) {
                reached.push_back(key);
            }
        }
        EXPECT_EQ(reached, c.reached);
    }
}

/// An effect's pool settings reach the copy that each quality plays, the lighter ones of the two lower qualities and
/// the effect itself at the highest; a window's reach the interface's pool.
TEST_F(AssetSystem, PoolSettingsReachAnEffectAtEachQualityAndAWindowInTheInterfacesPool)
{
    // The settings below name only the plain effect; the two keys under LOD_VFX have to be derived
    // from it, with their level added as a suffix.
    const std::vector<std::string> effects{"LOD_VFX/test/spark__lv1__", "LOD_VFX/test/spark__lv2__", "VFX/test/spark"};
    std::string templates = "use \"objects\"\ntemplate(\"UI/test/panel\", node \"panel\" {})\n";
    for (const std::string& key : effects) {
        templates += "template(\"" + key + "\", node \"spark\" {})\n";
    }
    RestartWithContentPackedApart({{"templates/test_spark.lua", templates}});
    AssetSettings::InitPrefabPoolSettings(Json::Parse(R"({"Assets/Resources/VFX/test/spark.prefab": {"num": 4},
                                                          "Assets/Resources/UI/test/panel.prefab": {"num": 3}})"));
    for (const std::string& key : effects) {
        EXPECT_EQ(PreloadAmountOf(PoolName::VFX, key), 4) << key;
    }
    // The window's settings belong to one pool alone: the interface's pool has the 3, and the
    // default pool still answers 0 for the same key.
    EXPECT_EQ(PreloadAmountOf(PoolName::UI, "UI/test/panel"), 3);
    EXPECT_EQ(PreloadAmountOf(PoolName::Default, "UI/test/panel"), 0);
}

TEST_F(AssetSystem, TheConfigurationMakesABundleAndItsDependenciesImmortal)
{
    RestartWithCoin();
    // Bundles are named here by their id, not by path or guid. The same settings are applied
    // twice: with false only the generation takes effect, and with true immortality does as well.
    const Value settings = Value::Map{{BundleOf(kCoinPath)->id, Value::Map{{"immortal", true}, {"init_gc_gen", 3}}}};
    AssetSettings::InitPersistentBundleFlags(settings, false);
    EXPECT_EQ(BundleOf(kCoinPath)->initGCGen, 3);
    EXPECT_FALSE(BundleOf(kCoinPath)->immortal());
    AssetSettings::InitPersistentBundleFlags(Value::Map{{BundleOf(kCoinPath)->id, Value::Map{{"init_gc_gen", 0}}}},
                                             false);
    EXPECT_EQ(BundleOf(kCoinPath)->initGCGen, 3) << "a generation of 0 sets none";
    AssetSettings::InitPersistentBundleFlags(settings, true);
    // The sheet's bundle is not named in the settings. It becomes immortal because the coin
    // depends on it.
    EXPECT_TRUE(BundleOf(kCoinPath)->immortal() && BundleOf(kItems)->immortal());

    // The limit lies at exactly 4 GiB: one byte less gives a budget of 1 GiB, and 4 GiB itself
    // gives 2 GiB. The shifts start from 64-bit values because 4 << 30 does not fit into 32 bits.
    EXPECT_EQ(AssetSystemSetup::BundleCacheBudget((int64_t{4} << 30) - 1), int64_t{1} << 30);
    EXPECT_EQ(AssetSystemSetup::BundleCacheBudget(int64_t{4} << 30), int64_t{2} << 30);
}

TEST_F(AssetSystem, ABundleThatStaysImmortalAgainstItsSettingMakesItsLastDependenciesImmortal)
{
    RestartWithCoin();
    const std::string coin = BundleOf(kCoinPath)->id;
    // The coin is first made immortal in the ordinary way, so that the later call has something to
    // take away.
    AssetSettings::InitPersistentBundleFlags(Value::Map{{coin, Value::Map{{"immortal", true}}}}, true);
    ASSERT_TRUE(BundleOf(kCoinPath)->immortal());
    // Taken for a bundle that other bundles reach, whose immortality a setting cannot take away.
    BundleOf(kCoinPath)->flags &= ~BundleFlags::Ref_0;
    // Without any dependencies, both loops would pass without checking anything.
    ASSERT_FALSE(BundleOf(kCoinPath)->deps.empty());
    for (const Weak<BundleInfo>& dependency : BundleOf(kCoinPath)->deps) {
        ASSERT_TRUE(dependency->deps.empty()) << "the coin's dependencies are its last";
        // The dependencies lose the flag by hand while the coin keeps it. If they are immortal at
        // the end, the call below must have set it again.
        dependency->flags &= ~BundleFlags::Immortal;
    }
    // The setting asks for the coin's immortality to end. Without Ref_0 the coin keeps it, and on
    // that path it is passed on to the dependencies once more.
    AssetSettings::InitPersistentBundleFlags(Value::Map{{coin, Value::Map{{"immortal", false}, {"init_gc_gen", 2}}}},
                                             true);
    EXPECT_TRUE(BundleOf(kCoinPath)->immortal()) << "only a bundle of the first level loses its immortality";
    for (const Weak<BundleInfo>& dependency : BundleOf(kCoinPath)->deps) {
        EXPECT_TRUE(dependency->immortal()) << dependency->nameId();
    }
}

TEST_F(AssetSystem, TheMemoryControlLevelIsLoggedOnlyWhenConfigured)
{
    // The sample configuration sets no level, so the start in the fixture must have logged nothing
    // about one.
    EXPECT_EQ(log.Take("Config.global.abm.memory_ctrl_level"), 0);
    // The real configuration is read and only its "abm" entry is set, so that the restart still
    // finds all the other settings. The level 11 is logged by name, as "Assets, Scene".
    Value config = Json::Parse(Files::ReadText(BRIGHTMOOR_SOURCE_DIR "/content/config/Global.cfg"));
    config.Set("abm", Value::Map{{"memory_ctrl_level", 11}});
    RestartWithContentPackedApart({{"config/Global.cfg", Json::Write(config)}});
    EXPECT_EQ(log.Take("Config.global.abm.memory_ctrl_level = Assets, Scene"), 1);
}

TEST_F(AssetSystem, ShadersAndGlobalAssetsComeBackAfterAReload)
{
    // The first reload must run without global assets, since their presence decides whether the
    // asset cache is discarded. The handle taken next is there to show that an ordinary asset
    // survives such a reload.
    ASSERT_EQ(GlobalAssetCache::sharedInstance().count(), 0);
    const HandleRef<IAssetHandle> cached = AssetManager::sharedInstance().Load(kItems, nullptr);
    AssetSystemSetup::FullReload();
    EXPECT_EQ(log.Take("AssetCache DiscardAll."), 0) << "the asset cache is discarded only with global assets";
    EXPECT_TRUE(cached && cached->asset());

    EXPECT_EQ(SpriteManager::sharedInstance().GetSprite("gold", "@Item").assetPath, kItems);
    AssetSystemSetup::LoadAllShaders();
    AssetSystemSetup::WarmupAllShaders();
    ASSERT_TRUE(ShaderCollection::valid());
    // The name is copied into a string, so that it can still be looked up after the reload has
    // replaced the shaders.
    const std::string shader = ShaderCollection::sharedInstance()->shaders().front().shader->name();
    // From here on there is a global asset, which is what makes the next reload discard the cache.
    ASSERT_TRUE(LoadGlobalAsset(kItems).asset);

    // The first callback runs when every bundle has been closed, the second when the global assets
    // are back: the sheet's bundle is open again before the test asks for it.
    AssetSystemSetup::Reload([] { EXPECT_TRUE(Bundle::All().empty()); }, [] { EXPECT_TRUE(IsOpen(kItems)); });
    EXPECT_EQ(log.Take("AssetCache DiscardAll."), 1);
    EXPECT_TRUE(LoadGlobalAsset(kItems).asset);
    EXPECT_TRUE(Shader::Find(shader));
    // The set-up has run already, so a further call only logs that and does nothing twice.
    AssetSystemSetup::Execute();
    EXPECT_TRUE(log.Contains("performed already"));
}

TEST_F(AssetSystem, ASceneHoldsItsBundleUntilReleased)
{
    // The scene's name decides its path in the package: "Cave" becomes
    // Assets/Scenes/output/Cave.scene. The node "rock" is there to be found by name once the scene
    // is in.
    RestartWithContentPackedApart({{"scenes/test_cave.lua", R"(use "objects" scene("Cave", {node "rock" {}}))"}});
    const char* path = "Assets/Scenes/output/Cave.scene";
    auto cave = LoadScene(path, "", true);
    ASSERT_TRUE(RunUntil([&] { return cave->isLoaded(); }));
    EXPECT_TRUE(Scenes::Find("rock"));
    // The scene's handle is what keeps its bundle open; after its release a full collection closes
    // it.
    ReleaseAssetHandle(cave);
    Collect();
    EXPECT_FALSE(IsOpen(path));
}

TEST_F(AssetSystem, WorkThatTheSmootherRefusesStillRunsSoon)
{
    // The count rises when the cost of finished work is reported, so it tells whether the action
    // has run although each request for permission was refused.
    struct Refuser final : LoadPacing::ISmoother {
        bool CheckExecutable(DatasetValue&, int32_t) override { return false; }
        void UpdateActionTimeCost(DatasetValue&) override { ++finished; }
        int finished = 0;
    };
    const auto smoother = MakeShared<Refuser>();
    LoadPacing::Install(smoother);
    // The id applies to the next action posted, so it must be set directly before. Work without
    // one would not be put to the smoother at all and would run at once.
    DeferredActionQueue::SetNextActionNameId(1);
    DeferredActionQueue::PostSmoothAction([] {});
    RunFrames(3);
    EXPECT_EQ(smoother->finished, 0);
    // The action is still held back after three frames and has run by the eighth. The bounds are
    // loose on purpose of the check: soon, but not at once.
    RunFrames(5);
    EXPECT_EQ(smoother->finished, 1);

    // Loading is paced by the same smoother, and an asynchronous load must also finish although it
    // is refused each time.
    const auto sheet = LoadGeneric(kItems, nullptr, {.async = true});
    EXPECT_TRUE(RunUntil([&] { return sheet->isLoaded(); }));
}

TEST_F(AssetSystem, PreloadedBundlesStandInFrontOfTheBuiltInResources)
{
    // The opening is started but not waited for, so that the first look-up below meets a bundle
    // that is still on its way.
    const auto request = Bundle::OpenMemoryAsync(Testing::TestBundle().Text("Assets/x.txt", "early").bytes());
    // The function answers for "x" alone, with the asset's path, the bundle once it is open, and
    // whether it is still loading. For any other name it gives nothing, which leaves the name to
    // the built-in resources.
    Resources::SetProvider(std::make_unique<CustomResourcesAPI>([request](std::string_view path) {
        const bool isOpen = request->isDone();
        const CustomResourcesAPI::Preloaded x{"Assets/x.txt", isOpen ? request->bundle() : nullptr, !isOpen};
        return path == "x" ? std::optional(x) : std::nullopt;
    }));
    // A synchronous load cannot wait for the bundle and gives nothing, while an asynchronous one
    // started at the same moment waits and succeeds. Once the bundle is open, the synchronous load
    // gives the same object.
    EXPECT_FALSE(Resources::Load("x"));
    const Shared<AssetRequest> load = Resources::LoadAsync("x");
    ASSERT_TRUE(RunUntil([&] { return load->isDone(); }));
    EXPECT_EQ(load->asset().As<TextAsset>()->text(), "early");
    EXPECT_EQ(Resources::Load("x"), load->asset());
    EXPECT_TRUE(Resources::Load("Default/UI/EventSystem"));
}

/// The shaders are warmed up highest priority first, past those that have nothing to warm, and the warm-up ends at the
/// first of low priority.
TEST_F(AssetSystem, TheWarmUpTakesTheShadersByPriorityAndEndsAtTheFirstOfLowPriority)
{
    // The line counts variants, not shaders: A gives 2, B 1, BB 0 and D 1, which makes 4. D is
    // listed after C but sorted ahead of it, so it is still warmed, and C's 3 are left out.
    RestartWithShaders(R"({"A", "High", 2}, {"B", "Normal", 1}, {"BB", "Normal", 0}, {"C", "Low", 3},
                                 {"D", "Normal", 1})");
    log.Clear();
    AssetSystemSetup::WarmupAllShaders();
    EXPECT_EQ(log.Take(StringUtils::Format(AssetSystemSetup::kWarmedUpLine, 4, 0, true, 0)), 1);
}

/// The shaders of normal priority are warmed while five seconds have not gone by (one in debug mode), counted from the
/// warm-up's start, and those of high priority however long the warm-up has taken: here each warm-up of the first
/// shader takes that long, and the others take no time.
TEST_F(AssetSystem, TheWarmUpTakesShadersOfNormalPriorityOnlyWithinItsTime)
{
    // All shaders but C add up to 5 variants, and the two of high priority alone to 3, so the
    // count shows whether the normal ones were reached.
    RestartWithShaders(R"({"A", "High", 2}, {"A2", "High", 1}, {"B", "Normal", 1}, {"D", "Normal", 1},
                                 {"C", "Low", 1})");
    struct Case {
        bool debug;
        int32_t firstTakes, warmed;
    };
    // A time equal to the limit still counts as within it: in debug mode 1 s gives 5 variants and
    // 2 s gives 3; otherwise 5 s gives 5 and 6 s gives 3.
    for (const Case& c :
         {Case{true, 1, 5}, Case{true, 2, 3}, Case{false, 2, 5}, Case{false, 5, 5}, Case{false, 6, 3}}) {
        SCOPED_TRACE(testing::Message() << (c.debug ? "debug, " : "release, ") << c.firstTakes << " s");
        UDebug::SetEnable(c.debug, false);
        bool first = true;
        log.Clear();
        // The callback takes the place of the real warm-up and moves the clock itself. Only its
        // first call in a case, which is for A, takes time, so the limit is passed before any
        // shader of normal priority is weighed.
        AssetSystemSetup::WarmupAllShaders([&](const Engine::ShaderVariantCollection&) {
            Engine::Clock::Advance(std::exchange(first, false) ? c.firstTakes : 0);
        });
        EXPECT_EQ(log.Take(StringUtils::Format(AssetSystemSetup::kWarmedUpLine, c.warmed, 0, true, c.firstTakes)), 1);
    }
}

/// The collection of shaders lasts the run, whatever levels come and go.
TEST_F(AssetSystem, TheShadersOutliveAChangeOfLevel)
{
    AssetSystemSetup::LoadAllShaders();
    ASSERT_TRUE(ShaderCollection::valid());
    // The frames after the closing give anything that it leaves for later the time to happen
    // before the collection is checked.
    TansyGame::SceneLoader::CloseScene();
    RunFrames(2);
    EXPECT_TRUE(ShaderCollection::valid());
}

TEST_F(AssetSystem, ACrashOnRequestIsLoggedFirst)
{
    // In this style GoogleTest runs the test binary anew for the death test instead of only
    // forking, which suits a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto crash = [] {
        // The death test sees nothing of the dying process but its standard error, so the hook
        // copies each log entry there. The length is passed along because the message need not end
        // in a zero, and "<end>" marks where an entry stops.
        ULogFile::sharedInstance().AddLogHook([](const LogFile::EngineLogArgs& entry) {
            std::fprintf(stderr, "%.*s<end>", static_cast<int>(entry.message.size()), entry.message.data());
        });
        AssetSystemSetup::CrashMe("");
    };
    // The pattern wants the message, a line of three dots, any further lines and an empty line
    // before the mark, so the whole entry must have been handed to the hooks before the process
    // ends.
    EXPECT_DEATH(crash(), "Application manually causes a crash!\n\\.\\.\\.\n(.|\n)*\n\n<end>");
}

} // namespace
