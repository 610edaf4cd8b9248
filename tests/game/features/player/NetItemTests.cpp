/*
 * Drives the bag, NetItem, with server messages and checks what it holds, which signals it raises,
 * which windows open and what is sent or logged. Item changes mostly carry new totals, from which
 * the bag works out the gains; gains from level-ups are held back until DelayUpdateLevelUpRewards
 * releases them. Worn pieces live in NetPlayer's slots, so the tests of wearing and merging look
 * at both managers. The reason sent with a change decides whether the window of the gains opens at
 * once, a second later or not at all.
 */
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/PlayerWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/BattleCache.h"
#include "game/messages/ItemMessages.h"
#include "game/signals/EquipSignals.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/MainTaskSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/EquipFortify.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr int8_t kGacha = 25;
constexpr int8_t kLevelUp = 6;
// The tests use this reason for a plain grant: a gain under it is counted and its window opens at
// once.
constexpr int8_t kNoKnownReason = 3;

// Brings the reason to the signed byte that the cases hold. A value above 127 would wrap round to
// a negative one.
constexpr int8_t Reason(Msg::ItemChangeType reason)
{
    return static_cast<int8_t>(reason);
}

/// Items 1001 and 1002 are counted in the bag; 201 is not, and the server sends its gains.
class NetItemTest : public ManagerTest {
protected:
    NetItemTest()
    {
        // A bag_type of 1 marks the items whose messages tell a total, 0 the one whose messages
        // tell a gain. Piece 5002 takes slots 1 and 2. An EquipFortify id is the slot times 100000
        // plus the level, so 200002 is slot 2 at level 2.
        LoadTables({{"Item", "id,bag_type\n1001,1\n1002,1\n201,0\n5001,2\n5002,2\n"},
                    {"Equip", "id,slot_use\n5001,1\n5002,1 2\n"},
                    {"EquipFortify", "id\n200002\n100003\n800001\n"},
                    {"EquipFortifyVibration", "id\n10\n"},
                    {"texts", "id,en\n1010029,No such piece\n1010094,Cannot merge\n"}});
        NetPlayer::Create();
        NetItem::Create();
        // Each signal adds its own letter, so a test compares the order of the signals as well as
        // their number.
        Sig().Item.CoinChange.Add(this, [this] { heard += 'C'; });
        Sig().Item.ItemChange.Add(this, [this] { heard += 'I'; });
        Sig().Item.EquipMixFailed.Add(this, [this] { heard += 'F'; });
        Sig().Player.ChangeEquip.Add(this, [this] { heard += 'E'; });
        Sig().MainTask.MainTaskChange.Add(this, [this] { heard += 'M'; });
    }
    ~NetItemTest() override
    {
        // The managers go in the reverse order of their creation, so NetPlayer is there for as
        // long as NetItem is.
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetItem& bag() { return NetItem::sharedInstance(); }

    std::string heard;
};

TEST_F(NetItemTest, AChangeCountsTheGainAgainstWhatIsHeld)
{
    // The cases below run on this one bag, without a reset, so each one's held counts start from
    // those of the case before.
    Receive(Wire::G2U_ItemList{.list = {{1001, 30}, {1002, 70}}, .equipList = {{9, 5001, 1}}});
    struct Case {
        std::string_view name;
        Wire::G2U_ItemChange change;
        std::vector<int32_t> held; // of 1001, 1002 and 201
        std::string heard;
    };
    const Case cases[] = {
        // The counters take the gain at once, as the window of the gains opens.
        {"a gain of 20 is shown", {.changeList = {{1001, 50}}, .reason = kNoKnownReason}, {50, 70, 0}, "CI"},
        {"a loss only sets the count", {.changeList = {{1002, 50}}, .reason = kNoKnownReason}, {50, 50, 0}, "CI"},
        {"a gain that is not counted is not stored", {.changeList = {{201, 9}}, .reason = kGacha}, {50, 50, 0}, "CI"},
        {"a known piece is neither shown nor replaced",
         {.equip = {{9, 5002, 7}}, .reason = kNoKnownReason},
         {50, 50, 0},
         "CI"},
        {"a level-up's gain waits", {.changeList = {{1001, 55}}, .reason = kLevelUp}, {50, 50, 0}, "CI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        Receive(c.change);
        EXPECT_THAT((std::vector{bag().GetItemNumByID(1001), bag().GetItemNumByID(1002), bag().GetItemNumByID(201)}),
                    testing::ElementsAreArray(c.held));
        EXPECT_EQ(heard, c.heard);
    }
    // The fourth case sent uid 9 again as a 5002 of level 7; the piece already held under that uid
    // stays as it was.
    EXPECT_EQ(bag().GetEquip(9)->m_cfgId, 5001);
    EXPECT_EQ(bag().GetItemsByType(1).Count(), 2);
    EXPECT_EQ(bag().GetItemsByType(0).Count(), 0);

    Receive(Wire::G2U_PlayerData{.data = {.level = 4, .power = 20}});
    Receive(Wire::G2U_PlayerExp{.level = 5});
    // The reason 6 is that of a level-up. What the message calls power is the player's energy,
    // told as a total: 26, not 20 + 26.
    Receive(Wire::G2U_PlayerEnergy{.power = 26, .reason = 6});
    heard.clear();
    bag().DelayUpdateLevelUpRewards();
    EXPECT_EQ(bag().GetItemNumByID(1001), 55);
    EXPECT_EQ(NetPlayer::sharedInstance().playerData().level, 5);
    EXPECT_EQ(NetPlayer::sharedInstance().playerData().energy, 26);
    // The release tells only the main tasks; the coin and item signals were already raised when
    // the held-back change came in.
    EXPECT_EQ(heard, "M");
    bag().DelayUpdateLevelUpRewards();
    EXPECT_EQ(bag().GetItemNumByID(1001), 55) << "released once";
}

TEST_F(NetItemTest, LevelUpsInARowHoldBackOnlyWhatEachAddedToTheTotal)
{
    // Four levels of 20 each, told as the totals 75 to 135 of an item held at 55, and of one not held yet.
    Receive(Wire::G2U_ItemList{.list = {{1001, 55}}});
    // Each gain is the total less what is held and what already waits: 75 - 55 = 20, then 95 - (55
    // + 20) = 20, and so on to 80. Measured against the held 55 alone, the gains would be 20, 40,
    // 60 and 80, and the release would end at 255 instead of 135.
    for (const int32_t total : {75, 95, 115, 135}) {
        Receive(Wire::G2U_ItemChange{.changeList = {{1001, total}, {1002, total - 55}}, .reason = kLevelUp});
    }
    EXPECT_EQ(bag().GetItemNumByID(1001), 55) << "held back until the level-up window opens";
    bag().DelayUpdateLevelUpRewards();
    EXPECT_EQ(bag().GetItemNumByID(1001), 135);
    EXPECT_EQ(bag().GetItemNumByID(1002), 80);

    // A total told while gains are held back includes them: the bag takes it, and the release adds nothing more.
    Receive(Wire::G2U_ItemChange{.changeList = {{1001, 155}}, .reason = kLevelUp});
    // The 155 left 155 - 135 = 20 waiting. The total of 150 already includes them, so they must be
    // dropped here, or the release would bring the bag to 170.
    Receive(Wire::G2U_ItemChange{.changeList = {{1001, 150}}, .reason = kNoKnownReason});
    bag().DelayUpdateLevelUpRewards();
    EXPECT_EQ(bag().GetItemNumByID(1001), 150);

    // An item that the bag does not count comes as its gain: held back, the bag then keeps it, and adds the next.
    for (const auto& [gain, held] : {std::pair{9, 9}, {4, 13}}) {
        // Under kGacha the first test leaves 201 at 0, but a gain held back for a level-up is
        // stored on release: 9, then 9 + 4 = 13.
        Receive(Wire::G2U_ItemChange{.changeList = {{201, gain}}, .reason = kLevelUp});
        EXPECT_EQ(bag().GetItemNumByID(201), held - gain);
        bag().DelayUpdateLevelUpRewards();
        EXPECT_EQ(bag().GetItemNumByID(201), held);
    }

    // Gains held back for an item that the bag has since dropped still count in its next total, so that the release
    // brings the bag to the total last told and no further.
    Receive(Wire::G2U_ItemChange{.changeList = {{1002, 100}}, .reason = kLevelUp});
    Receive(Wire::G2U_ItemDelete{.deleteList = {1002}});
    // The bag held 80, so the total of 100 left 20 waiting, and the deletion does not touch them.
    // This total therefore adds 130 - 20 = 110, and the release gives 130; with the 20 forgotten
    // it would give 150.
    Receive(Wire::G2U_ItemChange{.changeList = {{1002, 130}}, .reason = kLevelUp});
    EXPECT_EQ(bag().GetItemNumByID(1002), 0);
    bag().DelayUpdateLevelUpRewards();
    EXPECT_EQ(bag().GetItemNumByID(1002), 130);
}

TEST_F(NetItemTest, AnItemWithoutARowIsSkippedAndTheChangeStillTold)
{
    // The item without a row comes first, to show that the one after it is still counted.
    Receive(Wire::G2U_ItemChange{.changeList = {{777, 5}, {1001, 4}}, .reason = kGacha});
    EXPECT_EQ(log.Take("G2U_ItemChange: no Item row 777"), 1);
    EXPECT_EQ(bag().GetItemNumByID(777), 0);
    EXPECT_EQ(bag().GetItemNumByID(1001), 4);
    EXPECT_EQ(heard, "CI");
}

// The window of the gains lists what each grant added: an item by what its total grew, one new to the bag by its whole
// count, one that the bag does not count by the gain that the server sends, and each piece new to the bag.
TEST_F(NetItemTest, TheWindowOfTheGainsListsWhatEachGrantAdded)
{
    struct Case {
        std::string_view name;
        Wire::G2U_ItemChange change;
        std::vector<std::string> gains;
    };
    // One string stands for one window: items as id and gain in the order of the change, then
    // pieces as # and uid. A change that adds nothing opens no window, so its list is empty.
    const Case cases[] = {
        {"an item held", {.changeList = {{1001, 15}}}, {"1001x5"}},
        {"an item new to the bag", {.changeList = {{1002, 3}}}, {"1002x3"}},
        {"an item that the bag does not count", {.changeList = {{201, 9}}}, {"201x9"}},
        {"a gain beside a loss and a count that stays", {.changeList = {{1001, 4}, {1002, 7}, {1001, 4}}}, {"1002x7"}},
        {"a piece new to the bag beside one known", {.equip = {{9, 5002, 1}, {20, 5001, 2}}}, {"#20"}},
        {"items and a piece", {.changeList = {{1002, 2}, {1001, 11}}, .equip = {{21, 5002, 1}}}, {"1002x2 1001x1 #21"}},
        {"only a loss", {.changeList = {{1001, 4}}}, {}},
        {"a count that stays", {.changeList = {{1001, 10}}}, {}},
    };
    // The case is copied because its reason is filled in below, while the table is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        // The list replaces the whole bag: 1001 is back at 10 and 1002 is gone. That is why the
        // fourth case shows 1002x7, and not 7 less the 3 that the second case left.
        Receive(Wire::G2U_ItemList{.list = {{1001, 10}}, .equipList = {{9, 5001, 1}}});
        windows().gains.clear();
        c.change.reason = kNoKnownReason;
        Receive(c.change);
        EXPECT_EQ(windows().gains, c.gains);
    }
}

// The window of the gains opens at once for a plain grant; after a merge it waits a second, for the merge to be seen;
// a feature that shows its rewards in its own window, and a change that only took, open none.
TEST_F(NetItemTest, TheWindowOfTheGainsOpensAtOnceLaterAfterAMergeAndNeverForAQuietReward)
{
    struct Case {
        std::string_view name;
        int8_t reason;
        int32_t held; // of 1001, which was 10
        std::vector<Wire::Equip> equip;
        // Windows counted up to half a second, and after one and a half. The second number
        // includes the first, so 1, 1 is one window that opened at once and did not open again.
        int32_t atOnce, later;
    };
    // With 1001 left at 10 only the piece is a gain, which shows that a piece alone opens the
    // window, or is kept quiet, just as an item is.
    const Case cases[] = {
        {"a plain grant", kNoKnownReason, 15, {}, 1, 1},
        {"a plain grant of a piece", kNoKnownReason, 10, {{20, 5001, 1}}, 1, 1},
        {"a merge", 14, 10, {{21, 5001, 2}}, 0, 1},
        {"a quick merge", 34, 12, {}, 0, 1},
        {"a merge that only took", 14, 8, {}, 0, 0},
        {"a video's reward, after its effect", Reason(Msg::ItemChangeType::TV), 12, {}, 0, 1},
        {"a box opened from the bag", Reason(Msg::ItemChangeType::ItemUse), 12, {}, 1, 1},
        {"a draw, which its own window shows", kGacha, 15, {}, 0, 0},
        {"an arena's fight", 96, 15, {}, 0, 0},
        {"a level-up, shown with the level", kLevelUp, 15, {}, 0, 0},
        {"a level-up's piece, shown with the level too", kLevelUp, 10, {{22, 5001, 1}}, 0, 0},
        // Each of these ends in a window that lists what it paid.
        {"a main stage's end", Reason(Msg::ItemChangeType::MainStageChallenge), 15, {}, 0, 0},
        {"a daily activity's end", Reason(Msg::ItemChangeType::DailyActivityChallenge), 15, {}, 0, 0},
        {"a daily challenge's end", Reason(Msg::ItemChangeType::DailyChallenge), 15, {}, 0, 0},
        {"a collection raised a level", Reason(Msg::ItemChangeType::CollectionUpLv), 15, {}, 0, 0},
        {"a boss rush's end", Reason(Msg::ItemChangeType::BossRush), 15, {}, 0, 0},
        {"a boss rush challenge's end", Reason(Msg::ItemChangeType::BossRushChallenge), 15, {}, 0, 0},
        {"a partner's challenge", Reason(Msg::ItemChangeType::PartnerChallenge), 15, {}, 0, 0},
        {"a floor of the tower", Reason(Msg::ItemChangeType::TowerChallenge), 15, {}, 0, 0},
        {"a war game's ranking reward", Reason(Msg::ItemChangeType::WarGameRankReward), 15, {}, 0, 0},
        {"a war game's wave", Reason(Msg::ItemChangeType::WarGameWave), 15, {}, 0, 0},
        {"a collection's draw", Reason(Msg::ItemChangeType::CollectionGacha), 15, {}, 0, 0},
        {"an arena's ranking reward", Reason(Msg::ItemChangeType::ArenaRankReward), 15, {}, 0, 0},
        {"a rotating activity's draw", Reason(Msg::ItemChangeType::LoopActivityGacha), 15, {}, 0, 0},
        {"a rotating activity's first draw", Reason(Msg::ItemChangeType::LoopActivityGacha1), 15, {}, 0, 0},
        {"its second", Reason(Msg::ItemChangeType::LoopActivityGacha2), 15, {}, 0, 0},
        {"its third", Reason(Msg::ItemChangeType::LoopActivityGacha3), 15, {}, 0, 0},
        {"its fourth", Reason(Msg::ItemChangeType::LoopActivityGacha4), 15, {}, 0, 0},
        {"a change that only took", kNoKnownReason, 3, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Receive(Wire::G2U_ItemList{.list = {{1001, 10}}});
        windows().opened.clear();
        Receive(Wire::G2U_ItemChange{.changeList = {{1001, c.held}}, .equip = c.equip, .reason = c.reason});
        EXPECT_EQ(std::ranges::count(windows().opened, "GetItemWindow"), c.atOnce);
        // Half a second falls short of the second that a merge waits, and the full second after it
        // takes the time well past it.
        RunSeconds(0.5);
        EXPECT_EQ(std::ranges::count(windows().opened, "GetItemWindow"), c.atOnce);
        RunSeconds(1);
        EXPECT_EQ(std::ranges::count(windows().opened, "GetItemWindow"), c.later);
        // A level-up case leaves its gains waiting. They are released and the bag emptied, so that
        // nothing reaches the next case.
        bag().DelayUpdateLevelUpRewards();
        bag().Init();
    }
}

TEST_F(NetItemTest, DeletionsAndANewLogin)
{
    Receive(Wire::G2U_ItemList{.list = {{1001, 3}, {1002, 4}}, .equipList = {{9, 5001, 1}, {10, 5001, 1}}});
    // Nothing is held under 404; it is passed over and 1001 still goes.
    Receive(Wire::G2U_ItemDelete{.deleteList = {1001, 404}});
    Receive(Wire::G2U_ItemUidDelete{.deleteList = {10}});
    EXPECT_FALSE(bag().GetItemById(1001));
    EXPECT_EQ(bag().GetItemNumByID(1002), 4);
    EXPECT_FALSE(bag().GetEquip(10));
    // One pair for each of the two deletions; the list at login raises none of these signals.
    EXPECT_EQ(heard, "CICI");
    Receive(Wire::G2U_ItemDelete{});
    Receive(Wire::G2U_ItemUidDelete{});
    EXPECT_EQ(heard, "CICI") << "a deletion without its list does nothing";
    Receive(Wire::G2U_ItemDelete{.deleteList = {1002}});
    EXPECT_FALSE(bag().GetItemById(1002)) << "a list of one";
    Receive(Wire::G2U_EquipFortify{.list = {{1, 2}}});
    // Init clears the levels of the slots along with the items and pieces; a slot without a level
    // reads as 0.
    bag().Init();
    EXPECT_EQ(bag().GetItemsDic().Count(), 0);
    EXPECT_EQ(bag().GetEquipsDic().Count(), 0);
    EXPECT_EQ(bag().GetEquipFortify(1), 0);
}

TEST_F(NetItemTest, WearingAndMergingChangeThePlayersSlots)
{
    NetPlayer& player = NetPlayer::sharedInstance();
    Receive(Wire::G2U_ItemList{.equipList = {{9, 5001, 1}, {10, 5002, 1}}});
    bag().RequestSetEquip(1, 9);
    EXPECT_EQ(TakeSent<Wire::U2G_Equip>().at(0).id, 9);

    // The fields are the slot, the uid and the result. A refusal leaves the slot empty, logs its
    // text and raises no signal, so only the two accepted results below make up EIEI.
    Receive(Wire::G2U_EquipResult{1, 9, -1});
    EXPECT_FALSE(player.GetEquipBySlot(1));
    EXPECT_EQ(log.Take("No such piece"), 1);
    Receive(Wire::G2U_EquipResult{1, 9, 0});
    Receive(Wire::G2U_EquipResult{2, 10, 0});
    // The weapon is the piece in slot 1, given by its row's id and not by its uid 9.
    EXPECT_EQ(player.GetWeaponId(), 5001);
    EXPECT_EQ(heard, "EIEI");
    // A piece of several slots forgets the saved battle, whose key needs a login that this test has not.
    EXPECT_EQ(log.Take(BattleCache::kNoUserLine), 1);

    // The merge used up the piece of slot 2.
    heard.clear();
    // The deletion comes before the result of the merge and does not empty the slot by itself. A
    // refused result leaves the slot as it is; the accepted one clears slot 2, whose piece is no
    // longer in the bag, and keeps slot 1, whose piece is.
    Receive(Wire::G2U_ItemUidDelete{.deleteList = {10}});
    Receive(Wire::G2U_EquipMixResult{.result = -2});
    EXPECT_TRUE(player.GetEquipBySlot(2));
    Receive(Wire::G2U_EquipMixResult{.result = 0});
    EXPECT_FALSE(player.GetEquipBySlot(2));
    EXPECT_TRUE(player.GetEquipBySlot(1));
    EXPECT_EQ(player.GetEquipSlotsByIdDic().Count(), 1);
    // CI comes from the deletion, F from the refused merge and E from the accepted one.
    EXPECT_EQ(heard, "CIFE");
    EXPECT_EQ(log.Take("Cannot merge"), 1);

    // A uid of 0 takes off whatever the slot holds.
    Receive(Wire::G2U_EquipResult{1, 0, 0});
    EXPECT_EQ(player.GetWeaponId(), 0);
    EXPECT_FALSE(player.GetEquipBySlot(1)) << "taken off, the slot is empty";
}

TEST_F(NetItemTest, LevelsOfPiecesAndSlots)
{
    Receive(Wire::G2U_ItemList{.equipList = {{9, 5001, 3}}});
    // The fields are the uid, the new level and the result, so the refused 8 leaves the piece at
    // level 3.
    Receive(Wire::G2U_EquipUpLvResult{9, 8, -3});
    EXPECT_EQ(bag().GetEquip(9)->m_level, 3);
    Receive(Wire::G2U_EquipUpLvResult{9, 8, 0});
    EXPECT_EQ(bag().GetEquip(9)->m_level, 8);
    Receive(Wire::G2U_EquipResetLvResult{9, 0});
    EXPECT_EQ(bag().GetEquip(9)->m_level, 1);
    // No piece has the uid 404, and the message must pass without one.
    Receive(Wire::G2U_EquipUpLvResult{404, 8, 0});

    struct Case {
        std::vector<Wire::EquipFortify> levels;
        int32_t weakestId;
    };
    // The lowest level wins, and among equals the lowest slot: slots 2 and 3 are both at 2 in the
    // first case, which gives 200002. The second case leaves out slot 7 and finds no row.
    const Case cases[] = {
        {{{1, 3}, {2, 2}, {3, 2}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}}, 200002},
        {{{1, 3}, {2, 2}, {3, 2}, {4, 5}, {5, 5}, {6, 5}, {8, 5}}, 0},
        {{{1, 3}, {2, 3}, {3, 4}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}}, 100003},
        {{{1, 3}, {2, 3}, {3, 4}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 1}}, 800001},
    };
    for (const Case& c : cases) {
        // Each list replaces the levels before it. Were they merged, slot 7 would keep its 5 in
        // the second case and the answer would still be 200002.
        Receive(Wire::G2U_EquipFortify{.list = c.levels});
        const Row<DBConfig::EquipFortify> weakest = bag().GetMinLvEquipFortify();
        EXPECT_EQ(weakest ? weakest->id : 0, c.weakestId);
    }
    int32_t refined = 0;
    Sig().Equip.RefineEquipSlot.Add(this, [&](int32_t slot) { refined = slot; });
    Receive(Wire::G2U_EquipFortifyUpResult{{7, 6}, -3});
    // The last case above left slot 7 at 5, and the refused 6 does not change it.
    EXPECT_EQ(bag().GetEquipFortify(7), 5);
    Receive(Wire::G2U_EquipFortifyUpResult{{7, 6}, 0});
    EXPECT_EQ(bag().GetEquipFortify(7), 6);
    EXPECT_EQ(refined, 7);
}

TEST_F(NetItemTest, ChoosingNothingSendsNothing)
{
    // The choice is empty, so the use of an item on the next line is the only message sent.
    bag().RequestSelectItem(1001, {});
    bag().RequestUseItem(1001, 2);
    EXPECT_THAT(TakeSentNames(), ElementsAre("U2G_UseItem"));
    Receive(Wire::G2U_UseItemFailed{-4});
    Receive(Wire::G2U_ItemSelectResult{-1});
    EXPECT_EQ(log.Take("G2U_UseItemFailed ,reason:-4"), 1);
    EXPECT_EQ(log.Take("G2U_ItemSelectResult error code:-1"), 1);
}

} // namespace
