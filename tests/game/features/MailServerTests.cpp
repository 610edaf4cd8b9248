#include "game/features/ManagerTest.h"
#include "game/features/lobby/NetMail.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/messages/MailMessages.h"
#include "support/game/Tables.h"

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kGold = 201;

/// A new player's mailbox on the development server: a welcome and a note without items, a gift of 500 gold and 20
/// diamonds, and 20 energy.
class MailServerTest : public ManagerTest {
protected:
    MailServerTest()
    {
        LoadSampleTables();
        NetPlayer::Create();
        NetItem::Create();
        NetMail::Create();
        LogIn();
    }
    ~MailServerTest() override
    {
        NetMail::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetMail& mail() { return NetMail::sharedInstance(); }
    static const Msg::MailInfo& Mail(int64_t id) { return **mail().GetAllMail().Find(id); }
};

TEST_F(MailServerTest, CollectOneMailOnceThenAllTheRestReadingThemAll)
{
    ASSERT_EQ(mail().GetAllMail().Count(), 4);
    EXPECT_EQ(Mail(2).m_items.Count(), 2);
    const int32_t energy = NetPlayer::sharedInstance().playerData().curEnergy;

    mail().RequestReceiveAttachment(2);
    mail().RequestReceiveAttachment(2);
    mail().RequestReceiveAttachment(1);
    mail().RequestReceiveAttachment(99);
    Exchange();
    EXPECT_TRUE(Mail(2).m_receive);
    EXPECT_FALSE(Mail(1).m_receive) << "it brings nothing";
    EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kGold), 500) << "once";

    mail().RequestReadMail(1);
    Exchange();
    EXPECT_TRUE(Mail(1).m_read);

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
    EXPECT_TRUE(Mail(4).m_receive);
    EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kGold), 500);
}

} // namespace
