// An answer that changes what a badge reads asks the badges of that condition to look again, so that a claimed reward
// or a new notice shows on its button without waiting for another change.

#include "devserver/wire/AchievementWire.h"
#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/ArenaWire.h"
#include "devserver/wire/CollectionWire.h"
#include "devserver/wire/CompetitionWire.h"
#include "devserver/wire/GachaWire.h"
#include "devserver/wire/MailWire.h"
#include "devserver/wire/MedalWire.h"
#include "devserver/wire/NoticeWire.h"
#include "devserver/wire/RoleWire.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/activities/NetGacha.h"
#include "game/features/growth/NetCollection.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetRole.h"
#include "game/features/lobby/NetMail.h"
#include "game/features/lobby/NetNotice.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/social/NetArena.h"
#include "game/features/tasks/NetAchievement.h"
#include "game/guides/RedPointSystem.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <functional>

using namespace TansyGame;
using namespace Testing;

namespace {

/// A badge for each condition that the cases name, each read by a checker that notes its condition. Arena fund 4 and
/// activity fund 5 have one step each, 41 and 51; competition 7 is of group 1.
class BadgeRechecks : public ManagerTest {
protected:
    // The order here matters: tables first, then the managers, then the tree, and the badges last.
    // The constructor ends with an empty queue and an empty `checked`, so each test starts as if
    // the badges had already been read once.
    BadgeRechecks()
    {
        // In each Redpoint row the id equals the cond, since the loop below passes a condition's
        // enum value to Badge as the badge's id. A condition added to that loop needs a row of the
        // same shape here. The other tables give the answers ids to refer to: step 51 leads
        // through fund_id to fund 5, whose activity_id is the 10 sent along with it.
        LoadTables({{"Redpoint", "id,cond,main_menu,priority,type,upper\n"
                                 "105,105,0,0,0,\n122,122,0,0,0,\n125,125,0,0,0,\n127,127,0,0,0,\n135,135,0,0,0,\n"
                                 "136,136,0,0,0,\n138,138,0,0,0,\n139,139,0,0,0,\n140,140,0,0,0,\n141,141,0,0,0,\n"
                                 "143,143,0,0,0,\n144,144,0,0,0,\n145,145,0,0,0,\n157,157,0,0,0,\n"
                                 "158,158,0,0,0,\n"
                                 "189,189,0,0,0,\n190,190,0,0,0,\n202,202,0,0,0,\n"},
                    {"ArenaFund", "id\n4\n"},
                    {"ArenaFundList", "id,fund_id,index\n41,4,1\n"},
                    {"ActivityFund", "id,activity_id\n5,10\n"},
                    {"ActivityFundList", "id,fund_id,index\n51,5,1\n"},
                    {"Competition", "id,group\n7,1\n"},
                    {"Collection", "id\n1\n2\n"}});
        NetPlayer::Create();
        NetArena::Create();
        NetActivityManager::Create();
        NetNotice::Create();
        NetAchievement::Create();
        NetCompetition::Create();
        NetGacha::Create();
        NetMedal::Create();
        NetRole::Create();
        NetMail::Create();
        NetCollection::Create();
        RedPointSystem& tree = RedPointSystem::sharedInstance();
        tree.Init();
        // Any condition that a case expects has to be in this list, because only the checkers
        // added here write to `checked`.
        for (const CondType cond :
             {CondType::AchievementTask, CondType::Notice, CondType::FundGroup, CondType::Competition1,
              CondType::Competition2, CondType::Competition3, CondType::GachaFree, CondType::TV,
              CondType::MedalTaskReward, CondType::MedalUpLevel, CondType::LeaderTrammal, CondType::PartnerUpLv,
              CondType::PartnerUpStar, CondType::MailGet, CondType::CollectionActive, CondType::CollectionUpLevel,
              CondType::CollectionUpStar, CondType::CollectionPropertyChange}) {
            // The checker captures `this`, so the tree must not outlive the fixture. The 0 it
            // returns plays no part in the outcome, as the cases ask only whether the checker ran.
            tree.AddCondChecker(cond, [this, cond](const OrvenKit::SValue&) {
                checked.push_back(cond);
                return 0;
            });
            // The badge is made after its checker is in place, so a check that its creation sets
            // off already finds the checker.
            Badge(static_cast<int32_t>(cond));
        }
        // Checks queued while the badges were being made are run here and their notes thrown away.
        // Were they kept, the first case could pass on a note that its answer had nothing to do
        // with.
        Drain();
        checked.clear();
    }
    // Tears down in the exact reverse of creation. The tree goes first, while `checked`, which its
    // checkers write to, and the managers are still there.
    ~BadgeRechecks() override
    {
        RedPointSystem::Destroy();
        NetCollection::Destroy();
        NetMail::Destroy();
        NetRole::Destroy();
        NetMedal::Destroy();
        NetGacha::Destroy();
        NetCompetition::Destroy();
        NetAchievement::Destroy();
        NetNotice::Destroy();
        NetActivityManager::Destroy();
        NetArena::Destroy();
        NetPlayer::Destroy();
    }

    /// A button with the badge of that id under it.
    void Badge(int32_t id)
    {
        const Ref<Engine::SceneObject> button = Engine::SceneObject::Create("Button");
        const Ref<Engine::SceneObject> child = Engine::SceneObject::Create("RedPoint", button->transform());
        // The child stays inactive until the badge has its id and its dot, so that whatever the
        // component does on becoming active finds both set.
        child->SetActive(false);
        const Ref<RedPointComponent> badge = child->AddComponent<RedPointComponent>();
        badge->SetID(id);
        badge->m_RedPointObjs[0] = Engine::SceneObject::Create("Dot", child->transform());
        child->SetActive(true);
    }

    // Updates the tree until nothing is queued, without assuming that one update takes the whole
    // queue. It returns at once on an empty queue, and would not return if each update queued more
    // work.
    static void Drain()
    {
        RedPointSystem& tree = RedPointSystem::sharedInstance();
        while (tree.queueLength() > 0) {
            tree.OnUpdate();
        }
    }

    // Conditions in the order their checkers ran, with repeats kept. It gathers notes until a test
    // empties it.
    std::vector<CondType> checked;
};

// The cases share one fixture and run in order, so what an earlier answer changed in the managers
// is still there for later ones. A case names one condition, and an answer that should wake
// several badges is repeated: the reward of competition 7, which is of group 1, is sent three
// times to cover the badges of groups 1, 2 and 3.
TEST_F(BadgeRechecks, EachAnswerThatChangesWhatABadgeReadsHasItLookAgain)
{
    struct Case {
        const char* what;
        // Held as a function so that the message is received inside the loop, between two readings
        // of `checked`, and not while the array is being built.
        std::function<void()> answer;
        CondType cond;
    };
    const Case cases[] = {
        {"an arena fund's step claimed", [this] { Receive(Wire::G2U_ArenaFundRewardResult{41, 0}); },
         CondType::FundGroup},
        {"an activity fund's step claimed", [this] { Receive(Wire::G2U_ActivityFundRewardResult{0, 10, 51, 0}); },
         CondType::FundGroup},
        {"the notices told", [this] { Receive(Wire::G2U_NoticeInfo{.list = {{.id = 1}}}); }, CondType::Notice},
        {"an achievement's count changed", [this] { Receive(Wire::G2U_CondInfoChange{{.type = 2, .count = 3}}); },
         CondType::AchievementTask},
        {"a competition signed up for", [this] { Receive(Wire::G2U_CompetitionSignUpResult{7, 0, 100, 1}); },
         CondType::Competition1},
        {"a competition's reward claimed", [this] { Receive(Wire::G2U_CompetitionRankRewardResult{7, 0}); },
         CondType::Competition1},
        {"a competition's reward claimed, the second group's badge",
         [this] { Receive(Wire::G2U_CompetitionRankRewardResult{7, 0}); }, CondType::Competition2},
        {"a competition's reward claimed, the third group's badge",
         [this] { Receive(Wire::G2U_CompetitionRankRewardResult{7, 0}); }, CondType::Competition3},
        {"the draws told", [this] { Receive(Wire::G2U_GachaInfo{}); }, CondType::GachaFree},
        {"an advert watched for its reward", [this] { Receive(Wire::G2U_ActivityTvRewardResult{0, 10, 1, 0}); },
         CondType::TV},
        {"a medal's first task counted", [this] { Receive(Wire::G2U_MedalCond1Change{3}); }, CondType::MedalTaskReward},
        {"a medal's second task counted", [this] { Receive(Wire::G2U_MedalCond2Change{3}); },
         CondType::MedalTaskReward},
        {"a medal's third task counted", [this] { Receive(Wire::G2U_MedalCond3Change{3}); }, CondType::MedalTaskReward},
        {"a medal's task claimed", [this] { Receive(Wire::G2U_MedalCondRewardResult{1, 0}); }, CondType::MedalUpLevel},
        {"a medal raised a level, whose tasks start again", [this] { Receive(Wire::G2U_MedalUpLvResult{0}); },
         CondType::MedalUpLevel},
        {"a leader added, who may complete a bond", [this] { Receive(Wire::G2U_RoleLeaderAdd{2}); },
         CondType::LeaderTrammal},
        {"a leaders' bond activated", [this] { Receive(Wire::G2U_RoleLeaderTrammelsResult{3, 0}); },
         CondType::LeaderTrammal},
        {"a partner's level raised", [this] { Receive(Wire::G2U_RolePartnerLvUpResult{4, 2, 0}); },
         CondType::PartnerUpLv},
        {"a partner's star raised", [this] { Receive(Wire::G2U_RolePartnerLvStarResult{4, 0}); },
         CondType::PartnerUpStar},
        {"every mail's attachments collected",
         [this] { Receive(Wire::G2U_ReceiveAttachmentResult{NetMail::kAllMails, 0}); }, CondType::MailGet},
        {"a collection activated", [this] { Receive(Wire::G2U_CollectionActiveResult{1, 0}); },
         CondType::CollectionActive},
        {"a collection activated, which can be raised next",
         [this] { Receive(Wire::G2U_CollectionActiveResult{2, 0}); }, CondType::CollectionUpLevel},
        {"a collection's level raised", [this] { Receive(Wire::G2U_CollectionUpLevelResult{1, 2, 0}); },
         CondType::CollectionUpLevel},
        {"a collection's star raised", [this] { Receive(Wire::G2U_CollectionUpStarResult{1, 0}); },
         CondType::CollectionUpStar},
        {"a collection's condition counted", [this] { Receive(Wire::G2U_CollectionCondCount{1, 4}); },
         CondType::CollectionPropertyChange},
    };
    for (const Case& c : cases) {
        // All cases fail at the same expectation, so this text is what tells them apart in the
        // output.
        SCOPED_TRACE(c.what);
        c.answer();
        // The answer may only queue the look, and the checkers have to have run before `checked`
        // is read.
        Drain();
        // The exchange takes the notes and leaves the list empty for the next case. Without that,
        // a Competition2 noted after the first reward answer would satisfy the second even if that
        // one woke nothing. Contains lets an answer wake other badges too, and a failed
        // expectation does not stop the remaining cases.
        EXPECT_THAT(std::exchange(checked, {}), testing::Contains(c.cond));
    }
}

} // namespace
