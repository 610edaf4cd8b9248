/*
 * Drives the player's manager the way the game does: a test feeds it server messages or calls its
 * requests, then reads the player's data, the messages sent, the signals raised, the tips and the
 * log. The fixture loads a handful of table rows, creates the manager over them and destroys it
 * afterwards, so that each test starts from an account with nothing received. Two levels and two
 * energies run through the tests, the server's (curLv, curEnergy) and the shown ones (level,
 * energy), which some answers move together and others apart.
 */
#include "devserver/wire/LoginWire.h"
#include "devserver/wire/PlayerWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/messages/PlayerMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/MainSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Global.h"
#include "game/tables/runtime/PlayerReadings.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/locale/LocalPrefs.h"
#include "support/engine/LogLines.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class NetPlayerTest : public ManagerTest {
protected:
    NetPlayerTest()
    {
        // The player's properties follow the equipment, and the refining of no slot resonates at stage 10. The eighth
        // equipment slot opens at level 5.
        LoadTables({{"Global", "id,clint_value_2\nNameLength,2 16\nEquipSlotUnlock,0 5\n"},
                    {"EquipFortifyVibration", "id\n10\n"},
                    {"DataCollect", "id,collect_type,collect_param\n1,7,10\n"},
                    {"texts", "id,en\n1010356,Too little to pay\n1010357,No more today\n1010134,No such code\n"
                              "1010135,Redeemed\n1010142,Not for your level\n1010165,From {0} to {1} letters\n"
                              "1010167,Taken\n1010168,Not yet\n1010169,Renamed\n1010641,Letters only\n"}});
        // The tables are loaded first, so that whatever the manager reads from them finds these
        // rows and not those of an earlier test.
        NetPlayer::Create();
        // These five signals share one list, so a size check on it also catches a signal raised by
        // mistake beside the expected one. ChangeEquipSuccess carries the slot and therefore has a
        // list of its own.
        for (auto* signal : {&Sig().Player.UpdateRes, &Sig().Player.BuyEnergy, &Sig().Player.ChangeEquip,
                             &Sig().Player.UpdatePlayerInfo, &Sig().Player.AttentionTo}) {
            // The signal's address is recorded, not a copy of it, so an entry can be compared with
            // a signal of Sig().
            signal->Add(this, [this, signal] { heard.push_back(signal); });
        }
        Sig().Player.ChangeEquipSuccess.Add(this, [this](int32_t pos) { equipped.push_back(pos); });
    }
    // The manager is a shared instance, so without this the state of one test would reach the
    // next. A test may have destroyed it already, and Destroy is then called a second time.
    ~NetPlayerTest() override { NetPlayer::Destroy(); }

    static NetPlayer& players() { return NetPlayer::sharedInstance(); }
    static PlayerData& data() { return players().playerData(); }

    // SetEquip takes the slot apart from the piece, so a caller passes the same position to both.
    static Engine::Shared<Msg::EquipWepaon> Piece(int8_t pos, int64_t id)
    {
        auto piece = Engine::MakeShared<Msg::EquipWepaon>();
        piece->m_pos = pos;
        piece->m_id = id;
        return piece;
    }

    std::vector<const void*> heard;
    std::vector<int32_t> equipped;
};

TEST_F(NetPlayerTest, TheFullRecordReplacesTheAccountValuesAndTheEquipment)
{
    struct Case {
        int32_t code;
        std::vector<Wire::EquipWepaon> equipment;
        std::string codeText;
    };
    // The order of the cases matters: the first fills slots 1 and 3, and the second, with no
    // equipment and a code of 0, must empty them again. Were the record merged instead of
    // replacing, two pieces would still be counted after it.
    const Case cases[] = {{12345, {{1, 70}, {3, 71}}, "12345"}, {0, {}, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Receive(Wire::G2U_PlayerData{
            .data = {"Ada", c.code, 7, 30, 55, 1000, 900}, .equipList = c.equipment, .changeNameTime = 500});
        EXPECT_EQ(data().name(), "Ada");
        EXPECT_EQ(data().reName, "Ada");
        EXPECT_EQ(data().level, 7);
        EXPECT_EQ(data().curLv, 7);
        EXPECT_EQ(data().exp, 30);
        EXPECT_EQ(data().energy, 55);
        EXPECT_EQ(data().curEnergy, 55);
        EXPECT_EQ(data().lastRecoverTime, 1000);
        EXPECT_EQ(data().createRoleTime, 900);
        EXPECT_EQ(players().lastRenameTime, 500);
        // The defaults -1 and "?" are values that the record does not store here, so a key that
        // was never written shows. A code of 0 is kept as the number 0 but as an empty text, not
        // as "0".
        EXPECT_EQ(OrvenKit::LocalPrefs::GetInt("_PLYAER_CODE", -1), c.code);
        EXPECT_EQ(OrvenKit::LocalPrefs::GetString("_PLYAER_CODE_AS_STRING", "?"), c.codeText);
        EXPECT_EQ(players().GetEquipDic().Count(), static_cast<int32_t>(c.equipment.size()));
        EXPECT_EQ(players().GetEquipSlotsByIdDic().Count(), static_cast<int32_t>(c.equipment.size()));
        for (const Wire::EquipWepaon& piece : c.equipment) {
            ASSERT_TRUE(players().GetEquipBySlot(piece.pos));
            EXPECT_EQ(players().GetEquipBySlot(piece.pos)->m_id, piece.id);
            EXPECT_EQ(players().GetEquipSlotsByIdDic()[piece.id], piece.pos);
        }
    }
    EXPECT_FALSE(players().GetEquipBySlot(1));
    EXPECT_EQ(players().GetWeaponId(), 0);
    // The full record raises none of the five signals, in either case.
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(NetPlayerTest, ExperienceMovesTheServersLevelAndLeavesTheShownOne)
{
    // The record sets both levels to 9, which gives the later split between curLv and level a
    // known start.
    Receive(Wire::G2U_PlayerData{.data = {.level = 9}});
    Receive(Wire::G2U_PlayerExp{.level = 10, .exp = 4, .addExp = 20});
    EXPECT_EQ(data().curLv, 10);
    EXPECT_EQ(data().level, 9);
    EXPECT_EQ(data().exp, 4);
    // The line comes from the DataCollect row 1, whose parameter 10 lies above the old level 9 and
    // is reached by the new level 10.
    EXPECT_EQ(log.Take("FB_DataCollect type :UpLevel para:10,oldValue:9, cfgId:1"), 1) << "crossed from 9 to 10";
}

TEST_F(NetPlayerTest, EnergyReportsOfPurchasesAndLevelUpsAreQuiet)
{
    struct Case {
        uint8_t reason;
        bool heard;
    };
    // Reasons 6, 19 and 20 update the values without a signal, while 0 and 7 raise one. The reason
    // also serves as the energy and as an offset of the time, so that a value left over from the
    // case before would differ.
    for (const Case c : {Case{6, false}, Case{19, false}, Case{20, false}, Case{0, true}, Case{7, true}}) {
        SCOPED_TRACE(int{c.reason});
        heard.clear();
        Receive(Wire::G2U_PlayerEnergy{.power = c.reason, .lastRecoverTime = 300 + c.reason, .reason = c.reason});
        EXPECT_EQ(data().curEnergy, c.reason);
        EXPECT_EQ(data().lastRecoverTime, 300 + c.reason);
        // A report moves curEnergy alone, whether or not it raises a signal.
        EXPECT_EQ(data().energy, 0) << "the shown energy waits";
        EXPECT_EQ(heard.size(), c.heard ? 1U : 0U);
    }
}

TEST_F(NetPlayerTest, APurchaseCountsOnlyWhenItSucceeds)
{
    players().RequestBuyEnergy(1);
    players().RequestPlayerEnergyBuyInfo();
    EXPECT_EQ(TakeSent<Wire::U2G_PlayerEnergyBuy>().at(0).type, 1);
    EXPECT_EQ(TakeSent<Wire::U2G_PlayerEnergyBuyInfo>().size(), 1U);

    // This starts the advert count at 1 and the purchase count at 2, the numbers from which the
    // cases go on.
    Receive(Wire::G2U_PlayerEnergyBuyInfo{.freeCount = 1, .buyCount = 2});
    // The server tells the new energy before the purchase's result. Reason 20 is quiet, so nothing
    // has been heard when the cases begin, and the 80 stays in curEnergy until a success shows it.
    Receive(Wire::G2U_PlayerEnergy{.power = 80, .reason = 20});
    struct Case {
        int8_t type, result;
        int32_t adverts, purchases, energy;
    };
    // The state carries over from case to case. The three refusals change nothing; then type 1
    // raises the purchases from 2 to 3 and shows the energy 80, type 0 raises the adverts from 1
    // to 2, and type 4 moves neither count.
    const Case cases[] = {
        {1, -1, 1, 2, 0}, {1, -2, 1, 2, 0}, {1, -5, 1, 2, 0}, {1, 0, 1, 3, 80}, {0, 0, 2, 3, 80}, {4, 0, 2, 3, 80},
    };
    size_t successes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.type} << " " << int{c.result});
        Receive(Wire::G2U_PlayerEnergyBuyResult{c.type, c.result});
        successes += c.result == 0 ? 1 : 0;
        EXPECT_EQ(data().advEnergyCount, c.adverts);
        EXPECT_EQ(data().buyEnergyCount, c.purchases);
        EXPECT_EQ(data().energy, c.energy);
        // Each success raises exactly one signal, also type 4, which counts nowhere, and a refusal
        // raises none.
        EXPECT_EQ(heard.size(), successes);
    }
    EXPECT_EQ(log.Take("Too little to pay"), 1);
    EXPECT_EQ(log.Take("No more today"), 1);

    // The counts stand at 2 and 3 here, so the zeros after it come from the turn of the day.
    Sig().Main.TheNextDay.Raise();
    EXPECT_EQ(data().advEnergyCount, 0);
    EXPECT_EQ(data().buyEnergyCount, 0);
}

TEST_F(NetPlayerTest, EquipmentMapsStayInversesOfEachOther)
{
    players().SetEquip(3, Piece(3, 55));
    // The second piece takes the slot over from 55. The map by id must drop 55 as well, or it
    // would hold two ids for slot 3 and its count would be 2.
    players().SetEquip(3, Piece(3, 77));
    EXPECT_EQ(players().GetEquipBySlot(3)->m_id, 77);
    EXPECT_EQ(players().GetEquipSlotsByIdDic().Count(), 1);
    EXPECT_EQ(players().GetEquipSlotsByIdDic()[77], 3);
    EXPECT_THAT(equipped, ElementsAre(3, 3));
    EXPECT_EQ(heard.size(), 2U);

    players().SetEquip(5, nullptr);
    EXPECT_EQ(heard.size(), 2U) << "an empty slot stays quiet";
    // Removing a piece that is worn clears both maps and raises one signal more.
    players().SetEquip(3, nullptr);
    EXPECT_EQ(players().GetEquipDic().Count(), 0);
    EXPECT_EQ(players().GetEquipSlotsByIdDic().Count(), 0);
    EXPECT_EQ(heard.size(), 3U);
}

TEST_F(NetPlayerTest, RenameTakesTheNameOnlyOnSuccess)
{
    // The empty name is stopped before it is sent, so the two calls leave one message.
    players().ReqSetName("");
    players().ReqSetName("Bo");
    EXPECT_THAT(TakeSentNames(), ElementsAre("U2G_SetName"));

    Receive(Wire::G2U_PlayerData{.data = {.name = "Ada"}, .changeNameTime = 5});
    // -9 stands beside the refusals that have a tip of their own, to show that an unlisted
    // negative result also keeps the old name and the time 5.
    for (const int8_t refusal : {-1, -2, -3, -9}) {
        Receive(Wire::G2U_SetNameResult{"Bo", refusal});
        EXPECT_EQ(data().name(), "Ada");
        EXPECT_EQ(players().lastRenameTime, 5);
    }
    EXPECT_THAT(heard, IsEmpty());
    // The rename's time is the server's clock, as the record tells it, whatever the server's zone.
    GameTime::SetTimeZone(8 * GameTime::HOUR_SECONDS);
    Receive(Wire::G2U_SetNameResult{"Bo", 0});
    EXPECT_EQ(data().name(), "Bo");
    EXPECT_EQ(data().reName, "Bo");
    EXPECT_EQ(players().lastRenameTime, GameTime::GetServerTime(false));
    EXPECT_EQ(heard.size(), 1U);
}

TEST_F(NetPlayerTest, EachAnswerToARenameTellsItsOwnTip)
{
    struct Case {
        int8_t result;
        std::string_view tip;
    };
    // The bounds of the length are the setting's, the shortest first.
    const Case cases[] = {{-1, "From 2 to 16 letters"}, {-2, "Taken"}, {-3, "Not yet"},
                          {-4, "Letters only"},         {-9, ""},      {0, "Renamed"}};
    ShownTips tips;
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.result});
        // The tip depends on a rename that waits for its answer, so each case asks anew before it
        // receives one.
        players().ReqSetName("Bo");
        Receive(Wire::G2U_SetNameResult{"Bo", c.result});
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }
    // A new login forgets the rename asked before it: the answer told again then is not one that the player waits for.
    players().ReqSetName("Cy");
    players().Init();
    Receive(Wire::G2U_SetNameResult{"Cy", 0});
    EXPECT_THAT(tips.Take(), IsEmpty());
    // Nor is an earlier one told again while another waits, which still has its tip when its own answer comes.
    players().ReqSetName("Di");
    // Answers are matched to the waiting rename by the name they carry: "Cy" is not "Di", so it
    // shows no tip and leaves "Di" waiting.
    Receive(Wire::G2U_SetNameResult{"Cy", 0});
    EXPECT_THAT(tips.Take(), IsEmpty());
    Receive(Wire::G2U_SetNameResult{"Di", 0});
    EXPECT_EQ(tips.Take(), ShownTips::Only("Renamed"));
    EXPECT_EQ(players().playerData().name(), "Di");
}

TEST_F(NetPlayerTest, ARefusedGiftCodeIsLoggedPlainlyAndAnUnreadableAnswerAsAnError)
{
    players().RequestUseActivationCode("GIFT");
    EXPECT_EQ(TakeSent<Wire::U2G_UseActivationCode>().at(0).code, "GIFT");

    struct Case {
        int8_t result;
        std::string logged;
        std::string_view tip;
        bool isError;
    };
    // A refusal that names its reason is the player's slip, and says so, in its declared words; only an answer that the
    // game cannot read is its fault, and is only logged.
    using Refusal = Msg::ActivationCodeRefusal;
    // The expected line is taken from the same declared words that the manager logs, so rewording
    // a refusal does not break the test.
    const auto words = [](int32_t result) { return std::string(LoggedWords<Refusal>(result)); };
    const auto unknown = [](int32_t result) {
        return OrvenKit::StringUtils::Format(NetPlayer::kCodeUnknownResultLine, result);
    };
    // The first two refusals share a tip but are each logged in the words of their own code. A
    // positive result such as 3 is as unreadable as the unlisted -11; success is 0 alone.
    const Case cases[] = {{Refusal::kUnknownCode, words(Refusal::kUnknownCode), "No such code", false},
                          {Refusal::kNoSuchBatch, words(Refusal::kNoSuchBatch), "No such code", false},
                          {Refusal::kWrongLevel, words(Refusal::kWrongLevel), "Not for your level", false},
                          {-11, unknown(-11), "", true},
                          {3, unknown(3), "", true}};
    ShownTips tips;
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.result});
        // The errors are counted before and after the answer, so a case is judged by its own
        // errors and not by those of the cases before it.
        const size_t errors = log.errors().size();
        Receive(Wire::G2U_UseActivationCodeResult{c.result});
        EXPECT_EQ(log.errors().size() - errors, c.isError ? 1U : 0U);
        EXPECT_EQ(log.Take(c.logged), 1);
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }
    Receive(Wire::G2U_UseActivationCodeResult{0});
    EXPECT_EQ(log.Take(NetPlayer::kCodeRedeemedLine), 1);
    EXPECT_EQ(tips.Take(), ShownTips::Only("Redeemed"));
}

TEST_F(NetPlayerTest, FollowRewardAndLoginAndANewLogin)
{
    Receive(Wire::G2U_LoginSuccess{.userId = 4242});
    Receive(Wire::G2U_PayAttentionTo{});
    EXPECT_EQ(data().uid, 4242);
    EXPECT_TRUE(players().isAttentionTo());
    // A refused claim keeps the reward waiting and raises nothing, so the two signals counted
    // below are those of the offer and of the successful claim.
    Receive(Wire::G2U_PayAttentionToReward{-1});
    EXPECT_TRUE(players().isAttentionTo());
    Receive(Wire::G2U_PayAttentionToReward{0});
    EXPECT_FALSE(players().isAttentionTo());
    EXPECT_EQ(heard.size(), 2U) << "when the reward waits, and when it is taken";

    // The flag and the level are set again so that Init has something to clear; the uid is still
    // the one from the login.
    Receive(Wire::G2U_PayAttentionTo{});
    Receive(Wire::G2U_PlayerData{.data = {.name = "Ada", .level = 3}});
    players().Init();
    EXPECT_FALSE(players().isAttentionTo());
    EXPECT_EQ(data().uid, 0);
    EXPECT_EQ(data().level, 0);
}

TEST_F(NetPlayerTest, TheTablesReadTheLevelOnlyWhileThePlayerIsKept)
{
    // The bound includes the level itself: the slot is shut at 4 and open at 5.
    data().level = 4;
    EXPECT_FALSE(DBConfig::Global::CheckEquipUnlock(8, NetPlayer::readings()));
    data().level = 5;
    EXPECT_TRUE(DBConfig::Global::CheckEquipUnlock(8, NetPlayer::readings()));

    // The readings are reached without an instance, so they must still answer once the manager is
    // gone: they tell level 0, at which the slot is shut again.
    NetPlayer::Destroy();
    EXPECT_EQ(NetPlayer::readings().playerLevel(), 0);
    EXPECT_FALSE(DBConfig::Global::CheckEquipUnlock(8, NetPlayer::readings()));
}

} // namespace
