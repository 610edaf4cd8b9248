#include "devserver/wire/BossRushWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/PetWire.h"
#include "devserver/wire/PlayerWire.h"
#include "devserver/wire/RoleWire.h"
#include "devserver/wire/WarGameWire.h"
#include "engine/platform/Json.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/combat/BuffUtility.h"
#include "game/battle/flow/BattleFlowScriptable.h"
#include "game/battle/flow/FlowBase.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetArena.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/NetBossRush.h"
#include "game/features/stages/NetWarGame.h"
#include "game/net/WindowNames.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillHelper.h"
#include "support/game/AssetTest.h"
#include "support/game/BattleSceneAccess.h"
#include "support/game/Tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace TansyGame::BattleFlow {
namespace {

using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;
using Type = BattleArgs::Type;
/// Skill group to level, or buff to how many the hero holds.
using Held = std::map<int32_t, int32_t>;

/// Four levels of each group, ids group * 10 + level.
std::string SkillRows(std::initializer_list<int32_t> groups)
{
    std::string rows = "id,group_id,lv";
    for (const int32_t group : groups) {
        for (int32_t level = 1; level <= 4; ++level) {
            rows += fmt::format("\n{},{},{}", group * 10 + level, group, level);
        }
    }
    return rows;
}

// What the player brings: leader 8 holds skill 701 (group 70) from its first slot at level 1; pet 7 fights at
// breakthrough 2, which gives skill 10 at level 2 and effect 1, and its slot's effect gives buff 1 and passive 51.
// Partner 2 fights in the boss rush and gives skill 20, whose mixed form is 22; partner 3 in the arena gives 30,
// mixed 32. Trial stage 3 lends weapon 5 (skill 40 at level 3), skill 41 and passive 50. A war game's effect 5, bought
// twice, gives buff 32 and effect 2 each time. Effects 1 and 2 give buffs 41 and 42. The war game draws its rounds of
// two from the skills 60 and 61 of pool 9. The armour 6, worn, gives skill 80 at level 2.
const Testing::InlineTables kTables{
    {"Role", "id,props\n101,102 1000; 103 100; 105 300"},
    {"Skill", SkillRows({10, 20, 22, 30, 32, 40, 41, 60, 61, 70, 80})},
    {"LeaderMain", "id\n8"},
    {"LeaderSkill", "id,leader_mainid,index,level,skill_active\n81000,8,1,0,0\n81001,8,1,1,701"},
    {"SkillMix", "id,mix_skill_id,main_skill_id\n1,22,20\n2,32,30"},
    {"SkillPassive", SkillRows({50, 51})},
    {"Pets", "id,slot_max\n7,1"},
    {"PetsBreak", "id,pets_id,brek,base_skill,base_skill_lv,add_effect,add_prop\n702,7,2,10,2,1,102 0 0"},
    {"PetsSlot", "id,pets_id,order\n701,7,1"},
    {"PetsEffect", "id,add_buff,add_passive\n3001,1,51"},
    {"PartnerMain", "id,base_skill2\n2,20\n3,30"},
    {"TrialMaps", "id,trial_equip,skill,passive\n3,5,41,50"},
    {"Equip", "id,slot,skill,skill_lv\n5,1,40,3\n6,2,80,2"},
    {"Item", "id,quality\n6,10"},
    {"EquipFortifyVibration", "id\n10"},
    {"WarGameEffect", "id,add_buff,add_effect\n5,32,2"},
    {"SkillEffect", "id,target_type,type,value_1,value_2,value_3\n1,1,1,41,0,0\n2,1,1,42,0,0"},
    {"SkillBuff", "id,refresh_type,refresh_num,life_time,tick_frist,tick_time,buff_effect,mute_buff,target_type\n"
                  "1,2,9,0,0,0,,,1\n32,2,9,0,0,0,,,1\n41,2,9,0,0,0,,,1\n42,2,9,0,0,0,,,1"},
    {"SkillRogueGroup", "id,rogue_group_id,skill_id,skill_type,weight\n1,9,60,2,1\n2,9,61,2,1"},
    {"Global", "id,clint_value_1\nWarGameWeaponNum,2"},
};

/// A player's id, as a login gives it, under which a battle keeps its resume record.
struct LoggedIn final : Testing::StateRequests {
    std::string userId() const override { return "7"; }
};

/// The flow's hero nodes, one after another, for a hero on the field and every source of its skills and buffs filled.
class HeroNodesTest : public Testing::ManagerTest {
protected:
    HeroNodesTest()
    {
        Testing::LoadTables(kTables);
        NetShell::Install(std::make_unique<LoggedIn>());
        game.Init();
        NetPlayer::Create();
        NetItem::Create();
        NetMedal::Create();
        NetPet::Create();
        NetRole::Create();
        NetWarGame::Create();
        NetBossRush::Create();
        NetArena::Create();
        Receive(DevServer::Wire::G2U_RoleLeaderInfo{.leaderLv = 1, .setLeaderId = 8, .list = {{8, {{1, 1}}}}});
        Receive(DevServer::Wire::G2U_PetInfo{.info = {{7, 1, 2, {{1, 3, 1}}}}, .upPet = {7}});
        NetPlayer::sharedInstance().playerData().CalculatePetProperty();
        Receive(DevServer::Wire::G2U_ItemList{.equipList = {{9, 6, 1}}});
        Receive(DevServer::Wire::G2U_PlayerData{.equipList = {{2, 9}}});
        NetPlayer::sharedInstance().playerData().CalculateEquipBaseProperty();
        Receive(DevServer::Wire::G2U_RolePartnerInfo{.list = {{2, 1, 0, 0}, {3, 1, 0, 0}}});
        Receive(DevServer::Wire::G2U_BossRushInfo{});
        Receive(DevServer::Wire::G2U_BossRushStageBeginResult{.type = 1, .role = {2}, .cfgId = 1, .result = 0});
        NetArena::sharedInstance().SetFightPartner(3, true);
        Receive(DevServer::Wire::G2U_WarInfo{.effectId = {5, 5}});
    }
    void TearDown() override
    {
        NetArena::Destroy();
        NetBossRush::Destroy();
        NetWarGame::Destroy();
        NetRole::Destroy();
        NetPet::Destroy();
        NetMedal::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
        BattleCache::Clear();
        game.UnInit();
        ManagerTest::TearDown();
    }

    /// A battle of the type whose hero has just come onto the field, taken up again from a record that holds skill 10
    /// at level 3, 60 at 1 and passive 51 at 2 when `resumed`.
    void Battle(Type type, bool resumed)
    {
        BattleCache::Clear();
        if (resumed) {
            BattleCache record;
            record.skillList = {{10, 3}, {60, 1}};
            record.passiveList = {{51, 2}};
            Engine::Service<Engine::Preferences>().SetString(BattleCache::GetCacheKey(), record.ToJson());
        }
        auto args = Engine::MakeShared<BattleArgs>();
        args->type = type;
        args->mapId = 1;
        args->cfgId = 3;
        const Ref<BattleScene> scene = BattleScene::Create();
        scene->SetBattleArgs(args);
        hero = Engine::MakeShared<PlayerUnit>();
        hero->Init(game.world().Create(Position2D(), PhysicsVelocity(), ECS::PlayerAuth()),
                   Engine::SceneObject::Create("hero")->transform(), 101);
        BattleSceneTestAccess::SetHero(*scene, hero);
        SkillHelper::sharedInstance().SetSkillRogueGroup(9);
        SkillHelper::sharedInstance().ResetSkillPool();
    }

    /// Plays the nodes through, and gives the rounds of skills that the war game's node offered.
    int32_t Play()
    {
        const int32_t before = Rounds();
        flow->Init(nodes, 0);
        flow->Start();
        Ticks(20);
        EXPECT_TRUE(nodes.back()->isLogicDone());
        flow->MarkDone();
        return Rounds() - before;
    }
    void Ticks(int count)
    {
        for (int tick = 0; tick < count; ++tick) {
            flow->Tick(0.1F);
        }
    }
    /// The skill choices opened so far.
    static int32_t Rounds()
    {
        const std::vector<std::string>& opened = windows().opened;
        return static_cast<int32_t>(std::count(opened.begin(), opened.end(), WindowNames::BattleSkillWindow));
    }

    Held Skills() const
    {
        Held skills;
        for (const Shared<ISkill>& skill : hero->GetSkillList(-1)) {
            skills[skill->group()] = skill->level();
        }
        return skills;
    }
    Held Buffs() const
    {
        Held buffs;
        for (const int32_t buff : {1, 32, 41, 42}) {
            if (const int32_t count = BuffUtility::GetCountBuff(hero->entity(), buff)) {
                buffs[buff] = count;
            }
        }
        return buffs;
    }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    Shared<PlayerUnit> hero;
    Shared<Flow::FlowBase> flow = Engine::MakeShared<Flow::FlowBase>();
    const Flow::NodeList nodes = BattleFlowScriptable::ReadNodes(Engine::Json::Parse(R"([
        {"kind": "EnterNode", "id": 1, "outputs": [{"name": "Out", "to": [2, "In"]}]},
        {"kind": "AddSkillsToMainPlayerNode", "id": 2, "inputs": ["In"], "outputs": [{"name": "Out", "to": [3, "In"]}]},
        {"kind": "AddBuffAndEffectToMainPlayerNode", "id": 3, "inputs": ["In"],
         "outputs": [{"name": "Out", "to": [4, "In"]}]},
        {"kind": "WarGameRandomSkillNode", "id": 4, "inputs": ["In"], "outputs": ["Out"]}])"));
};

TEST_F(HeroNodesTest, EachModeGivesTheHeroItsOwnSourcesSkillsAtTheirLevelsItsBuffsAndItsRounds)
{
    struct Case {
        const char* name;
        Type type;
        bool resumed;
        Held skills;
        Held buffs;
        int32_t rounds;
    };
    // The player's own buff 1 and effect 1 (buff 41) come in every mode, and the leader's skill, held apart; a war
    // game adds its bought buff and effect as many times as they were bought.
    const Held own{{1, 1}, {41, 1}};
    const Held bought{{1, 1}, {32, 2}, {41, 1}, {42, 2}};
    const Case cases[] = {
        {"a stage: the player's own", Type::Main, false, {{10, 2}, {51, 1}, {80, 2}}, own, 0},
        {"a stage taken up again: the record's first", Type::Main, true, {{10, 3}, {51, 2}, {60, 1}, {80, 2}}, own, 0},
        {"a trial: its kit alone", Type::Trial, false, {{40, 3}, {41, 1}, {50, 1}}, own, 0},
        {"a boss rush: its partner's, mixed or at the top",
         Type::BossRush,
         false,
         {{10, 4}, {22, 1}, {51, 4}, {80, 4}},
         own,
         0},
        {"the arena: its partner's, mixed or at the top",
         Type::Arena,
         false,
         {{10, 4}, {32, 1}, {51, 4}, {80, 4}},
         own,
         0},
        {"a war game: at the top, its buys, two rounds", Type::WarGame, false, {{10, 4}, {51, 4}, {80, 4}}, bought, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle(c.type, c.resumed);
        EXPECT_EQ(Play(), c.rounds);
        EXPECT_EQ(Skills(), c.skills);
        EXPECT_TRUE(hero->holdSkills().ContainsKey(70)) << "the leader's";
        EXPECT_EQ(Buffs(), c.buffs);
        EXPECT_EQ(Play(), c.rounds) << "played again after the flow's end";
        SkillHelper::sharedInstance().UnInit();
    }
}

/// Windows whose skill choice, once opened, stays open until the player has chosen.
struct SkillChoiceWindows final : Testing::WindowRequests {
    bool OpenWith(std::string_view window, Args args) override
    {
        if (window == WindowNames::BattleSkillWindow) {
            choosing = true;
            choices.push_back(args.empty() ? 0 : args[0].Get<OrvenKit::List<int32_t>>().Count());
        }
        return WindowRequests::OpenWith(window, args);
    }
    bool IsOpen(std::string_view window) const override { return choosing && window == WindowNames::BattleSkillWindow; }
    bool choosing = false;
    /// How many skills each choice offered.
    std::vector<int32_t> choices;
};

TEST_F(HeroNodesTest, AWarGameOffersEachRoundOnceTheChoiceBeforeHasClosedAndGoesOnAfterTheLast)
{
    auto owned = std::make_unique<SkillChoiceWindows>();
    SkillChoiceWindows& choice = *owned;
    WindowLink::Install(std::move(owned));
    Battle(Type::WarGame, false);
    flow->Init(nodes, 0);
    flow->Start();
    Ticks(10);
    EXPECT_EQ(Rounds(), 1) << "while the first choice is open";
    choice.choosing = false;
    Ticks(1);
    EXPECT_EQ(Rounds(), 2);
    EXPECT_FALSE(nodes.back()->isLogicDone());
    Ticks(1);
    EXPECT_TRUE(nodes.back()->isLogicDone()) << "the last choice need not have closed";
    EXPECT_EQ(Rounds(), 2);
    EXPECT_EQ(choice.choices, (std::vector<int32_t>{2, 2})) << "as many skills a round as there are rounds";
    flow->MarkDone();
    SkillHelper::sharedInstance().UnInit();
}

/// The sample game's hero on the field of a trial stage, whose lent weapon 5 brings the companion skill 1011 at level
/// 3: its row names the fox of role 201 as its follower, which holds the skill for the hero.
class FollowerSkillGrantTest : public Testing::AssetTest {
protected:
    FollowerSkillGrantTest()
    {
        Testing::LoadSampleTables(
            {{"TrialMaps", "id,trial_equip,skill,passive\n3,5,,"}, {"Equip", "id,slot,skill,skill_lv\n5,1,1011,3"}});
        game.Init();
        BattleResource::sharedInstance()->Init();
    }
    void TearDown() override
    {
        log.Take(BattleCache::kNoUserLine);
        BattleResource::sharedInstance()->ClearAll();
        game.UnInit();
        AssetTest::TearDown();
    }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
};

TEST_F(FollowerSkillGrantTest, TheHerosFollowerHoldsAFollowersSkillAtItsLevelAtOnceWithoutADelayElseOnceItHasRunOut)
{
    // The node takes its impulse in the first tick, and without a delay the skill comes then. A delay starts at the
    // node's first update, in the second tick; 0.1 s a tick, 0.3 s is still a hair above nothing after three ticks, so
    // it runs out in the sixth tick, and 0.5 s in the eighth.
    struct Case {
        const char* fields;
        int32_t tick;
    };
    for (const Case c : {Case{R"(, "m_delay": 0)", 1}, Case{"", 6}, Case{R"(, "m_delay": 0.5)", 8}}) {
        SCOPED_TRACE(c.fields);
        const Ref<BattleScene> scene = BattleScene::Create();
        auto args = Engine::MakeShared<BattleArgs>();
        args->type = Type::Trial;
        args->mapId = 1;
        args->cfgId = 3;
        scene->SetBattleArgs(args);
        const Shared<PlayerUnit> hero = scene->SpawnRootPlayer(101, Vector2(), UnitCampType::player).As<PlayerUnit>();
        ASSERT_TRUE(hero);
        BattleSceneTestAccess::SetHero(*scene, hero);
        const Flow::NodeList nodes = BattleFlowScriptable::ReadNodes(Engine::Json::Parse(fmt::format(
            R"([{{"kind": "EnterNode", "id": 1, "outputs": [{{"name": "Out", "to": [2, "In"]}}]}},
                {{"kind": "AddSkillsToMainPlayerNode", "id": 2, "inputs": ["In"], "outputs": ["Out"]{}}}])",
            c.fields)));
        const Shared<Flow::FlowBase> flow = Engine::MakeShared<Flow::FlowBase>();
        flow->Init(nodes, 0);
        flow->Start();
        int32_t held = 0;
        for (int32_t tick = 1; tick <= 12 && held == 0; ++tick) {
            flow->Tick(0.1F);
            if (hero->TryGetExistSkill(1011)) {
                held = tick;
            }
        }
        EXPECT_EQ(held, c.tick);
        const Shared<ISkill> skill = hero->TryGetExistSkill(1011);
        ASSERT_TRUE(skill);
        EXPECT_EQ(skill->level(), 3);
        const Shared<CharacterUnit> fox = hero->AddFollowCharacter(201, false);
        ASSERT_TRUE(fox);
        EXPECT_EQ(fox->cfgId(), 201);
        EXPECT_EQ(skill->hostEntity(), fox->entity()) << "held by the follower, not the hero";
        EXPECT_EQ(fox->TryGetExistSkill(1011), skill);
        flow->MarkDone();
    }
}

} // namespace
} // namespace TansyGame::BattleFlow
