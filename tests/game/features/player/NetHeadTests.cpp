/*
 * Checks which portraits and frames a player owns and wears, by handing server messages to NetHead
 * and reading its getters back. A snapshot takes over from the defaults that the Head table gives,
 * set results then change what is worn, and an activation adds a portrait to the owned and to the
 * new ones. Init goes back to the defaults. The last test follows the new portraits into the red
 * points, whose badges change once the update queue has been run.
 */
#include "devserver/wire/HeadWire.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/NetHead.h"
#include "game/guides/RedPointSystem.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

class NetHeadTest : public ManagerTest {
protected:
    NetHeadTest()
    {
        // Rows 1 to 3 are at key positions 0 to 2, 9 is free and listed, and row 200 sits at position 70, past the
        // first word, with the last bit of its word. Frame 201 is free but kept out of the list, and 202 unlocks by
        // default only once its value is reached.
        std::string heads = "id,type,type_index,unlock_type,unlock_value,hide\n1,1,1,2,5,1\n2,1,2,2,5,1\n3,2,3,2,5,1\n"
                            "9,2,9,1,0,1\n";
        // These 66 rows take positions 4 to 69 and so push row 200 to position 70, which is in
        // word 70 / 64 = 1. Their unlock type is 2, so none of them is owned from the start.
        for (int32_t id = 10; id < 76; ++id) {
            heads += std::to_string(id) + ",1," + std::to_string(id) + ",2,5,0\n";
        }
        // A 1 in the hide column goes with being listed: row 9 has it and is listed, row 201 has 0
        // and is not.
        heads += "200,1,64,2,5,0\n201,2,65,1,0,0\n202,2,66,1,3,1\n";
        LoadTables({{"Head", heads}});
        NetHead::Create();
        // Both counters are hooked up after Create, so they count only what a test's own messages
        // and calls raise.
        Sig().Player.UpdatePlayerInfo.Add(this, [this] { ++updates; });
        Sig().Player.HeadChange.Add(this, [this] { ++changes; });
    }
    ~NetHeadTest() override { NetHead::Destroy(); }

    static NetHead& heads() { return NetHead::sharedInstance(); }

    int updates = 0;
    int changes = 0;
};

// The word is the row's position / 64 and the bit is its type_index - 1: row 200, at position 70
// with index 64, needs bit 63 of word 1. Row 9 needs no bit and is owned even with an empty list.
TEST_F(NetHeadTest, OwnershipTakesTheWordByPlaceAndTheBitByNumber)
{
    struct Case {
        std::string_view name;
        OrvenKit::List<int64_t> words;
        std::vector<bool> owned; // rows 1, 2, 3, 9 and 200
    };
    const Case cases[] = {
        {"none", {}, {false, false, false, true, false}},
        {"0b101", {0b101}, {true, false, true, true, false}},
        {"one word is not enough for row 200", {-1}, {true, true, true, true, false}},
        {"the sign bit of the second word",
         {0, std::numeric_limits<int64_t>::min()},
         {false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NetHead::Owned owned = NetHead::GetActiveHeads(c.words);
        std::vector<bool> seen;
        for (const int32_t id : {1, 2, 3, 9, 200}) {
            seen.push_back(owned[id]);
        }
        EXPECT_EQ(seen, c.owned);
    }
}

TEST_F(NetHeadTest, TheSnapshotsFrameIsTheFrameWorn)
{
    Receive(Wire::G2U_HeadList{.list = {0b100}, .head = 1, .headBox = 3});
    EXPECT_EQ(heads().headFrame(), 3);
}

TEST_F(NetHeadTest, DefaultsUntilTheSnapshotAndThenTheChoice)
{
    EXPECT_EQ(heads().head(), 0) << "no free head here";
    EXPECT_EQ(heads().headFrame(), 9);
    EXPECT_TRUE(heads().GetHeadIsActive(9));
    EXPECT_FALSE(heads().GetHeadIsActive(1));
    EXPECT_EQ(heads().playerActiveHeads().Count(), 1);
    EXPECT_FALSE(heads().playerActiveHeads().ContainsKey(201)) << "a free row kept out of the list is not listed";
    EXPECT_TRUE(heads().GetHeadIsActive(201));
    EXPECT_FALSE(heads().GetHeadIsActive(202)) << "owned from the start only with nothing to reach";

    // A headBox of 0 chooses no frame, so the default frame 9 stays on.
    Receive(Wire::G2U_HeadList{.list = {0b1}, .head = 1, .headBox = 0, .flagId = 4});
    EXPECT_EQ(heads().head(), 1);
    EXPECT_EQ(heads().headFrame(), 9);
    EXPECT_EQ(heads().flagId(), 4);
    EXPECT_TRUE(heads().GetHeadIsActive(1));
    EXPECT_FALSE(heads().GetHeadIsActive(2));

    // A result of -1 is a refusal, 0 an acceptance. Row 3 has type 2, a frame, so the portrait
    // stays 1; row 2 below has type 1 and leaves the frame alone.
    Receive(Wire::G2U_HeadSetResult{3, -1});
    Receive(Wire::G2U_HeadSetResult{3, 0});
    EXPECT_EQ(heads().headFrame(), 3);
    EXPECT_EQ(heads().head(), 1);
    Receive(Wire::G2U_HeadSetResult{404, 0});
    // The snapshot, the refusal, the accepted frame and the unknown row 404 together raise the
    // signal exactly twice.
    EXPECT_EQ(updates, 2);
    Receive(Wire::G2U_HeadSetResult{2, 0});
    EXPECT_EQ(heads().head(), 2) << "a portrait chosen";
    EXPECT_EQ(heads().headFrame(), 3);

    Receive(Wire::G2U_HeadActive{2});
    EXPECT_TRUE(heads().GetHeadIsActive(2));
    EXPECT_TRUE(heads().newHeads().ContainsKey(2));
    EXPECT_EQ(changes, 1);
    heads().RemoveNewHead(2);
    heads().RemoveNewHead(2);
    EXPECT_EQ(heads().newHeads().Count(), 0);

    heads().Init();
    EXPECT_EQ(heads().headFrame(), 9);
    EXPECT_EQ(heads().flagId(), 0);
    EXPECT_FALSE(heads().GetHeadIsActive(1));
}

// A portrait won lights two badges: the new portrait's, and the tab of the new ones. Looking at one of two leaves both
// lit; looking at the last puts both out, and looking at it again asks nothing more.
TEST_F(NetHeadTest, LookingAtTheLastNewPortraitPutsOutItsBadgeAndItsTabs)
{
    LoadTables({{"Redpoint", "id,cond\n149,149\n150,150\n"}});
    RedPointSystem& tree = RedPointSystem::sharedInstance();
    tree.Init();
    const auto badge = [](int32_t id) {
        const Ref<Engine::SceneObject> button = Engine::SceneObject::Create("Button");
        const Ref<Engine::SceneObject> child = Engine::SceneObject::Create("RedPoint", button->transform());
        // The child is off while the component gets its id and its dot, and goes on last, so that
        // switching it on finds both in place.
        child->SetActive(false);
        const Ref<RedPointComponent> point = child->AddComponent<RedPointComponent>();
        point->SetID(id);
        const Ref<Engine::SceneObject> dot = Engine::SceneObject::Create("Dot", child->transform());
        dot->SetActive(false);
        point->m_RedPointObjs[0] = dot;
        child->SetActive(true);
        return dot;
    };
    const Ref<Engine::SceneObject> fresh = badge(149);
    const Ref<Engine::SceneObject> tab = badge(150);
    const auto lit = [&] {
        // Badges change only as the queue is worked off, so it is drained before the dots are
        // read. The loop ends only if the updates empty the queue.
        while (tree.queueLength() > 0) {
            tree.OnUpdate();
        }
        return std::pair{fresh->activeSelf(), tab->activeSelf()};
    };
    EXPECT_EQ(lit(), std::pair(false, false));
    Receive(Wire::G2U_HeadActive{2});
    Receive(Wire::G2U_HeadActive{3});
    EXPECT_EQ(lit(), std::pair(true, true));
    heads().RemoveNewHead(2);
    EXPECT_EQ(lit(), std::pair(true, true)) << "one is still new";
    heads().RemoveNewHead(3);
    EXPECT_EQ(lit(), std::pair(false, false));
    heads().RemoveNewHead(3);
    // The lit() above left the queue empty, so an entry here could come only from the second
    // removal of portrait 3.
    EXPECT_EQ(tree.queueLength(), 0) << "nothing was new";
    // The fixture destroys only NetHead, so the tree has to go here. EXPECT checks let the body
    // run on to this line after a failure; an ASSERT would return before it.
    RedPointSystem::Destroy();
}

} // namespace
