/*
 * Feeds server messages straight to the mail manager and checks the mails it holds, the requests
 * it sends and the signals it raises. The fixture starts with a list of two mails already
 * received, so a request for the list is expected to send nothing until the mails are gone or the
 * manager is reset. Replies carry a mail id, or kAllMails for all of them, and a result where 0 is
 * success and the negative values used here are refusals.
 */
#include "devserver/wire/MailWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/lobby/NetMail.h"
#include "game/messages/MailMessages.h"
#include "game/signals/MailSignals.h"
#include "game/signals/Sig.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

/// Two ids that differ only above 32 bits.
constexpr int64_t kLow = 7;
// Cut to 32 bits, 2^40 + 7 becomes 7, the same as kLow, so an id narrowed anywhere on its way
// would hit the wrong mail.
constexpr int64_t kHigh = (int64_t{1} << 40) + 7;

class NetMailTest : public ManagerTest {
protected:
    NetMailTest()
    {
        NetMail::Create();
        Sig().Mail.MailChange.Add(this, [this] { ++changes; });
        Sig().Mail.MailReceive.Add(this, [this] { ++receipts; });
        Receive(Wire::G2U_PlayerAllMail{.all = {{.mailId = kLow}, {.mailId = kHigh}}});
        // The list received above raises MailChange too, so the count is cleared for the tests to
        // see only their own changes.
        changes = 0;
    }
    ~NetMailTest() override { NetMail::Destroy(); }

    static NetMail& mail() { return NetMail::sharedInstance(); }
    // The entry is dereferenced, so the id must be that of a mail held.
    static const Msg::MailInfo& Mail(int64_t id) { return *mail().GetAllMail()[id]; }

    /// (read, received) of the two mails.
    static std::vector<bool> States()
    {
        return {Mail(kLow).m_read, Mail(kLow).m_receive, Mail(kHigh).m_read, Mail(kHigh).m_receive};
    }

    int changes = 0;
    int receipts = 0;
};

TEST_F(NetMailTest, IdsKeepAllSixtyFourBitsBothWays)
{
    mail().RequestReadMail(kHigh);
    mail().RequestReceiveAttachment(kHigh);
    mail().RequestDeleteMail(kHigh);
    EXPECT_EQ(TakeSent<Wire::U2G_ReadMail>().at(0).mailId, kHigh);
    EXPECT_EQ(TakeSent<Wire::U2G_ReceiveAttachment>().at(0).mailId, kHigh);
    EXPECT_EQ(TakeSent<Wire::U2G_DeleteMail>().at(0).mailId, kHigh);

    // Were the id narrowed on the way in, this reply would name mail 7 and remove kLow instead.
    Receive(Wire::G2U_DeleteMailResult{kHigh, 0});
    ASSERT_EQ(mail().GetAllMail().Count(), 1);
    EXPECT_TRUE(mail().GetAllMail().ContainsKey(kLow)) << "the mail whose low bits match stays";
}

TEST_F(NetMailTest, RepliesChangeTheMailsOnlyOnSuccess)
{
    struct Case {
        DevServer::Packet reply;
        std::vector<bool> states;
        int changes, receipts;
    };
    // The cases build on each other: states and both counts carry over from row to row. Receiving
    // kHigh's attachment leaves that mail unread, while success for kAllMails marks both mails
    // read and received. That batch still raises each signal once, taking changes from 2 to 3 and
    // receipts from 1 to 2, not once for each mail.
    const Case cases[] = {
        {DevServer::Packet::Of(Wire::G2U_ReadMailResult{kLow, -1}), {false, false, false, false}, 0, 0},
        {DevServer::Packet::Of(Wire::G2U_ReadMailResult{kLow, 0}), {true, false, false, false}, 1, 0},
        {DevServer::Packet::Of(Wire::G2U_ReceiveAttachmentResult{kHigh, -2}), {true, false, false, false}, 1, 0},
        {DevServer::Packet::Of(Wire::G2U_ReceiveAttachmentResult{kHigh, 0}), {true, false, false, true}, 2, 1},
        {DevServer::Packet::Of(Wire::G2U_ReceiveAttachmentResult{NetMail::kAllMails, -1}),
         {true, false, false, true},
         2,
         1},
        {DevServer::Packet::Of(Wire::G2U_ReceiveAttachmentResult{NetMail::kAllMails, 0}),
         {true, true, true, true},
         3,
         2},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Receive(cases[i].reply);
        EXPECT_EQ(States(), cases[i].states);
        EXPECT_EQ(changes, cases[i].changes);
        EXPECT_EQ(receipts, cases[i].receipts);
    }
}

TEST_F(NetMailTest, ARefusedDeletionOfEveryMailKeepsThem)
{
    // Unlike a refused read or receipt, a refused deletion raises MailChange, so these two replies
    // count two changes although both mails stay.
    Receive(Wire::G2U_DeleteMailResult{NetMail::kAllMails, -1});
    EXPECT_EQ(mail().GetAllMail().Count(), 2);
    Receive(Wire::G2U_DeleteMailResult{kLow, -1});
    EXPECT_EQ(mail().GetAllMail().Count(), 2);
    EXPECT_EQ(changes, 2) << "the window is told either way";

    mail().RequestMailList();
    EXPECT_TRUE(TakeSent<Wire::U2G_RequestMailList>().empty()) << "fetched once a login";
    // Only a successful deletion empties the list, and with no mail held the next request goes out
    // to the server.
    Receive(Wire::G2U_DeleteMailResult{NetMail::kAllMails, 0});
    EXPECT_EQ(mail().GetAllMail().Count(), 0);
    mail().RequestMailList();
    EXPECT_EQ(TakeSent<Wire::U2G_RequestMailList>().size(), 1U);
}

TEST_F(NetMailTest, TheListIsAskedForAgainOnlyOnceTheLastMailIsGone)
{
    // Deleting one of two mails leaves kHigh, which is enough to hold the request back; deleting
    // kHigh as well lets it through.
    Receive(Wire::G2U_DeleteMailResult{kLow, 0});
    mail().RequestMailList();
    EXPECT_TRUE(TakeSent<Wire::U2G_RequestMailList>().empty()) << "a single mail held is a list fetched";
    Receive(Wire::G2U_DeleteMailResult{kHigh, 0});
    mail().RequestMailList();
    EXPECT_EQ(TakeSent<Wire::U2G_RequestMailList>().size(), 1U);
}

// A login's reset forgets the last account's mails, so that the mailbox of the account that logs in next is fetched
// when it is first opened, and never shows the mails of another.
TEST_F(NetMailTest, ALoginsResetForgetsTheLastAccountsMailsAndTheNextOpeningFetchesItsOwn)
{
    mail().RequestMailList();
    ASSERT_TRUE(TakeSent<Wire::U2G_RequestMailList>().empty());
    // Init stands for the next login here: it drops both mails, and with them the reason for not
    // asking again.
    mail().Init();
    EXPECT_EQ(mail().GetAllMail().Count(), 0);
    mail().RequestMailList();
    EXPECT_EQ(TakeSent<Wire::U2G_RequestMailList>().size(), 1U);
}

TEST_F(NetMailTest, ANewMailIsAddedOnceAndTheAnnouncementLastsTheLogin)
{
    // The added mail has the id of one already held but is marked read, so an overwrite would show
    // in m_read.
    Receive(Wire::G2U_PlayerAddMail{.add = {.mailId = kLow, .read = true}});
    EXPECT_FALSE(Mail(kLow).m_read) << "the mail held is kept";
    EXPECT_EQ(changes, 0);
    Receive(Wire::G2U_PlayerAddMail{.add = {.mailId = 9}});
    EXPECT_EQ(mail().GetAllMail().Count(), 3);
    EXPECT_EQ(changes, 1);

    // The announcement is kept apart from the list: the empty list that follows removes all three
    // mails but leaves isHaveNewMail set, and only Init clears it. The two messages together raise
    // a single change, from 1 to 2.
    Receive(Wire::G2U_HaveNoReadMail{});
    Receive(Wire::G2U_PlayerAllMail{});
    EXPECT_TRUE(mail().isHaveNewMail);
    EXPECT_EQ(mail().GetAllMail().Count(), 0) << "an absent list is an empty one";
    EXPECT_EQ(changes, 2);
    mail().Init();
    EXPECT_FALSE(mail().isHaveNewMail);
}

} // namespace
