// Refusals that the windows cannot foresee, since the server's state may have moved since they were drawn (a guild
// filled or left, a bag filled), are said when they come.

#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/GuildWire.h"
#include "devserver/wire/MailWire.h"
#include "devserver/wire/ShopWire.h"
#include "devserver/wire/SignInWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/lobby/NetMail.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/lobby/NetSignIn.h"
#include "game/features/social/NetGuild.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <functional>

using namespace TansyGame;
using namespace Testing;

namespace {

namespace Wire = DevServer::Wire;

class RefusalTips : public ManagerTest {
protected:
    RefusalTips()
    {
        LoadSampleTables();
        DBConfig::Language::SetCurrent(OrvenKit::Language::en);
        NetGuild::Create();
        NetMail::Create();
        NetShop::Create();
        NetSignIn::Create();
        NetActivityManager::Create();
    }
    ~RefusalTips() override
    {
        NetActivityManager::Destroy();
        NetSignIn::Destroy();
        NetShop::Destroy();
        NetMail::Destroy();
        NetGuild::Destroy();
    }
};

TEST_F(RefusalTips, ARefusalThatTheWindowsCannotForeseeIsSaidWhenItComes)
{
    ShownTips tips;
    struct Case {
        std::string_view what;
        std::function<void()> answer;
        std::string_view tip;
    };
    const Case cases[] = {
        {"a full guild", [this] { Receive(Wire::G2U_GuildJoinFailed{.reason = Wire::GuildJoinRefusal::kFull}); },
         "That guild is full"},
        {"a guild above the player's level",
         [this] { Receive(Wire::G2U_GuildJoinFailed{.reason = Wire::GuildJoinRefusal::kLevelTooLow}); },
         "Your level is below the guild's join level"},
        {"settings by a chairman no more",
         [this] { Receive(Wire::G2U_GuildSetFailed{.reason = Wire::GuildMemberRefusal::kNotChairman}); },
         "Only the chairman may do that"},
        {"an expulsion of one who has left",
         [this] { Receive(Wire::G2U_GuildKickOutResult{.result = Wire::GuildMemberRefusal::kNoSuchMember}); },
         "That member has left the guild"},
        {"an expulsion done", [this] { Receive(Wire::G2U_GuildKickOutResult{.result = 0}); }, ""},
        {"a mail gone past its time",
         [this] { Receive(Wire::G2U_ReadMailResult{.mailId = 7, .result = Wire::MailRefusal::kNoSuchMail}); },
         "That mail is gone: its time has passed"},
        {"a mail's gift into a full bag",
         [this] {
             Receive(Wire::G2U_ReceiveAttachmentResult{.mailId = 7, .result = Wire::MailCollectRefusal::kBagFull});
         },
         "The bag is full."},
        {"a top-up box into a full bag",
         [this] { Receive(Wire::G2U_ShopTotalRewardResult{.cfgId = 2, .result = Wire::ShopBoxRefusal::kBagFull}); },
         "The bag is full."},
        {"a sign-in into a full bag",
         [this] { Receive(Wire::G2U_SignInDayRewardResult{.result = Wire::SignInDayRefusal::kBagFull}); },
         "The bag is full."},
        {"an activity's box into a full bag",
         [this] { Receive(Wire::G2U_ActivityTaskTotalGetResult{.result = Wire::ActivityBoxRefusal::kBagFull}); },
         "The bag is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.answer();
        EXPECT_THAT(tips.Take(), testing::ElementsAreArray(ShownTips::Only(c.tip)));
    }
}

} // namespace
