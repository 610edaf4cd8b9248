/*
 * Drives the client's item manager against the development server in one process and compares what
 * the client then holds with sums worked out from the tables. A test usually grants items on the
 * server, makes a request through bag() and calls Exchange() so that the answer reaches the client
 * before anything is read. LogIn() is called again where the server's state was changed behind the
 * client or where a result must prove to be stored. The second fixture builds on the first and
 * adds the bows that merging needs. Piece ids follow the order in which pieces are added, so the
 * tests lean on that order.
 */
#include "devserver/game/features/Equipment.h"
#include "devserver/game/features/Items.h"
#include "devserver/wire/ItemWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/PlayerMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/net/Send.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

using namespace TansyGame;
using namespace Testing;

namespace {

// Gold is held and counted by item id just as ore is, so Held and Give serve for both.
constexpr int32_t kGold = 201;
constexpr int32_t kOre = 206001;
// These are ids of single pieces in the account's bag, 64 bits wide, and not table ids: the sword
// is piece 2 here but row 10201 in the Equip table.
constexpr int64_t kWand = 1;
constexpr int64_t kSword = 2;
constexpr int64_t kCoat = 5;
constexpr int32_t kBoxOfDrops = 207001;

/// The item manager's equipment against the development server, on the sample's tables: a new account wears its
/// wand (piece 1) and has a sword (2), a bow, a helmet, a coat (5) and boots. The step from level L costs L ore and
/// 100L gold, up to level 10; all but the coat break down into 5 ore.
class EquipmentServerTest : public ManagerTest {
protected:
    // The tables and both managers have to stand before LogIn, since its answers fill the managers
    // from which the tests read.
    EquipmentServerTest()
    {
        LoadSampleTables();
        NetPlayer::Create();
        NetItem::Create();
        LogIn();
    }
    // Takes the managers down in the reverse of the order in which they were created.
    ~EquipmentServerTest() override
    {
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetItem& bag() { return NetItem::sharedInstance(); }
    static int32_t Held(int32_t item) { return bag().GetItemNumByID(item); }
    // Reads through the piece without a check, so the id must be one that is held. For a piece
    // that may be gone, test GetEquip itself.
    static int32_t Level(int64_t id) { return bag().GetEquip(id)->m_level; }

    void Give(std::vector<Wire::Item> items)
    {
        // The items are captured by reference, which relies on OnServer running the function
        // before Give returns. Nothing is exchanged here: a test that reads Held straight after a
        // grant calls Exchange first.
        OnServer([&items](DevServer::Player& player) { DevServer::Give(player, items, DevServer::kNoItemReason); });
    }
};

// The cases share one account and run in order, so each starts with the level, ore and gold that
// the one before left. A new case in the middle shifts the numbers of those after it.
TEST_F(EquipmentServerTest, ALevelIsPaidByTheRowsFromTheLevelHeldToTheOneBeforeTheTarget)
{
    struct Case {
        std::string_view name;
        int32_t ore, gold, target;
        // What is held after the case, as totals and not as gains. "Short of gold" adds 20 ore to
        // the 1 left over, and the step from 4 to 6 would cost 4 + 5 ore and 900 gold; with 100
        // gold nothing is taken, so 21 and 100 stay.
        int32_t level, oreLeft, goldLeft;
    };
    const Case cases[] = {
        {"to 2", 1, 100, 2, 2, 0, 0},
        // Rows 2 and 3: 5 ore and 500 gold.
        {"from 2 to 4", 6, 600, 4, 4, 1, 100},
        {"short of gold", 20, 0, 6, 4, 21, 100},
        {"past the top", 1000, 10000, 11, 4, 1021, 10100},
        {"not above", 0, 0, 3, 4, 1021, 10100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Give({{kOre, c.ore}, {kGold, c.gold}});
        log.Clear();
        bag().RequestEquipUpLv(kSword, c.target);
        Exchange();
        log.Clear();
        EXPECT_EQ(Level(kSword), c.level);
        EXPECT_EQ(Held(kOre), c.oreLeft);
        EXPECT_EQ(Held(kGold), c.goldLeft);
    }
}

// Each refusal of a piece tells its reason in its own words; a refinement of a level held is only logged.
TEST_F(EquipmentServerTest, EachRefusalOfAPieceShowsTheTipOfItsReason)
{
    // The expected tips are English texts, so the language is set before the first one is shown.
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    constexpr int64_t kNoPiece = 99;
    // Just enough for the first refinement of position 1, which uses it up. The bag then has no
    // ore for the cases that must fail for want of it, and position 1 stands at level 1 for the
    // case that asks for a level already held.
    Give({{kOre, 1}, {kGold, 100}});
    bag().RequestEquipFortifyUp(1, 1);
    Exchange();
    using Case = TipCase;
    const Case cases[] = {
        {"a place past the eighth", [] { bag().RequestSetEquip(9, kSword); }, "There is no such piece"},
        {"a piece not held, worn", [] { bag().RequestSetEquip(1, kNoPiece); }, "That is not possible now"},
        {"a sword on the second place", [] { bag().RequestSetEquip(2, kSword); }, "That position is not open"},
        {"a level of a piece not held", [] { bag().RequestEquipUpLv(kNoPiece, 2); }, "There is no such piece"},
        {"a level held", [] { bag().RequestEquipUpLv(kSword, 1); }, "That is not possible now"},
        {"a level past the tenth", [] { bag().RequestEquipUpLv(kSword, 11); }, "The piece is at its top level"},
        {"a level without its ore", [] { bag().RequestEquipUpLv(kSword, 2); }, "Not enough materials"},
        {"a reset of a piece not held", [] { bag().RequestResetEquipLv(kNoPiece); }, "There is no such piece"},
        {"a reset at level 1", [] { bag().RequestResetEquipLv(kSword); }, "That is not possible now"},
        {"a piece not held, broken down", [] { bag().RequestDebase(kNoPiece); }, "There is no such piece"},
        {"the coat broken down", [] { bag().RequestDebase(kCoat); }, "That is not possible now"},
        {"the sword broken down once worn",
         [] {
             // The sword has to be put on first, since off the hand it would break down. From here
             // on it is worn, which the cases after this one do not mind.
             bag().RequestSetEquip(1, kSword);
             bag().RequestDebase(kSword);
         },
         "Take the piece off first"},
        {"a refinement without its ore", [] { bag().RequestEquipFortifyUp(1, 2); }, "The refinement is refused"},
        {"a refinement of the level held", [] { bag().RequestEquipFortifyUp(1, 1); }, ""},
    };
    ShownTips tips;
    AskEachForItsTip(cases, tips);
    // None of the refusals may have changed anything: the sword is still at level 1, both pieces
    // are there and the refinement is the one paid for at the start.
    EXPECT_EQ(Level(kSword), 1);
    EXPECT_TRUE(bag().GetEquip(kCoat));
    EXPECT_TRUE(bag().GetEquip(kSword));
    EXPECT_EQ(bag().GetEquipFortify(1), 1);
}

// Three times the same pattern: ask, lose the answer, resume, ask the same again. The server has
// already carried out the first request, so the second must bring the client up to date without
// paying or giving twice.
TEST_F(EquipmentServerTest, ALevelAResetAndABreakDownWhoseAnswersWereLostAreAnsweredAsDoneAfterTheResume)
{
    // Levels 1 and 2 cost 1 + 2 ore and 100 + 200 gold, exactly what is given. A second payment
    // would find nothing left, and the counts end at 0.
    Give({{kOre, 3}, {kGold, 300}});
    bag().RequestEquipUpLv(kSword, 3);
    LoseAnswersAndResume();
    bag().RequestEquipUpLv(kSword, 3);
    Exchange();
    EXPECT_EQ(Level(kSword), 3);
    EXPECT_EQ(Held(kOre), 0);
    EXPECT_EQ(Held(kGold), 0);

    // What levels 1 and 2 cost comes back once.
    bag().RequestResetEquipLv(kSword);
    LoseAnswersAndResume();
    bag().RequestResetEquipLv(kSword);
    Exchange();
    EXPECT_EQ(Level(kSword), 1);
    EXPECT_EQ(Held(kOre), 3);
    EXPECT_EQ(Held(kGold), 300);

    // The sword is back at level 1, so it yields its own 5 ore and nothing for levels: 3 + 5 = 8.
    // Given twice, it would be 13.
    bag().RequestDebase(kSword);
    LoseAnswersAndResume();
    bag().RequestDebase(kSword);
    Exchange();
    EXPECT_FALSE(bag().GetEquip(kSword));
    EXPECT_EQ(Held(kOre), 8) << "its 5 ore, once";
}

TEST_F(EquipmentServerTest, AResetGivesBackTheLevelsAndABreakDownThePieceAsWell)
{
    Give({{kOre, 6}, {kGold, 600}});
    bag().RequestEquipUpLv(kSword, 4);
    Exchange();
    bag().RequestResetEquipLv(kSword);
    Exchange();
    EXPECT_EQ(Level(kSword), 1);
    EXPECT_EQ(Held(kOre), 6) << "the 1 + 2 + 3 ore of levels 1 to 3";
    EXPECT_EQ(Held(kGold), 600);

    // The wand's row would let it break down, so it is being worn that keeps it. The coat below is
    // not worn, and is kept by its row instead.
    bag().RequestDebase(kWand);
    Exchange();
    log.Clear();
    EXPECT_TRUE(bag().GetEquip(kWand)) << "worn pieces stay";
    bag().RequestDebase(kCoat);
    Exchange();
    log.Clear();
    EXPECT_TRUE(bag().GetEquip(kCoat)) << "the coat does not break down";
    bag().RequestDebase(kSword);
    Exchange();
    EXPECT_FALSE(bag().GetEquip(kSword));
    // The 6 ore from the reset and 5 from the sword itself. The levels were already paid back, so
    // they do not count again.
    EXPECT_EQ(Held(kOre), 11);
    LogIn();
    EXPECT_FALSE(bag().GetEquip(kSword)) << "gone for good";
}

TEST_F(EquipmentServerTest, ABreakDownGivesEachOfThePiecesMaterialsAndWhatItsLevelsCost)
{
    // The worn wand as it is, and the sword and the bow breaking down into 5 ore and 2 leader food each; level 2 cost
    // 1 ore and 100 gold.
    constexpr int32_t kFood = 205001;
    constexpr int64_t kBow = 3;
    // Puts a smaller Equip table in place of the sample's, with two materials for the sword and
    // the bow. The account keeps the pieces it logged in with; the rows are looked up by their
    // item ids.
    LoadSampleTables(
        {{"Equip", "id,slot,type,max_lv,group_lv,debase_type,debase_id_1,debase_num_1,debase_id_2,debase_num_2\n"
                   "10101,1,1,1,,0,,,,\n10201,1,1,10,1,1,206001,5,205001,2\n10301,1,1,10,1,1,206001,5,205001,2\n"}});
    Give({{kOre, 1}, {kGold, 100}});
    bag().RequestEquipUpLv(kBow, 2);
    Exchange();
    // The second case counts on the cost of level 1 coming back, so the test stops here if the bow
    // was not raised.
    ASSERT_EQ(Level(kBow), 2);
    struct Case {
        std::string_view name;
        int64_t piece;
        // Totals held after the case. The level has used up the ore and gold given, so counting
        // starts from nothing, and the bow's row adds to what the sword left: 5 + 5 + 1 = 11 ore.
        int32_t ore, food, gold;
    };
    const Case cases[] = {
        {"a piece at level 1", kSword, 5, 2, 0},
        {"a piece at level 2, with what its level cost", kBow, 5 + 5 + 1, 2 + 2, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bag().RequestDebase(c.piece);
        Exchange();
        EXPECT_FALSE(bag().GetEquip(c.piece));
        EXPECT_EQ(Held(kOre), c.ore);
        EXPECT_EQ(Held(kFood), c.food);
        EXPECT_EQ(Held(kGold), c.gold);
    }
}

TEST_F(EquipmentServerTest, APieceIsWornOnlyWhereItsRowSays)
{
    bag().RequestSetEquip(2, kSword);
    Exchange();
    log.Clear();
    EXPECT_EQ(NetPlayer::sharedInstance().GetEquipBySlot(1)->m_id, kWand) << "the sword is for position 1";
    bag().RequestSetEquip(1, kSword);
    Exchange();
    EXPECT_EQ(NetPlayer::sharedInstance().GetEquipBySlot(1)->m_id, kSword);
    // A piece id of 0 empties the position.
    bag().RequestSetEquip(1, 0);
    Exchange();
    EXPECT_FALSE(NetPlayer::sharedInstance().GetEquipBySlot(1));
    LogIn();
    EXPECT_FALSE(NetPlayer::sharedInstance().GetEquipBySlot(1)) << "kept";
}

// The rows of a refinement start at 0, for a position not yet refined, while those of a piece's
// level start at 1. Going to 3 therefore pays three rows: 10 - 4 = 6 ore and 1000 - 600 = 400 gold
// remain.
TEST_F(EquipmentServerTest, ARefinementPaysTheRowsFromTheLevelHeldAndRefusesALevelHeld)
{
    Give({{kOre, 10}, {kGold, 1000}});
    // Rows 0 to 2 of position 1: 1 + 1 + 2 ore and 100 + 200 + 300 gold.
    bag().RequestEquipFortifyUp(1, 3);
    Exchange();
    EXPECT_EQ(bag().GetEquipFortify(1), 3);
    EXPECT_EQ(Held(kOre), 6);
    EXPECT_EQ(Held(kGold), 400);
    // The level held, one below it and one far above. None may move the level or take gold.
    for (const int32_t level : {3, 2, 9}) {
        SCOPED_TRACE(level);
        bag().RequestEquipFortifyUp(1, level);
        Exchange();
        log.Clear();
        EXPECT_EQ(bag().GetEquipFortify(1), 3);
        EXPECT_EQ(Held(kGold), 400);
    }
    // A client started afresh knows of the refinements only what the login tells it.
    std::vector<std::pair<int32_t, int32_t>> told;
    // Listens to the login's message itself, because the manager already knows level 3 from the
    // request and would show it even if the login left it out.
    NetMessageReg replies;
    replies.Bind([&](const Msg::G2U_EquipFortify& refinements) {
        for (const Engine::Shared<Msg::EquipFortify>& slot : refinements.m_list) {
            told.emplace_back(slot->m_pos, slot->m_level);
        }
    });
    LogIn();
    replies.Dispose();
    // One entry alone: positions without a refinement are not in the list.
    EXPECT_EQ(told, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}}));
    EXPECT_EQ(bag().GetEquipFortify(1), 3) << "kept";
}

// One payment of 4 ore and 600 gold leaves 6 and 400. The level asked for the second time is
// already held on the server, yet it must be answered as done and not refused.
TEST_F(EquipmentServerTest, ARefinementWhoseAnswerWasLostIsAnsweredAsDoneAfterTheResumeAndPaidOnce)
{
    Give({{kOre, 10}, {kGold, 1000}});
    bag().RequestEquipFortifyUp(1, 3);
    LoseAnswersAndResume();
    bag().RequestEquipFortifyUp(1, 3);
    Exchange();
    EXPECT_EQ(bag().GetEquipFortify(1), 3);
    EXPECT_EQ(Held(kOre), 6);
    EXPECT_EQ(Held(kGold), 400);
}

TEST_F(EquipmentServerTest, EachOfTheEightPositionsIsRefinedAndNoOtherIs)
{
    Give({{kOre, 10}, {kGold, 1000}});
    // The first step of a position costs an ore and 100 gold.
    for (const int32_t position : {0, 1, 8, 9}) {
        SCOPED_TRACE(position);
        bag().RequestEquipFortifyUp(position, 1);
        Exchange();
        log.Clear();
    }
    EXPECT_EQ(bag().GetEquipFortify(1), 1);
    EXPECT_EQ(bag().GetEquipFortify(8), 1);
    EXPECT_EQ(bag().GetEquipFortify(0), 0);
    EXPECT_EQ(bag().GetEquipFortify(9), 0);
    EXPECT_EQ(Held(kOre), 8);
    EXPECT_EQ(Held(kGold), 800);
}

TEST_F(EquipmentServerTest, ABoxOpensIntoItsDropAndSucceedsOnlyAsTheChangeOfItsUse)
{
    constexpr int32_t kBox = 207001;
    int uses = 0;
    Sig().Item.ItemUse.Add(this, [&uses] { ++uses; });
    Give({{kBox, 3}});
    // Two boxes in one request make one use signal, not two. They give 2 x 500 gold and 2 x 3 ore.
    bag().RequestUseItem(kBox, 2);
    Exchange();
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(Held(kBox), 1);
    EXPECT_EQ(Held(kGold), 1000) << "500 a box";
    EXPECT_EQ(Held(kOre), 6);

    // Both requests go out before one exchange, and both must fail: two boxes are asked for with
    // one held, and ore has no use.
    bag().RequestUseItem(kBox, 2);
    bag().RequestUseItem(kOre, 1);
    Exchange();
    log.Clear();
    EXPECT_EQ(uses, 1) << "one box is too few, and ore is not used";
    EXPECT_EQ(Held(kBox), 1);
    EXPECT_EQ(Held(kOre), 6);

    // None of them is refused too.
    std::vector<int32_t> refused;
    NetMessageReg replies;
    replies.Bind([&refused](const Msg::G2U_UseItemFailed& msg) { refused.push_back(msg.m_reason); });
    // A count of zero must reach the server and come back as one refusal with its reason, not pass
    // as a use that does nothing.
    bag().RequestUseItem(kBox, 0);
    Exchange();
    log.Clear();
    EXPECT_EQ(refused, std::vector<int32_t>{Msg::ItemUseRefusal::kTooFew});
    EXPECT_EQ(Held(kBox), 1);
}

TEST_F(EquipmentServerTest, AChoiceChestOpensIntoThePicksOfItsGroupOrNotAtAll)
{
    constexpr int32_t kChest = 207002;
    constexpr int32_t kManual = 2101;
    struct Case {
        std::string_view name;
        int32_t chest;
        std::vector<std::pair<int32_t, int32_t>> picks;
        // The number of chests is a total, while gold and manuals are gains over what was held
        // before the case. Each pick opens one chest, so the first case takes 2 + 1 of the 4 and
        // leaves 1, with 2 x 1000 gold and the 2 manuals of one pick.
        int32_t chestsLeft, goldGained, manualsGained;
    };
    const Case cases[] = {
        {"two gold and a manual", kChest, {{70011, 2}, {70013, 1}}, 1, 2000, 2},
        {"more picks than chests", kChest, {{70011, 2}}, 1, 0, 0},
        {"a pick of none", kChest, {{70011, 0}}, 1, 0, 0},
        {"no pick at all", kChest, {}, 1, 0, 0},
        {"an option of no group of the chest", kChest, {{70011, 1}, {99, 1}}, 1, 0, 0},
        {"an option of another chest's group", kChest, {{71011, 1}}, 1, 0, 0},
        {"no choice chest", kBoxOfDrops, {{70011, 1}}, 1, 0, 0},
        {"the last chest held", kChest, {{70011, 1}}, 0, 1000, 0},
    };
    int uses = 0;
    Sig().Item.ItemUse.Add(this, [&uses] { ++uses; });
    Give({{kChest, 4}, {kBoxOfDrops, 1}});
    // The first case reads its starting counts before it sends anything, so the grants have to be
    // with the client by then.
    Exchange();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t gold = Held(kGold);
        const int32_t manuals = Held(kManual);
        const int before = uses;
        OrvenKit::List<Engine::Shared<Msg::ItemSelect>> picks;
        for (const auto& [option, num] : c.picks) {
            auto pick = Engine::MakeShared<Msg::ItemSelect>();
            pick->m_optionalCfgId = option;
            pick->m_num = num;
            picks.Add(pick);
        }
        // Sent as it stands, since the game itself never asks with no pick at all.
        Send<Msg::U2G_ItemSelect>({.cfgId = c.chest, .list = picks});
        Exchange();
        log.Clear();
        EXPECT_EQ(Held(kChest), c.chestsLeft);
        EXPECT_EQ(Held(kGold) - gold, c.goldGained);
        EXPECT_EQ(Held(kManual) - manuals, c.manualsGained);
        // Gold gained stands for success here, so a new case that succeeds must include a gold
        // pick, or this expectation would want no signals from it.
        EXPECT_EQ(uses - before, c.goldGained > 0 ? 2 : 0) << "the change of the use, and the result";
    }
}

TEST_F(EquipmentServerTest, AChoiceWhoseGoldWouldPassWhatACountHoldsIsRefusedWholeAndKeepsItsChests)
{
    // Option 70011 gives 1,000 gold a pick: 2,200,000 picks make 2.2 billion, past the 2,147,483,647 that a count
    // holds.
    constexpr int32_t kChest = 207002;
    constexpr int32_t kPicks = 2'200'000;
    // Sets the counts directly on the server, and the client learns of them by the login. The
    // single gold piece lets the end of the test tell an untouched count from one that was lost or
    // reset.
    HoldOnServer(kGold, 1);
    HoldOnServer(kChest, kPicks);
    LogIn();
    auto pick = Engine::MakeShared<Msg::ItemSelect>();
    pick->m_optionalCfgId = 70011;
    pick->m_num = kPicks;
    OrvenKit::List<Engine::Shared<Msg::ItemSelect>> picks;
    picks.Add(pick);
    Send<Msg::U2G_ItemSelect>({.cfgId = kChest, .list = picks});
    // The server's exception comes out through Exchange. The login after it reads the stored
    // counts again, which shows that the chests were not taken before the grant failed.
    EXPECT_THROW(Exchange(), DevServer::GrantPastBound);
    LogIn();
    EXPECT_EQ(Held(kChest), kPicks);
    EXPECT_EQ(Held(kGold), 1);
}

/// Two more bows (7 and 8) beside the kit's bow (3): a bow merges with two bows into a longbow; the sword (2) with two
/// rare weapons, or lodestones in their stead, into a storm trident.
class EquipmentMixTest : public EquipmentServerTest {
protected:
    // The first four are table ids and kBowPiece is the id of one piece. A merge is asked for by
    // the table id of its source, so kBow and 10201 also serve as recipes.
    static constexpr int32_t kBow = 10301;
    static constexpr int32_t kLongbow = 10302;
    static constexpr int32_t kTrident = 10202;
    static constexpr int32_t kLodestone = 206002;
    static constexpr int64_t kBowPiece = 3;

    // The base has logged in by now, so the client does not know of these two bows until the
    // second login. The kit takes ids 1 to 6, which makes them 7 and 8, the numbers used
    // throughout the tests below.
    EquipmentMixTest()
    {
        OnServer([](DevServer::Player& player) {
            DevServer::AddEquip(player, kBow, 1);
            DevServer::AddEquip(player, kBow, 1);
        });
        LogIn();
    }

    /// Asks to merge the source with the materials, and lets the server answer.
    void Mix(int32_t recipe, int64_t source, const std::vector<int64_t>& materials)
    {
        // The ids go in as given, repeats and all, since one of the refusals below names the same
        // bow twice.
        OrvenKit::List<int64_t> list;
        for (const int64_t id : materials) {
            list.Add(id);
        }
        bag().RequestMixEquip(recipe, source, list);
        Exchange();
    }

    /// The ids of the pieces of an item.
    static std::vector<int64_t> PiecesOf(int32_t cfgId)
    {
        // Looks at the client's bag, not the server's, and comes back empty if there is no such
        // piece. A test that wants the server's view logs in again first.
        std::vector<int64_t> ids;
        for (const auto& [id, equip] : bag().GetEquipsDic()) {
            if (equip->m_cfgId == cfgId) {
                ids.push_back(id);
            }
        }
        return ids;
    }
};

TEST_F(EquipmentMixTest, AMergeUsesUpItsMaterialsAndLeavesOneNewPiece)
{
    int merges = 0;
    Sig().Item.EquipMix.Add(this, [&merges] { ++merges; });
    Give({{kOre, 1}, {kGold, 100}});
    // The source is raised to level 2 so that the result can show the level being carried over; at
    // level 1 a fresh piece would look the same.
    bag().RequestEquipUpLv(kBowPiece, 2);
    Exchange();
    bag().RequestMixEquip(kBow, kBowPiece, OrvenKit::List<int64_t>{7, 8});
    Exchange();
    EXPECT_EQ(merges, 1);
    EXPECT_TRUE(PiecesOf(kBow).empty());
    const std::vector<int64_t> longbows = PiecesOf(kLongbow);
    ASSERT_EQ(longbows.size(), 1U);
    EXPECT_GT(longbows[0], 8) << "under a new id";
    EXPECT_EQ(Level(longbows[0]), 2) << "at the source's level";

    // Two lodestones stand in for the sword's two rare weapons.
    Give({{kLodestone, 2}});
    bag().RequestMixEquip(10201, kSword, {});
    Exchange();
    EXPECT_EQ(PiecesOf(kTrident).size(), 1U);
    EXPECT_FALSE(bag().GetEquip(kSword));
    EXPECT_EQ(Held(kLodestone), 0);
    LogIn();
    EXPECT_EQ(PiecesOf(kTrident).size(), 1U) << "kept";
    EXPECT_EQ(PiecesOf(kLongbow).size(), 1U);
}

TEST_F(EquipmentMixTest, AWornPieceIsNoMaterialAndAMergeTakesNoMoreThanItsPlacesAndEachReplacement)
{
    // Bow 7 in hand; two bows more (9 and 10), and a second sword (11), a rare weapon.
    OnServer([](DevServer::Player& player) {
        // Written straight into the server's record, where the index is the position, so bow 7
        // takes the wand's place. The client hears of it at the login below.
        DevServer::WornPositions(player)[1] = 7;
        DevServer::AddEquip(player, kBow, 1);
        DevServer::AddEquip(player, kBow, 1);
        DevServer::AddEquip(player, 10201, 1);
    });
    LogIn();
    struct Case {
        std::string_view name;
        int32_t recipe;
        int64_t source;
        std::vector<int64_t> materials;
    };
    const Case cases[] = {
        {"the worn bow as a material", kBow, kBowPiece, {7, 8}},
        {"three bows for two places", kBow, kBowPiece, {8, 9, 10}},
        {"one sword for two places and no lodestone", 10201, kSword, {11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mix(c.recipe, c.source, c.materials);
        log.Clear();
        // Bows 3, 7, 8, 9 and 10, and swords 2 and 11. As no case may take anything, the same
        // counts hold after each, and the cases do not depend on their order.
        EXPECT_EQ(PiecesOf(kBow).size(), 5U);
        EXPECT_EQ(PiecesOf(10201).size(), 2U);
        EXPECT_TRUE(PiecesOf(kLongbow).empty());
        EXPECT_TRUE(PiecesOf(kTrident).empty());
    }
}

TEST_F(EquipmentMixTest, AMergeShortOfOneMaterialTakesOneReplacement)
{
    // The sword merges with two rare weapons: a second sword and one lodestone for the other.
    OnServer([](DevServer::Player& player) { DevServer::AddEquip(player, 10201, 1); });
    LogIn();
    std::vector<int64_t> swords = PiecesOf(10201);
    // PiecesOf finds the source too, and a source may not be its own material, so it is taken out
    // of the list.
    std::erase(swords, kSword);
    ASSERT_EQ(swords.size(), 1U);
    Give({{kLodestone, 3}});
    Exchange();
    Mix(10201, kSword, swords);
    EXPECT_EQ(PiecesOf(kTrident).size(), 1U);
    EXPECT_TRUE(PiecesOf(10201).empty());
    // One place is filled by the second sword, so one lodestone of the three is used and not two.
    EXPECT_EQ(Held(kLodestone), 2);
}

TEST_F(EquipmentMixTest, AQuickMergeLeavesAWornPieceAndWantsItsReplacements)
{
    // Bow 7 in hand leaves two bows, a place short; the sword has neither rare weapons nor lodestones.
    OnServer([](DevServer::Player& player) { DevServer::WornPositions(player)[1] = 7; });
    LogIn();
    bag().RequestQuickMix();
    Exchange();
    log.Clear();
    // A longbow takes three bows, the source and two materials. With bow 7 worn, 3 and 8 are left,
    // which is too few.
    EXPECT_EQ(PiecesOf(kBow).size(), 3U);
    EXPECT_TRUE(bag().GetEquip(kSword));
    EXPECT_TRUE(PiecesOf(kLongbow).empty());
    EXPECT_TRUE(PiecesOf(kTrident).empty());
}

TEST_F(EquipmentMixTest, AWornSourceLeavesItsResultWornInItsPlace)
{
    // Bow 3 in hand, merged with bows 7 and 8.
    OnServer([](DevServer::Player& player) { DevServer::WornPositions(player)[1] = kBowPiece; });
    LogIn();
    Mix(kBow, kBowPiece, {7, 8});
    const std::vector<int64_t> longbows = PiecesOf(kLongbow);
    ASSERT_EQ(longbows.size(), 1U);
    const auto held = NetPlayer::sharedInstance().GetEquipBySlot(1);
    ASSERT_TRUE(held) << "the client is told of the longbow in hand";
    EXPECT_EQ(held->m_id, longbows[0]);
    // Checks the server's own record as well, since a client told the right thing would not reveal
    // a position still naming the bow that was used up.
    OnServer([&longbows](DevServer::Player& player) {
        EXPECT_EQ(DevServer::WornPositions(player)[1], longbows[0]) << "the server keeps it in hand";
    });
    LogIn();
    ASSERT_TRUE(NetPlayer::sharedInstance().GetEquipBySlot(1));
    EXPECT_EQ(NetPlayer::sharedInstance().GetEquipBySlot(1)->m_id, longbows[0]);
}

TEST_F(EquipmentMixTest, AMergeWhoseAnswerWasLostIsToldAgainAfterTheResumeAndMergesOnce)
{
    int merges = 0;
    Sig().Item.EquipMix.Add(this, [&merges] { ++merges; });
    bag().RequestMixEquip(kBow, kBowPiece, OrvenKit::List<int64_t>{7, 8});
    LoseAnswersAndResume();
    bag().RequestMixEquip(kBow, kBowPiece, OrvenKit::List<int64_t>{7, 8});
    Exchange();
    // The answer to the first request was lost, so the one signal comes from the request repeated
    // after the resume.
    EXPECT_EQ(merges, 1);
    EXPECT_TRUE(PiecesOf(kBow).empty()) << "the bows are gone here too";
    EXPECT_EQ(PiecesOf(kLongbow).size(), 1U);
    LogIn();
    EXPECT_EQ(PiecesOf(kLongbow).size(), 1U) << "one longbow on the server";

    // So is a quick merge, which names nothing, until the pieces change: three bows more, and one merges them.
    OnServer([](DevServer::Player& player) {
        for (int copy = 0; copy < 3; ++copy) {
            DevServer::AddEquip(player, kBow, 1);
        }
    });
    LogIn();
    bag().RequestQuickMix();
    LoseAnswersAndResume();
    bag().RequestQuickMix();
    Exchange();
    // One more signal than before. Three bows make just one longbow, so a second merge on the
    // server would have nothing to work with, and the repeat must be recognised as the same
    // request to be answered as done.
    EXPECT_EQ(merges, 2);
    EXPECT_TRUE(PiecesOf(kBow).empty());
    EXPECT_EQ(PiecesOf(kLongbow).size(), 2U);
    LogIn();
    EXPECT_EQ(PiecesOf(kLongbow).size(), 2U);
}

// A merge and a quick merge, each also told again after its answer was lost, change the bag under their own reasons,
// which hold the merge's tips back until its effect has played.
TEST_F(EquipmentMixTest, EveryChangeOfTheBagThatAMergeMakesIsTheMerges)
{
    using Reason = ChangeReasons::Reason;
    // Adds the pieces for the next merge and logs in to show them to the client. The login reports
    // changes of its own, so reasons.Take() follows each call to drop them.
    const auto threeBowsMore = [this] {
        OnServer([](DevServer::Player& player) {
            for (int copy = 0; copy < 3; ++copy) {
                DevServer::AddEquip(player, kBow, 1);
            }
        });
        LogIn();
    };
    const auto expectOnly = [](const std::vector<Reason>& heard, Reason reason) {
        // Each() also matches an empty list, so without this line a merge that reported no change
        // at all would pass.
        EXPECT_GE(heard.size(), 1U);
        EXPECT_THAT(heard, testing::Each(reason));
    };
    ChangeReasons reasons;
    Mix(kBow, kBowPiece, {7, 8});
    expectOnly(reasons.Take(), Reason::EquipMix);

    threeBowsMore();
    // The ids are read from the bag, since the merges before have used up numbers and 7 and 8 are
    // gone.
    std::vector<int64_t> bows = PiecesOf(kBow);
    ASSERT_EQ(bows.size(), 3U);
    reasons.Take();
    bag().RequestMixEquip(kBow, bows[0], OrvenKit::List<int64_t>{bows[1], bows[2]});
    LoseAnswersAndResume();
    // The resume tells the whole bag again; the merge asked again is told as merged.
    reasons.Take();
    Mix(kBow, bows[0], {bows[1], bows[2]});
    expectOnly(reasons.Take(), Reason::EquipMix);

    threeBowsMore();
    reasons.Take();
    bag().RequestQuickMix();
    Exchange();
    expectOnly(reasons.Take(), Reason::QuickEquipMix);

    threeBowsMore();
    reasons.Take();
    bag().RequestQuickMix();
    LoseAnswersAndResume();
    reasons.Take();
    bag().RequestQuickMix();
    Exchange();
    expectOnly(reasons.Take(), Reason::QuickEquipMix);
    // Four merges, two of them asked twice, and one longbow from each.
    EXPECT_EQ(PiecesOf(kLongbow).size(), 4U);
}

TEST_F(EquipmentMixTest, AMergeThatBreaksItsRecipeIsRefusedAndTakesNothing)
{
    struct Case {
        std::string_view name;
        int32_t recipe;
        int64_t source;
        std::vector<int64_t> materials;
        // The lodestones given for this case, which must still be held after the refusal.
        int32_t lodestones;
        std::string_view tip;
    };
    // Each in the words of its own reason.
    const Case cases[] = {
        {"one bow short", kBow, kBowPiece, {7}, 0, "The number of materials is wrong"},
        {"the same bow twice", kBow, kBowPiece, {7, 7}, 0, "A material is missing"},
        {"the source as its own material", kBow, kBowPiece, {3, 7}, 0, "A material is missing"},
        {"a sword is no bow", kBow, kBowPiece, {7, kSword}, 0, "A material does not fit this merge"},
        {"the recipe of another piece", kBow, kSword, {7, 8}, 0, "This piece cannot be merged"},
        {"a piece that is not held", kBow, 99, {7, 8}, 0, "This piece cannot be merged"},
        {"a recipe of no row", 99999, kBowPiece, {7, 8}, 0, "This piece cannot be merged"},
        {"one lodestone for two places", 10201, kSword, {}, 1, "Not enough lodestones"},
        {"the worn wand as a material", 10201, kSword, {kWand}, 1, "A material is missing"},
    };
    int refusals = 0;
    Sig().Item.EquipMixFailed.Add(this, [&refusals] { ++refusals; });
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    ShownTips tips;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Give({{kLodestone, c.lodestones}});
        Mix(c.recipe, c.source, c.materials);
        log.Clear();
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
        EXPECT_EQ(PiecesOf(kBow).size(), 3U);
        EXPECT_TRUE(bag().GetEquip(kSword));
        EXPECT_TRUE(bag().GetEquip(kWand));
        EXPECT_EQ(Held(kLodestone), c.lodestones);
        // Takes the lodestones away again, or the last case would start with two instead of one
        // and its count would be off. The Exchange below lets the client see it before the next
        // case.
        OnServer([](DevServer::Player& player) {
            DevServer::Pay(player, {{kLodestone, DevServer::Held(player, kLodestone)}}, DevServer::kNoItemReason);
        });
        Exchange();
    }
    // Each case must raise the failure signal once; a missing or a doubled one shows up in the
    // sum.
    EXPECT_EQ(refusals, static_cast<int>(std::size(cases)));
}

TEST_F(EquipmentMixTest, TheQuickMergeMergesAllItCanAndThenNothing)
{
    int refusals = 0;
    Sig().Item.EquipMixFailed.Add(this, [&refusals] { ++refusals; });
    // One request covers both merges: bows 3, 7 and 8 become a longbow, and the sword takes two
    // lodestones for its missing weapons, leaving 3 - 2 = 1.
    Give({{kLodestone, 3}});
    bag().RequestQuickMix();
    Exchange();
    EXPECT_EQ(PiecesOf(kLongbow).size(), 1U);
    EXPECT_EQ(PiecesOf(kTrident).size(), 1U);
    EXPECT_EQ(Held(kLodestone), 1);
    EXPECT_TRUE(bag().GetEquip(kWand)) << "worn pieces are no sources of a quick merge";
    EXPECT_EQ(refusals, 0);

    // The bows and the sword are used up and the wand is worn, so the same request now ends in a
    // refusal, not in silence.
    bag().RequestQuickMix();
    Exchange();
    log.Clear();
    EXPECT_EQ(refusals, 1) << "nothing is left to merge";
}

} // namespace
