/*
 * Checks how the main menu manager decodes the server's claimed rewards and how it handles the
 * answer to a claim. Claimed rewards arrive as 64-bit words whose bits stand for indexes, while a
 * claim names a row id that the MainMenu table maps to an index. Successful answers mark the index
 * and raise a signal with the id; refusals change neither and produce a log line, with a tip if
 * the result is a known one.
 */
#include "devserver/wire/MainMenuWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/lobby/NetMainMenu.h"
#include "game/messages/MainMenuMessages.h"
#include "game/signals/MainMenuSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/system/Language.h"
#include "support/engine/LogLines.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

class NetMainMenuTest : public ManagerTest {
protected:
    NetMainMenuTest()
    {
        // The id and index differ on purpose of the check: claiming id 30 must mark index 5, not
        // 30.
        LoadSampleTables({{"MainMenu", "id,index\n30,5\n"}});
        NetMainMenu::Create();
        Sig().MainMenu.MainMenuGetReward.Add(this, [this](int32_t id) { claimed.push_back(id); });
    }
    ~NetMainMenuTest() override { NetMainMenu::Destroy(); }

    static NetMainMenu& menu() { return NetMainMenu::sharedInstance(); }

    static std::vector<int32_t> Claimed()
    {
        std::vector<int32_t> indexes;
        // Indexes start at 1, and 200 reaches past the 192 bits of the three words used at most,
        // so a stray bit beyond them would show.
        for (int32_t index = 1; index <= 200; ++index) {
            if (menu().CheckRewardGotState(index)) {
                indexes.push_back(index);
            }
        }
        return indexes;
    }

    // Row ids as the signal reported them, in order, whereas Claimed() gives the indexes the
    // manager holds.
    std::vector<int32_t> claimed;
};

TEST_F(NetMainMenuTest, EveryBitOfAWordIsAnIndex)
{
    struct Case {
        std::vector<int64_t> words;
        std::vector<int32_t> indexes;
    };
    // Bit b of word w is index 64 * w + b + 1. The lowest 64-bit value has just bit 63 set, so in
    // word 1 it gives 64 + 63 + 1 = 128, and the 2 in word 2 gives 128 + 1 + 1 = 130. Each message
    // replaces the indexes of the one before, and an empty one clears them.
    const Case cases[] = {
        {{1, std::numeric_limits<int64_t>::min()}, {1, 128}},
        {{int64_t{1} << 40}, {41}},
        {{0, 0, 2}, {130}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        Receive(Wire::G2U_MainMenuInfo{c.words});
        EXPECT_EQ(Claimed(), c.indexes);
    }
}

TEST_F(NetMainMenuTest, AClaimCountsOnlyOnSuccess)
{
    menu().RequestGetReward(30);
    EXPECT_EQ(TakeSent<Wire::U2G_MainMenuReward>().at(0).id, 30);

    // A refusal's tip is in the player's language; the log keeps the server's words.
    ShownTips tips;
    using Refusal = Msg::MainMenuRefusal;
    const auto words = [](int32_t result) { return LoggedWords<Refusal>(result); };
    struct Case {
        OrvenKit::Language language;
        int8_t result;
        std::string_view logged;
        std::vector<std::string> tips;
    };
    // The Chinese row expects the same logged words as the English one, so only the tip follows
    // the language. A result without words of its own, -9, logs the general line and shows no tip.
    const Case cases[] = {
        {OrvenKit::Language::en,
         Refusal::kNotToBeClaimed,
         words(Refusal::kNotToBeClaimed),
         {"There is no such reward."}},
        {OrvenKit::Language::en, Refusal::kClaimed, words(Refusal::kClaimed), {"Claimed already."}},
        {OrvenKit::Language::en, Refusal::kBagFull, words(Refusal::kBagFull), {"The bag is full."}},
        {OrvenKit::Language::zh, Refusal::kClaimed, words(Refusal::kClaimed), {"已领取"}},
        {OrvenKit::Language::en, -9, NetMainMenu::kUnknownRefusalLine, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int32_t{c.result});
        // The language must be set before the answer is received, as the tip is made while it is
        // handled.
        DBConfig::Language::SetCurrent(c.language);
        Receive(Wire::G2U_MainMenuRewardResult{30, c.result});
        EXPECT_GE(log.Take(c.logged), 1);
        EXPECT_EQ(tips.Take(), c.tips);
    }
    EXPECT_TRUE(Claimed().empty());
    EXPECT_TRUE(claimed.empty());

    // Id 99 has no MainMenu row, so there is no index to mark, yet the signal is raised for it as
    // for 30.
    Receive(Wire::G2U_MainMenuRewardResult{99, 0});
    Receive(Wire::G2U_MainMenuRewardResult{30, 0});
    EXPECT_EQ(Claimed(), std::vector<int32_t>{5});
    EXPECT_EQ(claimed, (std::vector<int32_t>{99, 30})) << "told also without a row";
    menu().Init();
    EXPECT_TRUE(Claimed().empty());
}

} // namespace
