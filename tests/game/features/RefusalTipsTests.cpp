// Refusals that the windows cannot foresee, since the server's state may have moved since they were drawn (a guild
// filled or left, a bag filled), are said when they come, each in the words of its own message's refusals.

#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/ArenaWire.h"
#include "devserver/wire/BossRushWire.h"
#include "devserver/wire/CollectionWire.h"
#include "devserver/wire/CommonWire.h"
#include "devserver/wire/GuildWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/MailWire.h"
#include "devserver/wire/MedalWire.h"
#include "devserver/wire/ShopWire.h"
#include "devserver/wire/SideStageWire.h"
#include "devserver/wire/SignInWire.h"
#include "devserver/wire/StageWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/growth/NetCollection.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/lobby/NetMail.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/lobby/NetSignIn.h"
#include "game/features/player/NetItem.h"
#include "game/features/social/NetArena.h"
#include "game/features/social/NetGuild.h"
#include "game/features/stages/NetBossRush.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetStage.h"
#include "game/features/stages/NetStageChallenge.h"
#include "game/net/GlobalNetHandlers.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <functional>
#include <span>

using namespace TansyGame;
using namespace Testing;

namespace {

namespace Wire = DevServer::Wire;

/// An answer that the server sends, and the one tip that it shows, or none.
struct RefusalCase {
    // Names the case in the trace of a failed expectation, since all the cases share the lines of
    // one loop.
    std::string_view what;
    // Runs when the loop reaches the case, not when the table is built. It captures the test,
    // whose `Receive` hands the message to the client as if the server had sent it.
    std::function<void()> answer;
    // Empty means that nothing may be shown: `ShownTips::Only` turns it into an empty list, not
    // into a list of one empty text.
    std::string_view tip;
};

// Plays the cases in order and compares the whole list of tips after each, so a second tip fails a
// case as surely as a wrong one. `Take` empties the list as it reads it, which keeps one case's
// tip out of the next.
void ExpectEachTip(std::span<const RefusalCase> cases)
{
    // Clears what was shown before the first case. It reaches the tips through the
    // `WindowRequests` that `ManagerTest` installs, so this function serves only tests built on
    // that fixture.
    ShownTips tips;
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.answer();
        EXPECT_THAT(tips.Take(), testing::ElementsAreArray(ShownTips::Only(c.tip)));
    }
}

// Holds the managers that the answers below are meant for. It connects but does not log in, and
// the tests ask the server for nothing: each answer is made by hand, so a refusal can be shown
// without first bringing the server into the state that causes it.
class RefusalTips : public ManagerTest {
protected:
    RefusalTips()
    {
        LoadSampleTables();
        // The expected tips are written in English, so the language is fixed here for every test
        // of the fixture.
        DBConfig::Language::SetCurrent(OrvenKit::Language::en);
        // All the managers stand before a test sends its first message. A case for a message of
        // another manager needs that manager created here, and destroyed below.
        NetGuild::Create();
        NetMail::Create();
        NetShop::Create();
        NetSignIn::Create();
        NetActivityManager::Create();
        NetStage::Create();
        NetStageChallenge::Create();
        NetBossRush::Create();
        NetArena::Create();
        NetMedal::Create();
        NetCollection::Create();
        NetItem::Create();
        NetDailyStage::Create();
    }
    ~RefusalTips() override
    {
        // Destroyed in the reverse of the order in which they were created; a manager added above
        // takes the mirrored place here.
        NetDailyStage::Destroy();
        NetItem::Destroy();
        NetCollection::Destroy();
        NetMedal::Destroy();
        NetArena::Destroy();
        NetBossRush::Destroy();
        NetStageChallenge::Destroy();
        NetStage::Destroy();
        NetActivityManager::Destroy();
        NetSignIn::Destroy();
        NetShop::Destroy();
        NetMail::Destroy();
        NetGuild::Destroy();
    }
};

// Mixes refusals with one success: an expulsion whose result is 0 must stay silent, though it
// comes in the same message as the refusal before it.
TEST_F(RefusalTips, ARefusalThatTheWindowsCannotForeseeIsSaidWhenItComes)
{
    // The first case sends `G2U_ErrorMsgId`, which names the request that failed by its id and
    // belongs to no one feature. This is the only test here that sends it, and the only one that
    // registers the global handlers.
    RegisterGlobalNetHandlers();
    const RefusalCase cases[] = {
        {"a request that the server could not serve",
         [this] { Receive(Wire::G2U_ErrorMsgId{.id = Wire::U2G_GuildJoin::kId}); },
         "The game server could not do that, and nothing has changed."},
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
             // The test neither gives the player mail 7 nor fills the bag, so the tip has to come
             // from the result that the message carries.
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
    // The texts are compared to the letter. The activity's box says "The bag is full" without the
    // stop that the mail, the top-up box and the sign-in have, so its case would fail if it were
    // given their text.
    ExpectEachTip(cases);
}

// Each message numbers its refusals on its own: a code read through a neighbour's table says the neighbour's words, or
// nothing where the neighbour has no such code.
TEST_F(RefusalTips, EachRefusalIsSaidInTheWordsOfItsOwnMessage)
{
    // Most results here come from an enumeration of the message's own, while the guild's messages
    // about members share `GuildMemberRefusal`. A new case should take its constant from the
    // enumeration of the message it sends, as the same number may mean something else in another.
    const RefusalCase cases[] = {
        {"a patrol's reward with nothing gathered",
         [this] { Receive(Wire::G2U_StageMainPatrolReward{.result = Wire::PatrolRefusal::kNothingAccrued}); },
         "Nothing has been gathered yet."},
        {"a challenge stage still locked",
         [this] {
             Receive(
                 Wire::G2U_StageChallengeBeginResult{.cfgId = 2, .result = Wire::StageChallengeBeginRefusal::kLocked});
         },
         "Clear the stages before it first."},
        {"a boss rush's partner who has fought that boss today",
         [this] {
             Receive(Wire::G2U_BossRushStageBeginResult{
                 .type = 1, .cfgId = 1, .result = Wire::BossRushBeginRefusal::kPartnerUsed});
         },
         "A partner chosen has fought today already."},
        {"a boss rush's end that was never begun",
         [this] { Receive(Wire::G2U_BossRushStageEndResult{.result = Wire::BossRushEndRefusal::kNotBegun}); },
         "This battle was not begun."},
        {"a medal's level with tasks left",
         [this] { Receive(Wire::G2U_MedalUpLvResult{.result = Wire::MedalUpgradeRefusal::kTasksLeft}); },
         "Claim every task first"},
        {"an arena task of another season",
         [this] {
             // This refusal is also written to the log, and the last line of the test takes that
             // line out.
             Receive(Wire::G2U_ArenaTaskRewardResult{.cfgId = 3, .result = Wire::ArenaTaskRefusal::kNotThisSeason});
         },
         "That task is not of this season"},
        {"an arena fund's step of a track not held",
         [this] {
             // The activity fund further down expects the same words, but through another message
             // and another enumeration, so each of the two needs its own case.
             Receive(Wire::G2U_ArenaFundRewardResult{.cfgId = 3, .result = Wire::ArenaFundRefusal::kFundNotHeld});
         },
         "That track is not yours yet"},
        {"a collection's star past the last",
         [this] {
             // The star, the activation and the level of collection 4 are refused by three
             // messages, each with its own enumeration and its own words.
             Receive(Wire::G2U_CollectionUpStarResult{.cfgId = 4, .result = Wire::CollectionStarRefusal::kAtTheLast});
         },
         "All stars are reached"},
        {"an activity fund's step of a track not held",
         [this] {
             Receive(Wire::G2U_ActivityFundRewardResult{.cfgId = 3, .result = Wire::ActivityFundRefusal::kFundNotHeld});
         },
         "That track is not yours yet"},
        {"a guild's name taken meanwhile",
         [this] { Receive(Wire::G2U_GuildCreateFailed{.reason = Wire::GuildCreateRefusal::kNameTaken}); },
         "That name is taken"},
        {"a guild left already",
         [this] { Receive(Wire::G2U_GuildQuitFailed{.result = Wire::GuildMemberRefusal::kNotInAGuild}); },
         "You are no longer in a guild"},
        {"the chair handed to a member who has left",
         [this] { Receive(Wire::G2U_GuildChangeChairManResult{.result = Wire::GuildMemberRefusal::kNoSuchMember}); },
         "That member has left the guild"},
        {"an activity's goal not reached",
         [this] { Receive(Wire::G2U_ActivityTaskGetResult{.result = Wire::ActivityTaskRefusal::kNotReached}); },
         "This goal has not been reached yet."},
        {"an activity's gift still locked",
         [this] { Receive(Wire::G2U_ActivityShopBuyResult{.result = Wire::ActivityShopRefusal::kLocked}); },
         "That gift is not open yet"},
        {"a piece put where it does not go",
         [this] {
             // The words are those expected for this message's code, and say less than the
             // constant's name does: "That position is not open".
             Receive(Wire::G2U_EquipResult{.pos = 2, .id = 1, .result = Wire::EquipRefusal::kNotForThisPosition});
         },
         "That position is not open"},
        {"a level past the piece's top",
         [this] {
             Receive(Wire::G2U_EquipUpLvResult{.id = 1, .level = 11, .result = Wire::EquipLevelRefusal::kPastTheTop});
         },
         "The piece is at its top level"},
        {"a worn piece broken down",
         [this] { Receive(Wire::G2U_EquipDebaseResult{.id = 1, .result = Wire::EquipBreakRefusal::kWorn}); },
         "Take the piece off first"},
        {"a quick merge with nothing to merge",
         [this] { Receive(Wire::G2U_EquipFastMixResult{.result = Wire::EquipFastMixRefusal::kNothingToMerge}); },
         "Nothing can be merged now"},
        {"a refinement short of its price",
         [this] { Receive(Wire::G2U_EquipFortifyUpResult{.result = Wire::FortifyRefusal::kTooFew}); },
         "The refinement is refused"},
        {"a collection short of its shards",
         [this] {
             Receive(Wire::G2U_CollectionActiveResult{.cfgId = 4,
                                                      .result = Wire::CollectionActiveRefusal::kTooFewToActivate});
         },
         "Not enough relic shards to activate it"},
        {"a collection's level above what its star allows",
         [this] {
             // Carries a level beside the result, yet the tip expected names no number: it tells
             // the player what to do instead.
             Receive(Wire::G2U_CollectionUpLevelResult{
                 .cfgId = 4, .level = 5, .result = Wire::CollectionLevelRefusal::kOverTheCap});
         },
         "Raise its star to go higher"},
        {"a daily challenge's end that was never begun",
         [this] {
             // The boss rush's end above expects the same sentence, from a different message and
             // enumeration.
             Receive(
                 Wire::G2U_StageChallengeDayEndResult{.cfgId = 1, .result = Wire::DailyChallengeEndRefusal::kNotBegun});
         },
         "This battle was not begun."},
        {"a top-up box that is no more, which has no words",
         [this] { Receive(Wire::G2U_ShopTotalRewardResult{.cfgId = 2, .result = Wire::ShopBoxRefusal::kNoSuchBox}); },
         ""},
    };
    // The last case is a refusal that shows nothing. The same message does show a tip for a full
    // bag, in the test above, so silence here belongs to the code and not to the message.
    ExpectEachTip(cases);
    // The -2 is the code that `kNotThisSeason` carries in the one arena task case, so the line is
    // expected once. It is looked for after the loop, since `ExpectEachTip` checks tips and leaves
    // the log alone.
    EXPECT_EQ(log.Take("G2U_ArenaTaskRewardResult: -2"), 1) << "the arena's task logs its refusal too";
}

} // namespace
