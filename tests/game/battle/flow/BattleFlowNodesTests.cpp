#include "devserver/wire/StageWire.h"
#include "engine/platform/Json.h"
#include "engine/render/cameras/FollowCamera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "game/battle/combat/MapEffectUtility.h"
#include "game/battle/flow/BattleFlowNodes.h"
#include "game/battle/flow/BattleFlowScriptable.h"
#include "game/battle/flow/FlowBase.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/NetStage.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/tools/joystick/JoystickController.h"
#include "game/units/skills/SkillHelper.h"
#include "kit/base/runtime/text/Format.h"
#include "support/game/BattleSceneAccess.h"
#include "support/game/NetTest.h"
#include "support/game/Tables.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TansyGame::BattleFlow {
namespace {

using Engine::Shared;
using Flow::FlowBase;
using Flow::NodeList;

/// Takes the place of the windows, and notes each that is opened and what it is to call when it is done.
struct OpenedWindows final : WindowLink {
    bool OpenWith(std::string_view window, Args args) override
    {
        opened->emplace_back(window);
        for (const OrvenKit::SValue& arg : args) {
            if (std::optional<Engine::Delegate<>> callback = arg.Find<Engine::Delegate<>>()) {
                done->push_back(std::move(*callback));
            }
        }
        return true;
    }
    std::vector<std::string>* opened = nullptr;
    std::vector<Engine::Delegate<>>* done = nullptr;
};

/// With a connection, for the server's record of the main stages.
class BattleFlowNodesTest : public Testing::NetTest {
protected:
    BattleFlowNodesTest() { Testing::LoadTables({{"Maps", "id,show_group\n7,0"}, {"MainMaps", "id,new_rougue\n3,9"}}); }

    void Battle(BattleArgs::Type type, int32_t stage = 3, int32_t map = 7)
    {
        auto args = Engine::MakeShared<BattleArgs>();
        args->type = type;
        args->mapId = map;
        args->cfgId = stage;
        BattleScene::Create()->SetBattleArgs(args);
    }

    /// The entry node, then the kinds that a parallel node fans out to, as nodes 3, 4, …
    NodeList Opening(std::vector<std::string_view> kinds)
    {
        std::string outputs;
        std::string nodes;
        for (size_t i = 0; i < kinds.size(); ++i) {
            const size_t id = i + 3;
            outputs += fmt::format(R"({}{{"name": "{}", "to": [{}, "In"]}})", i ? "," : "", i + 1, id);
            nodes += fmt::format(R"(, {{"kind": "{}", "id": {}, "inputs": ["In"], "outputs": ["Out"]}})", kinds[i], id);
        }
        return BattleFlowScriptable::ReadNodes(Engine::Json::Parse(fmt::format(
            R"([{{"kind": "EnterNode", "id": 1, "outputs": [{{"name": "Out", "to": [2, "In"]}}]}},
                {{"kind": "ParallelNode", "id": 2, "outPutCount": {}, "inputs": ["In"], "outputs": [{}]}}{}])",
            kinds.size(), outputs, nodes)));
    }

    /// Whether each fanned-out node has finished after `ticks` ticks.
    std::vector<bool> Finished(const NodeList& nodes, int ticks)
    {
        flow->Init(nodes, 0);
        flow->Start();
        for (int tick = 0; tick < ticks; ++tick) {
            flow->Tick(0.1F);
        }
        std::vector<bool> finished;
        for (size_t i = 2; i < nodes.size(); ++i) {
            finished.push_back(nodes[i]->isLogicDone());
        }
        return finished;
    }

    /// The update of the node, after the entry, in which it finished and passed the impulse on to the node after it;
    /// 0 when it has not finished within `most` updates.
    int FinishingUpdate(std::string_view kind, std::string_view fields, int most)
    {
        const NodeList nodes = BattleFlowScriptable::ReadNodes(Engine::Json::Parse(fmt::format(
            R"([{{"kind": "EnterNode", "id": 1, "outputs": [{{"name": "Out", "to": [2, "In"]}}]}},
                {{"kind": "{}", "id": 2, "inputs": ["In"], "outputs": [{{"name": "Out", "to": [3, "In"]}}]{}}},
                {{"kind": "MapTimeLineInitNode", "id": 3, "inputs": ["In"]}}])",
            kind, fields)));
        flow = Engine::MakeShared<FlowBase>();
        const auto passedOn = std::make_shared<bool>(false);
        flow->AddNotifyWhenNodeActive([passedOn](FlowBase&, Flow::NodeBase& node) { *passedOn |= node.ID() == 3; });
        flow->Init(nodes, 0);
        flow->Start();
        flow->Tick(0.1F);
        for (int update = 1; update <= most; ++update) {
            flow->Tick(0.1F);
            if (nodes[1]->isLogicDone()) {
                EXPECT_TRUE(*passedOn) << kind << " finished without passing the impulse on";
                flow->MarkDone();
                return update;
            }
        }
        flow->MarkDone();
        return 0;
    }

    /// Installs windows that note what is opened, for the rest of the test.
    void NoteWindows()
    {
        auto windows = std::make_unique<OpenedWindows>();
        windows->opened = &opened;
        windows->done = &done;
        WindowLink::Install(std::move(windows));
    }
    void TearDown() override
    {
        WindowLink::Install(std::make_unique<WindowLink>());
        NetTest::TearDown();
    }

    Shared<FlowBase> flow = Engine::MakeShared<FlowBase>();
    std::vector<std::string> opened;
    std::vector<Engine::Delegate<>> done;
};

TEST_F(BattleFlowNodesTest, WindowNodesGoOnAtOnceWhenNoWindowIsDue)
{
    // Not a daily challenge, a map without a story, a stage without the server's record of it, and not an arena, whose
    // rival's intro alone is waited for: entry, parallel, then each node finishes on its first update.
    Battle(BattleArgs::Type::Main);
    const NodeList nodes =
        Opening({"ShowBuffWindowNode", "ShowNarrativeNode", "ShowBattleSkillNode", "ShowBattleWindowNode"});
    EXPECT_EQ(Finished(nodes, 2), (std::vector{false, false, false, false}));
    flow->Tick(0.1F);
    EXPECT_EQ((std::vector{nodes[2]->isLogicDone(), nodes[3]->isLogicDone(), nodes[4]->isLogicDone(),
                           nodes[5]->isLogicDone()}),
              (std::vector{true, true, true, true}));
    EXPECT_EQ(SkillHelper::sharedInstance().skillRogueGroup(), 0) << "left alone without a record of the stage";
    SkillHelper::sharedInstance().UnInit();
}

TEST_F(BattleFlowNodesTest, AWindowNodeGoesOnInTheUpdateAfterItsWindowIsDone)
{
    // Map 8 tells story 4; stage 3 is new, never tried, and shows three skills from group 9.
    Testing::LoadTables({{"Maps", "id,show_group\n7,0\n8,4"}, {"MainMaps", "id,new_rougue,new_show\n3,9,11 12 13"}});
    NetStage::Create();
    Receive(Testing::Wire::G2U_StageMainInfo{.info = {.nowFinishStageId = 2, .nowChallengeStageTime = 0}});
    NoteWindows();
    using Windows = std::vector<std::string_view>;
    struct Case {
        std::string_view kind;
        BattleArgs::Type type;
        int32_t map;
        Windows opens;
    };
    const Case cases[] = {
        {"ShowBuffWindowNode", BattleArgs::Type::DailyChallenge, 7, {WindowNames::BuffShowWindow}},
        {"ShowBattleWindowNode",
         BattleArgs::Type::Arena,
         7,
         {WindowNames::BattleWindow, WindowNames::ArenaBattleWindow}},
        {"ShowNarrativeNode", BattleArgs::Type::Main, 8, {WindowNames::NarrativeWindow}},
        {"ShowBattleSkillNode", BattleArgs::Type::Main, 7, {WindowNames::BattleSkillDetailWindow}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Battle(c.type, 3, c.map);
        SkillHelper::sharedInstance().advRefreshCount = 2;
        flow = Engine::MakeShared<FlowBase>();
        opened.clear();
        done.clear();
        const NodeList nodes = Opening({c.kind});
        EXPECT_EQ(Finished(nodes, 5), std::vector{false}) << "while its window is up";
        EXPECT_EQ(opened, std::vector<std::string>(c.opens.begin(), c.opens.end()));
        ASSERT_EQ(done.size(), 1U);
        EXPECT_EQ(SkillHelper::sharedInstance().advRefreshCount, 2) << "the skill pool waits for the window too";
        done[0]();
        EXPECT_FALSE(nodes[2]->isLogicDone());
        flow->Tick(0.1F);
        EXPECT_TRUE(nodes[2]->isLogicDone());
        if (c.kind == "ShowBattleSkillNode") {
            EXPECT_EQ(SkillHelper::sharedInstance().advRefreshCount, 0) << "the battle's skill pool starts afresh";
        }
        flow->MarkDone();
        SkillHelper::sharedInstance().UnInit();
    }
    NetStage::Destroy();
}

TEST_F(BattleFlowNodesTest, TheSkillNodeWaitsForTheSkillWindowOnlyAtANewStagesFirstTryWithThreeSkillsToShow)
{
    // Stage 3 shows three skills before its first battle, stage 4 two; both take their skills from group 9.
    Testing::LoadTables(
        {{"Maps", "id,show_group\n7,0"}, {"MainMaps", "id,new_rougue,new_show\n3,9,11 12 13\n4,9,11 12"}});
    NetStage::Create();
    struct Case {
        std::string_view name;
        int32_t stage, finished, tries;
        bool waits;
        int32_t group;
        BattleArgs::Type type = BattleArgs::Type::Main;
    };
    const Case cases[] = {
        {"a new stage's first try", 3, 2, 0, true, 9},
        {"a new stage tried before", 3, 2, 1, false, 9},
        {"a new stage with two skills to show", 4, 3, 0, false, 9},
        {"a cleared stage", 3, 3, 0, false, 0},
        {"another mode's battle of a new stage's id", 3, 2, 0, false, 0, BattleArgs::Type::DailyChallenge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillHelper::sharedInstance().SetSkillRogueGroup(0);
        Receive(Testing::Wire::G2U_StageMainInfo{
            .info = {.nowFinishStageId = c.finished, .nowChallengeStageTime = c.tries}});
        Battle(c.type, c.stage);
        flow = Engine::MakeShared<FlowBase>();
        const NodeList nodes = Opening({"ShowBattleSkillNode"});
        EXPECT_EQ(Finished(nodes, 5), std::vector{!c.waits}) << "no window comes here, so one that is due never closes";
        EXPECT_EQ(SkillHelper::sharedInstance().skillRogueGroup(), c.group);
        flow->MarkDone();
        SkillHelper::sharedInstance().UnInit();
    }
    NetStage::Destroy();
}

TEST_F(BattleFlowNodesTest, TheMapsStoryPlaysOnlyAtTheFirstTryOfAStageNotYetCleared)
{
    // Map 8 tells story 4 and waits for it to end; map 7 tells none.
    Testing::LoadTables({{"Maps", "id,show_group\n7,0\n8,4"}, {"MainMaps", "id,new_rougue\n3,9"}});
    NetStage::Create();
    NoteWindows();
    /// The server's record of the main stages: the last cleared, and the tries of the next.
    struct Record {
        int32_t finished, tries;
    };
    struct Case {
        std::string_view name;
        int32_t map;
        std::optional<Record> record;
        bool plays;
    };
    const Case cases[] = {
        {"before the server's record of the stages", 8, std::nullopt, true},
        {"a new stage's first try", 8, Record{2, 0}, true},
        {"a new stage tried before", 8, Record{2, 1}, false},
        {"a cleared stage", 8, Record{3, 0}, false},
        {"a map without a story", 7, Record{2, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.record) {
            Receive(Testing::Wire::G2U_StageMainInfo{
                .info = {.nowFinishStageId = c.record->finished, .nowChallengeStageTime = c.record->tries}});
        }
        Battle(BattleArgs::Type::Main, 3, c.map);
        flow = Engine::MakeShared<FlowBase>();
        opened.clear();
        EXPECT_EQ(Finished(Opening({"ShowNarrativeNode"}), 5), std::vector{!c.plays}) << "a story waits for its end";
        EXPECT_EQ(opened,
                  c.plays ? std::vector{std::string(WindowNames::NarrativeWindow)} : std::vector<std::string>{});
        flow->MarkDone();
    }
    NetStage::Destroy();
}

/// A node that acts once shows the new stage's skills once, however many impulses come, until the flow's end.
TEST_F(BattleFlowNodesTest, AOnceNodeActsOnItsFirstImpulseAloneUntilTheFlowEnds)
{
    Testing::LoadTables({{"Maps", "id,show_group\n7,0"}, {"MainMaps", "id,new_rougue,new_show\n3,9,11 12 13"}});
    NetStage::Create();
    NoteWindows();
    Receive(Testing::Wire::G2U_StageMainInfo{.info = {.nowFinishStageId = 2, .nowChallengeStageTime = 0}});
    Battle(BattleArgs::Type::Main);
    const NodeList nodes = BattleFlowScriptable::ReadNodes(
        Engine::Json::Parse(R"([{"kind": "ShowBattleSkillNode", "id": 1, "inputs": ["In"], "outputs": ["Out"]}])"));
    Flow::NodeBase& node = *nodes.at(0);
    Flow::FlowContext ctx;
    node.OnImpulse("In", ctx);
    node.OnImpulse("In", ctx);
    EXPECT_EQ(opened, std::vector{std::string(WindowNames::BattleSkillDetailWindow)});
    node.DeactForEnd();
    node.OnImpulse("In", ctx);
    EXPECT_EQ(opened.size(), 2u) << "after the flow's end, an impulse of its own";
    SkillHelper::sharedInstance().UnInit();
    NetStage::Destroy();
}

TEST_F(BattleFlowNodesTest, WindowNodesWaitForEverWithoutBattleArguments)
{
    BattleScene::Create()->SetBattleArgs(nullptr);
    const NodeList nodes = Opening({"ShowBuffWindowNode", "ShowNarrativeNode", "ShowBattleSkillNode"});
    EXPECT_EQ(Finished(nodes, 10), (std::vector{false, false, false}));
    for (const char* kind : {"ShowBuffWindowNode", "ShowNarrativeNode", "ShowBattleSkillNode"}) {
        EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(BattleFlow::kNoBattleLine, kind)), 1) << kind;
    }
}

TEST_F(BattleFlowNodesTest, NodesOutsideABattleMakeNoBattleScene)
{
    ASSERT_FALSE(BattleScene::valid());
    const NodeList nodes = Opening({"ShowBuffWindowNode", "ShowNarrativeNode", "ShowBattleSkillNode", "BattlePauseNode",
                                    "MapExpInitNode", "SetMapEffectNode", "MainPlayerNode"});
    Finished(nodes, 10);
    EXPECT_FALSE(BattleScene::valid()) << "only the level's loading makes one";
    for (const char* kind : {"ShowBuffWindowNode", "ShowNarrativeNode", "ShowBattleSkillNode"}) {
        EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(BattleFlow::kNoBattleLine, kind)), 1) << kind;
    }
}

TEST_F(BattleFlowNodesTest, TheMapsExperienceNodeScattersTenDropsUnlessItsFlowSaysHowMany)
{
    for (const auto& [fields, count] : {std::pair{"", 10}, std::pair{R"(, "m_expCount": 4)", 4}}) {
        SCOPED_TRACE(fields);
        const NodeList nodes = BattleFlowScriptable::ReadNodes(Engine::Json::Parse(
            fmt::format(R"([{{"kind": "MapExpInitNode", "id": 2, "inputs": ["In"], "outputs": ["Out"]{}}}])", fields)));
        ASSERT_EQ(nodes.size(), 1U);
        const auto node = std::dynamic_pointer_cast<MapExpInitNode>(nodes[0]);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->expCount(), count);
    }
}

TEST_F(BattleFlowNodesTest, ABranchThatReachesTheTimeLineNodeStopsThereAlone)
{
    Battle(BattleArgs::Type::Daily);
    const NodeList nodes = Opening({"MapTimeLineInitNode", "ShowBuffWindowNode"});
    EXPECT_EQ(Finished(nodes, 20), (std::vector{false, true}));
}

TEST_F(BattleFlowNodesTest, SkillsWithAMinorRoleComeOneAfterAnother)
{
    // A trial stage lends skills 1001 and 1002, whose followers are roles 7 and 1, and the passive 2001 whose follower
    // is role 1; their followers make them wait their turn. A weapon's skill 1003 comes at once. 0.3 s in 0.1 s
    // updates: the first waits from the 1st update to the 5th, each next four more.
    Testing::LoadTables({{"TrialMaps", "id,trial_equip,skill,passive\n3,5,1001 1002,2001"},
                         {"Equip", "id,skill,skill_lv\n5,1003,2"},
                         {"Skill", "id,group_id,lv,minor_role\n1,1001,1,7\n2,1002,1,1\n3,1003,2,0"},
                         {"SkillPassive", "id,group_id,lv,minor_role\n2001,2001,1,1"}});
    Battle(BattleArgs::Type::Trial);
    struct Case {
        std::string_view fields;
        int update;
    };
    for (const Case& c : {Case{"", 13}, Case{R"(, "m_delay": 0.3)", 13}, Case{R"(, "m_delay": 0)", 1}}) {
        SCOPED_TRACE(c.fields);
        EXPECT_EQ(FinishingUpdate("AddSkillsToMainPlayerNode", c.fields, 20), c.update);
    }
    // Nobody has logged in, so there is no resume record to look for.
    log.Take(BattleCache::kNoUserLine);
}

TEST_F(BattleFlowNodesTest, NodesThatOnlyActGoOnAtTheirFirstUpdate)
{
    // Each costs the opening one tick: it acts on its impulse and goes on at the update after.
    Battle(BattleArgs::Type::Main);
    for (const std::string_view kind : {"SetMapEffectNode", "AddBuffAndEffectToMainPlayerNode", "BattlePauseNode"}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(FinishingUpdate(kind, "", 5), 1);
    }
}

TEST_F(BattleFlowNodesTest, TheMapEffectNodePutsOnEachOfTheBattlesMapEffects)
{
    // The daily challenge's blessing and curse: neither has a row here, which each says as it is put on.
    auto args = Engine::MakeShared<BattleArgs>();
    args->type = BattleArgs::Type::Daily;
    args->mapId = 7;
    args->cfgId = 3;
    args->mapEffect = {8, 9};
    BattleScene::Create()->SetBattleArgs(args);
    EXPECT_EQ(FinishingUpdate("SetMapEffectNode", "", 5), 1);
    for (const int32_t effect : {8, 9}) {
        EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(MapEffectUtility::kNoRowLine, effect)), 1) << effect;
    }
}

TEST_F(BattleFlowNodesTest, TheWarGameNodeOffersRoundsOnlyInWarGames)
{
    // Without "WarGameWeaponNum" a war game has no round to offer and a boss rush offers none: both go on at the
    // second update. Other battles go on at once.
    struct Case {
        BattleArgs::Type type;
        int update;
    };
    for (const Case& c :
         {Case{BattleArgs::Type::Main, 1}, Case{BattleArgs::Type::WarGame, 2}, Case{BattleArgs::Type::BossRush, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Battle(c.type);
        EXPECT_EQ(FinishingUpdate("WarGameRandomSkillNode", "", 5), c.update);
    }
}

/// Every impulse pauses again, even a second one before the node's update, and the node goes on once; the flow's end
/// leaves it waiting for an impulse of its own.
TEST_F(BattleFlowNodesTest, ThePauseNodePausesOnEveryImpulseAndGoesOnOnce)
{
    const NodeList nodes = BattleFlowScriptable::ReadNodes(
        Engine::Json::Parse(R"([{"kind": "BattlePauseNode", "id": 1, "inputs": ["In"], "outputs": ["Out"]}])"));
    Flow::NodeBase& pause = *nodes.at(0);
    const auto scene = BattleScene::Create();
    Flow::FlowContext ctx;
    EXPECT_FALSE(pause.OnNodeUpdate(0.1F, ctx)) << "before an impulse";
    for (const char* impulse : {"first", "second"}) {
        scene->Resume();
        pause.OnImpulse("In", ctx);
        EXPECT_TRUE(scene->isPaused()) << impulse;
    }
    EXPECT_TRUE(pause.OnNodeUpdate(0.1F, ctx));
    pause.DeactForEnd();
    EXPECT_FALSE(pause.OnNodeUpdate(0.1F, ctx)) << "after the flow's end";
    scene->Resume();
}

TEST_F(BattleFlowNodesTest, TheCameraNodeGoesOnOnlyOnceTheLensHasTweenedToItsDefaultSize)
{
    // The lens tweens over 1.5 s of the engine's frames, which the flow's own ticks do not move; "DefaultCamera" is in
    // hundredths, and a size below 5 is raised to 5.
    struct Case {
        std::string_view name;
        std::string_view row;
        float from, to;
    };
    const Case cases[] = {
        {"the default size", "DefaultCamera,800", 5, 8},
        {"a default below the least", "DefaultCamera,300", 7, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::LoadTables({{"Maps", "id,show_group\n7,0"}, {"Global", fmt::format("id,clint_value_1\n{}", c.row)}});
        Battle(BattleArgs::Type::Main);
        const auto camera = Engine::SceneObject::Create("camera")->AddComponent<Engine::FollowCamera>();
        camera->SetLensSize(c.from);
        BattleSceneTestAccess::SetCamera(*BattleScene::Current(), camera);
        flow = Engine::MakeShared<FlowBase>();
        const NodeList nodes = Opening({"RecovertCameraNode"});
        EXPECT_EQ(Finished(nodes, 30), std::vector{false}) << "three seconds of the flow's ticks alone";
        RunSeconds(1.3);
        flow->Tick(0.1F);
        EXPECT_FALSE(nodes[2]->isLogicDone()) << "while the lens is on its way";
        EXPECT_GT(std::abs(camera->lensSize() - c.from), 0.5F);
        EXPECT_GT(std::abs(camera->lensSize() - c.to), 0.0F);
        RunSeconds(0.3);
        EXPECT_FLOAT_EQ(camera->lensSize(), c.to);
        EXPECT_FALSE(nodes[2]->isLogicDone()) << "the flow goes on in its own update";
        flow->Tick(0.1F);
        EXPECT_TRUE(nodes[2]->isLogicDone());
        flow->MarkDone();
        Engine::Destroy(camera->sceneObject());
    }
}

TEST_F(BattleFlowNodesTest, TheStickNodeShowsTheStickAndWaitsForOne)
{
    EXPECT_EQ(FinishingUpdate("ShowJoystickNode", "", 10), 0) << "no stick";

    const auto stick = Engine::SceneObject::Create("stick");
    stick->AddComponent<JoystickCenter>();
    const auto canvas = Engine::SceneObject::Create("canvas", stick->transform());
    canvas->AddComponent<Engine::Canvas>();
    canvas->SetActive(false);
    EXPECT_EQ(FinishingUpdate("ShowJoystickNode", "", 10), 1);
    EXPECT_TRUE(canvas->activeSelf());
    Engine::Destroy(stick);
}

} // namespace
} // namespace TansyGame::BattleFlow
