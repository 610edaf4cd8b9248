#include "engine/core/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/render/materials/Material.h"
#include "engine/render/textures/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/images/Image.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/features/stages/NetBossRush.h"
#include "game/features/stages/NetWarGame.h"
#include "game/messages/WarGameMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Equip.h"
#include "game/tools/SFX.h"
#include "game/ui/UI.h"
#include "game/ui/battle/SetUpBattleTest.h"
#include "game/ui/battle/hud/BattleBossBar.h"
#include "game/ui/battle/hud/BattleGuides.h"
#include "game/ui/battle/hud/BattleSight.h"
#include "game/ui/battle/hud/BattleWarnings.h"
#include "game/ui/battle/hud/BattleWindow.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/locale/LocalPrefs.h"
#include "support/allocations/Allocations.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace TansyGame {
namespace {

/// The heads-up display over a battle that has been set up but not entered.
class BattleHud : public Testing::SetUpBattleTest {
protected:
    Ref<BattleWindow> OpenHud() { return Open(WindowIDsStatic::BattleWindow()).As<BattleWindow>(); }
    static Ref<SceneObject> BossBar(BattleWindow& hud) { return hud.transform()->Find("BossNode")->sceneObject(); }
};

using BattleHudAllocations = Testing::HeapCounted<BattleHud>;

TEST_F(BattleHud, TheHudShowsTheCountersOfEachKindOfBattle)
{
    NetWarGame::Create();
    NetBossRush::Create();
    struct Case {
        BattleArgs::Type type;
        bool time, warKills, score, bossBox;
    };
    for (const Case& c : {Case{BattleArgs::Type::Main, true, false, true, false},
                          Case{BattleArgs::Type::WarGame, false, true, true, false},
                          Case{BattleArgs::Type::BossRush, false, false, true, true},
                          Case{BattleArgs::Type::Arena, false, false, false, false}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.type));
        scene->battleArgs()->type = c.type;
        Open(WindowIDsStatic::BattleWindow());
        EXPECT_EQ(Exists("BattleWindow/Top/Counters/GameType1/TimeNode"), c.time);
        EXPECT_EQ(Exists("BattleWindow/WarKillCount"), c.warKills);
        EXPECT_EQ(Exists("BattleWindow/TotalScore"), c.score);
        EXPECT_EQ(Exists("BattleWindow/BossNode/BossRushBoxNode"), c.bossBox);
        if (c.time) {
            // The clock shows the time left at once; this scene has no time-line, so there is none.
            EXPECT_EQ(TextOf("BattleWindow/GameTime"), "00:00");
        }
        if (c.warKills) {
            EXPECT_EQ(TextOf("BattleWindow/WarKillCount"), "Foes left: 0");
            Screenshot("battle_hud_war_game");
        }
        manager->Close(WindowIDsStatic::BattleWindow());
        Settle();
    }
}

TEST_F(BattleHud, TheWarGamesEffectsButtonSaysSoUntilAnEffectIsGained)
{
    NetWarGame::Create();
    scene->battleArgs()->type = BattleArgs::Type::WarGame;
    Open(WindowIDsStatic::BattleWindow());
    Tap("BattleWindow/BtnEffects");
    EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "No effect gained yet.");
    EXPECT_FALSE(Exists("WarEffectWindow"));
    RunSeconds(3);
    NetWarGame::sharedInstance().GetWarInfo().m_effectId.Add(1);
    Tap("BattleWindow/BtnEffects");
    EXPECT_TRUE(Exists("WarEffectWindow"));
    EXPECT_FALSE(Exists("RollUpTipsWindow"));
}

TEST_F(BattleHud, TheSightNarrowsAndComesBackWithinHalfASecond)
{
    const Ref<BattleWindow> hud = OpenHud();
    const auto mask = WindowPlayer::Node("BattleWindow")->Find("ViewMask")->GetComponent<Image>();
    const auto radius = [mask] { return mask->material()->GetFloat(Engine::PropertyIdOf("_ViewRadius")); };
    hud->sight().OnViewChanged(0.4F, false, true);
    RunSeconds(0.6);
    Screenshot("battle_hud_narrow_sight");
    EXPECT_FLOAT_EQ(radius(), 0.4F);
    // Narrowed again and then back: back is the size before the last narrowing.
    hud->sight().OnViewChanged(0.2F, false, true);
    RunSeconds(0.6);
    hud->sight().OnViewChanged(0, true, true);
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(radius(), 0.4F);
    hud->sight().OnViewChanged(0, false, false);
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(radius(), 1);
    EXPECT_FALSE(Exists("BattleWindow/ViewMask"));
}

TEST_F(BattleHud, ASwitchOfWeaponsCoolsTheOthersDown)
{
    // Two weapons: the sample has one, carried twice. A switch cools the others for the global 5 s.
    const Row<DBConfig::Equip> weapon = DBConfig::Equip::Get(10101);
    scene->battleArgs()->weaponList = {weapon, weapon};
    Open(WindowIDsStatic::BattleWindow());
    EXPECT_TRUE(Exists("BattleWindow/WeaponSkillList/#1/Selected"));
    EXPECT_FALSE(Exists("BattleWindow/WeaponSkillList/#2/Selected"));

    // The cool-down is counted on the server's clock, in whole seconds.
    const int32_t end = GameTime::GetServerTime(true) + 5;
    Tap("BattleWindow/WeaponSkillList/#2/BtnSkill");
    EXPECT_EQ(scene->weaponIndex, 1);
    EXPECT_TRUE(Exists("BattleWindow/WeaponSkillList/#2/Selected"));
    EXPECT_TRUE(Exists("BattleWindow/WeaponSkillList/#1/Mask"));
    EXPECT_EQ(TextOf("BattleWindow/WeaponSkillList/#1/CD"), "5");
    EXPECT_FALSE(Exists("BattleWindow/WeaponSkillList/#2/CD"));

    // The weapon that cools cannot be taken up, and the one in hand does nothing.
    Tap("BattleWindow/WeaponSkillList/#1/BtnSkill");
    EXPECT_EQ(scene->weaponIndex, 1);
    Tap("BattleWindow/WeaponSkillList/#2/BtnSkill");
    EXPECT_EQ(scene->weaponIndex, 1);
    // It counts the seconds left down each second under its mask, and is free again at 0.
    for (int32_t left = end - GameTime::GetServerTime(true); left > 0; left = end - GameTime::GetServerTime(true)) {
        SCOPED_TRACE(left);
        EXPECT_EQ(TextOf("BattleWindow/WeaponSkillList/#1/CD"), std::to_string(left));
        EXPECT_TRUE(Exists("BattleWindow/WeaponSkillList/#1/Mask"));
        RunSeconds(1);
    }
    RunSeconds(1);
    EXPECT_EQ(TextOf("BattleWindow/WeaponSkillList/#1/CD"), "0");
    EXPECT_FALSE(Exists("BattleWindow/WeaponSkillList/#1/Mask"));
    Tap("BattleWindow/WeaponSkillList/#1/BtnSkill");
    EXPECT_EQ(scene->weaponIndex, 0);
}

TEST_F(BattleHud, ASwitchsCountdownIsWrittenOnTheFrameThatCompletesEachSecond)
{
    const Row<DBConfig::Equip> weapon = DBConfig::Equip::Get(10101);
    scene->battleArgs()->weaponList = {weapon, weapon};
    Open(WindowIDsStatic::BattleWindow());
    // The switch a tap makes, without the tap's own frames: from here quarter seconds sum exactly to each second.
    scene->ChangeWeapon(1);
    Sig().Battle.OnWeaponChange.Raise();
    constexpr std::string_view kCount = "BattleWindow/WeaponSkillList/#1/CD";
    for (int32_t left = 5; left > 0; --left) {
        SCOPED_TRACE(left);
        for (int32_t quarter = 1; quarter < 4; ++quarter) {
            runtime->RunFrame(0.25);
            EXPECT_EQ(TextOf(kCount), std::to_string(left)) << "a quarter " << quarter;
        }
        runtime->RunFrame(0.25);
        EXPECT_EQ(TextOf(kCount), std::to_string(left - 1)) << "on the frame that makes the second";
    }
    EXPECT_FALSE(Exists("BattleWindow/WeaponSkillList/#1/Mask"));
    Tap("BattleWindow/WeaponSkillList/#1/BtnSkill");
    EXPECT_EQ(scene->weaponIndex, 0);
}

TEST_F(BattleHud, OneWeaponGetsNoButtons)
{
    scene->battleArgs()->weaponList = {DBConfig::Equip::Get(10101)};
    Open(WindowIDsStatic::BattleWindow());
    EXPECT_FALSE(Exists("BattleWindow/WeaponSkillList/#1"));
}

TEST_F(BattleHud, TheGuidedBattleStartsPausedBehindTheControlGuideOncePerAccount)
{
    OrvenKit::LocalPrefs::DeleteAll();
    scene->battleArgs()->mapId = 1000;
    Open(WindowIDsStatic::BattleWindow());
    Screenshot("battle_control_guide");
    EXPECT_TRUE(Exists("BattleWindow/ControllGuid"));
    EXPECT_FALSE(Exists("BattleWindow/ExpGuid"));
    EXPECT_TRUE(scene->isPaused());
    Tap("BattleWindow/ControllGuid/ControllGuidBtn");
    EXPECT_FALSE(Exists("BattleWindow/ControllGuid"));
    EXPECT_FALSE(scene->isPaused());
    EXPECT_TRUE(Exists("BattleWindow/ExpGuid"));
    // The first level-up ends the experience guide for good.
    Sig().Battle.LevelUp.Raise();
    EXPECT_FALSE(Exists("BattleWindow/ExpGuid"));
    manager->Close(WindowIDsStatic::BattleWindow());
    Settle();

    // Done once, the guides stay away from the next battle's window, and no other map has them.
    Open(WindowIDsStatic::BattleWindow());
    for (const int32_t map : {1000, 10001}) {
        SCOPED_TRACE(map);
        scene->battleArgs()->mapId = map;
        WindowIDsStatic::BattleWindow()->windowInstance().As<BattleWindow>()->guides().ShowGuid();
        EXPECT_FALSE(Exists("BattleWindow/ControllGuid"));
        EXPECT_FALSE(Exists("BattleWindow/ExpGuid"));
    }
}

TEST_F(BattleHud, ScoreGainsWithinAFifthOfASecondShowAsOnePopUp)
{
    const Ref<BattleWindow> hud = OpenHud();
    // As many pop-ups as can show at once are there from the opening: one starts at most every fifth of a second, and
    // each shows for 0.9 s. Those not shown yet are hidden, and "#n" counts the shown ones.
    const Ref<RectTransform> popUps = Node("BattleWindow/ScoreShowNode");
    ASSERT_EQ(popUps->childCount(), 6);
    hud->OnGameScroeChanged(ScoreType::kill, 5);
    RunSeconds(0.05);
    EXPECT_EQ(TextOf("BattleWindow/ScoreShowNode/ScoreItem/TxtScore"), "Kills +5");
    hud->OnGameScroeChanged(ScoreType::kill, 3);
    hud->OnGameScroeChanged(ScoreType::Boss, 4);
    RunSeconds(0.3);
    // The sum waits for a later gain, and shows with that one's label.
    hud->OnGameScroeChanged(ScoreType::Item, 1);
    EXPECT_EQ(TextOf("BattleWindow/ScoreShowNode/#2/TxtScore"), "Item +8");
    // Gains as often as they may show take the pop-ups in turn. Each has gone back by the time its turn comes again,
    // its fade played again on the third round as on the first, and no more are made.
    for (int32_t gain = 0; gain < 16; ++gain) {
        RunSeconds(0.25);
        hud->OnGameScroeChanged(ScoreType::kill, 10 + gain);
        EXPECT_EQ(TextOf(fmt::format("BattleWindow/ScoreShowNode/#{}/TxtScore", (gain + 2) % 6 + 1)),
                  fmt::format("Kills +{}", 10 + gain));
    }
    EXPECT_EQ(popUps->childCount(), 6);
}

TEST_F(BattleHud, APopUpPutsAwayTheOneStillShowingWhereItRises)
{
    const Ref<BattleWindow> hud = OpenHud();
    const auto strength = [](std::string_view path) { return Node(path)->GetComponent<CanvasGroup>()->alpha(); };
    hud->ShowScore("Kills +35");
    RunSeconds(0.6);
    ASSERT_GT(strength("BattleWindow/ScoreShowNode/#1"), 0.5F) << "risen, and still showing";
    hud->ShowScore("Kills +35");
    RunSeconds(0.05);
    EXPECT_EQ(strength("BattleWindow/ScoreShowNode/#1"), 0.0F) << "not drawn under the next";
    EXPECT_GT(strength("BattleWindow/ScoreShowNode/#2"), 0.0F);
    // The one put away comes round again in its turn.
    RunSeconds(1.5);
    for (int32_t shown = 0; shown < 6; ++shown) {
        hud->ShowScore("Kills +5");
        RunSeconds(0.25);
    }
    EXPECT_EQ(Node("BattleWindow/ScoreShowNode")->childCount(), 6);
}

/// A banner that shows a longer text than any before, as a sum gains a digit, is shaped and drawn into the room that
/// its label made as the window opened, where its lists grew in the battle's frames (23 to 34 allocations a banner
/// here, the first glyphs of each kind of score among them).
TEST_F(BattleHudAllocations, ALongerBannerThanAnyBeforeTakesNothingFromTheHeap)
{
    const Ref<BattleWindow> hud = OpenHud();
    const Ref<Canvas> canvas = Canvas::RootOf(*Node("BattleWindow/ScoreShowNode"));
    ASSERT_TRUE(canvas);
    // Each shows on a banner of its own, longer than the one before.
    struct Gain {
        ScoreType type;
        int32_t score;
        std::string_view shown;
    };
    const Gain gains[] = {
        {ScoreType::kill, 5, "Kills +5"},
        {ScoreType::kill, 12, "Kills +12"},
        {ScoreType::Boss, 4096, "Boss +4096"},
        {ScoreType::Event, 735921, "Event +735921"},
        {ScoreType::Item, 98765432, "Item +98765432"},
    };
    for (size_t i = 0; i < std::size(gains); ++i) {
        RunSeconds(0.25);
        const std::string path =
            fmt::format("BattleWindow/ScoreShowNode/{}/TxtScore", i == 0 ? "ScoreItem" : fmt::format("#{}", i + 1));
        hud->OnGameScroeChanged(gains[i].type, gains[i].score);
        const Ref<UIText> label = Get<UIText>(path);
        ASSERT_TRUE(label) << path;
        // Shaped and drawn as the canvas draws it.
        const uint64_t before = Testing::AllocationCount();
        label->UpdateMesh(canvas->scaleFactor());
        EXPECT_EQ(Testing::AllocationCount() - before, 0u) << gains[i].shown;
        EXPECT_EQ(TextOf(path), gains[i].shown);
    }
}

/// What the window's opening hands to the game's threads, they take before it is open: the preferences' writing
/// thread, which the room of the experience guide's flag starts, made its file ready and took its room after the
/// opening, and the log's writing thread grew a list as it first wrote a group new to the run, each at whatever moment
/// it ran. Under load that was in the frames that followed, where a banner's count caught one of them.
TEST_F(BattleHudAllocations, TheOpeningLeavesItsThreadsNothingToTakeFromTheHeapLater)
{
    // What the other threads take in a moment, which is plenty for them to do what they were handed.
    const auto takenByOthersLater = [] {
        const auto byOthers = [] { return Testing::AllocationCount() - Testing::ThreadAllocationCount(); };
        const uint64_t before = byOthers();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return byOthers() - before;
    };
    Open(WindowIDsStatic::BattleWindow());
    EXPECT_EQ(takenByOthersLater(), 0u) << "the opening";

    // Groups of the log new to the run, as the first message of a kind makes one.
    OrvenKit::LogFile& log = OrvenKit::ULogFile::sharedInstance();
    for (const std::string_view group : {"Fight", "Drops", "Waves", "Chests"}) {
        log.GLog(group, "the first line of {0}", group);
    }
    EXPECT_EQ(takenByOthersLater(), 0u) << "new groups of the log";

    // A store whose writing thread its room starts, as the guide's did, without the frames of an opening between.
    Engine::Preferences store(std::filesystem::path(Engine::Application::info().dataDir) / "room-ahead.json");
    store.MakeRoom("BattleExpGuide", 64);
    EXPECT_EQ(takenByOthersLater(), 0u) << "a store's room";
}

/// Every banner showing at once, as a quick run of kills shows them, and with the boss's bar as well, is drawn into the
/// room that the canvas's lists and the pass's list took as the window opened, where the batches and the list grew in
/// the fight's frames as more showed at once than ever before (3 to 5 allocations in the benchmark's 600 frames at 300
/// monsters; 9 and 3 here, and 8 and 1 with the room made as the window opens but each batch keeping a list of its
/// own).
TEST_F(BattleHudAllocations, EveryBannerAtOnceIsDrawnIntoTheRoomThatTheCanvasTookAsTheWindowOpened)
{
    const Ref<BattleWindow> hud = OpenHud();
    // The boss's bar, drawn once before: its images' first meshes are the boss's coming's, not the canvas's.
    const Ref<SceneObject> bossBar = BossBar(*hud);
    bossBar->SetActive(true);
    DrawOverlay();
    bossBar->SetActive(false);
    const size_t opened = DrawOverlay();
    constexpr int32_t kBanners = 6;
    // A round of short ones first: the banners' first showing wakes them, and the frame's list of behaviours grows.
    for (int32_t i = 0; i < kBanners; ++i) {
        hud->ShowScore("Kills +5");
    }
    RunSeconds(1.5);
    const std::string longest[] = {"Kills +98765432", "Boss +123456789"};
    struct Case {
        std::string_view name;
        bool withTheBoss;
    };
    for (const Case& c : {Case{"the banners", false}, Case{"and the boss's bar", true}}) {
        SCOPED_TRACE(c.name);
        const uint64_t before = Testing::AllocationCount();
        // The bar comes before the banners, in batches of its own.
        bossBar->SetActive(c.withTheBoss);
        for (int32_t i = 0; i < kBanners; ++i) {
            hud->ShowScore(longest[i % std::size(longest)]);
        }
        RunSeconds(0.1);
        const size_t drawn = DrawOverlay();
        EXPECT_EQ(Testing::AllocationCount() - before, 0u);
        // Each banner puts the one before it away as it comes, so that no two are drawn over each other: the last
        // one shows.
        EXPECT_GT(drawn, opened + 4 * longest[0].size()) << "the last banner drawn";
        // All of them gone before the next case.
        RunSeconds(1.5);
    }
}

/// The boss's bar, hidden until the boss comes, is built as the window opens: its sliced pictures' meshes take their
/// room then, where the boss's arrival built them in the fight (10 allocations in that frame at 300 monsters), and a
/// bar shown again after the boss's hits builds into the same room.
TEST_F(BattleHudAllocations, TheBossesBarShowsWithoutTheHeapAsTheBossComes)
{
    const Ref<BattleWindow> hud = OpenHud();
    const Ref<SceneObject> bossBar = BossBar(*hud);
    ASSERT_FALSE(bossBar->activeSelf()) << "hidden until the boss comes";
    const size_t opened = DrawOverlay();
    for (const float hp : {1000.0f, 420.0f}) {
        SCOPED_TRACE(hp);
        const uint64_t before = Testing::AllocationCount();
        bossBar->SetActive(true);
        hud->UpdateBossHp(hp, 1000);
        const size_t drawn = DrawOverlay();
        EXPECT_EQ(Testing::AllocationCount() - before, 0u);
        EXPECT_GT(drawn, opened) << "the bar drawn";
    }
}

/// The warning before a wave shows a text of its row's: the first of a fight shaped its label and grew the canvas's
/// lists in its frame (some 20 allocations at 300 monsters), and a later one with another text a few more. The window
/// shows each text of its time line ahead as it opens; what a warning takes then is its count-down's routine.
TEST_F(BattleHudAllocations, AWarningShowsItsRowsTextsIntoTheRoomTakenAhead)
{
    // The two texts of the stage's warnings, the shorter first.
    constexpr int32_t kWarnings[] = {2100801, 2100802};
    const Ref<BattleWindow> hud = OpenHud();
    hud->warnings().ShowWarningsAhead(kWarnings);
    // Its sound has played before, as the fight's other sounds have by then.
    SFX::PostUI("alert_elite");
    DrawOverlay();
    for (const int32_t text : kWarnings) {
        SCOPED_TRACE(text);
        const uint64_t before = Testing::AllocationCount();
        hud->warnings().ShowWarning(text, 3);
        DrawOverlay();
        // Its count-down's routine: the routine's frame, its state and its place among the window's routines, whose
        // list this first routine of the test grows (the window's opening, which started none, made no room there).
        EXPECT_LE(Testing::AllocationCount() - before, 4u);
    }
}

Rect ScreenRect(std::string_view path)
{
    const Ref<RectTransform> node = Testing::WindowTest::Node(path);
    const Vector2 low = node->LocalToScreen(node->rect().min());
    const Vector2 high = node->LocalToScreen(node->rect().max());
    return Rect::MinMax(std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x),
                        std::max(low.y, high.y));
}

TEST_F(BattleHud, TheHudsTopHoldsWhatEachModeShowsApart)
{
    Open(WindowIDsStatic::BattleWindow());
    // A war game swaps the time and kill counters for the wave's and adds its effects button; the monster count is
    // a debugging aid that may join either.
    const std::vector<std::vector<std::string_view>> modes{
        {"Top/GameProgress", "Top/Counters/GameType2/WarKillNode", "Top/TotalScore", "BtnEffects", "BtnPause",
         "MonsterLeft"},
        {"Top/GameProgress", "Top/Counters/GameType1/TimeNode", "Top/Counters/GameType1/Kills",
         "Top/Counters/GameType1/Gold", "Top/TotalScore", "BtnPause", "MonsterLeft"},
    };
    const Ref<Transform> hud = Node("BattleWindow");
    for (const auto& shown : modes) {
        for (const std::string_view toggled : {"BtnEffects", "MonsterLeft", "Top/Counters/GameType1",
                                               "Top/Counters/GameType2", "Top/Counters/GameType2/WarKillNode"}) {
            hud->Find(toggled)->sceneObject()->SetActive(
                std::ranges::any_of(shown, [toggled](std::string_view part) { return part.starts_with(toggled); }));
        }
        Settle();
        const auto rect = [](std::string_view part) { return ScreenRect(fmt::format("BattleWindow/{}", part)); };
        for (size_t i = 0; i < shown.size(); ++i) {
            for (size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(rect(shown[i]).Overlaps(rect(shown[j]))) << shown[i] << " against " << shown[j];
            }
        }
    }
}

TEST_F(BattleHud, ScorePopUpsRiseClearOfTheNoticesAndTheCounters)
{
    const Ref<BattleWindow> hud = OpenHud();
    const auto screenRect = ScreenRect;
    // A gain comes while a map event is told, a wave is warned of and the boss is up: all of them show at once.
    const std::vector<std::string_view> held{
        "BattleWindow/Top",      "BattleWindow/BossNode",     "BattleWindow/EventNode",    "BattleWindow/Warning",
        "BattleWindow/HelpNode", "BattleWindow/BossDeadTips", "BattleWindow/TimelineStart"};
    for (const std::string_view path : held) {
        Node("BattleWindow")->Find(path.substr(path.find('/') + 1))->sceneObject()->SetActive(true);
    }
    hud->OnGameScroeChanged(ScoreType::kill, 90);
    Settle();
    constexpr std::string_view popUp = "BattleWindow/ScoreShowNode/ScoreItem";
    const Rect start = screenRect(popUp);
    RunSeconds(0.7);
    const Rect risen = screenRect(popUp);
    ASSERT_NE(start.y, risen.y) << "the pop-up rises";
    const Rect screen = screenRect("BattleWindow");
    for (const Rect& at : {start, risen}) {
        EXPECT_TRUE(at.y >= screen.y && at.yMax() <= screen.yMax()) << "on the screen";
        for (const std::string_view path : held) {
            EXPECT_FALSE(at.Overlaps(screenRect(path))) << path;
        }
    }
}

TEST_F(BattleHud, AWarningOfThreeSecondsShowsForTwo)
{
    const Ref<BattleWindow> hud = OpenHud();
    hud->warnings().ShowWarning(3500045, 3);
    EXPECT_TRUE(Exists("BattleWindow/Warning"));
    EXPECT_EQ(TextOf("BattleWindow/WarningText"), "The boss is down!");
    RunSeconds(1.5);
    EXPECT_TRUE(Exists("BattleWindow/Warning"));
    RunSeconds(0.6);
    EXPECT_FALSE(Exists("BattleWindow/Warning"));

    // A row that names no warning shows none.
    hud->warnings().ShowWarning(0, 3);
    EXPECT_FALSE(Exists("BattleWindow/Warning"));
}

/// A map event's notice tells its start for six seconds, counts down its failing, and tells its end in the event's own
/// words for three.
TEST_F(BattleHud, AMapEventsNoticeTellsItsStartItsCountDownAndItsEndInTheEventsWords)
{
    Open(WindowIDsStatic::BattleWindow());
    // Event 1 of the sample is the shrine's.
    BattleEvents::onMapEventActived.Raise(0, 1);
    EXPECT_EQ(TextOf("BattleWindow/EventName"), "Shrine of Trials");
    EXPECT_EQ(TextOf("BattleWindow/EventDesc"), "Stand by the shrine for 10 seconds.");
    EXPECT_FALSE(Exists("BattleWindow/EventFinished"));
    EXPECT_FALSE(Exists("BattleWindow/EventFailed"));
    EXPECT_FALSE(Exists("BattleWindow/EventTime"));
    RunSeconds(5.5);
    EXPECT_TRUE(Exists("BattleWindow/EventNode"));
    RunSeconds(1);
    EXPECT_FALSE(Exists("BattleWindow/EventNode"));

    struct Case {
        bool success;
        std::string_view shown, said, hidden;
    };
    for (const Case& c : {Case{true, "EventFinished", "The shrine blesses you!", "EventFailed"},
                          Case{false, "EventFailed", "The shrine falls silent.", "EventSuccess"}}) {
        SCOPED_TRACE(c.shown);
        BattleEvents::onMapEventActived.Raise(0, 1);
        for (const int32_t left : {5, 4}) {
            BattleEvents::onMapEventFailedCountDown.Raise(1, left);
        }
        EXPECT_EQ(TextOf("BattleWindow/EventTimeText"), "Fails in 4 s");
        BattleEvents::onMapEventFinished.Raise(0, 1, c.success);
        EXPECT_EQ(TextOf(fmt::format("BattleWindow/{}Text", c.shown)), c.said);
        EXPECT_FALSE(Exists(fmt::format("BattleWindow/{}", c.hidden)));
        EXPECT_FALSE(Exists("BattleWindow/EventTime")) << "the count-down is over";
        RunSeconds(2.5);
        EXPECT_TRUE(Exists("BattleWindow/EventNode"));
        RunSeconds(1);
        EXPECT_FALSE(Exists("BattleWindow/EventNode"));
    }
}

/// Each part of the display hears the battle's events that it answers from the window's opening to its closing, and
/// none after.
TEST_F(BattleHud, EachPartOfTheHudAnswersTheBattlesEventsWhileItIsOpen)
{
    struct Case {
        std::string_view shown;
        std::function<void(BattleUIOpt&)> raise;
    };
    const Case cases[] = {
        {"Warning", [](BattleUIOpt& ui) { ui.onShowWarning.Raise(3500045, 3); }},
        {"BossNode", [](BattleUIOpt& ui) { ui.onBossSpawn.Raise(1); }},
        {"HelpNode", [](BattleUIOpt& ui) { ui.onAdItemSkillUse.Raise(); }},
        {"ViewMask", [](BattleUIOpt& ui) { ui.onPlayerViewChanged.Raise(0.4F, false, true); }},
        {"ScoreShowNode/ScoreItem", [](BattleUIOpt& ui) { ui.onGameScroeChanged.Raise(ScoreType::kill, 5); }},
        {"EventNode", [](BattleUIOpt&) { BattleEvents::onMapEventActived.Raise(0, 1); }},
        {"EventNode/EventTime", [](BattleUIOpt&) { BattleEvents::onMapEventFailedCountDown.Raise(1, 5); }},
        {"TimelineStart", [](BattleUIOpt&) { BattleEvents::onGameWarTimeLineBegin.Raise(1); }},
    };
    Open(WindowIDsStatic::BattleWindow());
    const Ref<Transform> hud = Node("BattleWindow");
    BattleUIOpt& ui = *BattleUIOpt::sharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_FALSE(Exists(fmt::format("BattleWindow/{}", c.shown)));
        c.raise(ui);
        EXPECT_TRUE(Exists(fmt::format("BattleWindow/{}", c.shown)));
    }
    manager->Close(WindowIDsStatic::BattleWindow());
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const Ref<SceneObject> node = hud->Find(c.shown)->sceneObject();
        node->SetActive(false);
        c.raise(ui);
        EXPECT_FALSE(node->activeSelf());
    }
}

/// A boss rush colours its bar anew at each box that the damage reaches, five colours in turn, with the next one under
/// the bar.
TEST_F(BattleHud, TheBossBarTakesItsFiveColoursInTurnWithTheNextUnderIt)
{
    Open(WindowIDsStatic::BattleWindow());
    const Ref<Transform> hud = Node("BattleWindow");
    const auto bar = hud->GetComponent<BattleBossBar>();
    const auto sprite = [&hud](std::string_view path) {
        return std::string(hud->Find(path)->GetComponent<Image>()->sprite()->name());
    };
    EXPECT_EQ(sprite("BossNode/BossHp"), "battle_boss_1");
    struct Colours {
        std::string_view bar, under;
    };
    for (const Colours& c : {Colours{"battle_boss_2", "battle_boss_3"}, Colours{"battle_boss_3", "battle_boss_4"},
                             Colours{"battle_boss_4", "battle_boss_5"}, Colours{"battle_boss_5", "battle_boss_1"},
                             Colours{"battle_boss_1", "battle_boss_2"}}) {
        SCOPED_TRACE(c.bar);
        bar->TakeNextColour();
        EXPECT_EQ(sprite("BossNode/BossHp"), c.bar);
        EXPECT_EQ(sprite("BossNode/BossHpBack"), c.under);
    }
    // The next battle's bar starts again from the first colour.
    bar->TakeNextColour();
    manager->Close(WindowIDsStatic::BattleWindow());
    Settle();
    Open(WindowIDsStatic::BattleWindow());
    bar->TakeNextColour();
    EXPECT_EQ(sprite("BossNode/BossHp"), "battle_boss_2");
}

} // namespace
} // namespace TansyGame
