// What a window's opening and a unit's coming take in the middle of a fight: the listeners that they add, the
// behaviours that they enable and the pictures that they show find what the battle's start, or their own making, made.

#include "engine/animation/ClipPlayer.h"
#include "engine/core/Event.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/BehaviourScheduler.h"
#include "engine/scene/SceneObject.h"
#include "game/battle/session/BattleScene.h"
#include "game/tables/combat/Skill.h"
#include "game/tables/combat/SkillPassive.h"
#include "game/tables/combat/SkillRogueGroup.h"
#include "game/tools/UISprites.h"
#include "game/ui/battle/BoxSkillDetailItem.h"
#include "game/ui/framework/Window.h"
#include "game/ui/framework/WindowID.h"
#include "game/ui/framework/WindowIDsStatic.h"
#include "game/units/UnitManager.h"
#include "game/units/skills/SkillHelper.h"
#include "support/allocations/Allocations.h"
#include "support/engine/EngineTest.h"
#include "support/engine/Stage.h"
#include "support/game/LastStageBattle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace TansyGame {

/// A behaviour that counts its frames, as a window's widgets that follow the clock do.
class FrameCounter final : public Engine::Behaviour {
    ENGINE_TYPE(FrameCounter, Engine::Behaviour);

public:
    void OnFrame() override { ++frames; }

    int32_t frames = 0;
};

ENGINE_REGISTER(FrameCounter) {}

namespace {

using Engine::Ref;

class OpeningAllocations : public testing::Test {
protected:
    void SetUp() override { Testing::SkipWhereTheHeapIsNotCounted(); }
};

class BehaviourRoom : public Testing::EngineTest, public Testing::Stage {
protected:
    void SetUp() override { Testing::SkipWhereTheHeapIsNotCounted(); }
};

/// A window subscribes to its buttons and to the battle's events as it opens, a unit's animator to the frame as the
/// unit comes: each listener was made on the heap, and its callable boxed there too where it held more than two
/// pointers, a method and its object among them. They now lie in blocks of the listeners' pool, whose room the battle
/// makes as it begins, callable and all, and go back to it as they are removed.
TEST_F(OpeningAllocations, ListenersAddedAndRemovedInAFightTakeTheirBlocksFromTheRoomMadeAsTheBattleBegins)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(battle.scene->player());
    const Ref<Engine::SceneObject> owner = Engine::SceneObject::Create("Owner");
    Engine::Event<int32_t> event;
    event.MakeRoomForMore(8);
    std::string heard;
    const std::array<int64_t, 6> wide{1, 2, 3, 4, 5, 6};
    const std::function<void(int32_t)> boxed = [&heard](int32_t value) { heard += "f" + std::to_string(value); };
    const auto round = [&] {
        const std::array ids{
            event.Add([&heard](int32_t value) { heard += "a" + std::to_string(value); }),
            // As large as a method with its object, and larger.
            event.Add(owner,
                      [&heard, owner, wide](int32_t value) {
                          heard += "b" + std::to_string(value + static_cast<int32_t>(wide[5]) * (owner ? 1 : 0));
                      }),
            event.Add(boxed),
        };
        Engine::Subscription kept = event.Subscribe([&heard](int32_t value) { heard += "s" + std::to_string(value); });
        event.Raise(1);
        for (const Engine::ListenerId id : ids) {
            event.Remove(id);
        }
        kept.Reset();
        event.Raise(2);
    };
    round();
    heard.clear();
    heard.reserve(64);
    const uint64_t before = Testing::AllocationCount();
    for (int32_t i = 0; i < 3; ++i) {
        round();
    }
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(heard, "a1b7f1s1a1b7f1s1a1b7f1s1") << "each in the order it came, none after its removal";
    EXPECT_FALSE(event);
}

/// The shrine's unit comes two and a half minutes in, cloned as it spawns, and its animators wake and listen to the
/// animation phase: the phase's list, holding every animator of the fight, grew past its room then. The battle gives
/// it room for as many more as its lists of units hold.
TEST_F(OpeningAllocations, AnimatorsThatWakeWithAUnitFindTheAnimationPhasesRoom)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(battle.scene->player());
    std::vector<Ref<Engine::SceneObject>> units;
    for (int32_t i = 0; i < UnitManager::CAPACITY / 2; ++i) {
        const Ref<Engine::SceneObject> unit = Engine::SceneObject::Create("Unit");
        unit->SetActive(false);
        unit->AddComponent<Engine::ClipPlayer>();
        units.push_back(unit);
    }
    const uint64_t before = Testing::AllocationCount();
    for (const Ref<Engine::SceneObject>& unit : units) {
        unit->SetActive(true);
    }
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
}

/// A chest's prizes show each skill on a background of its kind. Shown ahead with every skill of the battle's pool,
/// the entries were left on the last kind's, and the pictures' sweep let the other go: the first prize of that kind,
/// minutes into the fight, loaded it again and wrote its key (2 at the first chest at 300 monsters). The prizes' window
/// keeps both.
TEST_F(OpeningAllocations, APrizesBackgroundOfEitherKindOutlastsThePicturesSweep)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(battle.scene->player());
    const Ref<Window> prizes = WindowIDsStatic::GetBoxSkillWindow()->windowInstance();
    ASSERT_TRUE(prizes);
    const std::vector<Ref<BoxSkillDetailItem>> entries =
        prizes->GetComponentsInChildren<BoxSkillDetailItem>(Engine::Inactive::Include);
    ASSERT_FALSE(entries.empty());
    int32_t active = 0;
    int32_t passive = 0;
    for (const auto& [group, row] :
         DBConfig::SkillRogueGroup::GetSkillRogueGroupByRogueGroup(SkillHelper::sharedInstance().skillRogueGroup())) {
        if (DBConfig::Skill::GetSkillByGroupAndLevel(row->SkillId, 1)) {
            active = active == 0 ? row->SkillId : active;
        } else if (DBConfig::SkillPassive::GetSkillByGroupAndLevel(row->SkillId, 1)) {
            passive = passive == 0 ? row->SkillId : passive;
        }
    }
    ASSERT_NE(active, 0);
    ASSERT_NE(passive, 0);
    UISprites::Sweep(true);
    const uint64_t before = Testing::AllocationCount();
    entries.front()->Show(active, 1);
    entries.front()->Show(passive, 1);
    entries.front()->Show(active, 1);
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
}

/// A window made hidden as the battle begins enables all of its behaviours at once as it opens, minutes in: the
/// scheduler's lists of newcomers and of those called each frame grew past the most that had run at once (a level's
/// choice and a chest's box, 1 each). Each behaviour takes its room in them as it is made, and gives it back as it
/// ends.
TEST_F(BehaviourRoom, BehavioursMadeHiddenEnableAtOnceIntoTheRoomTheyTookAsTheyWereMade)
{
    Engine::BehaviourScheduler& scheduler = Engine::Service<Engine::BehaviourScheduler>();
    const auto window = [](int32_t behaviours) {
        const Ref<Engine::SceneObject> root = Engine::SceneObject::Create("Window");
        root->SetActive(false);
        std::vector<Ref<FrameCounter>> counters;
        for (int32_t i = 0; i < behaviours; ++i) {
            const Ref<Engine::SceneObject> node = Engine::SceneObject::Create("Node");
            node->transform()->SetParent(root->transform());
            counters.push_back(node->AddComponent<FrameCounter>());
        }
        return std::pair(root, counters);
    };
    // One made and let go of first: the room that its behaviours took stays for those made after them.
    Engine::Objects::DestroyNow(window(100).first);
    const auto [root, counters] = window(200);
    scheduler.RunFrame();
    const uint64_t before = Testing::AllocationCount();
    root->SetActive(true);
    scheduler.RunFrame();
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_TRUE(std::ranges::all_of(counters, [](const Ref<FrameCounter>& counter) { return counter->frames == 1; }));
}

} // namespace
} // namespace TansyGame
