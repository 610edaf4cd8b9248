#include "game/tables/combat/SkillRogueGroup.h"
#include "game/tables/system/Language.h"
#include "game/ui/BattleSkillFakes.h"
#include "game/ui/BattleWindowTest.h"

#include "devserver/wire/StageWire.h"
#include "engine/render/drawing/DrawQueue.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/canvas/Canvases.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/stages/NetStage.h"
#include "game/tools/AudioAPIWrapper.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleBoxWindow.h"
#include "game/ui/battle/hud/BattleWindow.h"
#include "support/allocations/Allocations.h"
#include "support/game/Tables.h"
#include "support/game/WindowTest.h"
#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace TansyGame {
namespace {

using Pool = BattleBoxWindow::PoolRows;

/// The node's screen box.
Rect ScreenBox(const RectTransform& node)
{
    const Rect own = node.rect();
    const Vector2 a = node.LocalToScreen(own.min());
    const Vector2 b = node.LocalToScreen(own.max());
    return Rect::MinMax(Min(a, b), Max(a, b));
}

/// The screen box at which the nearest mask on or above `node` cuts what it draws, if any.
std::optional<Rect> CutAt(Ref<Transform> node)
{
    for (; node; node = node->parent()) {
        const Ref<Mask> mask = node->GetComponent<Mask>();
        const Ref<RectTransform> box = node.As<RectTransform>();
        if (mask && mask->isActiveAndEnabled() && box) {
            return ScreenBox(*box);
        }
    }
    return std::nullopt;
}

/// Whether a mask on or above `node` cuts what it draws at a box that lies within `within`.
bool CutWithin(Ref<Transform> node, const Ref<RectTransform>& within)
{
    const std::optional<Rect> cut = CutAt(node);
    return cut && Intersection(*cut, ScreenBox(*within)) == *cut;
}

/// Where a node comes in the drawing of its canvas: the place of it and of each parent among its siblings, from the
/// root down. A node whose places compare greater is drawn later, over the other.
std::vector<int32_t> DrawingPlace(Ref<Transform> node)
{
    std::vector<int32_t> places;
    for (; node && node->parent(); node = node->parent()) {
        places.insert(places.begin(), node->siblingIndex());
    }
    return places;
}

/// A box of the campaign's pool, over a battle of fakes; `Base` gives the windows, and a connection where a test plays
/// what the server says.
template <class Base>
class SkillBoxOf : public Base {
protected:
    SkillBoxOf()
    {
        battle = Engine::MakeShared<Testing::FakeBattle>();
        pool().SetBattle(battle);
        pool().Init();
        // Pool 1 of the sample holds the campaign's skills.
        for (const auto& [group, row] : DBConfig::SkillRogueGroup::GetSkillRogueGroupByRogueGroup(1)) {
            rows.Add(row);
        }
    }
    // Before the run ends, which takes the instance with it.
    void TearDown() override
    {
        pool().UnInit();
        Base::TearDown();
    }

    static SkillHelper& pool() { return SkillHelper::sharedInstance(); }

    void OpenBox(List<int32_t> prize)
    {
        List<int32_t> winning;
        for (int32_t i = 0; i < prize.Count(); ++i) {
            winning.Add(i);
        }
        this->Open(WindowIDsStatic::BattleBoxWindow(), rows, winning, prize);
    }

    int32_t Grants() const
    {
        return static_cast<int32_t>(std::ranges::count_if(
            battle->hero.calls, [](const std::string& call) { return call.starts_with("add "); }));
    }

    Engine::Shared<Testing::FakeBattle> battle;
    Pool rows;
};

using SkillBox = SkillBoxOf<Testing::WindowTest>;
using SkillBoxAllocations = Testing::HeapCounted<SkillBox>;

TEST_F(SkillBox, ReelsStopTwoCellsShortOfTheirPrizeEachLaterOneLonger)
{
    struct Case {
        int32_t winning, reel, cell;
    };
    // With the settings of 5 s and 0.048 s a cell, and 10 rows, each later reel turns 20 cells more.
    for (const Case& c : {Case{0, 0, 48}, Case{3, 0, 51}, Case{3, 1, 71}, Case{9, 4, 137}}) {
        EXPECT_EQ(BattleBoxWindow::StopCell(c.winning, 10, c.reel, 5, 0.048F), c.cell);
    }
}

TEST_F(SkillBox, RollsOnceTheBoxIsOpenAndASkipHurriesTheNextReel)
{
    OpenBox({1002, 1003, 3010});
    // The reels start one after another once the box's opening says it is open.
    RunSeconds(1.2);
    Screenshot("skill_box_roll");
    EXPECT_TRUE(Exists("BattleBoxWindow/Reels/#3"));
    const auto box = WindowIDsStatic::BattleBoxWindow()->windowInstance().As<BattleBoxWindow>();
    EXPECT_EQ(box->reelsStopped(), 0);
    Tap("BattleBoxWindow/Buttons/BtnSkip");
    // Left alone, the first reel would turn for another half second.
    RunSeconds(0.1);
    EXPECT_EQ(box->reelsStopped(), 1) << "the first reel hurried to its stop";
    RunSeconds(0.7);
    EXPECT_EQ(box->reelsStopped(), 1);
    // A second skip hurries the second reel, and the third turns on.
    Tap("BattleBoxWindow/Buttons/BtnSkip");
    RunSeconds(0.1);
    EXPECT_EQ(box->reelsStopped(), 2);
    // The roll itself grants nothing.
    EXPECT_EQ(Grants(), 0);
    EXPECT_EQ(AudioAPIWrapper::CurMusic(), BattleBoxWindow::selectSkillMusic) << "played through the music switch";
}

TEST_F(SkillBox, EachReelStopsWithItsPrizeInItsFrame)
{
    // The hero holds none of them: each cell shows its skill's first level, whatever the cell showed further up.
    OpenBox({1003, 1002, 3010});
    const auto box = WindowIDsStatic::BattleBoxWindow()->windowInstance().As<BattleBoxWindow>();
    for (int32_t step = 0; step < 200 && box->reelsStopped() < 3; ++step) {
        RunSeconds(0.05);
    }
    ASSERT_EQ(box->reelsStopped(), 3);
    RunSeconds(0.3);
    Screenshot("skill_box_stopped");
    const char* const pictures[] = {"frost", "knives", "vigour"};
    for (int32_t reel = 1; reel <= 3; ++reel) {
        SCOPED_TRACE(reel);
        const std::string holder = fmt::format("BattleBoxWindow/Reels/#{}/Holder", reel);
        const Rect frame = ScreenBox(*Node(holder + "/border"));
        // The cell under the middle of the frame.
        std::string framed;
        for (const Ref<Transform> cell : Node(holder + "/LoopScroll/Viewport/Content")->children()) {
            const Ref<RectTransform> rect = cell.As<RectTransform>();
            if (cell->sceneObject()->activeInHierarchy() && rect && ScreenBox(*rect).Contains(frame.center())) {
                framed =
                    SpriteOf(fmt::format("{}/LoopScroll/Viewport/Content/#{}/Icon", holder, cell->siblingIndex() + 1));
            }
        }
        EXPECT_EQ(framed, pictures[reel - 1]);
    }
}

TEST_F(SkillBox, TheBoxsBurstStaysUnderItsTitleAndClearOfTheBattlesCounters)
{
    auto args = Engine::MakeShared<BattleArgs>();
    args->type = BattleArgs::Type::Main;
    args->mapId = 10001;
    BattleScene::Create()->SetBattleArgs(args);
    Open(WindowIDsStatic::BattleWindow());
    OpenBox({1002, 1003, 3010});
    // The chest opens in half a second, and bursts.
    RunSeconds(0.6);
    const Ref<Transform> explosion = Node("BattleBoxWindow/Explosion");
    ASSERT_TRUE(explosion);
    ASSERT_GT(explosion->childCount(), 0);
    const Ref<Transform> burst = explosion->child(0);
    EXPECT_TRUE(burst->sceneObject()->name().starts_with("skillbox_explode_2")) << "three prizes";

    // Its flash and sparks reach far beyond the chest: a mask cuts them off under the counters and the score, and
    // around the whole chest.
    const std::optional<Rect> cut = CutAt(burst);
    ASSERT_TRUE(cut);
    for (const char* counter : {"BattleWindow/GameProgress", "BattleWindow/Counters", "BattleWindow/TotalScore"}) {
        EXPECT_FALSE(cut->Overlaps(ScreenBox(*Node(counter)))) << counter;
    }
    const Rect chest = ScreenBox(*Node("BattleBoxWindow/Chest"));
    EXPECT_EQ(Intersection(*cut, chest), chest);
    // The title is drawn over it.
    EXPECT_GT(DrawingPlace(Node("BattleBoxWindow/Ribbon")), DrawingPlace(burst));
    Screenshot("skill_box_burst");
}

/// A chest opens minutes into a fight, over the battle's window at its fullest. The box is made ahead without waking,
/// so the canvas had never walked it: its first showing over a fuller picture than ever before grew the canvas's lists
/// in its frame (4 allocations at 1,200 and 5,000 monsters, 5 here). The battle's window, as it opens and shows its
/// fullest for a moment, has the canvas take the box's room as well.
TEST_F(SkillBoxAllocations, ABoxMadeAheadShowsOverTheFullestFightIntoTheRoomThatTheCanvasTook)
{
    auto args = Engine::MakeShared<BattleArgs>();
    args->type = BattleArgs::Type::Main;
    args->mapId = 10001;
    BattleScene::Create()->SetBattleArgs(args);
    // As the battle's start makes it, before the battle's window opens.
    const Ref<WindowID> box = WindowIDsStatic::BattleBoxWindow();
    manager->LoadWindows({box});
    box->windowInstance()->Prepare();
    const auto hud = Open(WindowIDsStatic::BattleWindow()).As<BattleWindow>();
    ASSERT_TRUE(hud);
    // Every banner at once with the boss's bar, drawn once before the box comes.
    hud->transform()->Find("BossNode")->sceneObject()->SetActive(true);
    for (int32_t i = 0; i < 6; ++i) {
        hud->ShowScore("Boss +123456789");
    }
    RunSeconds(0.1);
    const auto draw = [] {
        Engine::Service<Engine::Canvases>().UpdateBatches();
        return Engine::Service<Engine::DrawQueue>().Build(Engine::DrawView::Overlay()).vertices().size();
    };
    const size_t fight = draw();
    OpenBox({1002, 1003, 3010});
    const uint64_t before = Testing::AllocationCount();
    const size_t withTheBox = draw();
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_GT(withTheBox, fight) << "the box drawn over the fight";
}

TEST_F(SkillBox, ABoxRollsTheLargestOfItsSizesThatItsPrizesFill)
{
    // A box rolls one, three or five reels: two prizes fill only the first size, four the second.
    struct Case {
        List<int32_t> prizes;
        int32_t reels;
    };
    for (const Case& c :
         {Case{{1002}, 1}, Case{{1002, 1003}, 1}, Case{{1002, 1003, 3010}, 3}, Case{{1002, 1003, 1004, 3010}, 3}}) {
        SCOPED_TRACE(c.prizes.Count());
        OpenBox(c.prizes);
        // A reel comes every half second once the chest is open.
        RunSeconds(1.6);
        EXPECT_TRUE(Exists(fmt::format("BattleBoxWindow/Reels/#{}", c.reels)));
        EXPECT_FALSE(Exists(fmt::format("BattleBoxWindow/Reels/#{}", c.reels + 1)));
        manager->Close(WindowIDsStatic::BattleBoxWindow());
        Settle();
    }
}

TEST_F(SkillBox, ABoxClosedWhileItsReelsComeUpStartsNoneOfThem)
{
    // Each reel starts to turn at the end of its entrance; the box goes away before some have ended theirs.
    OpenBox({1002, 1003, 3010});
    RunSeconds(0.6);
    manager->Close(WindowIDsStatic::BattleBoxWindow());
    RunSeconds(2);
    EXPECT_FALSE(Exists("BattleBoxWindow"));
}

TEST_F(SkillBox, ThePrizeListGrantsEachPrizeAsItAppears)
{
    Open(WindowIDsStatic::GetBoxSkillWindow(), List<int32_t>{1002, 1003, 3010});
    RunSeconds(0.5);
    Screenshot("skill_box_prizes");
    EXPECT_EQ(Grants(), 3);
    EXPECT_EQ(TextOf("GetBoxSkillWindow/SkillList/#1/SkillName"), "Fan of Knives");
    EXPECT_EQ(SpriteOf("GetBoxSkillWindow/SkillList/#1/SkillBg"), "battle_40");
    EXPECT_EQ(SpriteOf("GetBoxSkillWindow/SkillList/#3/SkillBg"), "battle_73") << "a passive skill's own frame";
    const Ref<RectTransform> panel = Node("GetBoxSkillWindow/Panel");
    ASSERT_TRUE(panel);
    // Each prize's burst plays on its skill's picture, drawn before its name and description, which read through it.
    for (const char* entry : {"#1", "#2", "#3"}) {
        const Ref<RectTransform> skill = Node(fmt::format("GetBoxSkillWindow/SkillList/{}/Skill", entry));
        ASSERT_TRUE(skill);
        const Ref<Transform> last = skill->child(skill->childCount() - 1);
        EXPECT_TRUE(last->sceneObject()->name().starts_with("skillbar_getit")) << entry;
        // The burst is wider than the panel's margin: a mask within the panel cuts it off.
        EXPECT_TRUE(CutWithin(last, panel)) << entry;
    }
    Tap("GetBoxSkillWindow/BtnClose");
    EXPECT_EQ(Grants(), 3);
    EXPECT_FALSE(Exists("GetBoxSkillWindow"));
}

TEST_F(SkillBox, APrizeAlreadyHeldReadsAsItsOwnLevel)
{
    // The second level of the knives (group 1002) is written up as the first of the hero's volley (group 1001).
    std::string skills = Testing::SampleTables({"Skill"}).at("Skill");
    const std::string second = "10022,1002,2,10023,2101002,2101502,";
    ASSERT_NE(skills.find(second), std::string::npos);
    skills.replace(skills.find(second), second.size(), "10022,1002,2,10023,2101001,2101501,");
    Testing::LoadSampleTables({{"Skill", skills}});
    const std::string volley = DBConfig::Language::GetString(2101501);
    const std::string knives = DBConfig::Language::GetString(2101502);
    ASSERT_NE(volley, knives);
    struct Case {
        int32_t held;
        std::string described;
    };
    for (const Case& c : {Case{0, knives}, Case{2, volley}}) {
        SCOPED_TRACE(c.held);
        battle->hero.skills.Clear();
        if (c.held > 0) {
            battle->hero.Own(10020 + c.held, 1002, c.held);
        }
        // The pool looks again at what the hero holds as it draws.
        pool().RandomBattleSkill(1);
        ASSERT_EQ(static_cast<bool>(pool().GetOwnerSkilEntityByGroup(1002)), c.held > 0);
        Open(WindowIDsStatic::GetBoxSkillWindow(), List<int32_t>{1002});
        RunSeconds(0.5);
        EXPECT_EQ(TextOf("GetBoxSkillWindow/SkillList/#1/SkillDesc"), c.described);
        Tap("GetBoxSkillWindow/BtnClose");
    }
}

TEST_F(SkillBox, ClosingThePrizesEarlyStillGrantsThemAll)
{
    // The prizes appear one every 0.2 s; the player closes the list at once.
    Open(WindowIDsStatic::GetBoxSkillWindow(), List<int32_t>{1002, 1003, 1004, 1005, 3010});
    Tap("GetBoxSkillWindow/BtnClose");
    EXPECT_EQ(Grants(), 5);
    RunSeconds(2);
    EXPECT_EQ(Grants(), 5) << "each prize is granted once";
}

/// The box as the player's progress through the stages offers its skip of every reel.
class SkillBoxAfterStages : public SkillBoxOf<Testing::BattleWindowTest> {
protected:
    SkillBoxAfterStages() { NetStage::Create(); }
    ~SkillBoxAfterStages() override { NetStage::Destroy(); }

    void Finished(int32_t stage) { Receive(DevServer::Wire::G2U_StageMainInfo{.info = {.nowFinishStageId = stage}}); }
};

TEST_F(SkillBoxAfterStages, TheSkipOfEveryReelIsOfferedFromItsStageAndShowsThePrizesOnce)
{
    // The sample offers it once stage 1001 is finished.
    for (const auto& [finished, offered] : {std::pair{1000, false}, std::pair{1001, true}}) {
        SCOPED_TRACE(finished);
        Finished(finished);
        OpenBox({1002, 1003, 3010});
        EXPECT_EQ(Exists("BattleBoxWindow/Buttons/BtnSkipAll"), offered);
        manager->Close(WindowIDsStatic::BattleBoxWindow());
        Settle();
    }

    // Before the box is open: the prizes come at once, and no reel turns.
    OpenBox({1002, 1003, 3010});
    Tap("BattleBoxWindow/Buttons/BtnSkipAll");
    RunSeconds(0.1);
    EXPECT_FALSE(Exists("BattleBoxWindow"));
    ASSERT_TRUE(Exists("GetBoxSkillWindow"));
    RunSeconds(1);
    EXPECT_TRUE(Exists("GetBoxSkillWindow/SkillList/#3"));
    EXPECT_FALSE(Exists("GetBoxSkillWindow/SkillList/#4"));
    Tap("GetBoxSkillWindow/BtnClose");
    EXPECT_EQ(Grants(), 3);

    // While its three reels turn: each of them ends with the skip, and the prizes show once.
    OpenBox({1004, 1005, 3010});
    RunSeconds(1.2);
    Tap("BattleBoxWindow/Buttons/BtnSkipAll");
    RunSeconds(1);
    EXPECT_FALSE(Exists("BattleBoxWindow"));
    ASSERT_TRUE(Exists("GetBoxSkillWindow"));
    Tap("GetBoxSkillWindow/BtnClose");
    RunSeconds(1);
    EXPECT_FALSE(Exists("GetBoxSkillWindow")) << "the prizes shown once";
    EXPECT_EQ(Grants(), 6);
}

} // namespace
} // namespace TansyGame
