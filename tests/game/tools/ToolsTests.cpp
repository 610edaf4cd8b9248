#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "game/messages/ItemMessages.h"
#include "game/net/NetShell.h"
#include "game/tables/Drop.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/GameSetting.h"
#include "game/tools/MemoryPoolSettings.h"
#include "game/tools/QuickList.h"
#include "game/tools/RandomHelper.h"
#include "game/tools/ResourcePathConfig.h"
#include "game/tools/SFX.h"
#include "game/tools/WordFilter.h"
#include "kit/base/pools/BlockPool.h"
#include "kit/core/locale/Language.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/sound/SoundWaveformBank.h"
#include "support/allocations/Allocations.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

namespace TansyGame {
namespace {

using Tools = Testing::KitTest;

TEST_F(Tools, SettingsAreKeptForEachPlayer)
{
    using namespace GameSetting;
    Save(SETTING_KEY_PLAY_SOUND, 0);
    EXPECT_TRUE(LocalPrefs::HasKey("SETTING_KEY_PLAY_SOUND*"));

    LocalPrefs::SetInt(kPlayerCodeKey, 12345);
    EXPECT_TRUE(isPlaySound());
    Save(SETTING_KEY_PLAY_MUSIC, 0);
    Restart();
    InitSetting();
    EXPECT_EQ(LocalPrefs::GetInt("SETTING_KEY_PLAY_MUSIC12345", -1), 0);
    EXPECT_FALSE(isPlayMusic());

    LocalPrefs::SetString(kPlayerCodeTextKey, "");
    Save("lost", 1);
    EXPECT_EQ(Get("lost", 7), 7);
}

/// A new player hears the sound and the music, feels the screen shake and sees the stick, but the phone does not
/// vibrate; whoever reads them after the start, with whatever default, reads these.
TEST_F(Tools, ANewPlayersSettingsAreOnSaveTheVibration)
{
    using namespace GameSetting;
    EXPECT_TRUE(isPlaySound() && isPlayMusic() && isScreenShake() && isShowJotstick());
    EXPECT_FALSE(isDeviceShake());
    InitSetting();
    for (const std::string_view key :
         {SETTING_KEY_PLAY_SOUND, SETTING_KEY_PLAY_MUSIC, SETTING_KEY_PLAY_SHAKE_SCREEN, SETTING_KEY_SHOW_JOYSTICK}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Get(key, 0), 1);
    }
    EXPECT_EQ(Get(SETTING_KEY_PLAY_SHAKE_DEVICE, 1), 0);
    EXPECT_TRUE(isPlaySound() && isPlayMusic() && isScreenShake() && isShowJotstick());
    EXPECT_FALSE(isDeviceShake());
}

/// The texts of another language come with the login, so a new language takes the player back to it.
TEST_F(Tools, AnotherLanguageLeadsBackToTheLogin)
{
    RestartWithPackage({{"Locale.cfg", "{}"}});
    struct Shell final : NetShell {
        void ChangeStateToLogin(bool logOutSDK) override { logins.push_back(logOutSDK); }
        std::vector<bool> logins;
    };
    auto installed = std::make_unique<Shell>();
    Shell& shell = *installed;
    NetShell::Install(std::move(installed));
    GameSetting::SetLanguage(GameSetting::GetLanguage());
    EXPECT_TRUE(shell.logins.empty()) << "the language in use";
    const int32_t other = GameSetting::GetLanguage() == static_cast<int32_t>(OrvenKit::Language::en)
                              ? static_cast<int32_t>(OrvenKit::Language::zh)
                              : static_cast<int32_t>(OrvenKit::Language::en);
    GameSetting::SetLanguage(other);
    EXPECT_EQ(GameSetting::GetLanguage(), other);
    EXPECT_EQ(shell.logins, std::vector<bool>{true}) << "signed out of the service too";
}

TEST_F(Tools, WithoutAWordListEveryNamePasses)
{
    EXPECT_FALSE(WordFilter::ContainsMaskedWords("admin"));
    EXPECT_TRUE(log.Contains("succeeded: False, nodeCount: 1"));
}

TEST_F(Tools, LargeIdleBlocksGoAfterAMinute)
{
    BlockPool<uint8_t>& pool = BlockPool<uint8_t>::sharedInstance();
    pool.Allocate(256);
    pool.Allocate(512);
    MemoryPoolSettings::Setup();
    pool.Sweep(-1);
    EXPECT_GT(pool.TryGet(512)->GetTotalSize(), 0);
    RunSeconds(61);
    pool.Sweep(-1);
    EXPECT_EQ(pool.TryGet(512)->GetTotalSize(), 0);
    EXPECT_GT(pool.TryGet(256)->GetTotalSize(), 0);
}

TEST_F(Tools, ItemPairsBecomeRewardRecordsWithoutTheirShortRows)
{
    Testing::LoadTables({{"Drop", "id,show\n1,1001 5; 7; 201 300\n"}, {"FreeItem", "id,item\n4,202 2; 9\n"}});
    const auto pairsOf = [](const List<Shared<Msg::Item>>& items) {
        std::vector<int32_t> pairs;
        for (const Shared<Msg::Item>& item : items) {
            pairs.insert(pairs.end(), {item->m_cfgId, item->m_num});
        }
        return pairs;
    };
    EXPECT_EQ(pairsOf(CommonUtils::ItemsOfPairs(DBConfig::Drop::GetView(1))),
              (std::vector<int32_t>{1001, 5, 201, 300}));
    // The free items are added after those there already; a row that does not exist adds none.
    List<Shared<Msg::Item>> claimed = CommonUtils::RewardItems({{101, 1}});
    CommonUtils::GetFreeItemList(claimed, 4);
    CommonUtils::GetFreeItemList(claimed, 5);
    EXPECT_EQ(pairsOf(claimed), (std::vector<int32_t>{101, 1, 202, 2}));
}

TEST_F(Tools, AnItemShowsTheIconOfItsRowAndAnUnknownOneNone)
{
    Testing::LoadTables({{"Item", "id,icon\n7,Sword_01\n"}});
    EXPECT_EQ(CommonUtils::GetItemIcon(7), "Sword_01");
    for (const int32_t unknown : {0, 8}) {
        EXPECT_EQ(CommonUtils::GetItemIcon(unknown), "") << unknown;
    }
}

TEST(XorShiftRandom, DrawsTheWordFromBeforeEachStep)
{
    // 1, then 1 + 2^13, unchanged by the right shift, then that plus itself times 32.
    EXPECT_EQ(XorShiftRandom(1).NextUInt(), 270369U);
    EXPECT_EQ(XorShiftRandom(1).NextFloat(), 528.0F / (1 << 23));
    EXPECT_EQ(XorShiftRandom(1).NextInt(1 << 20), 66);
    EXPECT_EQ(XorShiftRandom(0).NextFloat(3, 5), 3);
    // An index seeds by its integer hash of the index plus 62, worked by hand from the hash's five steps: the same
    // index must draw the same words on every machine.
    struct Case {
        uint32_t index, firstWord;
    };
    for (const Case& c : {Case{0, 1349503032U}, Case{1, 2312421527U}, Case{1000, 2138217212U}}) {
        EXPECT_EQ(XorShiftRandom::CreateFromIndex(c.index).NextUInt(), c.firstWord) << c.index;
    }
}

TEST_F(Tools, APoolFavoursItsFirstRowByOneDraw)
{
    using Rows = std::vector<std::vector<int32_t>>;
    const Rows rows{{7, 10}, {1, 2, 3}, {8, 20}};
    uint64_t before = Testing::AllocationCount();
    for (int32_t i = 0; i < 300; ++i) {
        // From the second: the first makes the service that holds the battle's generator.
        if (i == 1) {
            before = Testing::AllocationCount();
        }
        const int32_t draw = XorShiftRandom(RandomHelper::random()).NextInt(30);
        ASSERT_EQ(RandomHelper::RandomFromPool(rows), draw <= 10 ? 7 : 8) << draw;
    }
    if (Testing::CountsAllocations()) {
        // A monster's drop is drawn as it dies, in the middle of a fight.
        EXPECT_EQ(Testing::AllocationCount() - before, 0u) << "the draws";
    }
    const uint32_t state = RandomHelper::random().state();
    EXPECT_EQ(RandomHelper::RandomFromPool({}), -1);
    EXPECT_EQ(RandomHelper::random().state(), state);
    const Rows unweighted{{5}};
    EXPECT_EQ(RandomHelper::RandomFromPool(unweighted), -1);

    // A negative weight lowers the running sum the rows after it are measured from: draws 0..5 stay with the first
    // row, 6..24 go to the last, and the negative row never wins.
    const Rows lowered{{7, 10}, {8, -5}, {9, 20}};
    for (int32_t i = 0; i < 300; ++i) {
        const int32_t draw = XorShiftRandom(RandomHelper::random()).NextInt(25);
        ASSERT_EQ(RandomHelper::RandomFromPool(lowered), draw <= 5 ? 7 : 9) << draw;
    }
    // A row in the middle wins the draws above the sum before it up to its own, that sum included.
    const Rows even{{7, 10}, {8, 10}, {9, 10}};
    for (int32_t i = 0; i < 300; ++i) {
        const int32_t draw = XorShiftRandom(RandomHelper::random()).NextInt(30);
        ASSERT_EQ(RandomHelper::RandomFromPool(even), draw <= 10 ? 7 : draw <= 20 ? 8 : 9) << draw;
    }
}

TEST_F(Tools, ABattleOfADrivenRunDrawsTheSameWhateverCameBefore)
{
    // However many frames the loading took, and whatever the lobby's sounds and effects drew meanwhile.
    const auto battleDraws = [] {
        RandomHelper::StartBattle();
        return std::pair(RandomHelper::random().NextUInt(), Engine::Random::Global().NextUInt64());
    };
    const auto first = battleDraws();
    RunFrames(7);
    RandomHelper::random().NextUInt();
    Engine::Random::Global().NextUInt64();
    EXPECT_EQ(battleDraws(), first);

    // A run starts with the battle's generator where a battle would, and another seed plays another battle.
    Restart();
    EXPECT_EQ(RandomHelper::random().NextUInt(), first.first);
    options.seed = *options.seed + 1;
    Restart();
    EXPECT_NE(battleDraws(), first);
}

TEST_F(Tools, RandomPointsLieWhereTheyAreAskedFor)
{
    const Vector2 center(10, -4);
    const auto expectInRing = [&](int32_t, Vector2 point) { EXPECT_NEAR(Distance(point, center), 2.5F, 0.501F); };
    for (int32_t i = 0; i < 50; ++i) {
        EXPECT_NEAR(Distance(RandomHelper::GetPointsWithCircle(center, 3), center), 3, 0.001F);
        expectInRing(i, RandomHelper::GetPointsWithCircle(center, 2, 3));
        expectInRing(i, RandomPointHelper::GetPointsWithCircle(center, 2, 3));
    }
    RandomHelper::GetPointsWithCircle(center, 2, 3, 50, expectInRing);
    EXPECT_TRUE(Approximately(RandomHelper::RandomDirWithOffsetAngle({0, 1}, 90, 90), Vector2(1, 0)));
}

TEST(QuickList, FillsAGapWithItsLastValue)
{
    QuickList<int32_t, char> letters;
    for (const auto& [key, letter] : {std::pair{1, 'a'}, {2, 'b'}, {3, 'c'}, {1, 'x'}}) {
        letters.Add(key, letter);
    }
    letters.Remove(1);
    EXPECT_TRUE(letters.ResetValue(3, 'C'));
    EXPECT_FALSE(letters.ResetValue(1, 'A'));
    EXPECT_TRUE(std::ranges::equal(letters.list(), std::string_view("Cb")));

    letters.Remove(3);
    char found = 0;
    EXPECT_TRUE(letters.TryGet(2, found));
    EXPECT_EQ(found, 'b');
    letters.Remove(2);
    EXPECT_FALSE(letters.ContainsKey(2));
    EXPECT_EQ(letters.list().Count(), 0);
}

TEST_F(Tools, PathsHaveGroupsAndSubstitutes)
{
    using namespace ResourcePathConfig;
    struct Case {
        std::string_view path, pool, group, placeholder;
    };
    SetPlayerModelLOD(ModelLODLevel::Placeholder);
    for (const Case& c : {
             Case{"VFX/Skill/a/fx_1", "VFX", "Skill", ""},
             Case{"VFX", "VFX", "default", ""},
             Case{"Prefab/role/monster/m_2", "Model", "role-monster", "Prefab/role/monster/m_1"},
             Case{"Prefab/role/monster/m_1", "Model", "role-monster", ""},
             Case{"Prefab/role/player_3/player_3_2.prefab", "Model", "player_3", "Prefab/role/player_1/player_1_1"},
             Case{"Prefab/role/player_3/w_4_100", "Model", "ww_left_4", ""},
             Case{"Prefab/role/player_3/player_3_x", "Model", "default", ""},
             Case{"Prefab/lone", "Model", "default", ""},
             Case{"UI/Bag/BagPanel", "UI", "panel", ""},
             Case{"Sound/hit", "default", "default", ""},
         }) {
        SCOPED_TRACE(c.path);
        ModelLODLevel lod{};
        EXPECT_EQ(ClassifyResource(c.path).poolName, c.pool);
        EXPECT_EQ(ClassifyResource(c.path).groupName, c.group);
        EXPECT_EQ(GetPlaceholderPath(c.path, lod, ModelLODLevel::Default), c.placeholder);
        EXPECT_EQ(lod, c.pool == "Model" ? ModelLODLevel::Placeholder : ModelLODLevel::Default);
    }
    ModelLODLevel lod{};
    EXPECT_EQ(GetPlaceholderPath("Prefab/role/npc/a", lod, ModelLODLevel::Hide),
              "Default/PlaceHolder/Model/PlaceHolder_npc");
    EXPECT_EQ(GetFallbackResourcePath("Prefab/object/a"), "Prefab/other/other_1");
    EXPECT_EQ(GetFallbackResourcePath("Prefab/objects/a"), "");
}

TEST_F(Tools, AVibrationPlaysItsWaveformOnceAndASoundNeedsTheSoundSystem)
{
    struct Recorder : Engine::Device {
        bool Vibrate(std::span<const int64_t> milliseconds, std::span<const int32_t> amplitudes) override
        {
            played.emplace_back(std::vector(milliseconds.begin(), milliseconds.end()),
                                std::vector(amplitudes.begin(), amplitudes.end()));
            return true;
        }
        std::vector<std::pair<std::vector<int64_t>, std::vector<int32_t>>> played;
    };
    // A hand-written file, with a comment and trailing commas.
    RestartWithPackage({{"SoundWaveforms.json",
                         R"({"waveforms": {"Hit": [0.5, 30, 60, -1, 200, 100,], "flat": [0, 30, -1, 200],
                                           // no timings
                                           "still": [1, -1, 200],}})"}});
    auto recorder = std::make_unique<Recorder>();
    Recorder& device = *recorder;
    Engine::Device::Install(std::move(recorder));

    for (const std::string_view name : {"", "flat", "still", "unknown"}) {
        SFX::Vibrate(name);
    }
    EXPECT_TRUE(device.played.empty());
    SFX::Vibrate("hit");
    ASSERT_EQ(device.played.size(), 1U);
    EXPECT_EQ(device.played[0].first, (std::vector<int64_t>{30, 60}));
    EXPECT_EQ(device.played[0].second, (std::vector<int32_t>{200, 100}));
    Shared<const OrvenKit::SoundWaveformBank::Waveform> still;
    EXPECT_TRUE(OrvenKit::SoundWaveformBank::sharedInstance()->TryGet("STILL", still) && still->timings.empty());
    EXPECT_FALSE(OrvenKit::SoundWaveformBank::sharedInstance()->TryGet("unknown", still) || still);

    // Without a sound system nothing plays, whatever the name.
    EXPECT_EQ(SFX::PostUI("click_select"), 0);
    EXPECT_EQ(SFX::Post("hit", {.delay = -1}), 0);
}

} // namespace
} // namespace TansyGame
