/*
 * Drives the client's pet manager against the development server and checks what each request
 * changes, costs, logs and shows. A test grants items on the server with Hold, makes a request
 * through Pets(), and lets Exchange carry it there and the answer back; before that the client
 * shows nothing of the result. Logging in again reads the state anew from the server, which proves
 * that client and server agree. Tables of refusals pair a request with its result code and tip.
 * The last test skips the server and plays the answers in directly.
 */
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Medal.h"
#include "devserver/game/features/Player.h"
#include "devserver/wire/PetWire.h"
#include "engine/core/Clock.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/PetData.h"
#include "game/features/growth/PetGachaData.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/messages/PetMessages.h"
#include "game/net/Send.h"
#include "game/signals/PetSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <string_view>

using namespace TansyGame;
using namespace Testing;

namespace {

// Item ids of the sample's tables. The rows written out in the fixtures below repeat these
// numbers, such as 2302 and 2304 in the factory's cycle, so a change here must be made there too.
constexpr int32_t kEgg = 2301;
constexpr int32_t kTreat = 2302;
constexpr int32_t kCrystal = 2303;
constexpr int32_t kRune = 2304;
constexpr int32_t kDust = 2305;
// Ids of pets, not of items: they go to Pet() and to the requests, never to Held().
constexpr int32_t kEmber = 1;
constexpr int32_t kHoot = 2;

/// The sample's pets against the development server: Ember (1) hatches from 5 eggs, levels to 5 before its first
/// break-through (a crystal and 500 gold), and rolls its slots for a rune each, from the effect groups 1, 2 and 3.
/// One fight place is open below level 10.
/// A request refused: what it is, how it is asked, the failure logged, the result code sent and the tip shown.
struct Refusal {
    std::string_view what;
    std::function<void()> ask;
    std::string_view failure;
    // Zero marks a step that succeeds and just readies the state for the rows after it; the loop
    // that runs such rows then looks for no failure in the log.
    int32_t result;
    std::string_view tip;
};

class PetServerTest : public ManagerTest {
protected:
    // Derived fixtures pass their own tables here. The login comes last because its answers are
    // taken in by the managers created before it. Tables can also be loaded again later, as the
    // overclock test does for each case.
    explicit PetServerTest(const InlineTables& tables = {})
    {
        LoadSampleTables(tables);
        NetPlayer::Create();
        NetItem::Create();
        NetPet::Create();
        LogIn();
    }
    ~PetServerTest() override
    {
        // The other three managers go in the reverse of the order in which they were created.
        // NetMedal, which the constructor does not create, is torn down before them.
        NetMedal::Destroy();
        NetPet::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    // Adds to what the player has and does not set it: 4 eggs and then 1 more make the 5 that
    // Ember costs. The grant happens on the server, so Held sees it only after the Exchange.
    void Hold(std::vector<DevServer::Wire::Item> items)
    {
        OnServer([&](DevServer::Player& player) { Give(player, items, DevServer::kNoItemReason); });
        Exchange();
    }
    // Serves for a pet not hatched as well: its data is there with isActive() false, which is how
    // a refused hatch is checked.
    static Engine::Shared<PetData> Pet(int32_t id) { return NetPet::sharedInstance().GetPet(id); }
    static int32_t Held(int32_t item) { return NetItem::sharedInstance().GetItemNumByID(item); }
    static NetPet& Pets() { return NetPet::sharedInstance(); }
};

TEST_F(PetServerTest, ActivateLevelAndBreakThroughForWhatTheRowsCost)
{
    std::vector<int32_t> activated;
    Sig().Pet.PetActive.Add(this, [&](int32_t id) { activated.push_back(id); });

    // Short of eggs: refused with nothing paid and no signal.
    Hold({{kEgg, 4}});
    Pets().ActivePet(kEmber);
    Exchange();
    EXPECT_EQ(log.Take("error code -3"), 1) << "too few items";
    EXPECT_TRUE(activated.empty());
    EXPECT_FALSE(Pet(kEmber)->isActive());
    EXPECT_EQ(Held(kEgg), 4);

    Hold({{kEgg, 1}, {kTreat, 100}, {DevServer::kGold, 5000}, {kCrystal, 1}});
    Pets().ActivePet(kEmber);
    Exchange();
    EXPECT_EQ(activated, std::vector<int32_t>{kEmber});
    EXPECT_EQ(Held(kEgg), 0);

    // Levels 1 to 5 cost 2, 4, 6 and 8 treats; 5 is the first stage's cap, so a sixth level is refused.
    for (int32_t level = 2; level <= 5; ++level) {
        // The second argument is the level asked for, not the one the pet is at, so the first
        // request of a pet at level 1 asks for 2.
        Pets().PetLevelUp(kEmber, level);
        Exchange();
    }
    EXPECT_EQ(Pet(kEmber)->level(), 5);
    EXPECT_EQ(Held(kTreat), 100 - 2 - 4 - 6 - 8);
    Pets().PetLevelUp(kEmber, 6);
    Exchange();
    EXPECT_EQ(log.Take("error code -7"), 1) << "at the stage's cap";

    Pets().PetBreak(kEmber);
    Exchange();
    EXPECT_EQ(Pet(kEmber)->breakLevel(), 1);
    EXPECT_EQ(Held(kCrystal), 0);
    // The same request that was refused with -7 a moment ago now passes, because the break-through
    // has moved the cap.
    Pets().PetLevelUp(kEmber, 6);
    Exchange();
    EXPECT_EQ(Pet(kEmber)->level(), 6);

    // What the server keeps comes back at the next login.
    LogIn();
    EXPECT_EQ(Pet(kEmber)->level(), 6);
    EXPECT_EQ(Pet(kEmber)->breakLevel(), 1);
}

TEST_F(PetServerTest, EachLevelBreakAndSlotLevelPaysBothOfItsCostsAndTheLastSlotOpensAtItsLevel)
{
    // Enough for the whole run with known remainders. Seven levels take 2+4+6+8+10+12+14 = 56
    // treats and leave 44; their gold is 100+200+...+700 = 2800, which with the break-through's
    // 500 and the slot's 200 leaves 6500.
    Hold({{kEgg, 5}, {kTreat, 100}, {DevServer::kGold, 10000}, {kCrystal, 1}, {kRune, 3}, {kDust, 2}});
    Pets().ActivePet(kEmber);
    Exchange();
    struct Case {
        std::string_view what;
        std::function<void()> request;
        // What the player has after the request, not what the request cost. Each case goes on from
        // the one before, so the rows cannot be reordered or dropped without reckoning the later
        // ones anew.
        int32_t level, breakLevel, treats, gold, crystals;
    };
    // Level L costs 2L treats and 100L gold; the first break-through a crystal and 500 gold, at the stage's cap only.
    const Case cases[] = {
        {"level 2", [] { Pets().PetLevelUp(kEmber, 2); }, 2, 0, 98, 9900, 1},
        {"level 3", [] { Pets().PetLevelUp(kEmber, 3); }, 3, 0, 94, 9700, 1},
        {"level 4", [] { Pets().PetLevelUp(kEmber, 4); }, 4, 0, 88, 9400, 1},
        {"a break-through a level short of the cap", [] { Pets().PetBreak(kEmber); }, 4, 0, 88, 9400, 1},
        {"level 5", [] { Pets().PetLevelUp(kEmber, 5); }, 5, 0, 80, 9000, 1},
        {"the break-through", [] { Pets().PetBreak(kEmber); }, 5, 1, 80, 8500, 0},
        {"level 6", [] { Pets().PetLevelUp(kEmber, 6); }, 6, 1, 70, 8000, 0},
        {"level 7", [] { Pets().PetLevelUp(kEmber, 7); }, 7, 1, 58, 7400, 0},
        {"level 8", [] { Pets().PetLevelUp(kEmber, 8); }, 8, 1, 44, 6700, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.request();
        Exchange();
        // The break-through refused at level 4 leaves its line in the log. That case is judged by
        // its levels and amounts staying as they were, not by its code.
        log.Clear();
        EXPECT_EQ(Pet(kEmber)->level(), c.level);
        EXPECT_EQ(Pet(kEmber)->breakLevel(), c.breakLevel);
        EXPECT_EQ(Held(kTreat), c.treats);
        EXPECT_EQ(Held(DevServer::kGold), c.gold);
        EXPECT_EQ(Held(kCrystal), c.crystals);
    }
    // Ember's third and last slot opens at level 8; a slot's first strengthening costs 2 dust and 200 gold.
    Pets().PetSlotFix(kEmber, 3);
    Exchange();
    // Which group came up does not matter here, just that one did: a slot without a first roll
    // cannot be strengthened.
    EXPECT_GT(Pet(kEmber)->GetSlot(3)->effectGroupId(), 0);
    Pets().PetSlotLevelUp(kEmber, 3);
    Exchange();
    // A rolled slot starts at effect level 1, so one strengthening makes it 2.
    EXPECT_EQ(Pet(kEmber)->GetSlot(3)->effectlv(), 2);
    EXPECT_EQ(Held(kDust), 0);
    EXPECT_EQ(Held(DevServer::kGold), 6500);
}

TEST_F(PetServerTest, KeepAFirstRollAndHoldAReRollUntilItIsSaved)
{
    // Three runes for three rolls: the first, the one thrown away and the one saved. The dust and
    // the gold pay for a single strengthening.
    Hold({{kEgg, 5}, {kRune, 3}, {kDust, 2}, {DevServer::kGold, 200}});
    ASSERT_TRUE(Pet(kEmber)); // the list reads every pet before a card can be tapped
    Pets().ActivePet(kEmber);
    Exchange();
    Pets().PetSlotFix(kEmber, 1);
    Exchange();
    // The first roll needs no save, as there is no earlier group to choose against; it is the
    // slot's group at once.
    EXPECT_EQ(Pet(kEmber)->GetSlot(1)->effectGroupId(), 1);

    // A re-roll that is thrown away leaves the first group, here and on the server.
    Pets().PetSlotFix(kEmber, 1);
    Exchange();
    EXPECT_EQ(Pet(kEmber)->GetSlot(1)->effectGroupId(), 2) << "shown until the player decides";
    // No Exchange follows: the cancel shows on the client right away. The server is checked by the
    // login further down, which still gives group 1.
    Pets().PetSlotFixCancelSave(kEmber, 1, 1);
    EXPECT_EQ(Pet(kEmber)->GetSlot(1)->effectGroupId(), 1);
    Pets().PetSlotFixSave(kEmber, 2);
    Exchange();
    EXPECT_EQ(log.Take("error code -2"), 1) << "not the slot being rolled";
    LogIn();
    EXPECT_EQ(Pet(kEmber)->GetSlot(1)->effectGroupId(), 1);

    // A saved one stays; a strengthening costs the dust of the level it leaves.
    Pets().PetSlotFix(kEmber, 1);
    Exchange();
    Pets().PetSlotFixSave(kEmber, 1);
    Exchange();
    LogIn();
    EXPECT_EQ(Pet(kEmber)->GetSlot(1)->effectGroupId(), 2);
    EXPECT_EQ(Held(kRune), 0);
    Pets().PetSlotLevelUp(kEmber, 1);
    Exchange();
    EXPECT_EQ(Pet(kEmber)->GetSlot(1)->effectlv(), 2);
    EXPECT_EQ(Held(kDust), 0);

    // Slot 2 opens at pet level 3.
    Pets().PetSlotFix(kEmber, 2);
    Exchange();
    EXPECT_EQ(log.Take("error code -7"), 1);
}

TEST_F(PetServerTest, ASavedReRollIsNoLongerHeldToSave)
{
    // One rune for the first roll, which is kept at once, and one for the re-roll, which has to
    // wait for a save.
    Hold({{kEgg, 5}, {kRune, 2}});
    Pets().ActivePet(kEmber);
    Exchange();
    Pets().PetSlotFix(kEmber, 1);
    Exchange();
    Pets().PetSlotFix(kEmber, 1);
    Exchange();
    Pets().PetSlotFixSave(kEmber, 1);
    Exchange();
    EXPECT_EQ(Pet(kEmber)->GetSlot(1)->effectGroupId(), 2);
    // The answer to the first save has arrived, so this is a new request and not a repeat of a
    // lost one. The server has dropped the held roll by then and answers as if nothing had been
    // rolled.
    Pets().PetSlotFixSave(kEmber, 1);
    Exchange();
    EXPECT_EQ(log.Take("error code -2"), 1) << "nothing is held to save";
}

// A request whose answer the link lost is sent again as the session resumes, past the one-at-a-time gate, which stays
// closed until an answer comes.
TEST_F(PetServerTest, AHatchARollAndASaveWhoseAnswersWereLostAreAnsweredAsTheyWereAndPaidOnce)
{
    // Exactly one hatch, and a rune more than the three rolls below, so a second payment for any
    // repeated request would show in the amounts checked.
    Hold({{kEgg, 5}, {kRune, 4}});
    ASSERT_TRUE(Pet(kEmber));
    Pets().ActivePet(kEmber);
    // There is no Exchange before this: the request is made, its answer is lost with the link, and
    // the client still waits for it when the session is back.
    LoseAnswersAndResume();
    Send<Msg::U2G_PetActive>({.cfgId = kEmber});
    Exchange();
    EXPECT_TRUE(Pet(kEmber)->isActive());
    EXPECT_EQ(Held(kEgg), 0);

    // The first roll, then a re-roll: each paid once, and the group rolled shown.
    for (const int32_t group : {1, 2}) {
        SCOPED_TRACE(group);
        Pets().PetSlotFix(kEmber, 1);
        LoseAnswersAndResume();
        Send<Msg::U2G_PetSlot>({.cfgId = kEmber, .pos = 1});
        Exchange();
        EXPECT_EQ(Pet(kEmber)->GetSlot(1)->effectGroupId(), group);
        EXPECT_EQ(Held(kRune), 4 - group);
    }

    // The re-roll is kept; the save comes again.
    Pets().PetSlotFixSave(kEmber, 1);
    LoseAnswersAndResume();
    Send<Msg::U2G_PetSlotSave>({.cfgId = kEmber, .pos = 1});
    Exchange();
    EXPECT_EQ(Pet(kEmber)->GetSlot(1)->effectGroupId(), 2);

    // The gate is open again, and the next roll, asked anew, rolls and pays.
    Pets().PetSlotFix(kEmber, 1);
    Exchange();
    EXPECT_EQ(Pet(kEmber)->GetSlot(1)->effectGroupId(), 3);
    EXPECT_EQ(Held(kRune), 1);
    LogIn();
    EXPECT_EQ(Pet(kEmber)->GetSlot(1)->effectGroupId(), 2) << "the roll kept, the last one waiting";
}

TEST_F(PetServerTest, PutPetsIntoTheOpenPlacesAndTakeThemOut)
{
    // Five eggs hatch Ember, and the three left are enough for Hoot.
    Hold({{kEgg, 8}});
    for (const int32_t pet : {kEmber, kHoot}) {
        Pets().ActivePet(pet);
        Exchange();
    }
    Pets().PetUp(kEmber);
    Exchange();
    EXPECT_EQ(Pets().CheckFightState(kEmber), PetFightState::InLineUp);
    Pets().PetUp(kHoot);
    Exchange();
    EXPECT_EQ(log.Take("error code -2"), 1) << "the one open place is taken";
    // A pet outside the line-up reports whether there is room for it, so Hoot's state depends on
    // Ember's place: LineUpFull while Ember is in, and able to go in once Ember is out.
    EXPECT_EQ(Pets().CheckFightState(kHoot), PetFightState::LineUpFull);

    // PetUp works both ways: for a pet already in the line-up, the same call takes it out and
    // frees the place.
    Pets().PetUp(kEmber);
    Exchange();
    EXPECT_EQ(Pets().CheckFightState(kEmber), PetFightState::PlaceFree);
    Pets().PetUp(kHoot);
    Exchange();
    LogIn();
    EXPECT_EQ(Pets().fightPets().Count(), 1);
    EXPECT_EQ(Pets().fightPets()[0], kHoot);
}

// The second place wants level 10 and the first medal: the server opens the places that the client shows open.
TEST_F(PetServerTest, TheMedalOpensTheSecondPlaceOnTheServerAsOnTheClient)
{
    Hold({{kEgg, 8}});
    for (const int32_t pet : {kEmber, kHoot}) {
        Pets().ActivePet(pet);
        Exchange();
    }
    struct Case {
        int32_t level;
        int32_t medal;
        int32_t places;
    };
    // Level and medal are both needed: level 10 without a medal and level 9 with one leave a
    // single place, and only the last case opens two.
    for (const Case& each : {Case{10, 0, 1}, Case{9, 1, 1}, Case{10, 1, 2}}) {
        // Written straight into the server's records, so the client knows nothing of it until the
        // login that follows.
        OnServer([&](DevServer::Player& player) {
            DevServer::Record(player).level = each.level;
            DevServer::Medal(player).level = each.medal;
        });
        LogIn();
        const OrvenKit::List<int32_t> held = Pets().fightPets();
        for (const int32_t pet : held) {
            // Empties the line-up that the case before left, since PetUp takes out a pet that is
            // in. Without this the second case would find its one place taken already.
            Pets().PetUp(pet);
            Exchange();
        }
        ASSERT_EQ(Pets().CheckFightMaxNum(), each.places) << "level " << each.level << ", medal " << each.medal;
        for (const int32_t pet : {kEmber, kHoot}) {
            // Asks only where the client shows a free place. An error in the log would therefore
            // mean that the server opens fewer places than the client. With one place, Ember goes
            // in and Hoot, now LineUpFull, is not asked for.
            if (Pets().CheckFightState(pet) == PetFightState::PlaceFree) {
                Pets().PetUp(pet);
                Exchange();
            }
        }
        EXPECT_EQ(log.Take("error code"), 0) << "level " << each.level << ", medal " << each.medal;
        EXPECT_EQ(Pets().fightPets().Count(), each.places);
        LogIn();
        EXPECT_EQ(Pets().fightPets().Count(), each.places) << "as the server holds it";
    }
}

TEST_F(PetServerTest, RunAFactoryAndFinishItEarlyForDiamonds)
{
    std::vector<int32_t> begun;
    Sig().Pet.PetGachaBegin.Add(this, [&](int32_t id) { begun.push_back(id); });
    // One run's 500 gold and 100 over. The second begin could not be paid for, yet it is refused
    // with -3 and not the -4 of missing items, so a running factory is noticed before the cost is
    // looked at.
    Hold({{DevServer::kGold, 600}, {DevServer::kDiamonds, 10}});
    Pets().PetGachaBegin(1, false);
    Exchange();
    EXPECT_EQ(begun, std::vector<int32_t>{1});
    EXPECT_EQ(Held(DevServer::kGold), 100);
    Pets().PetGachaBegin(1, false);
    Exchange();
    EXPECT_EQ(log.Take("error code -3"), 1) << "started already";

    // A run of a minute: collecting now is refused, and finishing it costs the minute's 2 diamonds.
    Pets().PetGacha(1, 0);
    Exchange();
    EXPECT_EQ(log.Take("error code -3"), 1) << "not yet";
    // The clock has not moved, so the whole minute is still left: 1 minute at 2 diamonds takes 10
    // to 8.
    Pets().PetGacha(1, 1);
    Exchange();
    EXPECT_EQ(Held(DevServer::kDiamonds), 8);
    EXPECT_EQ(Held(kTreat), 5) << "the first reward of the cycle";
}

TEST_F(PetServerTest, AFactoryNotRunningYieldsNothingWhetherCollectedOrFinished)
{
    // Diamonds enough to finish a run, so that the refusal of type 1 cannot come from a lack of
    // them.
    Hold({{DevServer::kDiamonds, 10}});
    for (const int32_t type : {0, 1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(Gained([type] { Pets().PetGacha(1, type); }), (std::map<int32_t, int32_t>{}));
        log.Clear();
    }
}

TEST_F(PetServerTest, AFactorysRunsYieldItsCycleInOrderAndItsLastRowStartsItAgain)
{
    // Factory 1's cycle: 5 treats, then a rune, its last row; each run of a minute costs 500 gold.
    Hold({{DevServer::kGold, 1500}});
    // The answer names the row paid, by which the game keeps the factory's place in its cycle.
    struct Case {
        std::string_view name;
        // Running totals of the items, and the count the client keeps after the run. The count
        // goes back to 0 with the cycle's last row, so the three runs show 1, 0 and 1.
        int32_t treats, runes, place;
    };
    const Case cases[] = {
        {"the first run", 5, 0, 1},
        {"the second, the cycle's last", 5, 1, 0},
        {"the third, the cycle's first again", 10, 1, 1},
    };
    Pets().GetGachaData(1); // as the factory's window opens
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pets().PetGachaBegin(1, false);
        Exchange();
        // A run that is not overclocked lasts 60 seconds, and the test moves the clock instead of
        // waiting.
        Engine::Clock::Advance(60);
        Pets().PetGacha(1, 0);
        Exchange();
        EXPECT_EQ(Held(kTreat), c.treats);
        EXPECT_EQ(Held(kRune), c.runes);
        EXPECT_EQ(Pets().GetGachaData(1)->count(), c.place);
    }
    EXPECT_EQ(Held(DevServer::kGold), 0) << "three runs begun";
}

/// Factory 1's cycle of three rows, the second of which starts it again.
class FactoryOfAResetInItsMiddleTest : public PetServerTest {
protected:
    // The rows pay 5 treats, a rune and an egg. The 1 in reset_count stands on the middle row, so
    // the cycle runs 101, 102, 101 and the egg's row is out of reach.
    FactoryOfAResetInItsMiddleTest()
        : PetServerTest({{"PetsGachaGroup", "id,group_id,item_id,item_num,reset_count\n"
                                            "101,1,2302,5,0\n102,1,2304,1,1\n103,1,2301,1,0\n"}})
    {}
};

TEST_F(FactoryOfAResetInItsMiddleTest, ARowThatStartsTheCycleAgainDoesSoBeforeTheRowsAfterIt)
{
    Hold({{DevServer::kGold, 1500}});
    // Three runs are the fewest that tell the two orders apart: without the reset the third would
    // pay the egg, with it the treats come again.
    for (int run = 0; run < 3; ++run) {
        Pets().PetGachaBegin(1, false);
        Exchange();
        Engine::Clock::Advance(60);
        Pets().PetGacha(1, 0);
        Exchange();
    }
    EXPECT_EQ(Held(kTreat), 5 + 5) << "the first row, and again after the second";
    EXPECT_EQ(Held(kRune), 1);
    EXPECT_EQ(Held(kEgg), 0) << "the third row is never reached";
}

/// Factory 1 overclocked: 1500 gold for a run three times as fast, and 4 diamonds a minute to finish it early.
class OverclockedFactoryTest : public PetServerTest {
protected:
    // The plain run costs 500 gold and takes 60 seconds. Overclocked it costs 1500, takes 60 / 3 =
    // 20 seconds, and a finish costs 4 diamonds a minute in place of 2.
    OverclockedFactoryTest()
        : PetServerTest({{"PetsGacha", "id,cost_item,cost_num,cost_time,count_limt,immediately,overclock_cost,"
                                       "overclock_num,overclock_immediately,unlock_lv\n"
                                       "1,201,500,1,5,2,1500,3,4,1"}})
    {}
};

TEST_F(OverclockedFactoryTest, ARunCostsItsOwnPriceEndsInAThirdOfTheTimeAndIsFinishedForItsMinutesLeft)
{
    Hold({{DevServer::kGold, 3000}, {DevServer::kDiamonds, 10}});
    Pets().PetGachaBegin(1, true);
    Exchange();
    EXPECT_EQ(Held(DevServer::kGold), 1500);
    // Twenty seconds: collected at none left, and not a second before.
    Engine::Clock::Advance(19);
    Pets().PetGacha(1, 0);
    Exchange();
    EXPECT_EQ(log.Take("error code -3"), 1) << "not yet";
    // 19 + 1 = 20 seconds, the first moment at which nothing is left of the run.
    Engine::Clock::Advance(1);
    Pets().PetGacha(1, 0);
    Exchange();
    EXPECT_EQ(Held(kTreat), 5);

    // Ten seconds left are a minute to pay.
    Pets().PetGachaBegin(1, true);
    Exchange();
    // 10 of the 20 seconds are left. A part of a minute is paid as a whole one, so 4 diamonds go
    // and 10 become 6.
    Engine::Clock::Advance(10);
    Pets().PetGacha(1, 1);
    Exchange();
    EXPECT_EQ(Held(DevServer::kDiamonds), 6);
    EXPECT_EQ(Held(kRune), 1);
    LogIn();
    EXPECT_EQ(Pets().GetGachaData(1)->totalCount(), 2) << "the runs in all";
}

// Factory 1's run of a minute for 500 gold, overclocked at each price and speed: an overclock without a price of its
// own costs the run's, one without a speed of its own takes the run's time, and a run not overclocked is the run's.
TEST_F(PetServerTest, AnOverclockPaysItsOwnPriceAndRunsAtItsOwnSpeedWhereItHasThem)
{
    struct Case {
        // As written in the factory's row. A price of 0 falls back to the run's 500, while 1 is a
        // price like any other and is taken as it stands. A speed of 0 and a speed of 1 both give
        // the run's 60 seconds.
        int32_t overclockCost, overclockSpeed;
        bool overclocked;
        int32_t paid, seconds;
    };
    for (const Case& c : {Case{1500, 3, true, 1500, 20}, Case{1, 3, true, 1, 20}, Case{0, 3, true, 500, 20},
                          Case{1500, 2, true, 1500, 30}, Case{1500, 1, true, 1500, 60}, Case{1500, 0, true, 1500, 60},
                          Case{1500, 3, false, 500, 60}}) {
        SCOPED_TRACE(testing::Message() << c.overclockCost << " gold, speed " << c.overclockSpeed
                                        << (c.overclocked ? ", overclocked" : ""));
        // Loads the factory's row anew for each case while the player and the managers stay, so
        // items and the place in the cycle carry over from one case to the next.
        LoadSampleTables({{"PetsGacha", fmt::format("id,cost_item,cost_num,cost_time,count_limt,immediately,"
                                                    "overclock_cost,overclock_num,overclock_immediately,unlock_lv\n"
                                                    "1,201,500,1,5,2,{},{},4,1",
                                                    c.overclockCost, c.overclockSpeed)}});
        Hold({{DevServer::kGold, 1500}});
        // Gold left from earlier cases adds up: the third case starts with what the 1 gold run did
        // not spend. The price is therefore measured as a difference and not as a fixed remainder.
        const int32_t gold = Held(DevServer::kGold);
        Pets().PetGachaBegin(1, c.overclocked);
        Exchange();
        EXPECT_EQ(gold - Held(DevServer::kGold), c.paid);
        // Stops one second short of the expected end: at speed 3 that is 19 seconds, where a
        // collect must still fail, and the one second added below must make it pass.
        Engine::Clock::Advance(c.seconds - 1);
        Pets().PetGacha(1, 0);
        Exchange();
        EXPECT_EQ(log.Take("error code -3"), 1) << "a second short";
        Engine::Clock::Advance(1);
        // The cycle pays treats on one run and a rune on the next, so the two are added up: either
        // reward raises the sum.
        const int32_t yielded = Held(kTreat) + Held(kRune);
        Pets().PetGacha(1, 0);
        Exchange();
        EXPECT_GT(Held(kTreat) + Held(kRune), yielded) << "collected";
        // Take removes the lines it counts, so the refusal taken above is not found again, and an
        // error here would belong to the second collect.
        EXPECT_EQ(log.Take("error code"), 0);
    }
}

TEST_F(PetServerTest, EachRequestForAPetNotHatchedOrASlotNotRolledIsRefusedWithItsOwnTip)
{
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    // Just enough for Ember, so Hoot stays unhatched for the cases that need such a pet.
    Hold({{kEgg, 5}});
    Pets().ActivePet(kEmber);
    Exchange();
    ASSERT_TRUE(Pet(kEmber)->isActive());
    constexpr std::string_view kHatchFirst = "Hatch this pet first.";
    using Case = Refusal;
    // No runes, treats, dust or crystals are held, so the codes also show an order: a pet not
    // hatched is refused as such before any cost is looked at.
    const Case cases[] = {
        {"a level of a pet not hatched", [] { Pets().PetLevelUp(kHoot, 2); }, NetPet::kLevelLines.failure, -2,
         kHatchFirst},
        {"a break of a pet not hatched", [] { Pets().PetBreak(kHoot); }, NetPet::kBreakLines.failure, -2, kHatchFirst},
        {"a roll of a pet not hatched", [] { Pets().PetSlotFix(kHoot, 1); }, NetPet::kRollLines.failure, -2,
         kHatchFirst},
        {"a slot's level of a pet not hatched", [] { Pets().PetSlotLevelUp(kHoot, 1); },
         NetPet::kSlotLevelLines.failure, -2, kHatchFirst},
        {"a slot's level before its first roll", [] { Pets().PetSlotLevelUp(kEmber, 1); },
         NetPet::kSlotLevelLines.failure, -3, "There is no next level."},
        {"a save with nothing rolled", [] { Pets().PetSlotFixSave(kEmber, 1); }, NetPet::kRollSaveLines.failure, -2,
         "That is not the slot being rolled."},
    };
    ShownTips tips;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.ask();
        Exchange();
        EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(c.failure, c.result)), 1) << "the server's answer";
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }
}

// Each refusal of a pet's growth is sent for its own reason, and said in its own words.
TEST_F(PetServerTest, EachRefusalOfAPetsGrowthIsSentForItsReasonAndSaidInItsTip)
{
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    constexpr int32_t kNoPet = 99;
    constexpr int32_t kDragon = 3;
    using Case = Refusal;
    const std::function<void()> hatched = [this] {
        // 5 eggs for Ember and 20 for the dragon. None may be left, which the last line of the
        // test checks.
        Hold({{kEgg, 25}});
        for (const int32_t pet : {kEmber, kDragon}) {
            Pets().ActivePet(pet);
            Exchange();
        }
    };
    const std::function<void()> atFive = [this] {
        // Exactly the price of four levels: 2+4+6+8 = 20 treats and 100+200+300+400 = 1000 gold.
        // The next row asks for level 6 with no treats and is still refused for the stage, not for
        // the cost.
        Hold({{kTreat, 20}, {DevServer::kGold, 1000}});
        for (const int32_t level : {2, 3, 4, 5}) {
            Pets().PetLevelUp(kEmber, level);
            Exchange();
        }
    };
    const std::function<void()> rolled = [this] {
        // A single rune, so it has to come after the row that is refused for want of one. The
        // loop's own Exchange sends the roll.
        Hold({{kRune, 1}});
        Pets().PetSlotFix(kEmber, 1);
    };
    // Ember's second stage, from its break-through, ends at level 10, its levels' last.
    const std::function<void()> atTheLast = [this] {
        // More than is needed: levels 6 to 10 take 10+12+14+16+18 = 70 treats, and the gold is
        // 3500 and the break-through's 500. Treats and gold remain, so the refusal of level 11
        // cannot be for the cost.
        Hold({{kCrystal, 1}, {kTreat, 200}, {DevServer::kGold, 10000}});
        Pets().PetBreak(kEmber);
        Exchange();
        for (const int32_t level : {6, 7, 8, 9, 10}) {
            Pets().PetLevelUp(kEmber, level);
            Exchange();
        }
    };
    // Levels 1 and 2 of the slot cost 2 and 4 dust and 200 and 400 gold; level 3 is its last.
    const std::function<void()> toTheTop = [this] {
        Hold({{kDust, 6}, {DevServer::kGold, 600}});
        // Two of the three requests succeed and take the slot from level 1 to 3. The third finds
        // no further level, and it is that refusal which the row expects.
        for (int32_t level = 1; level <= 3; ++level) {
            Pets().PetSlotLevelUp(kEmber, 1);
            Exchange();
        }
    };
    // The rows run in order on one player, and the steps between the refusals prepare those after
    // them. Moving a row changes what the player holds when it runs, and with it the code that
    // comes back.
    const Case cases[] = {
        {"no such pet hatched", [] { Pets().ActivePet(kNoPet); }, NetPet::kHatchLines.failure, -1,
         "There is no such pet."},
        {"a hatch without its eggs", [] { Pets().ActivePet(kEmber); }, NetPet::kHatchLines.failure, -3,
         "Not enough items."},
        {"Ember and the dragon hatched", hatched, "", 0, ""},
        {"Ember hatched again", [] { Pets().ActivePet(kEmber); }, NetPet::kHatchLines.failure, -2,
         "This pet has hatched already."},
        {"no such pet's level", [] { Pets().PetLevelUp(kNoPet, 2); }, NetPet::kLevelLines.failure, -1,
         "There is no such pet."},
        {"a level skipped", [] { Pets().PetLevelUp(kEmber, 3); }, NetPet::kLevelLines.failure, -3,
         "The pet is not at that level."},
        {"a level without its treats", [] { Pets().PetLevelUp(kEmber, 2); }, NetPet::kLevelLines.failure, -5,
         "Not enough items."},
        {"Ember at the first stage's top", atFive, "", 0, ""},
        {"a level past the stage", [] { Pets().PetLevelUp(kEmber, 6); }, NetPet::kLevelLines.failure, -7,
         "The top level is reached."},
        {"no such pet's break", [] { Pets().PetBreak(kNoPet); }, NetPet::kBreakLines.failure, -1,
         "There is no such pet."},
        {"a break below the stage's top", [] { Pets().PetBreak(kDragon); }, NetPet::kBreakLines.failure, -3,
         "The pet is not at that level."},
        {"a break without its crystal", [] { Pets().PetBreak(kEmber); }, NetPet::kBreakLines.failure, -5,
         "Not enough items."},
        {"Ember broken through to its last level", atTheLast, "", 0, ""},
        {"a level past the last", [] { Pets().PetLevelUp(kEmber, 11); }, NetPet::kLevelLines.failure, -4,
         "There is no next level."},
        {"a break past the last", [] { Pets().PetBreak(kEmber); }, NetPet::kBreakLines.failure, -6,
         "The top level is reached."},
        {"no such pet's roll", [] { Pets().PetSlotFix(kNoPet, 1); }, NetPet::kRollLines.failure, -1,
         "There is no such pet."},
        {"a roll past Ember's three slots", [] { Pets().PetSlotFix(kEmber, 4); }, NetPet::kRollLines.failure, -3,
         "The pet has no slot there."},
        {"a slot of level 3 at level 1", [] { Pets().PetSlotFix(kDragon, 2); }, NetPet::kRollLines.failure, -7,
         "The pet's level is too low."},
        {"a roll without its rune", [] { Pets().PetSlotFix(kEmber, 1); }, NetPet::kRollLines.failure, -5,
         "Not enough items."},
        {"no such pet's slot level", [] { Pets().PetSlotLevelUp(kNoPet, 1); }, NetPet::kSlotLevelLines.failure, -1,
         "There is no such pet."},
        {"Ember's first slot rolled", rolled, "", 0, ""},
        {"a slot's level without its dust", [] { Pets().PetSlotLevelUp(kEmber, 1); }, NetPet::kSlotLevelLines.failure,
         -5, "Not enough items."},
        {"the slot's level past its third", toTheTop, NetPet::kSlotLevelLines.failure, -4,
         "The slot is at its top level."},
    };
    ShownTips tips;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.ask();
        Exchange();
        // A preparing step has no failure to look for. What it logs, if anything, is cleared below
        // so that it is not counted for the next row.
        if (c.result != 0) {
            EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(c.failure, c.result)), 1) << "the server's answer";
        }
        log.Clear();
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }
    // Confirms that the preparing steps did succeed, as they are not checked in the loop.
    EXPECT_EQ(Pet(kEmber)->level(), 10);
    EXPECT_EQ(Held(kEgg), 0);
}

/// The sample's factories and a fourth, open from level 1 for 100 gold, whose cycle has no reward.
class PetFactoryRefusalsTest : public PetServerTest {
protected:
    PetFactoryRefusalsTest() : PetServerTest(Tables()) {}

    /// The tables, with a bag whose currencies' tab holds two kinds where `twoKinds`.
    static InlineTables Tables(bool twoKinds = false)
    {
        InlineTables tables = SampleTables({"PetsGacha"});
        // Appended to the sample's own rows, so factories 1 and 2 keep their prices and levels for
        // the other cases.
        tables.at("PetsGacha") += "4,3635401,3635411,3635421,201,100,1,5,2,300,3,1,1513003\n";
        if (twoKinds) {
            // The 2 in maxCell limits the first tab to two kinds. Gold and diamonds take both,
            // which leaves no place for treats.
            tables.emplace("ItemBag", "id,name,showUI,maxCell\n1,0,0,2\n2,3953002,1,\n3,3953003,1,\n");
        }
        return tables;
    }
};

TEST_F(PetFactoryRefusalsTest, EachRefusalOfAFactoryIsSentForItsReasonSaidInItsTipAndPaysNothing)
{
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    constexpr int32_t kNoFactory = 9;
    using Case = Refusal;
    // Returns the request instead of making it. The factory's id is captured by value, because the
    // closure is called long after this helper has returned.
    const auto begin = [](int32_t factory) { return [factory] { Pets().PetGachaBegin(factory, false); }; };
    const auto finish = [](int32_t factory) { return [factory] { Pets().PetGacha(factory, 1); }; };
    const Case cases[] = {
        {"no such factory begun", begin(kNoFactory), NetPet::kFactoryBeginLines.failure, -1,
         "There is no such factory."},
        {"factory 2 below its level 5", begin(2), NetPet::kFactoryBeginLines.failure, -2,
         "The factory is not open yet."},
        {"factory 1 without its 500 gold", begin(1), NetPet::kFactoryBeginLines.failure, -4, "Not enough items."},
        {"no such factory finished", finish(kNoFactory), NetPet::kFactoryLines.failure, -1,
         "There is no such factory."},
        {"a pet not hatched put in the line-up", [] { Pets().PetUp(kEmber); }, NetPet::kLineUpLines.failure, -1,
         "There is no such pet."},
    };
    ShownTips tips;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gained makes the request and sees its answer through, so no Exchange follows; an empty
        // map means that the amounts held are the same as before.
        EXPECT_EQ(Gained(c.ask), (std::map<int32_t, int32_t>{}));
        EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(c.failure, c.result)), 1) << "the server's answer";
        log.Clear();
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }

    // Runs begun: a minute left to finish costs 2 diamonds, one short; a cycle of nothing yields nothing.
    Hold({{DevServer::kGold, 700}, {DevServer::kDiamonds, 1}});
    Pets().PetGachaBegin(1, false);
    Exchange();
    Pets().PetGachaBegin(4, false);
    Exchange();
    // 700 less factory 1's 500 and factory 4's 100. Some gold has to remain, because with the one
    // diamond it fills the two places of the bag loaded at the end.
    ASSERT_EQ(Held(DevServer::kGold), 100);
    const Case running[] = {
        {"a finish a diamond short", finish(1), NetPet::kFactoryLines.failure, -4,
         "Not enough diamonds to finish it now."},
        {"a finish of a cycle of nothing", finish(4), NetPet::kFactoryLines.failure, -5, "There is no such reward."},
    };
    for (const Case& c : running) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Gained(c.ask), (std::map<int32_t, int32_t>{}));
        EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(c.failure, c.result)), 1) << "the server's answer";
        log.Clear();
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }

    // With the gold and the diamonds, the currencies' tab of two kinds has no place for the run's treats.
    LoadSampleTables(Tables(true));
    // The run's whole minute passes, so the collect below can no longer be refused as too early,
    // and the full bag is what it meets.
    Engine::Clock::Advance(60);
    EXPECT_EQ(Gained([] { Pets().PetGacha(1, 0); }), (std::map<int32_t, int32_t>{}));
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(NetPet::kFactoryLines.failure, -6)), 1);
    log.Clear();
    EXPECT_EQ(tips.Take(), ShownTips::Only("The bag is full."));
}

/// Ember's third slot has no row: its three slots are two in the slots' table.
class PetOfAMissingSlot : public PetServerTest {
protected:
    // Writes rows for Ember's places 1 and 2 and none for 3. Place 3 is still within the three
    // slots that Ember has, so the request gets past the check that refuses place 4 with -3.
    PetOfAMissingSlot()
        : PetServerTest({{"PetsSlot", "id,pets_id,order,unlock_lv,frist_item,frist_num,again_item,again_num,"
                                      "random_group\n11,1,1,1,2304,1,2304,1,1\n12,1,2,3,2304,1,2304,1,1\n"}})
    {}
};

TEST_F(PetOfAMissingSlot, ARollOfASlotWithoutItsRowIsRefusedAsNoSuchSlotAndPaysNothing)
{
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    Hold({{kEgg, 5}, {kRune, 1}});
    Pets().ActivePet(kEmber);
    Exchange();
    ShownTips tips;
    // Ember is at level 1 and holds the rune. The code is -4, for the missing row, so neither the
    // level nor the cost is what refuses it.
    Pets().PetSlotFix(kEmber, 3);
    Exchange();
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(NetPet::kRollLines.failure, -4)), 1) << "the server's answer";
    log.Clear();
    EXPECT_EQ(tips.Take(), ShownTips::Only("There is no such slot."));
    EXPECT_EQ(Held(kRune), 1);
}

TEST_F(PetServerTest, ARefusalIsToldInThePlayersLanguage)
{
    namespace W = DevServer::Wire;
    ShownTips tips;
    struct Case {
        OrvenKit::Language language;
        // Plays one kind of answer with the given result. No request goes before it, so a tip can
        // be checked without bringing the server into the state that would cause it.
        std::function<void(int8_t)> receive;
        int8_t result;
        std::string_view tip;
        /// The refusal's line, logged with the result.
        std::string_view refused;
    };
    const auto active = [this](int8_t r) { Receive(W::G2U_PetActiveResult{kEmber, r}); };
    const auto level = [this](int8_t r) { Receive(W::G2U_PetUpLevelResult{kEmber, 2, r}); };
    const auto breaks = [this](int8_t r) { Receive(W::G2U_PetBreakResult{kEmber, r}); };
    const auto roll = [this](int8_t r) { Receive(W::G2U_PetSlotResult{kEmber, 1, 1, r}); };
    const auto save = [this](int8_t r) { Receive(W::G2U_PetSlotSaveResult{kEmber, 1, 1, r}); };
    const auto slotLevel = [this](int8_t r) { Receive(W::G2U_PetSlotUpLevelResult{kEmber, 1, r}); };
    const auto begin = [this](int8_t r) { Receive(W::G2U_PetGachaBeginResult{1, false, r}); };
    const auto collect = [this](int8_t r) { Receive(W::G2U_PetGachaResult{1, r, {}}); };
    const auto lineUp = [this](int8_t r) { Receive(W::G2U_PetUpResult{kEmber, r}); };
    const OrvenKit::Language en = OrvenKit::Language::en;
    // The same code says different things for different requests: -4 is a slot at its top, too few
    // diamonds or no next level. Each row therefore names the answer as well as the code.
    const Case cases[] = {
        {en, active, -2, "This pet has hatched already.", NetPet::kHatchLines.failure},
        {en, active, -3, "Not enough items.", NetPet::kHatchLines.failure},
        {en, level, -2, "Hatch this pet first.", NetPet::kLevelLines.failure},
        {en, level, -7, "The top level is reached.", NetPet::kLevelLines.failure},
        {en, breaks, -6, "The top level is reached.", NetPet::kBreakLines.failure},
        {en, roll, -6, "Roll an effect first.", NetPet::kRollLines.failure},
        {en, save, -2, "That is not the slot being rolled.", NetPet::kRollSaveLines.failure},
        {en, slotLevel, -4, "The slot is at its top level.", NetPet::kSlotLevelLines.failure},
        {en, begin, -3, "The factory is running already.", NetPet::kFactoryBeginLines.failure},
        {en, collect, -4, "Not enough diamonds to finish it now.", NetPet::kFactoryLines.failure},
        {en, collect, -6, "The bag is full.", NetPet::kFactoryLines.failure},
        {en, lineUp, -2, "The line-up is full.", NetPet::kLineUpLines.failure},
        {OrvenKit::Language::zh, level, -4, "没有升级配置", NetPet::kLevelLines.failure},
        {OrvenKit::Language::zh, save, -2, "不是当前洗的宠物技能位置", NetPet::kRollSaveLines.failure},
        {OrvenKit::Language::zh, collect, -5, "随出的奖励不存在", NetPet::kFactoryLines.failure},
        // A code without words is only logged.
        {en, active, -4, "", NetPet::kHatchLines.failure},
        {en, lineUp, -3, "", NetPet::kLineUpLines.failure},
    };
    for (const Case& c : cases) {
        const std::string refused = OrvenKit::StringUtils::Format(c.refused, int32_t{c.result});
        SCOPED_TRACE(refused);
        // Set before the answer is played in, since the tip is worded as the answer arrives. The
        // logged line is looked for in the same form whatever the language.
        DBConfig::Language::SetCurrent(c.language);
        c.receive(c.result);
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
        EXPECT_EQ(log.Take(refused), 1);
    }
}

} // namespace
