/*
 * Checks the guild windows from both ends: a test hands server messages to the game with Receive,
 * opens a window, taps nodes by their path, then compares the texts shown, the requests taken with
 * TakeSent and the lines taken from the log. Guild state lives in the managers that the fixture
 * makes and destroys, so what is received before a window opens is what that window starts from.
 * TakeSent and log.Take remove what they return, which is why a later check in the same test
 * counts from nothing. Several tests go on with one open window through many steps, and there each
 * step depends on the state that the one before it left.
 */
#include "devserver/wire/GuildWire.h"
#include "devserver/wire/ItemWire.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/images/Image.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetGuild.h"
#include "game/messages/BossRushMessages.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/WarGameMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/GuildSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Guild.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/guild/GuildDetailWindows.h"
#include "game/ui/guild/GuildItems.h"
#include "game/ui/widgets/EquipItem.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

// The fixture gives this code to playerData, so a chat line or a member row sent with it is the
// viewer's own. Tests that need another person use a different code, such as 90002.
constexpr int32_t kMe = 100001;

/// The player is code 100001, in the sample's guild levels (100, 300 and 0 experience; 20, 25 and 30 members) and
/// the limits of three requests for energy an hour apart.
class GuildWindows : public Testing::BattleWindowTest {
protected:
    // The code is written into the player data that NetPlayer holds, so NetPlayer has to be
    // created before the last line here. The test framework builds a new fixture for each test, so
    // this runs afresh every time.
    GuildWindows()
    {
        NetPlayer::Create();
        NetHead::Create();
        NetGuild::Create();
        NetPlayer::sharedInstance().playerData().code = kMe;
    }
    // Destroys in the reverse order of creation, so NetPlayer, made first, outlives the two made
    // after it. Without this the guild, its requests and its settings would still be there when
    // the next test starts. The base class's destructor runs after this body and finds all three
    // gone.
    ~GuildWindows() override
    {
        NetGuild::Destroy();
        NetHead::Destroy();
        NetPlayer::Destroy();
    }

    // Counts in seconds: the tests take 3600 off for an hour and 60 for a minute. Reading the
    // server's clock and not the machine's keeps the sent times in step with what the windows
    // compare them to.
    static int32_t Now() { return GameTime::GetServerTime(false); }

    // Puts the player into guild 1001 with the number of energy requests already made and the time
    // of the last one. The count is narrowed to eight bits without a sign, so it must stay within
    // 0 to 255. Rank 0 is a plain member and 1 the chairman. It may be called again while a window
    // is open: the tests do so to change the count or the time between two taps.
    void InTheGuild(int32_t asked, int32_t askedAt, int8_t rank = 0)
    {
        Receive(Wire::G2U_GuildInfo{
            .code = 1001,
            .memberType = rank,
            .ownInfo = {.powerApplyCount = static_cast<uint8_t>(asked), .powerApplyTime = askedAt}});
    }

    // Reads the flag that the card keeps about itself, so it can be asked straight after a
    // message, as the checks on the gifts do without a Settle between. The main window has to be
    // open, since the card is looked up below it.
    static bool CardShown(std::string_view card)
    {
        return Node("GuildMainWindow/" + std::string(card))->GetComponent<GuildGetPowerItem>()->isShow;
    }

    /// How often the tip has risen since the last look: once for each refusal.
    int Tipped(std::string_view tip) { return log.Take("[Tips]: " + std::string(tip)); }

    // Puts the whole text into the field at once and sends no key presses. A second call replaces
    // what the first one left, which the loop over refused names relies on.
    static void Type(std::string_view path, std::string_view text)
    {
        Node(path)->GetComponent<InputField>()->SetText(text);
    }
};

// One window stays open throughout, so the order of the steps matters: the count goes from 2/3 to
// 1/3 and then to none, and the cards use up the two requests that the home page brought.
TEST_F(GuildWindows, TheHomeShowsTheChatByKindTheRequestsInTurnAndRefusesAnEarlyAsk)
{
    // The last request was an hour ago, exactly the cool-down.
    InTheGuild(1, Now() - 3600);
    Open(WindowIDsStatic::GuildMainWindow());
    // Opening the window asks for the home page by itself. Taking that request here also clears it
    // away.
    EXPECT_EQ(TakeSent<Wire::U2G_GuildHomePage>().size(), 1U);
    // The figure is what is left, not what was used: three a day less the one already made gives
    // 2.
    EXPECT_EQ(TextOf("GuildMainWindow/ApllyPowerCount"), "2/3");
    EXPECT_FALSE(Exists("GuildMainWindow/CoolDown")) << "no time is left";

    // A chat without a line says so.
    Receive(Wire::G2U_GuildHomePage{{.guildBaseInfo = {.code = 1001, .name = "Meadow Wardens", .level = 9}}});
    Settle();
    EXPECT_EQ(TextOf("GuildMainWindow/ChatEmpty"), "No messages yet. Say hello from the menu!");

    // The three chat lines are of three kinds. The one without a chatCfgId is the server's own
    // text, shown as sent; number 1 is a phrase whose words come from the table; number 11 is a
    // face, which has a bubble but no words. The two requests for energy are shown one at a time,
    // so Willow's fills the first card while the one from 90003 waits.
    Receive(Wire::G2U_GuildHomePage{{
        .chat = {{.name = "<b>Pip</b> has joined the guild"},
                 {.code = kMe, .name = "Me", .chatCfgId = 1, .time = Now() - 60},
                 {.code = 90002, .name = "Willow", .chatCfgId = 11, .time = Now() - 120}},
        .power = {{.name = "Willow"}, {.name = "@90003"}},
        .guildBaseInfo = {.code = 1001, .name = "Meadow Wardens", .icon = 0, .level = 9, .num = 4},
    }});
    Settle();
    EXPECT_EQ(TextOf("GuildMainWindow/GuildCard/MemberNum"), "4/30") << "a level past the table's has the last cap";
    EXPECT_EQ(TextOf("GuildMainWindow/ChatLines/#1/ChatMessage"), "<b>Pip</b> has joined the guild")
        << "a system line of the server's shows as sent";
    EXPECT_FALSE(Exists("GuildMainWindow/ChatEmpty"));
    EXPECT_EQ(TextOf("GuildMainWindow/ChatLines/#2/ChatMessage"), "Hello, everyone!");
    EXPECT_TRUE(Node("GuildMainWindow/ChatLines/#2")->sceneObject()->name().starts_with("ChatItemSelf"));
    EXPECT_TRUE(Node("GuildMainWindow/ChatLines/#3")->sceneObject()->name().starts_with("ChatItemOther"));
    EXPECT_EQ(TextOf("GuildMainWindow/ChatLines/#3/ChatMessage"), "") << "a face says no words";
    // Each line tells how long ago it was said, on the server's clock.
    EXPECT_EQ(TextOf("GuildMainWindow/ChatLines/#2/SendTime"), "1m 0s");
    EXPECT_EQ(TextOf("GuildMainWindow/ChatLines/#3/SendTime"), "2m 0s");
    EXPECT_TRUE(Exists("GuildMainWindow/ChatLines/#3/Bubble"));
    EXPECT_TRUE(CardShown("GetPowerItem1"));
    EXPECT_EQ(TextOf("GuildMainWindow/GetPowerItem1/PlayerName"), "Willow asks for energy");
    Screenshot("guild_home");
    // The game's own line holds the member's name as sent.
    Receive(Wire::G2U_GuildJoin{"<i>Moss", 90004});
    Settle();
    EXPECT_EQ(TextOf("GuildMainWindow/ChatLines/#4/ChatMessage"), "<i>Moss has joined the guild");

    // Each gift brings on the next request on the other card; the last leaves no card.
    Receive(Wire::G2U_GuildPowerGiftResult{});
    EXPECT_FALSE(CardShown("GetPowerItem1"));
    EXPECT_TRUE(CardShown("GetPowerItem2"));
    EXPECT_EQ(TextOf("GuildMainWindow/GetPowerItem2/PlayerName"), "Player 90003 asks for energy");
    Receive(Wire::G2U_GuildPowerGiftResult{});
    EXPECT_FALSE(CardShown("GetPowerItem1"));
    EXPECT_FALSE(CardShown("GetPowerItem2"));

    Tap("GuildMainWindow/BtnGetPower");
    EXPECT_EQ(TakeSent<Wire::U2G_GuildPowerApply>().size(), 1U) << "the cool-down is over";
    // A result of 0 grants the request. Only then are the count of 1/3 and the running cool-down
    // checked, and the next tap must be refused with the tip about waiting, with nothing sent.
    Receive(Wire::G2U_GuildPowerApplyResult{.result = 0});
    Settle();
    EXPECT_EQ(TextOf("GuildMainWindow/ApllyPowerCount"), "1/3");
    EXPECT_TRUE(Exists("GuildMainWindow/CoolDown"));
    Tap("GuildMainWindow/BtnGetPower");
    EXPECT_TRUE(TakeSent<Wire::U2G_GuildPowerApply>().empty());
    EXPECT_EQ(Tipped("Wait a while before asking again"), 1);

    // Now all three requests are used up. The refusal has a tip of its own, so the check tells a
    // used-up day from a cool-down that is still running.
    InTheGuild(3, 0);
    Tap("GuildMainWindow/BtnGetPower");
    EXPECT_TRUE(TakeSent<Wire::U2G_GuildPowerApply>().empty());
    EXPECT_EQ(Tipped("No requests for energy are left today"), 1);
}

// The asker's name comes in one of three forms: a plain name, an @ with a player's code behind it,
// or nothing. A code gives "Player 90003", and a name that is empty or has no number after the @
// gives "Wanderer".
TEST_F(GuildWindows, AnEnergyRequestNamesItsAskerAndANamelessOneTheWanderer)
{
    InTheGuild(0, 0);
    Open(WindowIDsStatic::GuildMainWindow());
    struct Case {
        std::string_view sent, shown;
        // True where the name begins like a code but holds none. Such a name is also written to
        // the log, while an empty one is an ordinary case and is not expected there.
        bool odd;
    };
    for (const Case c :
         {Case{"Willow", "Willow asks for energy", false}, Case{"@90003", "Player 90003 asks for energy", false},
          Case{"", "Wanderer asks for energy", false}, Case{"@nobody", "Wanderer asks for energy", true}}) {
        SCOPED_TRACE(c.sent);
        Receive(Wire::G2U_GuildHomePage{{.power = {{.name = std::string(c.sent)}}, .guildBaseInfo = {.code = 1001}}});
        Settle();
        // The requests change sides between the two cards, as the gifts on the home window do, so
        // from one round to the next the request may stand on either. The check follows whichever
        // card is shown instead of counting the turns.
        const std::string card = CardShown("GetPowerItem1") ? "GetPowerItem1" : "GetPowerItem2";
        EXPECT_EQ(TextOf("GuildMainWindow/" + card + "/PlayerName"), c.shown);
        if (c.odd) {
            EXPECT_EQ(log.Take(std::string(c.sent)), 1) << "a name that should have held a code is told";
        }
    }
}

// The tap that comes as the cool-down's last second ends asks; the one before it is refused with the reason.
TEST_F(GuildWindows, AnAskForEnergyIsSentOnceItsCoolDownHasNoSecondLeft)
{
    GameTime::SetServerTime(1'000'000);
    // With the clock at 1,000,000 the last request was at 996,460. Its hour ends at 1,000,060, so
    // 60 seconds are left and the tap must be refused.
    InTheGuild(1, Now() - 3600 + 60);
    Open(WindowIDsStatic::GuildMainWindow());
    Settle();
    Tap("GuildMainWindow/BtnGetPower");
    EXPECT_TRUE(TakeSent<Wire::U2G_GuildPowerApply>().empty());
    EXPECT_EQ(Tipped("Wait a while before asking again"), 1);

    // Exactly 3600 seconds have now passed, which already counts as over. The window stays open
    // across the change, so the tap has to go by the newly received time and not by what the
    // window read when it opened.
    InTheGuild(1, Now() - 3600);
    Tap("GuildMainWindow/BtnGetPower");
    EXPECT_EQ(TakeSent<Wire::U2G_GuildPowerApply>().size(), 1U);
    // The tip from the refused tap was taken out of the log above, so a count of 0 here speaks for
    // this tap alone.
    EXPECT_EQ(Tipped("Wait a while before asking again"), 0);

    // The last of the day's three is sent; with none left the ask is refused.
    for (const auto [asked, sent] : {std::pair{2, true}, std::pair{3, false}}) {
        SCOPED_TRACE(asked);
        // The last request is again an hour old, so the cool-down cannot be what refuses. Only the
        // count differs between the rounds: 2 used leaves one to send, 3 used leaves none.
        InTheGuild(asked, Now() - 3600);
        Tap("GuildMainWindow/BtnGetPower");
        EXPECT_EQ(TakeSent<Wire::U2G_GuildPowerApply>().size(), sent ? 1U : 0U);
        EXPECT_EQ(Tipped("No requests for energy are left today"), sent ? 0 : 1);
    }
}

// The shop button answers with a tip and leaves the menu open. The show and hide buttons take
// turns: while the menu is out the first is gone, and tapping the second brings it back and goes
// away itself.
TEST_F(GuildWindows, TheMenusShopSaysThatItIsNotOpenYet)
{
    InTheGuild(0, 0);
    Open(WindowIDsStatic::GuildMainWindow());
    Tap("GuildMainWindow/BtnShowMenu");
    Settle();
    Tap("GuildMainWindow/BtnGuildShop");
    EXPECT_EQ(Tipped("The guild shop opens soon"), 1);
    // The menu folds away again, and its button comes back.
    EXPECT_FALSE(Exists("GuildMainWindow/BtnShowMenu"));
    Tap("GuildMainWindow/BtnHideMenu");
    Settle();
    EXPECT_TRUE(Exists("GuildMainWindow/BtnShowMenu"));
    EXPECT_FALSE(Exists("GuildMainWindow/BtnHideMenu"));
}

TEST_F(GuildWindows, ARequestsCoolDownCountsToItsLastSecondAndThenGoes)
{
    // Asked 90 seconds short of the hour's cool-down.
    GameTime::SetServerTime(1'000'000);
    // Asked at 996,490, so the hour ends at 1,000,090 and 90 seconds are left, shown as "1m 30s".
    InTheGuild(1, Now() - 3600 + 90);
    Open(WindowIDsStatic::GuildMainWindow());
    EXPECT_EQ(TextOf("GuildMainWindow/CoolDown/ApllyPowerTime"), "1m 30s");
    // Half a second of the 90 remains here. It must still read "1s", because a display that
    // rounded down would show 0 while the request is still refused.
    RunSeconds(89.5);
    EXPECT_EQ(TextOf("GuildMainWindow/CoolDown/ApllyPowerTime"), "1s");
    // This brings the time to 90.5 seconds, half a second past the end. The whole CoolDown node
    // goes, not only its text.
    RunSeconds(1);
    EXPECT_FALSE(Exists("GuildMainWindow/CoolDown")) << "gone with its last second";
}

TEST_F(GuildWindows, TheGiftsOfEnergyNameEachGiverAndAddUp)
{
    InTheGuild(0, 0);
    // The givers' names travel with the home page, so that message goes in before the window
    // opens. They may be given as @ and a code, just as the askers' names may. Two givers at one
    // energy each make the total of 2.
    Receive(Wire::G2U_GuildHomePage{{.rewardPower = {"Willow", "@90003"}, .guildBaseInfo = {.code = 1001}}});
    Open(WindowIDsStatic::GuildGetPowerWindow());
    EXPECT_EQ(TextOf("GuildGetPowerWindow/PowerList/Viewport/Content/#1/Text"), "Willow gave you energy");
    EXPECT_EQ(TextOf("GuildGetPowerWindow/PowerList/Viewport/Content/#2/Text"), "Player 90003 gave you energy");
    EXPECT_EQ(TextOf("GuildGetPowerWindow/Total"), "2 energy in all") << "one energy from each";
}

// Walks through the whole window in one go: the recommended list, the search, the settings and at
// last the founding. The join level and type set on the way are what the request at the end is
// checked for, so a changed tap in the middle changes the last expectations too.
TEST_F(GuildWindows, FoundingChecksTheNameAndSendsTheChosenSettings)
{
    Open(WindowIDsStatic::GuildCreateWindow());
    EXPECT_EQ(TakeSent<Wire::U2G_GuildList>().size(), 1U);
    Receive(Wire::G2U_GuildList{});
    EXPECT_TRUE(Exists("GuildCreateWindow/GuildNullTips")) << "no guild to recommend";
    EXPECT_FALSE(Exists("GuildCreateWindow/BtnClear"));
    Tap("GuildCreateWindow/BtnSearch");
    EXPECT_EQ(TakeSent<Wire::U2G_GuildList>().size(), 1U) << "an empty search recommends again";
    Type("GuildCreateWindow/InputGuildName", "1001");
    Tap("GuildCreateWindow/BtnSearch");
    const auto searched = TakeSent<Wire::U2G_GuildSearch>();
    ASSERT_EQ(searched.size(), 1U);
    EXPECT_EQ(searched[0].name, "1001");
    // The found guild has level 2, whose cap is 25, hence "3/25" in its row. The cap is not part
    // of the message: it comes from the level table.
    Receive(Wire::G2U_GuildSearch{.list = {{.code = 1001, .name = "Meadow Wardens", .level = 2, .num = 3}}});
    EXPECT_FALSE(Exists("GuildCreateWindow/GuildNullTips"));
    EXPECT_EQ(TextOf("GuildCreateWindow/GuildList/Viewport/Content/#1/MemberNum"), "3/25");
    Tap("GuildCreateWindow/BtnClear");
    EXPECT_EQ(Node("GuildCreateWindow/InputGuildName")->GetComponent<InputField>()->text(), "");
    EXPECT_FALSE(Exists("GuildCreateWindow/BtnClear"));
    Tap("GuildCreateWindow/BtnJoinCreate");
    EXPECT_EQ(TextOf("GuildCreateWindow/CreateCost/CostCount"), "100") << "diamonds to found a guild";
    EXPECT_EQ(TextOf("GuildCreateWindow/TxtLimit"), "1");
    Tap("GuildCreateWindow/BtnLimitLeft");
    EXPECT_EQ(TextOf("GuildCreateWindow/TxtLimit"), "5") << "before the first is the last";
    // The choice goes round in both directions. From 5 the first tap to the right wraps to 1 and
    // the second reaches 2, which is the joinLevel expected in the request below.
    Tap("GuildCreateWindow/BtnLimitRight");
    Tap("GuildCreateWindow/BtnLimitRight");
    EXPECT_EQ(TextOf("GuildCreateWindow/TxtLimit"), "2");
    EXPECT_EQ(TextOf("GuildCreateWindow/TxtType"), "Public");
    // Private is sent as type 0. The founding request is checked for that number and not for the
    // word.
    Tap("GuildCreateWindow/BtnTypeRight");
    EXPECT_EQ(TextOf("GuildCreateWindow/TxtType"), "Private");

    // The names are measured in width and not in characters. Nine Chinese characters count as 18
    // and are over the limit of 16, "A" counts as 1 and is under 2, while the accepted name
    // further down has three of them and four letters, 6 + 4 = 10. The escape in the last name
    // takes exactly four hex digits, so U+202E, an invisible mark that reverses the direction of
    // text, stands between "Wr" and "en".
    const struct {
        std::string_view name;
        std::string_view tip;
    } refused[] = {
        {"", "Give your guild a name"},
        {"A", "A name takes 2 to 16 letters; a Chinese character counts as two."},
        {"龙骑士龙骑士龙骑士", "A name takes 2 to 16 letters; a Chinese character counts as two."},
        {"TheAdmin", "That has a forbidden word in it."},
        {"Wr\u202Een", "A name cannot hold that character."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        Type("GuildCreateWindow/InputCreateGuildName", c.name);
        Tap("GuildCreateWindow/BtnCreate");
        // Two names in a row are refused with the same tip. Since Tipped removes what it counts,
        // each round still expects exactly one.
        EXPECT_EQ(Tipped(c.tip), 1);
        EXPECT_TRUE(TakeSent<Wire::U2G_GuildCreate>().empty());
    }

    // Item 202 is the diamond and founding costs 100, so 99 is the nearest amount that must fail.
    // Instead of a request the tap opens the window on where to get more, which has to be closed
    // before the test can go on.
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = 202, .num = 99}}});
    Type("GuildCreateWindow/InputCreateGuildName", "龙骑士Oaks");
    Tap("GuildCreateWindow/BtnCreate");
    EXPECT_TRUE(TakeSent<Wire::U2G_GuildCreate>().empty()) << "a diamond short";
    EXPECT_TRUE(manager->IsWindowOpen(WindowIDsStatic::ResGetWayWindow())) << "where diamonds are found";
    manager->Close(WindowIDsStatic::ResGetWayWindow());
    Settle();
    // Exactly the price is enough: the comparison must let 100 through.
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = 202, .num = 100}}});
    Type("GuildCreateWindow/InputCreateGuildName", "龙骑士Oaks");
    Tap("GuildCreateWindow/BtnCreate");
    const auto sent = TakeSent<Wire::U2G_GuildCreate>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].name, "龙骑士Oaks");
    EXPECT_EQ(sent[0].setInfo.joinLevel, 2);
    EXPECT_EQ(sent[0].setInfo.type, 0);
    // No emblem was picked in this test, so the window has to supply one itself. Which one it
    // takes is left open; the check asks only that it is not 0.
    EXPECT_GE(sent[0].icon, 1);
}

TEST_F(GuildWindows, TheEmblemPickerMarksTheEmblemItWasOpenedWithOrTheFirstAndAnswersWithTheOneTapped)
{
    // Opened with 0, which is none of the emblems, the picker marks the first; opened with 3 it
    // marks the third. The loop below also looks at the other two, so that a second mark would be
    // noticed.
    const struct {
        int32_t opened;
        int32_t marked;
    } cases[] = {{0, 1}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        Open(WindowIDsStatic::GuildIconWindow(), c.opened);
        for (int32_t n = 1; n <= 3; ++n) {
            EXPECT_EQ(Exists("GuildIconWindow/IconList/#" + std::to_string(n) + "/Selected"), n == c.marked) << n;
        }
        int32_t answer = -1;
        Sig().Guild.SelectGuildIcon.Add(manager, [&answer](int32_t id) { answer = id; });
        Tap("GuildIconWindow/IconList/#2");
        EXPECT_EQ(answer, 2);
        EXPECT_FALSE(manager->IsWindowOpen(WindowIDsStatic::GuildIconWindow()));
        // The listener holds a reference to this round's answer, so it must be removed before the
        // round ends. Left in place it would write to a variable that no longer exists when the
        // next round's emblem is tapped.
        Sig().Guild.SelectGuildIcon.RemoveAll(manager);
        Settle();
    }
}

TEST_F(GuildWindows, TheLabelPickerTakesFiveAndAnswersWithTheirBits)
{
    // Label n is bit n - 1 of the mask, so 0b10 opens the picker with label 2 already chosen, and
    // it counts towards the five.
    Open(WindowIDsStatic::GuildLabelWindow(), int32_t{0b10});
    EXPECT_EQ(TextOf("GuildLabelWindow/TxtSelectCount"), "1/5") << "label 2 starts chosen";
    // Labels 3 to 6 fill the choice up to five together with label 2. The tap on 7 would make six,
    // so it is refused with the tip and the count stays at "5/5".
    for (int32_t n = 3; n <= 7; ++n) {
        Tap("GuildLabelWindow/ListLabel/#" + std::to_string(n));
    }
    EXPECT_EQ(Tipped("Five labels at most"), 1);
    EXPECT_EQ(TextOf("GuildLabelWindow/TxtSelectCount"), "5/5");
    Tap("GuildLabelWindow/ListLabel/#2");
    int32_t answer = -1;
    Sig().Guild.SelectGuildLabels.Add(manager, [&answer](int32_t mask) { answer = mask; });
    Tap("GuildLabelWindow/BtnOk");
    // Labels 3 to 6 are bits 2 to 5: 4 + 8 + 16 + 32 = 60, which is 0b111100.
    EXPECT_EQ(answer, 0b111100) << "labels 3 to 6; 2 was switched off and 7 refused";
    Sig().Guild.SelectGuildLabels.RemoveAll(manager);
}

TEST_F(GuildWindows, TheLevelsGiveTheMemberCapAndTheExperienceBarCountsWithinALevel)
{
    // Level 0 lies below the table's first row and gets that row's cap of 20; level 9 lies beyond
    // the third and gets the last cap of 30. The levels between are looked up directly.
    for (const auto [level, cap] : {std::pair{0, 20}, std::pair{1, 20}, std::pair{2, 25}, std::pair{9, 30}}) {
        EXPECT_EQ(GuildBaseInfoItem::MemberCap(level), cap) << "level " << level;
    }

    // The experience is a running total, while the bar counts within the level reached. At 150 the
    // guild is between 100 and 300, so it has 50 of 200, a fill of 0.25. Exactly 100 already
    // belongs to the next level and starts it at "0/200". From 300 on the last level is reached,
    // which has no end to count to. The fills can be compared exactly because 0, 0.25 and 1 have
    // no rounding error as floats.
    const struct {
        int32_t exp;
        float fill;
        std::string_view text;
    } cases[] = {{0, 0, "0/100"}, {100, 0, "0/200"}, {150, 0.25F, "50/200"}, {300, 1, "Max"}, {900, 1, "Max"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exp);
        const GuildDetailWindow::Progress progress = GuildDetailWindow::ExpProgress(DBConfig::Guild::All(), c.exp);
        EXPECT_EQ(progress.fill, c.fill);
        EXPECT_EQ(progress.text, c.text);
    }
}

TEST_F(GuildWindows, AGuildWithoutLevelsHoldsNoMembersAndShowsAnEmptyBar)
{
    // The table has its header and no rows, so there is no first or last level to fall back on.
    // Both functions must cope with that: the cap is 0 and the bar is empty with no text, not
    // "Max".
    Testing::LoadSampleTables({{"Guild", "id,exp,num\n"}});
    EXPECT_EQ(GuildBaseInfoItem::MemberCap(0), 0);
    EXPECT_EQ(GuildBaseInfoItem::MemberCap(3), 0);
    const GuildDetailWindow::Progress none = GuildDetailWindow::ExpProgress(DBConfig::Guild::All(), 50);
    EXPECT_EQ(none.fill, 0);
    EXPECT_EQ(none.text, "");
}

TEST_F(GuildWindows, AGuildPastALastLevelThatStillNamesAnEndShowsAFullBar)
{
    // Builds the levels by hand, because here the last one has an end of 300 where the sample's
    // has 0. The rows are added by their address and are declared before the list, so they live at
    // least as long as it does.
    DBConfig::Guild first;
    first.id = 1;
    first.Exp = 100;
    DBConfig::Guild last;
    last.id = 2;
    last.Exp = 300;
    List<Row<DBConfig::Guild>> levels;
    levels.Add(&first);
    levels.Add(&last);

    // Without a stop at the last level's end, 5000 would count as 4900 of 200 and overfill the
    // bar. It has to read "Max" just as 300 does.
    const struct {
        int32_t exp;
        float fill;
        std::string_view text;
    } cases[] = {{150, 0.25F, "50/200"}, {300, 1, "Max"}, {5000, 1, "Max"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exp);
        const GuildDetailWindow::Progress progress = GuildDetailWindow::ExpProgress(levels, c.exp);
        EXPECT_EQ(progress.fill, c.fill);
        EXPECT_EQ(progress.text, c.text);
    }
}

TEST_F(GuildWindows, TheEditorStartsFromTheGuildsOwnSettings)
{
    // What the editor shows comes from two messages: the name and emblem from the home page, the
    // labels, type and join level from the member list. Both must be in before the window opens.
    InTheGuild(0, 0, 1);
    Receive(Wire::G2U_GuildHomePage{{.guildBaseInfo = {.code = 1001, .name = "Meadow Wardens", .icon = 4}}});
    Receive(Wire::G2U_GuildMemberList{.list = {{.userId = 1, .code = kMe, .memberType = 1}},
                                      .setInfo = {.label = 0b101, .type = 0, .joinLevel = 3}});
    Open(WindowIDsStatic::GuildEditorWindow());
    EXPECT_EQ(TextOf("GuildEditorWindow/GuildName"), "Meadow Wardens");
    EXPECT_EQ(TextOf("GuildEditorWindow/TxtLimit"), "3");
    EXPECT_EQ(TextOf("GuildEditorWindow/TxtType"), "Private");
    EXPECT_EQ(Node("GuildEditorWindow/LabelItem/LabelList")->childCount() >= 2, true);
    // The save sends the full settings even though nothing was touched. A field that the editor
    // failed to load would therefore be sent with a wrong value and overwrite the guild's own,
    // which the checks below would show.
    Tap("GuildEditorWindow/BtnSave");
    const auto sent = TakeSent<Wire::U2G_GuildSet>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].icon, 4);
    EXPECT_EQ(sent[0].setInfo.label, 0b101) << "a save without changes keeps the settings";
    EXPECT_EQ(sent[0].setInfo.type, 0);
    EXPECT_EQ(sent[0].setInfo.joinLevel, 3);
}

TEST_F(GuildWindows, TheEditorStartsAtTheFirstJoinLevelForTheFirstOrOneNotOffered)
{
    InTheGuild(0, 0, 1);
    // The choices run from 1 to 5, as the founding window's do. Level 1 is the ordinary start; 7
    // is not among them, and the editor must fall back to the first instead of showing a number
    // that cannot be chosen.
    for (const uint16_t joinLevel : {1, 7}) {
        SCOPED_TRACE(joinLevel);
        Receive(Wire::G2U_GuildMemberList{.list = {{.userId = 1, .code = kMe, .memberType = 1}},
                                          .setInfo = {.joinLevel = joinLevel}});
        Open(WindowIDsStatic::GuildEditorWindow());
        EXPECT_EQ(TextOf("GuildEditorWindow/TxtLimit"), "1");
        manager->Close(WindowIDsStatic::GuildEditorWindow());
        Settle();
    }
}

TEST_F(GuildWindows, TheChatsTabsEachShowTheirOwnListAndATapSaysWhatItShows)
{
    InTheGuild(0, 0);
    struct Case {
        std::string_view tab, shown, hidden;
        // The place tapped in the list, counted from 1, and the table id that must be sent for it.
        // The second face is 11 + 1 = 12, while the third phrase is simply 3.
        int32_t tapped, said;
    };
    // The phrases first, six of them; the faces after them in the table, from 11.
    for (const Case& c :
         {Case{"TogFace", "FaceList", "MessageList", 2, 12}, Case{"TogMessage", "MessageList", "FaceList", 3, 3}}) {
        SCOPED_TRACE(c.tab);
        Open(WindowIDsStatic::GuildMessageWindow());
        EXPECT_TRUE(Exists("GuildMessageWindow/MessageList")) << "the phrases come first";
        Tap("GuildMessageWindow/" + std::string(c.tab));
        EXPECT_TRUE(Exists("GuildMessageWindow/" + std::string(c.shown)));
        EXPECT_FALSE(Exists("GuildMessageWindow/" + std::string(c.hidden)));
        // Throws away whatever was sent up to now, so that the single message expected below can
        // come only from the tap on the line.
        TakeSent<Wire::U2G_GuildChat>();
        Tap(fmt::format("GuildMessageWindow/{}/#{}", c.shown, c.tapped));
        const std::vector<Wire::U2G_GuildChat> said = TakeSent<Wire::U2G_GuildChat>();
        ASSERT_EQ(said.size(), 1U);
        EXPECT_EQ(said[0].chatCfgId, c.said);
        EXPECT_FALSE(Exists("GuildMessageWindow")) << "said, the window goes";
    }
}

TEST_F(GuildWindows, AChairmanActsOnOthersAndAMemberOnlyLeavesFromTheirOwnRow)
{
    struct Case {
        // The rank is the viewer's, not that of the member in the row. A chairman gets choices on
        // others' rows and none on their own, a plain member the other way round, and on another's
        // row rank 2 is treated as rank 1 is.
        int32_t rank, viewer, member;
        bool opens;
    };
    for (const Case& c :
         {Case{1, 7, 7, false}, Case{1, 7, 8, true}, Case{0, 7, 8, false}, Case{0, 7, 7, true}, Case{2, 7, 8, true}}) {
        EXPECT_EQ(GuildMemberInfoItem::MayOperate(c.rank, c.viewer, c.member), c.opens) << c.rank << c.member;
    }

    InTheGuild(0, 0, 1);
    Receive(Wire::G2U_GuildHomePage{
        {.exp = 150, .guildBaseInfo = {.code = 1001, .name = "Meadow Wardens", .level = 2, .num = 2}}});
    Open(WindowIDsStatic::GuildDetailWindow());
    EXPECT_EQ(TakeSent<Wire::U2G_GuildMember>().size(), 1U);
    // Willow's userId of -2 differs from her code of 90002 on purpose for the check below: it
    // shows which of the two the request to expel carries. The viewer's row has no lastOffLine and
    // reads "Online".
    Receive(Wire::G2U_GuildMemberList{
        .list = {{.userId = 1, .code = kMe, .name = "Me", .memberType = 1},
                 {.userId = -2, .code = 90002, .name = "Willow", .lastOffLine = Now() - 7200, .mainStageId = 999999}}});
    Settle();
    EXPECT_EQ(TextOf("GuildDetailWindow/ExpBarText"), "50/200");
    EXPECT_EQ(TextOf("GuildDetailWindow/Info/GuildLv"), "Level: 2");
    EXPECT_EQ(TextOf("GuildDetailWindow/Info/GuildState"), "State: Recruiting");
    EXPECT_TRUE(Exists("GuildDetailWindow/BtnEditor")) << "the chairman may edit";
    EXPECT_EQ(TextOf("GuildDetailWindow/MemberList/Viewport/Content/#1/OnlineState"), "Online");
    EXPECT_EQ(TextOf("GuildDetailWindow/MemberList/Viewport/Content/#2/OnlineState"), "2h ago")
        << "gone two hours by the server's clock";
    EXPECT_EQ(TextOf("GuildDetailWindow/MemberList/Viewport/Content/#2/Stage"), "") << "no such stage";
    Screenshot("guild_details");

    Tap("GuildDetailWindow/MemberList/Viewport/Content/#1/BtnHead");
    EXPECT_FALSE(Exists("GuildMemberOperateWindow")) << "not on the chairman's own row";
    Tap("GuildDetailWindow/MemberList/Viewport/Content/#2/BtnHead");
    // The nodes' names do not tell what they do for a chairman: BtnKickOut hands over the chair
    // and BtnQuit expels. On a member's own row the same BtnQuit leaves the guild.
    EXPECT_EQ(TextOf("GuildMemberOperateWindow/BtnKickOut"), "Hand over the chair");
    EXPECT_EQ(TextOf("GuildMemberOperateWindow/BtnQuit"), "Expel");
    // Expelling asks first, naming the member, as handing over the chair does.
    Tap("GuildMemberOperateWindow/BtnQuit");
    EXPECT_EQ(TextOf("ConfirmWindow/TipsContent"), "Expel Willow from the guild?");
    Screenshot("guild_expel");
    // A "no" closes the question and leaves the choices open, so the same button can be tapped
    // again at once. A "yes" sends the request and closes the choices too.
    Tap("ConfirmWindow/BtnNo");
    EXPECT_TRUE(TakeSent<Wire::U2G_GuildKickOut>().empty()) << "not without a yes";
    Tap("GuildMemberOperateWindow/BtnQuit");
    Tap("ConfirmWindow/BtnYes");
    const auto expelled = TakeSent<Wire::U2G_GuildKickOut>();
    ASSERT_EQ(expelled.size(), 1U);
    EXPECT_EQ(expelled[0].userId, -2);
    EXPECT_FALSE(Exists("GuildMemberOperateWindow"));
    // The header counts the members that the server's word leaves.
    EXPECT_EQ(TextOf("GuildDetailWindow/GuildCard/MemberNum"), "2/25");
    // The server names the one who left by code, while the request named them by userId. Only with
    // this message do the row and the count change.
    Receive(Wire::G2U_GuildQuit{.code = 90002, .name = "Willow"});
    Settle();
    EXPECT_EQ(TextOf("GuildDetailWindow/GuildCard/MemberNum"), "1/25");
    EXPECT_FALSE(Exists("GuildDetailWindow/MemberList/Viewport/Content/#2"));

    // A list that does not hold the viewer offers nothing.
    Receive(Wire::G2U_GuildMemberList{.list = {{.userId = -2, .code = 90002, .name = "Willow"}}});
    Settle();
    Tap("GuildDetailWindow/MemberList/Viewport/Content/#1/BtnHead");
    EXPECT_FALSE(Exists("GuildMemberOperateWindow"));
    // The editor button was there a moment ago and InTheGuild gave rank 1. It goes because the
    // viewer's rights are taken from the member list, and this one has no row for them.
    EXPECT_FALSE(Exists("GuildDetailWindow/BtnEditor"));
}

TEST_F(GuildWindows, TheDetailsShowTheSettingsLabelsAndEachMembersOwnFiguresAndNoEditorToAMember)
{
    InTheGuild(0, 0, 0);
    Receive(Wire::G2U_GuildHomePage{
        {.exp = 150, .guildBaseInfo = {.code = 1001, .name = "Meadow Wardens", .level = 2, .num = 1}}});
    Open(WindowIDsStatic::GuildDetailWindow());
    // The contribution and the help have clearly different values, 70 and 4, so two columns mixed
    // up with each other would be noticed. The labels 1 and 3 leave a gap at bit 1, which shows
    // that the list skips unset bits.
    Receive(Wire::G2U_GuildMemberList{
        .list = {{.userId = 1, .code = kMe, .name = "Me", .contribution = 70, .help = 4, .memberType = 0}},
        .setInfo = {.label = 0b101, .type = 1, .joinLevel = 3}});
    Settle();
    EXPECT_EQ(TextOf("GuildDetailWindow/Info/GuildLv"), "Level: 2");
    EXPECT_EQ(TextOf("GuildDetailWindow/Info/GuildLimit"), "Join level: 3");
    EXPECT_EQ(TextOf("GuildDetailWindow/Labels/LabelList/#1/Label"), "Friendly") << "bit 0, label 1";
    EXPECT_EQ(TextOf("GuildDetailWindow/Labels/LabelList/#2/Label"), "Casual") << "bit 2, label 3";
    EXPECT_EQ(TextOf("GuildDetailWindow/MemberList/Viewport/Content/#1/HelpCount"), "4");
    EXPECT_EQ(TextOf("GuildDetailWindow/MemberList/Viewport/Content/#1/Contribute"), "70");
    EXPECT_FALSE(Exists("GuildDetailWindow/BtnEditor")) << "only the chairman edits";
}

TEST_F(GuildWindows, TheChairPassesOnlyOnceConfirmedAndAMemberLeavesFromTheirOwnRow)
{
    InTheGuild(0, 0, 1);
    Receive(
        Wire::G2U_GuildHomePage{{.exp = 150, .guildBaseInfo = {.code = 1001, .name = "Meadow Wardens", .level = 2}}});
    Open(WindowIDsStatic::GuildDetailWindow());
    Receive(Wire::G2U_GuildMemberList{.list = {{.userId = 1, .code = kMe, .name = "Me", .memberType = 1},
                                               {.userId = -2, .code = 90002, .name = "Willow"},
                                               {.userId = -3, .code = 90003, .name = "Reed"}}});
    Settle();
    // Each row's name and rank.
    const auto rows = [] {
        std::vector<std::string> shown;
        // Goes on until the first number without a row, so the result also shows a row too many or
        // too few and not only wrong texts.
        for (int32_t i = 1; Exists("GuildDetailWindow/MemberList/Viewport/Content/#" + std::to_string(i)); ++i) {
            const std::string row = "GuildDetailWindow/MemberList/Viewport/Content/#" + std::to_string(i);
            shown.push_back(TextOf(row + "/NickName") + " " + TextOf(row + "/Job"));
        }
        return shown;
    };
    EXPECT_EQ(rows(), (std::vector<std::string>{"Me Chairman", "Willow Member", "Reed Member"}));

    // A tap beside the choices puts them away, and reaches what lies under it: here the next member's head.
    Tap("GuildDetailWindow/MemberList/Viewport/Content/#2/BtnHead");
    ASSERT_TRUE(Exists("GuildMemberOperateWindow"));
    TapAt({10, 10});
    EXPECT_FALSE(Exists("GuildMemberOperateWindow"));
    Tap("GuildDetailWindow/MemberList/Viewport/Content/#2/BtnHead");
    const Ref<RectTransform> head = Node("GuildDetailWindow/MemberList/Viewport/Content/#3/BtnHead");
    // Willow's choices are still open when this point is touched. The one touch must both close
    // them and open Reed's, which the question below proves by naming Reed.
    TapAt(head->LocalToScreen(head->rect().center()));
    Tap("GuildMemberOperateWindow/BtnKickOut");
    EXPECT_EQ(TextOf("ConfirmWindow/TipsContent"), "Hand the chair to Reed?") << "names the member it asks about";
    Tap("ConfirmWindow/BtnNo");
    EXPECT_TRUE(TakeSent<Wire::U2G_GuildChangeChairMan>().empty()) << "not without a yes";
    Tap("GuildMemberOperateWindow/BtnKickOut");
    Tap("ConfirmWindow/BtnYes");
    const auto handedOver = TakeSent<Wire::U2G_GuildChangeChairMan>();
    ASSERT_EQ(handedOver.size(), 1U);
    EXPECT_EQ(handedOver[0].userId, -3);
    EXPECT_FALSE(Exists("GuildMemberOperateWindow"));

    // The list changes with the server's word, not with the request.
    EXPECT_EQ(rows(), (std::vector<std::string>{"Me Chairman", "Willow Member", "Reed Member"}));
    // The message carries only the new chairman's code. The old one's row must become a member's
    // at the same time, or the list would show two chairmen.
    Receive(Wire::G2U_GuildChangeChairMan{.code = 90003, .name = "Reed"});
    Settle();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Me Member", "Willow Member", "Reed Chairman"}));

    // Now a member: another's row offers nothing, their own only the way out.
    Tap("GuildDetailWindow/MemberList/Viewport/Content/#2/BtnHead");
    EXPECT_FALSE(Exists("GuildMemberOperateWindow"));
    Tap("GuildDetailWindow/MemberList/Viewport/Content/#1/BtnHead");
    EXPECT_FALSE(Exists("GuildMemberOperateWindow/BtnKickOut"));
    EXPECT_EQ(TextOf("GuildMemberOperateWindow/BtnQuit"), "Leave the guild");
    Tap("GuildMemberOperateWindow/BtnQuit");
    // Leaving is sent with the tap itself, without the question that expelling and handing over
    // ask first.
    EXPECT_EQ(TakeSent<Wire::U2G_GuildQuit>().size(), 1U);
    EXPECT_TRUE(TakeSent<Wire::U2G_GuildKickOut>().empty());
    EXPECT_FALSE(Exists("GuildMemberOperateWindow"));

    // Another member's leaving takes their row away.
    Receive(Wire::G2U_GuildQuit{.code = 90002, .name = "Willow"});
    Settle();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Me Member", "Reed Chairman"}));
}

TEST_F(GuildWindows, TheTasksComeClaimableFirstAndTheScoreOpensTheBoxesItReaches)
{
    // Task 2 asks for 3 battles and has 5, which count only up to its goal, task 3 for level 5 and has 1, task 1 is
    // claimed; box 1 (20) is claimed.
    Receive(Wire::G2U_GuildInfo{
        .code = 1001, .ownInfo = {.task = {{1, -1}, {2, 5}, {3, 1}}, .taskGroup = 1, .taskTotalReward = 0b1}});
    Receive(Wire::G2U_GuildHomePage{{.taskTotal = 50, .guildBaseInfo = {.code = 1001}}});
    Open(WindowIDsStatic::GuildTaskWindow());
    EXPECT_EQ(TakeSent<Wire::U2G_GuildHomePage>().size(), 1U);
    // Opening the window asked for the home page again, so the answer is given here with the same
    // 50 points.
    Receive(Wire::G2U_GuildHomePage{{.taskTotal = 50, .guildBaseInfo = {.code = 1001}}});
    Settle();
    // Task 2 can be claimed and comes first, task 3 is unfinished and follows, and task 1, whose
    // count of -1 means claimed, comes last. The count of 5 is shown as 3/3. A no-break space
    // joins the count to the text, so a line break cannot part them; an ordinary space here would
    // not match.
    EXPECT_EQ(TextOf("GuildTaskWindow/TaskList/Content/#1/TextDes"), "Fight 3 campaign battles\u00A0(3/3)");
    EXPECT_EQ(TextOf("GuildTaskWindow/TaskList/Content/#2/TextDes"), "Reach level 5\u00A0(1/5)");
    EXPECT_EQ(TextOf("GuildTaskWindow/TaskList/Content/#3/TextDes"), "Log in\u00A0(1/1)");
    EXPECT_TRUE(Exists("GuildTaskWindow/BoxList/#1/Lock")) << "claimed";
    EXPECT_TRUE(Exists("GuildTaskWindow/BoxList/#2/Light")) << "a score equal to the box's opens it";
    EXPECT_FALSE(Exists("GuildTaskWindow/BoxList/#3/Light"));
    EXPECT_EQ(TextOf("GuildTaskWindow/TxtScore"), "50");
    EXPECT_EQ(Node("GuildTaskWindow/ScoreBar/Track/Fill")->GetComponent<Image>()->fillAmount(), 0.5F);
    // The boxes need 20, 50 and 100 points: each stands over its points on the bar, the last at its end.
    for (const auto [box, share] : {std::pair{1, 0.2F}, {2, 0.5F}, {3, 1.0F}}) {
        EXPECT_NEAR(ShareAcross("GuildTaskWindow/ScoreBar", fmt::format("GuildTaskWindow/BoxList/#{}/BtnItem", box)),
                    share, 0.01F)
            << box;
    }
    Screenshot("guild_tasks");
    // Task 2's row shows its own three rewards, each with its own count.
    std::vector<std::pair<int32_t, int32_t>> rewards;
    for (int32_t k = 1; k <= 3; ++k) {
        const Shared<Msg::Item>& item =
            Get<EquipItem>(fmt::format("GuildTaskWindow/TaskList/Content/#1/ItemList/#{}", k))->item();
        rewards.emplace_back(item->m_cfgId, item->m_num);
    }
    EXPECT_EQ(rewards, (std::vector<std::pair<int32_t, int32_t>>{{202, 10}, {201, 300}, {102, 5}}));

    Tap("GuildTaskWindow/TaskList/Content/#1/BtnGet");
    const auto claims = TakeSent<Wire::U2G_GuildTaskReward>();
    ASSERT_EQ(claims.size(), 1U);
    // The claim carries the task's id from the table, 2, although it stands in row 1.
    EXPECT_EQ(claims[0].cfgId, 2);
    Receive(Wire::G2U_GuildTaskRewardResult{.cfgId = 2, .result = 0});
    Settle();
    // The result names the task and brings no new total, so the 30 points from the task table are
    // added to the 50 on the game's side. The claimed task also moves down, which puts "Reach
    // level 5" into the first row.
    EXPECT_EQ(TextOf("GuildTaskWindow/TxtScore"), "80") << "the task's 30 points";
    EXPECT_EQ(TextOf("GuildTaskWindow/TaskList/Content/#1/TextDes"), "Reach level 5\u00A0(1/5)");
}

TEST_F(GuildWindows, ATasksClaimLightsTheBoxThatItsPointsReach)
{
    // 70 points and task 2's 30 to claim reach the last box's 100.
    Receive(Wire::G2U_GuildInfo{.code = 1001, .ownInfo = {.task = {{1, -1}, {2, 5}, {3, 1}}, .taskGroup = 1}});
    Receive(Wire::G2U_GuildHomePage{{.taskTotal = 70, .guildBaseInfo = {.code = 1001}}});
    Open(WindowIDsStatic::GuildTaskWindow());
    Receive(Wire::G2U_GuildHomePage{{.taskTotal = 70, .guildBaseInfo = {.code = 1001}}});
    Settle();
    EXPECT_FALSE(Exists("GuildTaskWindow/BoxList/#3/Light"));
    Tap("GuildTaskWindow/TaskList/Content/#1/BtnGet");
    // No new home page follows, so the score and the box's light must both be brought up to date
    // from this result alone. Exactly 100 points are enough for the box of 100.
    Receive(Wire::G2U_GuildTaskRewardResult{.cfgId = 2, .result = 0});
    Settle();
    EXPECT_EQ(TextOf("GuildTaskWindow/TxtScore"), "100");
    EXPECT_TRUE(Exists("GuildTaskWindow/BoxList/#3/Light"));
}

TEST_F(GuildWindows, AClaimedScoreBoxIsDrawnClaimedAndNeverOffersItsClaimAgain)
{
    // 50 points open the boxes of 20 and 50; the first is claimed.
    Receive(Wire::G2U_GuildInfo{
        .code = 1001, .ownInfo = {.task = {{1, -1}, {2, 0}, {3, 0}}, .taskGroup = 1, .taskTotalReward = 0b1}});
    Receive(Wire::G2U_GuildHomePage{{.taskTotal = 50, .guildBaseInfo = {.code = 1001}}});
    Open(WindowIDsStatic::GuildTaskWindow());
    const std::string boxes = "GuildTaskWindow/BoxList/#";
    struct Case {
        int32_t box;
        bool claimed, claimable;
    };
    // Checks one box in its three possible states. A claimed one has the lock and the open
    // picture, a claimable one the light and the closed picture, and one not yet reached has
    // neither mark and the closed picture. A tap sends a request only for the claimable one; on
    // the others it opens the preview of the rewards.
    const auto drawnAs = [&](const Case& c) {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(Exists(boxes + std::to_string(c.box) + "/Lock"), c.claimed);
        EXPECT_EQ(Exists(boxes + std::to_string(c.box) + "/Light"), c.claimable);
        EXPECT_EQ(SpriteOf(boxes + std::to_string(c.box) + "/BoxIcon"), c.claimed ? "box_open" : "box_close");
        Tap(boxes + std::to_string(c.box) + "/BtnItem");
        const auto asked = TakeSent<Wire::U2G_GuildTaskTotal>();
        EXPECT_EQ(asked.size(), c.claimable ? 1U : 0U);
        if (c.claimable && !asked.empty()) {
            EXPECT_EQ(asked[0].cfgId, c.box);
        }
        EXPECT_EQ(Exists("RewardPreviewWindow"), !c.claimable) << "any other box shows what it holds";
        if (Exists("RewardPreviewWindow")) {
            // A tap in the corner closes the preview, so that it does not lie over the next box to
            // be tapped.
            TapAt({10, 10});
        }
    };
    for (const Case& c : {Case{1, true, false}, Case{2, false, true}, Case{3, false, false}}) {
        drawnAs(c);
    }
    // The second box's claim is granted: it is drawn claimed from then on.
    Receive(Wire::G2U_GuildTaskTotalResult{.cfgId = 2, .result = 0});
    Settle();
    // The second box was tapped in the first pass as well, but it turns claimed only with the
    // result above. Now the same tap must send nothing and open the preview instead.
    for (const Case& c : {Case{1, true, false}, Case{2, true, false}, Case{3, false, false}}) {
        drawnAs(c);
    }
}

TEST_F(GuildWindows, ATaskWhoseConditionIsMissingShowsWithoutItsTextAndIsToldOnce)
{
    // Tasks 1 and 2 point at conditions 0 and 4999, which the tables do not have; task 3's 1403
    // exists. The rows of the first two must still be there, only without a text.
    Testing::LoadSampleTables({{"GuildTask", "id,group,cond_id,total\n1,1,0,20\n2,1,4999,30\n3,1,1403,50\n"}});
    Receive(Wire::G2U_GuildInfo{.code = 1001, .ownInfo = {.task = {{1, 0}, {2, -1}, {3, 1}}, .taskGroup = 1}});
    Open(WindowIDsStatic::GuildTaskWindow());
    Settle();
    // The window is closed and opened again to build the list a second time. The check between
    // makes sure that it was really gone, since otherwise the log would not prove that each
    // missing condition is told once over both.
    Tap("GuildTaskWindow/BtnClose");
    Settle();
    ASSERT_FALSE(Exists("GuildTaskWindow"));
    Open(WindowIDsStatic::GuildTaskWindow());
    Settle();

    std::vector<std::string> texts;
    for (int32_t row = 1; row <= 3; ++row) {
        texts.push_back(TextOf("GuildTaskWindow/TaskList/Content/#" + std::to_string(row) + "/TextDes"));
    }
    // The order of the rows is not what this test is about, so the texts are sorted, which puts
    // the empty ones first.
    std::ranges::sort(texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"", "", "Reach level 5\u00A0(1/5)"}));
    EXPECT_EQ(log.Take("task condition 0 is not in the tables"), 1) << "told once over both refreshes";
    EXPECT_EQ(log.Take("task condition 4999 is not in the tables"), 1);
}

TEST_F(GuildWindows, TheTasksListedAreThoseOfTheGroupTheServerGaveTheMember)
{
    // Group 1 has one task and group 2 has two. The message below reports progress on all three in
    // both rounds, so only the group it names can decide which rows are listed.
    Testing::LoadSampleTables({{"GuildTask", "id,group,cond_id,total\n1,1,1401,20\n2,2,1402,30\n3,2,1403,50\n"}});
    struct Case {
        int32_t group;
        std::vector<std::string> tasks;
    };
    for (const Case& c : {Case{1, {"Log in\u00A0(0/1)"}},
                          Case{2, {"Fight 3 campaign battles\u00A0(0/3)", "Reach level 5\u00A0(0/5)"}}}) {
        SCOPED_TRACE(c.group);
        Receive(Wire::G2U_GuildInfo{
            .code = 1001, .ownInfo = {.task = {{1, 0}, {2, 0}, {3, 0}}, .taskGroup = static_cast<int8_t>(c.group)}});
        Open(WindowIDsStatic::GuildTaskWindow());
        std::vector<std::string> shown;
        for (int32_t row = 1; Exists(fmt::format("GuildTaskWindow/TaskList/Content/#{}", row)); ++row) {
            shown.push_back(TextOf(fmt::format("GuildTaskWindow/TaskList/Content/#{}/TextDes", row)));
        }
        std::ranges::sort(shown);
        EXPECT_EQ(shown, c.tasks);
        manager->Close(WindowIDsStatic::GuildTaskWindow());
        Settle();
    }
}

TEST_F(GuildWindows, ARankRewardTellsThePlaceAndShowsTheItems)
{
    // The same window takes two kinds of message and finds the place differently in each. Here
    // m_guildReward is the place itself, so 3 is shown as 3.
    auto notice = Engine::MakeShared<Msg::G2U_BossRushGuildRewardShow>();
    notice->m_guildReward = 3;
    notice->m_rewardList = CommonUtils::RewardItems({{201, 500}, {202, 20}});
    Open(WindowIDsStatic::GuildRankRewardWindow(), notice);
    EXPECT_EQ(TextOf("GuildRankRewardWindow/TxtRank"), "Your guild's place: 3");
    EXPECT_EQ(TextOf("GuildRankRewardWindow/TxtDesc"), "What your guild earned in the boss rush");
    EXPECT_EQ(Node("GuildRankRewardWindow/ItemList")->childCount(), 2);
    EXPECT_EQ(TextOf("GuildRankRewardWindow/ItemList/#1/Num"), "500");
    EXPECT_EQ(TextOf("GuildRankRewardWindow/ItemList/#2/Num"), "20");
    Tap("GuildRankRewardWindow/BtnGet");
    EXPECT_FALSE(Exists("GuildRankRewardWindow"));

    // The war game's names its place by its ranking row: row 102 is the second place.
    auto war = Engine::MakeShared<Msg::G2U_WarRankRewardShow>();
    war->m_rankRewardId = 102;
    war->m_rewardList = CommonUtils::RewardItems({{201, 300}});
    Open(WindowIDsStatic::GuildRankRewardWindow(), war);
    EXPECT_EQ(TextOf("GuildRankRewardWindow/TxtRank"), "Your guild's place: 2");
    // Asks only that the boss rush's words do not stay for the war game; the text it does show is
    // left open.
    EXPECT_NE(TextOf("GuildRankRewardWindow/TxtDesc"), "What your guild earned in the boss rush");
    EXPECT_TRUE(Exists("GuildRankRewardWindow/ItemList/#1"));
    // The first notice filled two places in this list. An item left over from it would show here
    // as a second one.
    EXPECT_FALSE(Exists("GuildRankRewardWindow/ItemList/#2"));
}

} // namespace
} // namespace TansyGame
