/*
 * Drives the client's mail manager against the development server and compares what the client
 * holds with what the server should have kept. A request takes effect at the next Exchange, which
 * also brings the replies back, so tests check results after it. LogIn fills the client anew from
 * the server's state, which is how a test tells a saved change from one made in the client alone.
 * Where a test needs a mailbox or bag of its own making, OnServer overwrites the saved state, and
 * a LogIn must follow before the client sees it.
 */
#include "devserver/game/features/Items.h"
#include "devserver/game/realm/Player.h"
#include "devserver/game/realm/Saved.h"
#include "devserver/wire/MailWire.h"
#include "engine/core/Clock.h"
#include "game/features/ManagerTest.h"
#include "game/features/lobby/NetMail.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/messages/MailMessages.h"
#include "game/net/NetMessageReg.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kGold = 201;
constexpr int32_t kDiamonds = 202;
constexpr int32_t kEnergy = 102;

/// The development server's mailbox, as it saves it.
struct Mailbox {
    // The order counts: where ids clash, the earlier mail keeps its id.
    std::vector<Wire::MailInfo> mails;
    // Ids already in the mailbox count beside this when new ones are given: with lastId 3 and a
    // mail of id 7, the next id is 8.
    int64_t lastId = 0;
    SAVED(Mailbox, mails, lastId);
};

/// And its bag.
struct Bag {
    std::map<int32_t, int32_t> items;
    SAVED(Bag, items);
};

Wire::MailInfo GoldMail(int64_t id, int32_t gold, int32_t sent)
{
    return {.mailId = id, .mailTitle = "Gold", .time = sent, .items = {{.cfgId = kGold, .num = gold}}};
}

/// A new player's mailbox on the development server: a welcome and a note without items, a gift of 500 gold and 20
/// diamonds, and 20 energy.
class MailServerTest : public ManagerTest {
protected:
    // The order matters: the tables are loaded before the managers are made, and the managers must
    // exist before LogIn, which fills them.
    explicit MailServerTest(const InlineTables& tables = {})
    {
        LoadSampleTables(tables);
        NetPlayer::Create();
        NetItem::Create();
        NetMail::Create();
        LogIn();
    }
    // The managers go in the reverse of the order they were created in.
    ~MailServerTest() override
    {
        NetMail::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetMail& mail() { return NetMail::sharedInstance(); }
    // The mail must be in the client's mailbox: Find gives a pointer to the entry, itself a
    // pointer, and neither is checked here. Tests which are unsure of the id call Find themselves.
    static const Msg::MailInfo& Mail(int64_t id) { return **mail().GetAllMail().Find(id); }
};

TEST_F(MailServerTest, ANewPlayersMailsAreSentAsTheAccountIsMade)
{
    const int32_t made = NetPlayer::sharedInstance().playerData().createRoleTime;
    // Without this, two times that were both left at zero would compare as equal and the loop
    // would pass.
    ASSERT_GT(made, 0);
    for (const auto& [id, each] : mail().GetAllMail()) {
        EXPECT_EQ(each->m_time, made) << id;
    }
}

TEST_F(MailServerTest, AMailReadIsShownReadAtTheNextLogin)
{
    // Mail 1 is the welcome, which brings nothing.
    mail().RequestReadMail(1);
    Exchange();
    // The second login replaces what the client marked by itself, so the flags below are the
    // server's.
    LogIn();
    ASSERT_TRUE(mail().GetAllMail().Find(1));
    EXPECT_TRUE((*mail().GetAllMail().Find(1))->m_read);
    EXPECT_FALSE((*mail().GetAllMail().Find(3))->m_read) << "the note not read";
}

TEST_F(MailServerTest, CollectOneMailOnceThenAllTheRestReadingThemAll)
{
    ASSERT_EQ(mail().GetAllMail().Count(), 4);
    EXPECT_EQ(Mail(2).m_items.Count(), 2);
    // Taken before mail 4 is collected, since a new player's energy need not be zero; the gift is
    // checked as a difference of 20.
    const int32_t energy = NetPlayer::sharedInstance().playerData().curEnergy;

    // Four requests go in one exchange. The second for mail 2 must find it already collected, so
    // the gold is 500 and not 1000; mail 1 has no items, and no mail has the id 99.
    mail().RequestReceiveAttachment(2);
    mail().RequestReceiveAttachment(2);
    mail().RequestReceiveAttachment(1);
    mail().RequestReceiveAttachment(99);
    Exchange();
    EXPECT_TRUE(Mail(2).m_receive);
    EXPECT_FALSE(Mail(1).m_receive) << "it brings nothing";
    EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kGold), 500) << "once";
    EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kDiamonds), 20);

    mail().RequestReadMail(1);
    Exchange();
    EXPECT_TRUE(Mail(1).m_read);

    // By now mail 1 is read and mail 2 collected, while 3 and 4 are untouched. Collecting all must
    // set both flags on all four, the notes included, though asking for note 1 alone left it
    // uncollected.
    mail().RequestReceiveAttachment(NetMail::kAllMails);
    Exchange();
    for (const auto& [id, each] : mail().GetAllMail()) {
        EXPECT_TRUE(each->m_read && each->m_receive) << id;
    }
    EXPECT_EQ(NetPlayer::sharedInstance().playerData().curEnergy, energy + 20);

    // Nothing is left to collect, and the server still knows it after a new login.
    mail().RequestReceiveAttachment(NetMail::kAllMails);
    Exchange();
    LogIn();
    for (const auto& [id, each] : mail().GetAllMail()) {
        EXPECT_TRUE(each->m_read && each->m_receive) << id << " as the server keeps it";
    }
    EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kGold), 500);
}

// The mailbox offers to collect them all while any mail is not marked collected, as a note that brings nothing is not.
TEST_F(MailServerTest, CollectingAllWhereOnlyNotesAreLeftUnsettledReadsThem)
{
    // Settles both mails that carry items, which leaves notes 1 and 3 as the ones not marked
    // collected.
    mail().RequestReceiveAttachment(2);
    mail().RequestReceiveAttachment(4);
    Exchange();
    const int32_t energy = NetPlayer::sharedInstance().playerData().curEnergy;
    std::vector<int32_t> results;
    NetMessageReg replies;
    // Bound after the first exchange, so that the replies for mails 2 and 4 are not among the
    // results.
    replies.Bind([&](const Msg::G2U_ReceiveAttachmentResult& reply) { results.push_back(reply.m_result); });

    mail().RequestReceiveAttachment(NetMail::kAllMails);
    Exchange();
    replies.Dispose();
    // One reply answers for the whole mailbox, and it is a success even though nothing was paid.
    EXPECT_THAT(results, testing::ElementsAre(0));
    for (const auto& [id, each] : mail().GetAllMail()) {
        EXPECT_TRUE(each->m_read && each->m_receive) << id;
    }
    EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kGold), 500) << "nothing is paid twice";
    EXPECT_EQ(NetPlayer::sharedInstance().playerData().curEnergy, energy);
}

TEST_F(MailServerTest, EachRefusalHasItsResultAndAMailLastsItsThirtyDays)
{
    using Answer = std::tuple<std::string, int64_t, int32_t>;
    std::vector<Answer> answers;
    NetMessageReg replies;
    replies.Bind(
        [&](const Msg::G2U_ReadMailResult& reply) { answers.emplace_back("read", reply.m_mailId, reply.m_result); });
    replies.Bind([&](const Msg::G2U_ReceiveAttachmentResult& reply) {
        answers.emplace_back("collect", reply.m_mailId, reply.m_result);
    });
    replies.Bind([&](const Msg::G2U_DeleteMailResult& reply) {
        answers.emplace_back("delete", reply.m_mailId, reply.m_result);
    });
    // Mails 1 and 3 bring nothing; 2 brings 500 gold, and 4 energy.
    struct Case {
        Answer asked;
        int32_t gold;
    };
    // The cases run in order on one mailbox, and each builds on those before. Result -1 answers an
    // id that is not there, and -2 a mail with nothing to collect: mail 2 gives 0 and pays 500,
    // then gives -2 with the gold still at 500. The delete with id -1 asks for all, and takes the
    // collected mail 2.
    const Case cases[] = {
        {{"read", 99, -1}, 0},     {{"collect", 99, -1}, 0},  {{"collect", 1, -2}, 0}, {{"collect", 2, 0}, 500},
        {{"collect", 2, -2}, 500}, {{"delete", 99, -1}, 500}, {{"delete", 1, 0}, 500}, {{"delete", -1, 0}, 500},
    };
    for (const Case& c : cases) {
        const auto& [kind, id, result] = c.asked;
        SCOPED_TRACE(testing::Message() << kind << " " << id);
        // Emptied for each case, so the match below also proves that a request gets exactly one
        // reply.
        answers.clear();
        if (kind == "read") {
            mail().RequestReadMail(id);
        } else if (kind == "collect") {
            mail().RequestReceiveAttachment(id);
        } else {
            mail().RequestDeleteMail(id);
        }
        Exchange();
        EXPECT_THAT(answers, testing::ElementsAre(c.asked));
        EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kGold), c.gold);
    }
    replies.Dispose();
    const auto ids = [] {
        std::vector<int64_t> kept;
        for (const auto& [id, each] : mail().GetAllMail()) {
            kept.push_back(id);
        }
        return kept;
    };
    EXPECT_EQ(ids(), (std::vector<int64_t>{3, 4})) << "deleting all leaves what is unread or uncollected";

    // Both were sent as the account was made, and each is kept for 30 days.
    constexpr int32_t kKept = 30 * 24 * 3600;
    // The three steps bring the mails to ages of 2,591,999, 2,592,000 and 2,592,001 seconds. A
    // mail of exactly 30 days is still kept, and one second more drops it. Each step logs in again
    // to see what the server still sends.
    Engine::Clock::Advance(kKept - 1);
    LogIn();
    EXPECT_EQ(ids(), (std::vector<int64_t>{3, 4}));
    Engine::Clock::Advance(1);
    LogIn();
    EXPECT_EQ(ids(), (std::vector<int64_t>{3, 4})) << "to the second";
    Engine::Clock::Advance(1);
    LogIn();
    EXPECT_TRUE(ids().empty());
}

TEST_F(MailServerTest, MailsOfOneIdAndAMailOfTheIdOfAllArePaidEachItsOwn)
{
    OnServer([](DevServer::Player& server) {
        const int32_t now = server.now();
        // Two mails share the id 7, and the third has -1, the id that stands for all in a request,
        // so it could not be asked for alone.
        server.State<Mailbox>() = {.mails = {GoldMail(7, 100, now), GoldMail(7, 200, now), GoldMail(-1, 400, now)},
                                   .lastId = 3};
    });
    LogIn();
    std::vector<int64_t> ids;
    for (const auto& [id, each] : mail().GetAllMail()) {
        ids.push_back(id);
    }
    // The client finds mails by id, so two that arrived with the same one could not both be held.
    ASSERT_EQ(ids.size(), 3U) << "each mail is the client's to collect";
    // In the order of the mailbox: the first keeps its id, and the others take the next ones.
    EXPECT_EQ(ids, (std::vector<int64_t>{7, 8, 9}));
    int32_t gold = 0;
    // Collected one at a time, so that paying the wrong mail shows at once: the gold must go 100,
    // 300, 700.
    for (const auto& [id, paid] : {std::pair{7, 100}, std::pair{8, 200}, std::pair{9, 400}}) {
        mail().RequestReceiveAttachment(id);
        Exchange();
        gold += paid;
        EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kGold), gold) << id;
        EXPECT_TRUE(Mail(id).m_receive);
    }
}

TEST_F(MailServerTest, AGrantThatWouldPassItsCountsBoundIsRefusedWhole)
{
    constexpr int32_t kMost = 2'147'483'647;
    struct Case {
        int32_t held;
        std::vector<Wire::Item> sent;
        bool refused;
    };
    // The bound itself may be reached: 1000 held and 2,147,482,647 sent make exactly
    // 2,147,483,647, while one more is refused. The energy case relies on the player already
    // having some, as the amount sent would fit on top of zero.
    const Case cases[] = {
        {1000, {{.cfgId = kGold, .num = kMost}}, true},
        {1000, {{.cfgId = kGold, .num = kMost - 1000}}, false},
        // Two lines of one item count together.
        {0, {{.cfgId = kGold, .num = kMost}, {.cfgId = kGold, .num = 1}}, true},
        // The player's energy, which the record keeps apart from the bag, has the same bound.
        {0, {{.cfgId = kEnergy, .num = kMost}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " held, " << c.sent.size() << " lines of item "
                                        << c.sent[0].cfgId);
        // Both bag and mailbox are overwritten, so no gold or collected mail carries over from the
        // case before.
        OnServer([&c](DevServer::Player& server) {
            server.State<Bag>().items = {{kGold, c.held}};
            server.State<Mailbox>() = {
                .mails = {{.mailId = 1, .mailTitle = "Riches", .time = server.now(), .items = c.sent}}};
        });
        LogIn();
        ASSERT_EQ(NetItem::sharedInstance().GetItemNumByID(kGold), c.held);
        mail().RequestReceiveAttachment(1);
        if (c.refused) {
            // The server's exception comes out through Exchange to the test.
            EXPECT_THROW(Exchange(), DevServer::GrantPastBound);
        } else {
            Exchange();
        }
        LogIn();
        // In the case of two lines the first alone would fit in an empty bag, yet the gold must
        // stay at 0: no part of a refused mail is paid.
        EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kGold), c.refused ? c.held : kMost);
        EXPECT_EQ(Mail(1).m_receive, !c.refused) << "a refused mail stays to be collected";
    }
}

TEST_F(MailServerTest, AMailboxPastItsBoundDropsItsOldestSettledMailsAndThenItsOldest)
{
    // It keeps 200 mails. Each mail here is a minute older than the next; the settled ones are read notes.
    struct Case {
        std::string_view what;
        int32_t mails;
        std::vector<int64_t> settled, dropped;
    };
    // In the first case the three settled mails make up the whole excess, so mail 1 stays although
    // it is the oldest. In the second, mail 100 covers one of two and the oldest, mail 1, is the
    // other. At 200 nothing goes, not even the settled mail 2.
    const Case cases[] = {
        {"three over, three settled among them", 203, {2, 3, 150}, {2, 3, 150}},
        {"two over, one settled", 202, {100}, {1, 100}},
        {"at the bound", 200, {2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnServer([&c](DevServer::Player& server) {
            Mailbox box{.lastId = c.mails};
            for (int64_t id = 1; id <= c.mails; ++id) {
                // The last id is sent now, and id 1 of 203 is 202 minutes old, far from 30 days,
                // so no mail here is dropped for its age.
                const auto sent = server.now() - static_cast<int32_t>(c.mails - id) * 60;
                const bool settled = std::ranges::find(c.settled, id) != c.settled.end();
                box.mails.push_back(settled
                                        ? Wire::MailInfo{.mailId = id, .mailTitle = "Note", .time = sent, .read = true}
                                        : GoldMail(id, 1, sent));
            }
            server.State<Mailbox>() = box;
        });
        LogIn();
        std::vector<int64_t> dropped;
        // Goes up by id, so the dropped lists in the cases must be in rising order.
        for (int64_t id = 1; id <= c.mails; ++id) {
            if (!mail().GetAllMail().Find(id)) {
                dropped.push_back(id);
            }
        }
        EXPECT_EQ(dropped, c.dropped);
    }
}

/// The currencies' tab holds one kind.
class FullBagMailTest : public MailServerTest {
protected:
    // The table goes in through the base constructor, because that is where tables are loaded and
    // the player logged in.
    FullBagMailTest() : MailServerTest({{"ItemBag", "id,name,showUI,maxCell\n1,0,0,1"}}) {}
};

TEST_F(FullBagMailTest, AMailWhoseGiftsNeedAnotherPlaceInTheBagStaysToBeCollected)
{
    // Mail 2 brings gold and diamonds: two kinds of the currencies' one place.
    std::vector<int32_t> results;
    NetMessageReg replies;
    replies.Bind([&](const Msg::G2U_ReceiveAttachmentResult& reply) { results.push_back(reply.m_result); });
    // Asking for the mail alone and asking for all must both be refused with the same single
    // reply.
    for (const int64_t id : {int64_t{2}, NetMail::kAllMails}) {
        SCOPED_TRACE(id);
        mail().RequestReceiveAttachment(id);
        Exchange();
        EXPECT_THAT(results, testing::ElementsAre(Wire::MailCollectRefusal::kBagFull));
        results.clear();
        LogIn();
        EXPECT_FALSE(Mail(2).m_receive);
        // The one place could have taken the gold, but the mail is not paid in part.
        EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kGold), 0);
    }
}

} // namespace
