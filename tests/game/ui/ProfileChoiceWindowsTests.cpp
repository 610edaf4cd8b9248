/*
 * Drives the rename, gift code and region windows as a player would, by setting inputs and tapping
 * buttons, and plays the server's side with wire messages. The fixtures create the singletons that
 * the windows read; a case then sets or receives its state, opens the window, acts, and takes out
 * the requests that went off. The server's answer is a separate step, so what a window decides
 * alone can be told from what a result changes. Player data and clock carry over from step to step
 * within a test, so the order matters.
 */
#include "devserver/wire/HeadWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/PlayerWire.h"
#include "engine/ui/controls/InputField.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/net/GameTime.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/settings/RegionSelectWindow.h"

#include <optional>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

constexpr int32_t kDiamonds = 202;
constexpr int32_t kHour = 3600;
/// Midday, so that no case crosses into another day.
constexpr int32_t kNow = 20000 * 86400 + 12 * kHour;

/// The content's rules: names of weighted length 2 to 16, renames after the first an hour apart for 50 diamonds.
class RenameWindowTest : public Testing::BattleWindowTest {
protected:
    RenameWindowTest()
    {
        // The instance has to exist before a test writes to the player's data. The clock gets a
        // fixed start because the expected cool-down texts are exact to the second.
        NetPlayer::Create();
        GameTime::SetServerTime(kNow);
    }
    ~RenameWindowTest() override { NetPlayer::Destroy(); }

    static PlayerData& player() { return NetPlayer::sharedInstance().playerData(); }

    void Type(std::string_view name)
    {
        Node("RenameWindow/InputName")->GetComponent<InputField>()->SetText(name);
        Tap("RenameWindow/BtnOk");
    }

    /// The newest tip, or nothing.
    static std::string Tip() { return Exists("RollUpTipsWindow/#-1") ? TextOf("RollUpTipsWindow/#-1") : ""; }

    /// The names asked for since the last call.
    std::vector<std::string> Sent()
    {
        std::vector<std::string> names;
        // The requests are taken out as they are read, so a case that expects none is not misled
        // by the names of the case before.
        for (const Wire::U2G_SetName& request : TakeSent<Wire::U2G_SetName>()) {
            names.push_back(request.name);
        }
        return names;
    }
};

// The name that one case leaves is the name the next starts with. It stays empty up to the first
// accepted rename, so the free path comes before the paid ones; another order would change both
// the price shown and nameAfter.
TEST_F(RenameWindowTest, NameFreeFirstThenForDiamondsAfterTheCoolDown)
{
    using Names = std::vector<std::string>;
    struct Case {
        std::string_view what;
        std::string_view name;
        int32_t diamonds;
        std::optional<int32_t> minutesSinceRename; // none: never renamed
        Names sent;
        // The result code the server sends back, or none where no request is expected. Where it is
        // set, sent must hold a name, as the answer repeats sent.at(0).
        std::optional<int8_t> answer;
        std::string tip;
        std::string nameAfter;
    };
    // Length goes by weight: "A" weighs 1 and falls short of 2, nine Chinese characters weigh 18
    // and go over 16, and "龙骑士Wren" weighs 3 * 2 + 4 = 10 and passes.
    const Case cases[] = {
        {"too short",
         "A",
         0,
         std::nullopt,
         {},
         {},
         "A name takes 2 to 16 letters; a Chinese character counts as two.",
         ""},
        {"too long by weight",
         "龙骑士龙骑士龙骑士",
         0,
         std::nullopt,
         {},
         {},
         "A name takes 2 to 16 letters; a Chinese character counts as two.",
         ""},
        {"forbidden", "TheAdmin", 0, std::nullopt, {}, {}, "That has a forbidden word in it.", ""},
        {"only spaces",
         "   ",
         0,
         std::nullopt,
         {},
         {},
         "A name takes 2 to 16 letters; a Chinese character counts as two.",
         ""},
        {"a mark that turns the line", "Wr\u202Een", 0, std::nullopt, {}, {}, "A name cannot hold that character.", ""},
        // Asked for without the spaces around it.
        {"the first, free inside the cool-down",
         "  龙骑士Wren ",
         0,
         5,
         {"龙骑士Wren"},
         0,
         "Your name has been changed.",
         "龙骑士Wren"},
        // The opening and the tap take a moment of the 55 minutes left.
        {"inside the cool-down", "Robin", 100, 5, {}, {}, "You can rename again in 54m 59s.", "龙骑士Wren"},
        // The name is judged before the price: an empty one is no reason to hear of diamonds.
        {"empty, with too few diamonds",
         "",
         5,
         61,
         {},
         {},
         "A name takes 2 to 16 letters; a Chinese character counts as two.",
         "龙骑士Wren"},
        // Told where diamonds are had, over the window.
        {"too few diamonds", "Robin", 49, 61, {}, {}, "Diamonds still needed: 1", "龙骑士Wren"},
        {"paid, but the server refuses",
         "Robin",
         50,
         61,
         {"Robin"},
         -3,
         "You cannot rename yet: wait for the cool-down and have enough diamonds.",
         "龙骑士Wren"},
        {"taken", "Lark", 50, 61, {"Lark"}, -2, "That name is taken.", "龙骑士Wren"},
        {"paid", "Robin", 50, 61, {"Robin"}, 0, "Your name has been changed.", "Robin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With 5, the last rename was 300 seconds ago and 3300 of the 3600 are left; with 61, it
        // was 3660 seconds ago and the cool-down is over. The time is read afresh because the
        // cases before have let the clock run on.
        if (c.minutesSinceRename) {
            NetPlayer::sharedInstance().lastRenameTime = GameTime::GetServerTime(false) - *c.minutesSinceRename * 60;
        }
        Receive(Wire::G2U_ItemList{.list = {{kDiamonds, c.diamonds}}});
        Open(WindowIDsStatic::RenameWindow());
        // Either sign is enough for a free rename. The first accepted name comes with a
        // lastRenameTime 5 minutes back, yet is free since reName is still empty; after it both
        // are set and the price shows.
        const bool free = player().reName.empty() || NetPlayer::sharedInstance().lastRenameTime == 0;
        EXPECT_EQ(Exists("RenameWindow/Cost"), !free);
        EXPECT_EQ(TextOf("RenameWindow/TxtDesc"), free ? "Your first name is free." : "");
        if (!free) {
            EXPECT_EQ(TextOf("RenameWindow/CostCount"), "50");
        }

        Type(c.name);
        EXPECT_EQ(Sent(), c.sent);
        if (c.answer) {
            Receive(Wire::G2U_SetNameResult{.name = c.sent.at(0), .result = *c.answer});
            Settle();
        }
        // A lack of diamonds is told in a window of its own and not as a rolling tip, so the text
        // is read from there. With 49 of the 50 diamonds, 1 is still needed.
        const bool toldWhereToGet = manager->IsWindowOpen(WindowIDsStatic::ResGetWayWindow());
        EXPECT_EQ(toldWhereToGet ? TextOf("ResGetWayWindow/Tips") : Tip(), c.tip);
        if (!toldWhereToGet) {
            EXPECT_EQ(log.Take("[Tips]: " + c.tip), 1) << "told once";
        }
        EXPECT_EQ(player().reName, c.nameAfter);
        manager->Close(WindowIDsStatic::ResGetWayWindow());
        manager->Close(WindowIDsStatic::RenameWindow());
        // Until the tips have gone.
        RunSeconds(4);
    }
}

TEST_F(RenameWindowTest, AGiftCodeIsSentWithoutItsSpacesAndABlankOneSaysWhatIsWanted)
{
    Open(WindowIDsStatic::CodeWindow());
    const auto type = [this](std::string_view code) {
        Node("CodeWindow/Middle/InputField")->GetComponent<InputField>()->SetText(code);
        Tap("CodeWindow/Middle/Btns/BtnYes");
    };
    for (const std::string_view blank : {"", "   "}) {
        SCOPED_TRACE(testing::Message() << '"' << blank << '"');
        type(blank);
        EXPECT_TRUE(TakeSent<Wire::U2G_UseActivationCode>().empty());
        EXPECT_EQ(Tip(), "Type a valid gift code.");
        log.Take("Type a valid gift code.");
    }
    type("  SPRING24 ");
    const auto sent = TakeSent<Wire::U2G_UseActivationCode>();
    // Ends the test if nothing was sent, because sent[0] would then read past the end.
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].code, "SPRING24");
}

TEST_F(RenameWindowTest, TheNameThatTheServerGaveIsChangedForFree)
{
    // A guest is given a name, and has never renamed: the server charges nothing for the first choice.
    player().reName = "Guest 4211";
    // The other half of the free rule: the name is set, and the zero time alone makes the rename
    // free. With no diamonds held, a price would stop the request expected below.
    NetPlayer::sharedInstance().lastRenameTime = 0;
    Receive(Wire::G2U_ItemList{.list = {{kDiamonds, 0}}});
    Open(WindowIDsStatic::RenameWindow());
    EXPECT_FALSE(Exists("RenameWindow/Cost"));
    EXPECT_EQ(TextOf("RenameWindow/TxtDesc"), "Your first name is free.");
    Type("Robin");
    EXPECT_EQ(Sent(), std::vector<std::string>{"Robin"});
}

TEST_F(RenameWindowTest, MaskAForbiddenNameInTheInput)
{
    Open(WindowIDsStatic::RenameWindow());
    // The forbidden word is covered with a star for each of its five letters, while the word
    // before it and the space stay. Nothing goes to the server.
    Type("The Admin");
    EXPECT_EQ(TextOf("RenameWindow/InputName"), "The *****");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(RenameWindowTest, CountTheCoolDownDownToTheRename)
{
    player().reName = "Wren";
    // A cool-down that ends as the window opens leaves the rename allowed at once.
    NetPlayer::sharedInstance().lastRenameTime = kNow - kHour;
    Open(WindowIDsStatic::RenameWindow());
    EXPECT_EQ(TextOf("RenameWindow/TxtTime"), "You may rename now.");
    // The tap asks the cool-down again: with a second of it left, the rename waits for it, whatever the diamonds.
    Receive(Wire::G2U_ItemList{.list = {{kDiamonds, 100}}});
    // 3599 seconds have passed, so one is left. It is written after the window opened with the
    // rename allowed, so a tap that relied on the line drawn before would send the name.
    NetPlayer::sharedInstance().lastRenameTime = GameTime::GetServerTime(false) - kHour + 1;
    Type("Lark");
    EXPECT_EQ(Tip(), "You can rename again in 1s.");
    EXPECT_TRUE(Sent().empty());
    manager->Close(WindowIDsStatic::RenameWindow());
    RunSeconds(4);

    GameTime::SetServerTime(kNow);
    // The cool-down ends in 90 seconds. Opening takes a fraction of one, and the text rounds down:
    // 89.9 would read 1m 29s, and 1.01 seconds later 88.9 would read 1m 28s.
    NetPlayer::sharedInstance().lastRenameTime = kNow - kHour + 90;
    Open(WindowIDsStatic::RenameWindow());
    EXPECT_EQ(TextOf("RenameWindow/TxtTime"), "1m 29s");
    RunSeconds(1.01);
    EXPECT_EQ(TextOf("RenameWindow/TxtTime"), "1m 28s");
    Screenshot("rename");
    // The line that reaches 0 s says so at once.
    RunSeconds(88);
    // At most 90 - 1.01 - 88 = 0.99 seconds are left here. That rounds down to 0, so the text
    // changes slightly before the full hour is over.
    EXPECT_EQ(TextOf("RenameWindow/TxtTime"), "You may rename now.");

    // A rename starts the cool-down again, and the window shows it at once.
    GameTime::SetServerTime(kNow + kHour);
    Receive(Wire::G2U_SetNameResult{.name = "Robin", .result = 0});
    Settle();
    EXPECT_EQ(TextOf("RenameWindow/TxtTime"), "59m 59s");
    // A rename asked for at once is told the time that the line reads.
    Type("Lark");
    EXPECT_EQ(Tip(), "You can rename again in 59m 59s.");
    EXPECT_TRUE(Sent().empty());
}

/// The sample's regions 1 to 7 are offered, 8 is not.
class RegionSelectWindowTest : public Testing::BattleWindowTest {
protected:
    RegionSelectWindowTest()
    {
        // NetHead has to exist before the flag arrives, since it keeps the id. Flag 2 is then the
        // one in use when the window opens.
        NetPlayer::Create();
        NetHead::Create();
        Receive(Wire::G2U_Flag{.flagId = 2});
    }
    ~RegionSelectWindowTest() override
    {
        NetHead::Destroy();
        NetPlayer::Destroy();
    }

    std::vector<int32_t> Sent()
    {
        std::vector<int32_t> flags;
        for (const Wire::U2G_Flag& request : TakeSent<Wire::U2G_Flag>()) {
            flags.push_back(request.flagId);
        }
        return flags;
    }
};

// A tap on a region is just a choice; closing with either button sends the last choice if it
// differs from the flag in use. No answer is given in the loop, so the flag stays 2 and each case
// starts from the same state.
TEST_F(RegionSelectWindowTest, SendOnlyANewPickWhicheverButtonCloses)
{
    struct Case {
        std::string_view what;
        std::vector<std::string_view> picks;
        std::string_view button;
        std::vector<int32_t> sent;
    };
    const Case cases[] = {
        {"no pick", {}, "BtnClose", {}},
        {"the flag shown", {"#2"}, "BtnConfirm", {}},
        {"another, confirmed", {"#4"}, "BtnConfirm", {4}},
        {"another, closed", {"#1"}, "BtnClose", {1}},
        {"the last of several", {"#5", "#3", "#6"}, "BtnConfirm", {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(WindowIDsStatic::RegionSelectWindow());
        EXPECT_EQ(Node("RegionSelectWindow/Regions/Content")->childCount(), 7);
        EXPECT_EQ(TextOf("RegionSelectWindow/Regions/Content/#1/name"), "Europe");
        EXPECT_EQ(TextOf("RegionSelectWindow/Regions/Content/#7/name"), "Middle East");
        for (const std::string_view pick : c.picks) {
            Tap(std::string("RegionSelectWindow/Regions/Content/") + std::string(pick));
        }
        if (c.picks.size() > 1) {
            Screenshot("regions");
        }
        Tap(std::string("RegionSelectWindow/") + std::string(c.button));
        EXPECT_FALSE(Exists("RegionSelectWindow"));
        EXPECT_EQ(Sent(), c.sent);
    }
    EXPECT_EQ(NetHead::sharedInstance().flagId(), 2) << "the flag changes only with the server's answer";
}

} // namespace
} // namespace TansyGame
