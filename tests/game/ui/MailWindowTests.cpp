/*
 * Exercises the mailbox from server message to screen: a mail list is received into NetMail, the
 * list or detail window is opened, and checks read the node tree and the requests that taps send.
 * A tap alone only produces a request; mails change state once the test delivers the server's
 * result message. Settle runs between a change and checks on rebuilt rows or buttons. The last
 * test skips the windows and calls the title and body rules directly.
 */
#include "devserver/wire/MailWire.h"
#include "game/features/lobby/NetMail.h"
#include "game/messages/MailMessages.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/mail/MailWindow.h"
#include "game/ui/widgets/ItemRows.h"
#include "game/ui/widgets/UIColorEffect.h"

#include <vector>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

// NetMail lives exactly as long as one test, so no mail carries over into the next. It is created
// after the base fixture is constructed and destroyed before the base is torn down.
class MailWindows : public Testing::BattleWindowTest {
protected:
    MailWindows() { NetMail::Create(); }
    ~MailWindows() override { NetMail::Destroy(); }

    // Rows count from 1, so NameAt(1) is the top mail of the list.
    static std::string NameAt(int32_t n)
    {
        return TextOf("MailWindow/MailList/Viewport/Content/#" + std::to_string(n) + "/MailName");
    }
};

TEST_F(MailWindows, ListOpenMailsNewestFirstBeforeSettledOnesAndCollectThemAll)
{
    Open(WindowIDsStatic::MailWindow());
    EXPECT_EQ(TakeSent<Wire::U2G_RequestMailList>().size(), 1U) << "an empty mailbox asks for the list";
    EXPECT_TRUE(Exists("MailWindow/NullMail"));
    EXPECT_FALSE(Exists("MailWindow/BtnGetAllMail"));

    const std::vector<Wire::Item> gold = {{.cfgId = 201, .num = 5}};
    // A mail is open while it is unread or holds uncollected items. Here 5, 4, 2 and 1 are open
    // with times 200, 200, 100 and 50, and 3 is settled, so it comes last although its time of 300
    // is the newest. Mails 4 and 5 share a time, and the later one goes first.
    Receive(Wire::G2U_PlayerAllMail{
        .all = {
            {.mailId = 1, .mailTitle = "Read, not collected", .time = 50, .read = true, .items = gold},
            {.mailId = 2, .mailTitle = "Unread", .time = 100},
            {.mailId = 3, .mailTitle = "Read", .time = 300, .read = true},
            {.mailId = 4, .mailTitle = "Newest unread", .time = 200},
            {.mailId = 5, .mailTitle = "Sent with the newest, after it", .time = 200},
        }});
    Settle();
    EXPECT_FALSE(Exists("MailWindow/NullMail"));
    EXPECT_EQ(NameAt(1), "Sent with the newest, after it");
    EXPECT_EQ(NameAt(2), "Newest unread");
    EXPECT_EQ(NameAt(3), "Unread");
    EXPECT_EQ(NameAt(4), "Read, not collected") << "uncollected items keep a read mail open, whatever its age";
    EXPECT_EQ(NameAt(5), "Read");
    Screenshot("mailbox");

    Tap("MailWindow/BtnGetAllMail");
    // The id -1 stands for the whole mailbox, both in the request and in the result that answers
    // it.
    EXPECT_EQ(TakeSent<Wire::U2G_ReceiveAttachment>().at(0).mailId, -1);
    Receive(Wire::G2U_ReceiveAttachmentResult{.mailId = -1, .result = 0});
    Settle();
    EXPECT_FALSE(Exists("MailWindow/BtnGetAllMail"));
    // The result settles unread mails without items too, so only time counts now: 3, 5, 4, 2, 1.
    // Mail 1 drops to the fifth row as the oldest.
    EXPECT_EQ(NameAt(1), "Read") << "all settled now, newest first";
    EXPECT_EQ(NameAt(5), "Read, not collected");
}

TEST_F(MailWindows, AMailTappedInTheListIsReadAndOpensInFull)
{
    Open(WindowIDsStatic::MailWindow());
    Receive(Wire::G2U_PlayerAllMail{.all = {{.mailId = 2, .mailTitle = "Unread", .time = 100}}});
    Settle();
    Tap("MailWindow/MailList/Viewport/Content/#1/BtnMail");
    const std::vector<Wire::U2G_ReadMail> read = TakeSent<Wire::U2G_ReadMail>();
    // An assertion rather than an expectation, because the next line indexes the first element and
    // must not run on an empty list.
    ASSERT_EQ(read.size(), 1U);
    EXPECT_EQ(read[0].mailId, 2);
    EXPECT_EQ(TextOf("MailDetailWindow/MailName"), "Unread");
}

TEST_F(MailWindows, ShowAMailsTextTitleAndBodyAndCollectItsItemsOnce)
{
    // A title of "@" and digits names a text in the language table, while the content is the
    // text's number itself. The parameter "20" is filled into the body, which gives "Here are 20
    // energy".
    Receive(Wire::G2U_PlayerAllMail{.all = {{.mailId = 7,
                                             .mailTitle = "@3700214",
                                             .mailContent = 3700215,
                                             .mailContentParm = {"20"},
                                             .items = {{.cfgId = 102, .num = 20}, {.cfgId = 201, .num = 5}}}}});
    // The mail is kept so that the second opening below gets the same one and has to show it as
    // collected.
    const Shared<Msg::MailInfo> mail = *NetMail::sharedInstance().GetAllMail().Find(7);
    Open(WindowIDsStatic::MailDetailWindow(), mail);
    // Each attachment in its own cell with its count, and no more.
    EXPECT_EQ(TextOf("MailDetailWindow/AwardList/#1/Num"), "20");
    EXPECT_EQ(TextOf("MailDetailWindow/AwardList/#2/Num"), "5");
    EXPECT_FALSE(Exists("MailDetailWindow/AwardList/#3"));
    EXPECT_EQ(TextOf("MailDetailWindow/MailName"), "Energy for the first days");
    EXPECT_EQ(TextOf("MailDetailWindow/ContentTextAward"), "Here are 20 energy to play more stages.");
    EXPECT_FALSE(Exists("MailDetailWindow/ContentText"));
    EXPECT_EQ(TextOf("MailDetailWindow/BtnGet"), "Collect");
    // Looks the button up anew on each call, so it reports the present state; a colour factor of 1
    // means grey.
    const auto greyed = [] { return Get<UIColorEffect>("MailDetailWindow/BtnGet")->colorFactor() == 1; };
    EXPECT_FALSE(greyed());
    Screenshot("mail");
    Tap("MailDetailWindow/BtnGet");
    // Taking the request also removes it from the sent ones, so the check after the second tap
    // sees only what that tap sent.
    EXPECT_EQ(TakeSent<Wire::U2G_ReceiveAttachment>().at(0).mailId, 7);
    Receive(Wire::G2U_ReceiveAttachmentResult{.mailId = 7, .result = 0});
    EXPECT_TRUE(greyed()) << "collected";
    Tap("MailDetailWindow/BtnGet");
    EXPECT_TRUE(TakeSent<Wire::U2G_ReceiveAttachment>().empty()) << "collected already";

    manager->Close(WindowIDsStatic::MailDetailWindow());
    Settle();
    Open(WindowIDsStatic::MailDetailWindow(), mail);
    EXPECT_EQ(TextOf("MailDetailWindow/BtnGet"), "Collected");
    EXPECT_TRUE(greyed());
}

TEST_F(MailWindows, AMailOffersToCollectOnlyItemsItHasAndShowsThemCollectedOnceTheyAre)
{
    Receive(Wire::G2U_PlayerAllMail{
        .all = {
            {.mailId = 1, .mailTitle = "Words only", .read = true},
            {.mailId = 2, .mailTitle = "To collect", .items = {{.cfgId = 201, .num = 5}}},
            {.mailId = 3, .mailTitle = "Collected", .read = true, .items = {{.cfgId = 201, .num = 5}}, .receive = true},
        }});
    // One row per kind of mail. The items flag also decides which of the two body nodes exists,
    // and an empty button text means that there is no button at all.
    struct Case {
        int64_t mail;
        bool items;
        std::string_view button;
        bool greyed;
    };
    for (const Case& c :
         {Case{1, false, "", false}, Case{2, true, "Collect", false}, Case{3, true, "Collected", true}}) {
        SCOPED_TRACE(c.mail);
        Open(WindowIDsStatic::MailDetailWindow(), *NetMail::sharedInstance().GetAllMail().Find(c.mail));
        EXPECT_EQ(Exists("MailDetailWindow/ContentText"), !c.items);
        EXPECT_EQ(Exists("MailDetailWindow/ContentTextAward"), c.items);
        EXPECT_EQ(Exists("MailDetailWindow/BtnGet") ? TextOf("MailDetailWindow/BtnGet") : "", c.button);
        if (c.items) {
            EXPECT_EQ(Get<UIColorEffect>("MailDetailWindow/BtnGet")->colorFactor() == 1, c.greyed);
            Tap("MailDetailWindow/BtnGet");
            // A greyed button still takes the tap but sends nothing. Mail 2 sends one request and
            // mail 3 none.
            EXPECT_EQ(TakeSent<Wire::U2G_ReceiveAttachment>().size(), c.greyed ? 0U : 1U);
        }
        manager->Close(WindowIDsStatic::MailDetailWindow());
        Settle();
    }
}

TEST_F(MailWindows, OfferCollectingAllForItemsLeftInReadMailsAndSayWhenTheBoxIsEmptyAgain)
{
    // The mail is already read, so only its uncollected items can keep the button for collecting
    // all on screen.
    Receive(Wire::G2U_PlayerAllMail{
        .all = {{.mailId = 1, .mailTitle = "Read, not collected", .read = true, .items = {{.cfgId = 201, .num = 5}}}}});
    Open(WindowIDsStatic::MailWindow());
    EXPECT_TRUE(Exists("MailWindow/BtnGetAllMail")) << "its items are still to be collected";
    EXPECT_FALSE(Exists("MailWindow/NullMail"));
    // Deleting the only mail while the window is open has to bring back the empty notice and
    // remove the button, without the window being opened again.
    Receive(Wire::G2U_DeleteMailResult{.mailId = 1, .result = 0});
    Settle();
    EXPECT_TRUE(Exists("MailWindow/NullMail"));
    EXPECT_FALSE(Exists("MailWindow/BtnGetAllMail"));
}

TEST_F(MailWindows, ReadTitlesAndBodiesByTheirRules)
{
    // Only "@" followed by nothing but digits is looked up; "@12a" and a bare "@" give an empty
    // title. Other titles are shown as written, with each "<" turned into "<lt>" so that it is not
    // taken as a tag, while ">" stays as it is.
    const struct {
        std::string_view title;
        std::string_view shown;
    } titles[] = {{"@3700210", "Welcome to Brightmoor"},
                  {"@12a", ""},
                  {"@", ""},
                  {"Plain", "Plain"},
                  // The server's own tags show as it wrote them.
                  {"<size=400>Big", "<lt>size=400>Big"}};
    for (const auto& c : titles) {
        EXPECT_EQ(MailItem::TitleOf(c.title), c.shown) << c.title;
    }
    Msg::MailInfo mail;
    // The content number is still unset here, so the body falls back to the argument, escaped in
    // the same way as a title.
    mail.m_mailContentParm.Add("Written <b>out</b>");
    EXPECT_EQ(MailDetailWindow::BodyOf(mail), "Written <lt>b>out<lt>/b>") << "without a text the argument is the body";
    mail.m_mailContentParm.Clear();
    EXPECT_EQ(MailDetailWindow::BodyOf(mail), "") << "and without either there is none";
    mail.m_mailContent = 3700210;
    EXPECT_EQ(MailDetailWindow::BodyOf(mail), "Welcome to Brightmoor");
}

} // namespace
} // namespace TansyGame
