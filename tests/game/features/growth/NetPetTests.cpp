/*
 * Plays the server to the pets' service: Receive feeds it messages, TakeSent and TakeSentNames
 * show what it asks for, and the log and two signal counters show its side effects. A snapshot,
 * G2U_PetInfo, sets up pets, line-up and factory slots; result messages then change them, and the
 * tests read the objects that GetPet and GetGachaData hand out. The requests share one gate, which
 * an answer or a snapshot opens. Tables are short CSV texts, so an expected number can be traced
 * to its row. The services are singletons, created and destroyed around each test.
 */
#include "devserver/wire/MedalWire.h"
#include "devserver/wire/PetWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/PetData.h"
#include "game/features/growth/PetGachaData.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/messages/PetMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/PetSignals.h"
#include "game/signals/Sig.h"
#include "kit/base/runtime/text/Format.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <functional>
#include <string_view>

using namespace TansyGame;
using namespace Testing;
using testing::ElementsAre;
using testing::Pair;
using testing::UnorderedElementsAre;

namespace {

/// Pet 7 has slots at 1, 2 and 4 of four (4 opens at level 10) and levels of group 3. Pets 8 and 300 have no slots.
/// The line-up's positions open at player levels 1 and 20, and the third at 40 with a medal of level 3.
class NetPetTest : public ManagerTest {
protected:
    NetPetTest()
    {
        // Property entries count only in their column's own shape. In PetsLv a pair is right, so
        // the three numbers of "2 5 9" are dropped; in PetsBreak three are right, so "4 0 30"
        // gives property 4 the value 30 and "4 30" in row 702 gives nothing.
        LoadTables({{"Global", "id,clint_value_3\nPetsUnlockLv,1 0; 20 0; 40 3\n"},
                    {"Pets", "id,slot_max,group_lv\n7,4,3\n8,0,3\n300,0,3\n"},
                    {"PetsSlot", "id,pets_id,order,unlock_lv\n71,7,1,1\n72,7,2,1\n74,7,4,10\n"},
                    {"PetsLv", "id,group_id,lv,base_prop\n3001,3,1,1 100; 2 5 9; 1 50\n3002,3,2,1 200\n"},
                    {"PetsBreak", "id,pets_id,brek,add_prop\n701,7,1,4 0 30\n702,7,2,4 30\n"},
                    {"Medal", "id,level\n1,1\n2,2\n3,3\n"}});
        NetPlayer::Create();
        NetMedal::Create();
        NetPet::Create();
        Sig().Pet.UpdatePetProperty.Add(this, [this] { ++propertyChanges; });
        Sig().Pet.PetFightStateChanged.Add(this, [this] { ++lineUpChanges; });
    }
    ~NetPetTest() override
    {
        // The reverse of the order of creation, so that the pets' service, which looks at the
        // player's and the medal's levels, goes while both still exist.
        NetPet::Destroy();
        NetMedal::Destroy();
        NetPlayer::Destroy();
    }

    static NetPet& pets() { return NetPet::sharedInstance(); }
    // Writes the level straight into the player's data, without a message; the line-up checks read
    // it on their next call.
    static void SetPlayerLevel(int32_t level) { NetPlayer::sharedInstance().playerData().level = level; }

    // Counts signals, not changed values: a toggle that alters nothing still adds one.
    int propertyChanges = 0;
    int lineUpChanges = 0;
};

TEST_F(NetPetTest, TheSnapshotBuildsPetsWithTheirSlotsAndBonuses)
{
    // A pet on the wire is id, level, break level and learned slots; a slot is position, skill and
    // skill level. Position 3 has no PetsSlot row and pet 55 no Pets row, so neither enters the
    // model.
    Receive(Wire::G2U_PetInfo{.info = {{7, 1, 1, {{1, 12, 0}, {2, 13, 4}, {3, 99, 2}}}, {55, 1, 0, {}}}, .upPet = {7}});
    const auto pet = pets().GetPet(7);
    ASSERT_TRUE(pet);
    EXPECT_TRUE(pet->isActive());
    // The keys come from the slot rows, not from the message: slot 4 is there although the
    // snapshot says nothing of it.
    EXPECT_THAT(pet->slots().Keys(), ElementsAre(1, 2, 4));
    EXPECT_FALSE(pet->GetSlot(3)) << "no slot row at 3";
    EXPECT_FALSE(pet->IsSlotUnlocked(4)) << "opens at level 10";
    // An effect id is the skill times 1000 plus the skill's level: skill 12 at level 0, read as 1,
    // gives 12001, and skill 13 at level 4 gives 13004.
    EXPECT_EQ(pet->GetSlot(1)->effectId(), 12001) << "level 0 reads as 1";
    EXPECT_EQ(pet->GetSlot(2)->effectId(), 13004);
    EXPECT_EQ(pet->GetActivedAndUnlockedSlots().Count(), 2);
    EXPECT_THAT(pet->GetlevelUpProps(), ElementsAre(Pair(1, 100))) << "the first bonus of a property wins";
    EXPECT_THAT(pet->GetBreakProps(), ElementsAre(Pair(4, 30)));
    EXPECT_THAT(pets().fightPets(), ElementsAre(7));

    // Break level 1 becomes 2, so the bonuses now come from row 702 in place of 701; nothing of
    // the earlier row stays.
    pet->BreakSuccess();
    EXPECT_EQ(pet->GetBreakProps().Count(), 0) << "a break row of two entries gives nothing";
    // The rise counts from the level as read, 1, not from the stored 0, and so ends at 2.
    pet->SlotLevelUp(1);
    EXPECT_EQ(pet->GetSlot(1)->effectlv(), 2);

    EXPECT_FALSE(pets().GetPet(0));
    EXPECT_FALSE(pets().GetPet(55));
    // A pet with a row that the snapshot lacks is made on request, inactive and at level 1, and
    // stays out of the active count.
    const auto fresh = pets().GetPet(8);
    EXPECT_FALSE(fresh->isActive());
    EXPECT_EQ(fresh->level(), 1);
    EXPECT_EQ(pets().GetPetActiveCount(), 1);
}

/// A pet's card and its strengthening window show the slots that are open and have learned a skill: an open slot that
/// has learned none is left out, and a slot opens at exactly its level.
TEST_F(NetPetTest, ThePetsShownSlotsAreThoseOpenWithASkillLearned)
{
    struct Case {
        // The pet's own level, which is held against the slot rows' unlock_lv.
        uint16_t level;
        std::vector<Wire::PetSlot> slots;
        std::vector<int32_t> shown;
    };
    // At level 10 slots 1, 2 and 4 are open, so the first case leaves out 2 and 4 for want of a
    // skill. In the last, slot 4 has skill 14, but level 9 is one short of its 10.
    for (const Case& c : {Case{10, {{1, 12, 0}}, {1}}, Case{10, {{1, 12, 0}, {4, 14, 0}}, {1, 4}},
                          Case{9, {{1, 12, 0}, {4, 14, 0}}, {1}}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.slots.size() << " learned");
        // A snapshot has to replace what the round before left: the last one takes the pet back
        // from level 10 to 9.
        Receive(Wire::G2U_PetInfo{.info = {{7, c.level, 1, c.slots}}});
        std::vector<int32_t> shown;
        for (const auto& slot : pets().GetPet(7)->GetActivedAndUnlockedSlots()) {
            shown.push_back(slot->pos());
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(NetPetTest, RequestsGoOneAtATimeAndEveryAnswerOpensTheGate)
{
    Receive(Wire::G2U_PetInfo{.info = {{300, 1, 0, {}}}});
    pets().PetLevelUp(300, 2);
    // Dropped, not kept for later: the level-up already holds the gate.
    pets().ActivePet(300);
    EXPECT_EQ(TakeSent<Wire::U2G_PetUpLevel>().at(0).cfgId, 300) << "ids above 127 are sent whole";
    EXPECT_TRUE(TakeSent<Wire::U2G_PetActive>().empty());

    // The refusal carries the asked level 2 as well, so the handler must look at the result before
    // it takes over the level.
    Receive(Wire::G2U_PetUpLevelResult{300, 2, Msg::PetLevelRefusal::kTooFew});
    EXPECT_EQ(
        log.Take(OrvenKit::StringUtils::Format(NetPet::kLevelLines.failure, int32_t{Msg::PetLevelRefusal::kTooFew})),
        1);
    EXPECT_EQ(pets().GetPet(300)->level(), 1);
    EXPECT_EQ(propertyChanges, 0);

    pets().PetLevelUp(300, 2);
    ASSERT_EQ(TakeSent<Wire::U2G_PetUpLevel>().size(), 1U);
    // Pet 300 has no slots, so this changes nothing: the one property change counted below is the
    // level-up's.
    pets().PetSlotFixCancelSave(300, 1, 5);
    Receive(Wire::G2U_PetUpLevelResult{300, 2, 0});
    EXPECT_EQ(pets().GetPet(300)->level(), 2);
    // 200 alone, not 100 plus 200: a level's row replaces the one before it.
    EXPECT_THAT(pets().GetPet(300)->GetlevelUpProps(), ElementsAre(Pair(1, 200))) << "the bonus of its new level";
    EXPECT_EQ(propertyChanges, 1);
}

/// Every request of the pets waits for the answer to the one before it, whichever it was; each answer, a refusal too,
/// lets the next one go, and an answer of success changes the pet's figures where it has any.
TEST_F(NetPetTest, EachRequestWaitsForTheAnswerToTheLastAndEveryAnswerLetsTheNextGo)
{
    // Slot 1 of pet 7 has a learned skill for the roll, save and slot level cases to act on. Pet 8
    // is absent because the first case activates it.
    Receive(Wire::G2U_PetInfo{.info = {{7, 1, 0, {{1, 12, 0}}}}, .gacha = {{1, 0, 0, 0, false}}});
    struct Case {
        std::string_view sent;
        std::function<void()> request;
        std::function<void(int8_t result)> answer;
        // UpdatePetProperty signals that a success raises; a refusal raises none.
        int changesFigures;
        // The log lines expected of the answers; with an empty success line, a success is not
        // checked for one.
        NetPet::Outcome lines;
    };
    const Case cases[] = {
        {"U2G_PetActive", [] { pets().ActivePet(8); }, [this](int8_t r) { Receive(Wire::G2U_PetActiveResult{8, r}); },
         1, NetPet::kHatchLines},
        {"U2G_PetUpLevel", [] { pets().PetLevelUp(7, 2); },
         [this](int8_t r) { Receive(Wire::G2U_PetUpLevelResult{7, 2, r}); }, 1, NetPet::kLevelLines},
        {"U2G_PetBreak", [] { pets().PetBreak(7); }, [this](int8_t r) { Receive(Wire::G2U_PetBreakResult{7, r}); }, 1,
         NetPet::kBreakLines},
        {"U2G_PetSlot", [] { pets().PetSlotFix(7, 1); },
         [this](int8_t r) { Receive(Wire::G2U_PetSlotResult{7, 1, 13, r}); }, 1, NetPet::kRollLines},
        {"U2G_PetSlotSave", [] { pets().PetSlotFixSave(7, 1); },
         [this](int8_t r) { Receive(Wire::G2U_PetSlotSaveResult{7, 1, 13, r}); }, 1, NetPet::kRollSaveLines},
        {"U2G_PetSlotUpLevel", [] { pets().PetSlotLevelUp(7, 1); },
         [this](int8_t r) { Receive(Wire::G2U_PetSlotUpLevelResult{7, 1, r}); }, 1, NetPet::kSlotLevelLines},
        {"U2G_PetUp", [] { pets().PetUp(7); }, [this](int8_t r) { Receive(Wire::G2U_PetUpResult{7, r}); }, 1,
         NetPet::kLineUpLines},
        {"U2G_PetGachaBegin", [] { pets().PetGachaBegin(1, false); },
         [this](int8_t r) { Receive(Wire::G2U_PetGachaBeginResult{1, false, r}); }, 0, NetPet::kFactoryBeginLines},
        {"U2G_PetGacha",
         [] { pets().PetGacha(1, 0); },
         [this](int8_t r) { Receive(Wire::G2U_PetGachaResult{1, r, {}}); },
         0,
         // A collect from a factory whose slot the client lacks is no production done.
         {"", NetPet::kFactoryLines.failure}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        // The refusal comes first: the second round's request can go only if the refusal opened
        // the gate. The success then leaves it open for the next case.
        for (const int8_t result : {int8_t{1}, int8_t{0}}) {
            c.request();
            // All nine are tried, the one that is waiting included. The next round again finds
            // nothing but c.sent among the names, so a request made at a closed gate is dropped
            // rather than queued.
            for (const Case& other : cases) {
                other.request();
            }
            EXPECT_THAT(TakeSentNames(), ElementsAre(c.sent)) << "the others wait for its answer";
            const int changesBefore = propertyChanges;
            c.answer(result);
            EXPECT_EQ(propertyChanges - changesBefore, result == 0 ? c.changesFigures : 0);
            if (result != 0 || !c.lines.success.empty()) {
                EXPECT_EQ(log.Take(result == 0 ? std::string(c.lines.success)
                                               : OrvenKit::StringUtils::Format(c.lines.failure, int32_t{result})),
                          1)
                    << int{result};
            }
        }
        log.Clear();
    }
    pets().PetUp(7);
    EXPECT_THAT(TakeSentNames(), ElementsAre("U2G_PetUp")) << "the last answer let it go";
    // PetUp has no answer yet; the snapshot stands in for it.
    Receive(Wire::G2U_PetInfo{.info = {{7, 1, 0, {{1, 12, 0}}}}});
    pets().PetBreak(7);
    EXPECT_THAT(TakeSentNames(), ElementsAre("U2G_PetBreak")) << "a snapshot lets the next go too";

    // A success for a pet that the client does not hold changes no figure.
    const int changesBefore = propertyChanges;
    Receive(Wire::G2U_PetUpLevelResult{9, 2, 0});
    Receive(Wire::G2U_PetBreakResult{9, 0});
    Receive(Wire::G2U_PetSlotResult{9, 1, 13, 0});
    Receive(Wire::G2U_PetSlotSaveResult{9, 1, 13, 0});
    Receive(Wire::G2U_PetSlotUpLevelResult{9, 1, 0});
    EXPECT_EQ(propertyChanges, changesBefore);
}

TEST_F(NetPetTest, AnActivationOfAPetThatNoWindowLookedAtActivatesIt)
{
    std::vector<int32_t> activated;
    Sig().Pet.PetActive.Add(this, [&](int32_t id) { activated.push_back(id); });
    // The snapshot holds pet 7 alone; 8 is activated before anything asked for it.
    Receive(Wire::G2U_PetInfo{.info = {{7, 1, 1, {}}}});
    // The handler has to make pet 8 from its row by itself and cannot count on an earlier GetPet.
    Receive(Wire::G2U_PetActiveResult{.cfgId = 8, .result = 0});
    EXPECT_THAT(activated, ElementsAre(8));
    EXPECT_EQ(propertyChanges, 1);
    ASSERT_TRUE(pets().GetPet(8));
    EXPECT_TRUE(pets().GetPet(8)->isActive());
    EXPECT_EQ(pets().GetPetActiveCount(), 2);

    // An answer for an id without a pet's row makes nothing.
    Receive(Wire::G2U_PetActiveResult{.cfgId = 55, .result = 0});
    EXPECT_THAT(activated, ElementsAre(8));
    EXPECT_FALSE(pets().GetPet(55));
}

TEST_F(NetPetTest, LineUpPositionsFollowThePlayersAndTheMedalsLevels)
{
    struct Case {
        int32_t playerLevel, medalLevel;
        int32_t positions;
    };
    // The medal's level stays from round to round, so the cases without a medal message, marked
    // -1, come before those with one. Level 25 has passed 1 and 20 and gives two positions; level
    // 40 gives a third only with medal level 3, and medal level 2 takes it away again.
    for (const Case& c : {Case{25, -1, 2}, Case{19, -1, 1}, Case{40, -1, 2}, Case{40, 3, 3}, Case{40, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << c.playerLevel << " " << c.medalLevel);
        SetPlayerLevel(c.playerLevel);
        if (c.medalLevel >= 0) {
            Receive(Wire::G2U_MedalInfo{.level = static_cast<int8_t>(c.medalLevel)});
        }
        EXPECT_EQ(NetPet::CheckFightMaxNum(), c.positions);
    }
}

TEST_F(NetPetTest, TheLineUpToggleAddsWhileAPositionIsFree)
{
    // Level 25 opens two positions and the snapshot fills one, so a single further pet makes the
    // line-up full.
    SetPlayerLevel(25);
    Receive(Wire::G2U_PetInfo{.info = {{7, 1, 0, {}}, {8, 1, 0, {}}, {300, 1, 0, {}}}, .upPet = {7}});
    EXPECT_EQ(pets().CheckFightState(7), PetFightState::InLineUp);
    EXPECT_EQ(pets().CheckFightState(8), PetFightState::PlaceFree);

    // One message serves both directions: a success adds a pet that is outside the line-up and
    // removes one that is in it.
    Receive(Wire::G2U_PetUpResult{8, 0});
    EXPECT_THAT(pets().fightPets(), ElementsAre(7, 8));
    EXPECT_EQ(pets().CheckFightState(7), PetFightState::InLineUp) << "in it, though it is full";
    EXPECT_EQ(pets().CheckFightState(300), PetFightState::LineUpFull);
    Receive(Wire::G2U_PetUpResult{300, 0});
    EXPECT_THAT(pets().fightPets(), ElementsAre(7, 8)) << "full";
    Receive(Wire::G2U_PetUpResult{7, Msg::PetUpRefusal::kInactive});
    EXPECT_EQ(
        log.Take(OrvenKit::StringUtils::Format(NetPet::kLineUpLines.failure, int32_t{Msg::PetUpRefusal::kInactive})),
        1);
    Receive(Wire::G2U_PetUpResult{7, 0});
    EXPECT_THAT(pets().fightPets(), ElementsAre(8));
    // Pet 8 in and pet 7 out. The snapshot, the toggle at a full line-up and the refusal do not
    // count.
    EXPECT_EQ(lineUpChanges, 2);
    EXPECT_EQ(propertyChanges, 3) << "every successful toggle, also one that changes nothing";
}

TEST_F(NetPetTest, AFactorySlotCountsItsProductions)
{
    LoadTables({{"PetsGacha", "id,cost_time,immediately,overclock_immediately,count_limt\n1,30,5,8,3\n"},
                {"PetsGachaGroup", "id,reset_count\n11,0\n12,1\n"}});
    // A factory entry is id, count, end time, total and continuous flag: slot 1 starts with one
    // production towards its limit and four in total.
    Receive(Wire::G2U_PetInfo{.gacha = {{1, 1, 0, 4, false}, {2, 0, 0, 0, false}}});
    const auto slot = pets().GetGachaData(1);
    EXPECT_EQ(slot->count(), 1);
    EXPECT_EQ(slot->time(), 0.0F);

    Receive(Wire::G2U_PetGachaBeginResult{1, false, 0});
    // cost_time is in minutes and time() in seconds: 30 x 60 = 1800. Skipping is priced by the
    // minute, 30 x 5 = 150, or 30 x 8 = 240 for a continuous production.
    EXPECT_EQ(slot->time(), 1800.0F);
    EXPECT_EQ(slot->speedCostNum(), 150);
    Receive(Wire::G2U_PetGachaBeginResult{1, true, 0});
    EXPECT_EQ(slot->speedCostNum(), 240) << "the continuous rate";

    Receive(Wire::G2U_PetGachaResult{1, 0, {11}});
    EXPECT_EQ(slot->count(), 2) << "the second of a limit of three";
    EXPECT_EQ(slot->totalCount(), 5);
    // The count is worked out reward by reward: the first 11 takes it from 2 to the limit of 3 and
    // so to 0, the second makes it 1, and 12, with its reset_count, sets it to 0. The total is
    // never reset here and grows by three, from 5 to 8.
    Receive(Wire::G2U_PetGachaResult{1, 0, {11, 11, 12}});
    EXPECT_EQ(slot->count(), 0) << "the third, then one, then a reward that starts the count again";
    EXPECT_EQ(slot->totalCount(), 8);
    EXPECT_EQ(slot->time(), 0.0F);
}

TEST_F(NetPetTest, AFactorySlotWithoutItsRowStartsWithoutALength)
{
    LoadTables({{"PetsGacha", "id,cost_time,immediately\n1,30,5\n"}});
    // The factory window asks for each of its three slots, whether the tables hold it or not.
    const auto slot = pets().GetGachaData(2);
    const auto other = pets().GetGachaData(1);
    ASSERT_EQ(slot->cfg(), nullptr);
    Receive(Wire::G2U_PetGachaBeginResult{2, false, 0});
    Receive(Wire::G2U_PetGachaBeginResult{2, true, 0});
    EXPECT_EQ(log.Take("pet factory 2 is not in the tables"), 1) << "told once";
    EXPECT_TRUE(slot->continueState());
    EXPECT_EQ(slot->time(), 0.0F);
    EXPECT_EQ(slot->speedCostNum(), 0);
    // The end time, not the time left, shows that the slot has begun: time stays 0 for want of a
    // length.
    EXPECT_GT(slot->endTime(), 0.0F) << "begun, waiting for the server's draw";
    // Lets the ticks run, which must not take the time left below 0.
    RunSeconds(2);
    EXPECT_EQ(slot->time(), 0.0F);

    Receive(Wire::G2U_PetGachaBeginResult{1, false, 0});
    EXPECT_EQ(other->time(), 1800.0F) << "a slot with its row counts as before";
}

/// The slots outlive the pets' service where a window still holds one; their countdowns end with the service.
TEST_F(NetPetTest, AFactorysCountdownEndsWithThePets)
{
    LoadTables({{"PetsGacha", "id,cost_time,immediately\n1,30,5\n"}});
    const auto slot = pets().GetGachaData(1);
    Receive(Wire::G2U_PetGachaBeginResult{1, false, 0});
    RunSeconds(1);
    const float left = slot->time();
    ASSERT_LT(left, 1800.0F) << "counting down";
    // The slot held here lives on, so a countdown left running would still lower its time. The
    // fixture's destructor calls Destroy again, which therefore has to work without an instance
    // too.
    NetPet::Destroy();
    RunSeconds(2);
    EXPECT_EQ(slot->time(), left);
}

TEST_F(NetPetTest, AFactoryCountsDownToTheSecondAtTodaysServerTime)
{
    LoadTables({{"PetsGacha", "id,cost_time,immediately\n1,30,5\n"}});
    constexpr int32_t kNow = 1'700'000'000;
    // The wire gives an absolute end time, so the server's clock must be set before the snapshot
    // is turned into time left.
    GameTime::SetServerTime(kNow);
    Receive(Wire::G2U_PetInfo{.gacha = {{.cfgId = 1, .canGachaTime = kNow + 90}}});
    // The difference has to be taken before the value becomes a float: near 1.7 billion a float
    // moves in steps of 128, so kNow + 90 would be rounded to kNow + 128 and leave 128 seconds.
    EXPECT_EQ(pets().GetGachaData(1)->time(), 90.0F);
    // A production found running is priced as it is found, not only from its first second's tick: its factory window
    // would offer it free meanwhile.
    EXPECT_EQ(pets().GetGachaData(1)->speedCostNum(), 10) << "two minutes begun, at 5 each";
}

} // namespace
