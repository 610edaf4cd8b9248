// Every answer that carries a refusal shows the tip of that refusal, read from its own message's refusals: the same
// rule for each answer, so that a handler that drops a tip, reads a neighbour's refusals or looks at another field is
// found wherever it is.

#include "devserver/wire/AllWire.h"
#include "game/features/LobbyManagers.h"
#include "game/features/ManagerTest.h"
#include "game/messages/AllMessages.h"
#include "game/net/messages/ResultTip.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using namespace TansyGame;
using namespace Testing;

namespace {

/// A result that no message names.
constexpr int8_t kUnnamed = -99;

/// An answer sent with a result, and the refusals of its message. A tip with numbers or names in it is given as the
/// player reads it.
struct Answer {
    // A view, not a copy: the rows pass string literals, which last for the whole run. A name
    // built at run time would have to outlive the row.
    std::string_view name;
    // Builds the answer with the given code in the field that carries its refusal and hands it to
    // the client. The rows' lambdas capture the fixture by `this`, so an Answer must not outlive
    // the test that made it.
    std::function<void(int8_t)> send;
    // The rows that the message names, each a result code and the id of its tip. The span only
    // points at the array, so that array has to outlive the Answer; a class's own constant table
    // does, a local vector would not.
    std::span<const ResultTip> refusals;
    // The tip id for a code that `refusals` does not list. As in a row of `refusals`, 0 means that
    // the player is shown nothing.
    int32_t otherwise;
    // Finished texts by result code, for tips whose string in the language table has places to
    // fill in, so that the raw string is not what the player reads. The gacha answer, for one,
    // gives the words for kItemsLacking with the ticket's name already in them. Empty for an
    // answer whose tips are shown as the table has them.
    std::vector<std::pair<int8_t, std::string_view>> worded = {};
};

// Makes one row of the test's table. `Refusals` appears in no parameter, so it cannot be deduced
// and each call has to name it; the type must offer kTips and TipOf. Taking both the listed tips
// and the fallback from that one type means that a row cannot mix the refusals of two messages.
template <class Refusals>
Answer Every(std::string_view name, std::function<void(int8_t)> send,
             std::vector<std::pair<int8_t, std::string_view>> worded = {})
{
    // The values go in by position, so their order has to follow the fields of Answer. The
    // fallback tip is found by asking for kUnnamed, which works only while no message lists -99: a
    // type that did would give that row's own tip here, and the test would then expect it for
    // every other unlisted code too.
    return {name, std::move(send), Refusals::kTips, Refusals::TipOf(kUnnamed), std::move(worded)};
}

/// What the player reads for `refusal`: its tip, or nothing where the refusal is only logged.
std::vector<std::string> Expected(const Answer& answer, const ResultTip& refusal)
{
    // The worded texts come before the table's, since for these codes the table's string still
    // lacks its numbers or names. A linear search is enough for the one entry or none that a row
    // has; with two entries for one code the first would win.
    for (const auto& [result, words] : answer.worded) {
        if (result == refusal.result) {
            return {std::string(words)};
        }
    }
    // Tip 0 stands for no tip, so the language table is not asked for a string with that id. Other
    // ids are looked up at the time of the call, in the language current then, which has to be the
    // one in which the client showed the tip.
    return ShownTips::Only(refusal.tip == 0 ? std::string() : DBConfig::Language::GetString(refusal.tip));
}

// The lobby's managers on the sample's tables, with no login and no request made: the answers are
// put straight into the client. A handler therefore has to show its refusal without relying on
// anything that an earlier request or the login would have set up.
class AnswerRefusals : public ManagerTest {
protected:
    // The order matters: the tables first, then the language whose strings they hold, then the
    // managers, which are ready for answers once the test's body starts.
    AnswerRefusals()
    {
        // Loaded before anything looks into a table, because a table's index lasts for the run
        // once it is built. No table is replaced here, so the expected tips are those of the
        // sample itself.
        LoadSampleTables();
        // The worded texts in the rows are written in English and are compared letter by letter.
        // The other expectations are read through the same language setting and would follow any
        // language; these would not.
        DBConfig::Language::SetCurrent(OrvenKit::Language::en);
        LobbyManagers::Create();
    }
    // Runs before the destructor of ManagerTest, so the managers go while the base that delivers
    // their messages still stands.
    ~AnswerRefusals() override { LobbyManagers::Destroy(); }
};

// Works from one table in three passes for each answer: the codes that its message names, the
// codes that only other messages name, and a code that none names. To cover a new answer, add its
// row; its codes then join those tried on all the others. The expectations do not stop the test,
// so one run reports every answer that fails, with its name and code in the trace.
TEST_F(AnswerRefusals, EachRefusalOfAnAnswerShowsItsOwnTipAndAnUnnamedOneTheOthersTip)
{
    // Each row pairs a wire message with the refusals that its handler should read. Several
    // messages may share one type, as four guild answers share GuildMemberRefusal, so it is the
    // name that tells the rows apart in a trace. The code goes into `result` or, for some messages
    // such as G2U_GuildJoinFailed and G2U_UseItemFailed, into `reason`; fields not given keep
    // their defaults.
    const Answer answers[] = {
        Every<Msg::AchievementRefusal>(
            "G2U_AchievementRewardResult",
            [this](int8_t code) { Receive(Wire::G2U_AchievementRewardResult{.result = code}); }),
        Every<Msg::ActivityTaskRefusal>(
            "G2U_ActivityTaskGetResult",
            [this](int8_t code) { Receive(Wire::G2U_ActivityTaskGetResult{.result = code}); }),
        Every<Msg::ActivityBoxRefusal>(
            "G2U_ActivityTaskTotalGetResult",
            [this](int8_t code) { Receive(Wire::G2U_ActivityTaskTotalGetResult{.result = code}); }),
        Every<Msg::ActivitySignInRefusal>(
            "G2U_ActivitySignInGetResult",
            [this](int8_t code) { Receive(Wire::G2U_ActivitySignInGetResult{.result = code}); }),
        Every<Msg::ActivityShopRefusal>(
            "G2U_ActivityShopBuyResult",
            [this](int8_t code) { Receive(Wire::G2U_ActivityShopBuyResult{.result = code}); }),
        Every<Msg::ActivityFundRefusal>(
            "G2U_ActivityFundRewardResult",
            [this](int8_t code) { Receive(Wire::G2U_ActivityFundRewardResult{.result = code}); }),
        Every<Msg::ActivityTvRefusal>(
            "G2U_ActivityTvRewardResult",
            [this](int8_t code) { Receive(Wire::G2U_ActivityTvRewardResult{.result = code}); }),
        Every<Msg::MonthlyCardRefusal>(
            "G2U_MonthlyCardBuyResult",
            [this](int8_t code) { Receive(Wire::G2U_MonthlyCardBuyResult{.result = code}); }),
        Every<Msg::ArenaDefenceRefusal>("G2U_ArenaSetInfoSet",
                                        [this](int8_t code) { Receive(Wire::G2U_ArenaSetInfoSet{.result = code}); }),
        Every<Msg::ArenaBeginRefusal>(
            "G2U_ArenaChallengeBeginFailed",
            [this](int8_t code) { Receive(Wire::G2U_ArenaChallengeBeginFailed{.result = code}); }),
        Every<Msg::ArenaTaskRefusal>("G2U_ArenaTaskRewardResult",
                                     [this](int8_t code) { Receive(Wire::G2U_ArenaTaskRewardResult{.result = code}); }),
        Every<Msg::ArenaFundRefusal>("G2U_ArenaFundRewardResult",
                                     [this](int8_t code) { Receive(Wire::G2U_ArenaFundRewardResult{.result = code}); }),
        Every<Msg::BossRushBeginRefusal>(
            "G2U_BossRushStageBeginResult",
            [this](int8_t code) { Receive(Wire::G2U_BossRushStageBeginResult{.result = code}); }),
        Every<Msg::BossRushEndRefusal>(
            "G2U_BossRushStageEndResult",
            [this](int8_t code) { Receive(Wire::G2U_BossRushStageEndResult{.result = code}); }),
        Every<Msg::BossRushRewardRefusal>(
            "G2U_BossRushBossRewardResult",
            [this](int8_t code) { Receive(Wire::G2U_BossRushBossRewardResult{.result = code}); }),
        Every<Msg::CollectionActiveRefusal>(
            "G2U_CollectionActiveResult",
            [this](int8_t code) { Receive(Wire::G2U_CollectionActiveResult{.result = code}); }),
        Every<Msg::CollectionLevelRefusal>(
            "G2U_CollectionUpLevelResult",
            [this](int8_t code) { Receive(Wire::G2U_CollectionUpLevelResult{.result = code}); }),
        Every<Msg::CollectionStarRefusal>(
            "G2U_CollectionUpStarResult",
            [this](int8_t code) { Receive(Wire::G2U_CollectionUpStarResult{.result = code}); }),
        Every<Msg::CollectionBondRefusal>(
            "G2U_CollectionTrammelsResult",
            [this](int8_t code) { Receive(Wire::G2U_CollectionTrammelsResult{.result = code}); }),
        Every<Msg::CompetitionSignUpRefusal>(
            "G2U_CompetitionSignUpResult",
            [this](int8_t code) { Receive(Wire::G2U_CompetitionSignUpResult{.result = code}); }),
        Every<Msg::CompetitionRewardRefusal>(
            "G2U_CompetitionRankRewardResult",
            [this](int8_t code) { Receive(Wire::G2U_CompetitionRankRewardResult{.result = code}); }),
        // The forge draw, whose tickets a draw short of them names.
        Every<Msg::GachaRefusal>(
            "G2U_GachaLotteryFaield",
            [this](int8_t code) { Receive(Wire::G2U_GachaLotteryFaield{.cfgId = 1, .result = code}); },
            {{Msg::GachaRefusal::kItemsLacking, "Not enough Forge ticket"}}),
        Every<Msg::GmRefusal>("G2U_GmOrderResult",
                              [this](int8_t code) { Receive(Wire::G2U_GmOrderResult{.result = code}); }),
        Every<Msg::GoldShakeRefusal>("G2U_GoldShakeResult",
                                     [this](int8_t code) { Receive(Wire::G2U_GoldShakeResult{.result = code}); }),
        Every<Msg::GuildCreateRefusal>("G2U_GuildCreateFailed",
                                       [this](int8_t code) { Receive(Wire::G2U_GuildCreateFailed{.reason = code}); }),
        Every<Msg::GuildJoinRefusal>("G2U_GuildJoinFailed",
                                     [this](int8_t code) { Receive(Wire::G2U_GuildJoinFailed{.reason = code}); }),
        Every<Msg::GuildMemberRefusal>("G2U_GuildSetFailed",
                                       [this](int8_t code) { Receive(Wire::G2U_GuildSetFailed{.reason = code}); }),
        Every<Msg::GuildMemberRefusal>("G2U_GuildQuitFailed",
                                       [this](int8_t code) { Receive(Wire::G2U_GuildQuitFailed{.result = code}); }),
        Every<Msg::GuildMemberRefusal>("G2U_GuildKickOutResult",
                                       [this](int8_t code) { Receive(Wire::G2U_GuildKickOutResult{.result = code}); }),
        Every<Msg::GuildMemberRefusal>(
            "G2U_GuildChangeChairManResult",
            [this](int8_t code) { Receive(Wire::G2U_GuildChangeChairManResult{.result = code}); }),
        Every<Msg::GuildEnergyAskRefusal>(
            "G2U_GuildPowerApplyResult",
            [this](int8_t code) { Receive(Wire::G2U_GuildPowerApplyResult{.result = code}); }),
        Every<Msg::GuildEnergyCollectRefusal>(
            "G2U_GuildPowerRewardResult",
            [this](int8_t code) { Receive(Wire::G2U_GuildPowerRewardResult{.result = code}); }),
        Every<Msg::GuildTaskRefusal>("G2U_GuildTaskRewardResult",
                                     [this](int8_t code) { Receive(Wire::G2U_GuildTaskRewardResult{.result = code}); }),
        Every<Msg::GuildTaskRefusal>("G2U_GuildTaskTotalResult",
                                     [this](int8_t code) { Receive(Wire::G2U_GuildTaskTotalResult{.result = code}); }),
        Every<Msg::HeadRefusal>("G2U_HeadSetResult",
                                [this](int8_t code) { Receive(Wire::G2U_HeadSetResult{.result = code}); }),
        Every<Msg::EquipRefusal>("G2U_EquipResult",
                                 [this](int8_t code) { Receive(Wire::G2U_EquipResult{.result = code}); }),
        Every<Msg::EquipLevelRefusal>("G2U_EquipUpLvResult",
                                      [this](int8_t code) { Receive(Wire::G2U_EquipUpLvResult{.result = code}); }),
        Every<Msg::EquipResetRefusal>("G2U_EquipResetLvResult",
                                      [this](int8_t code) { Receive(Wire::G2U_EquipResetLvResult{.result = code}); }),
        Every<Msg::EquipMixRefusal>("G2U_EquipMixResult",
                                    [this](int8_t code) { Receive(Wire::G2U_EquipMixResult{.result = code}); }),
        Every<Msg::EquipFastMixRefusal>("G2U_EquipFastMixResult",
                                        [this](int8_t code) { Receive(Wire::G2U_EquipFastMixResult{.result = code}); }),
        Every<Msg::EquipBreakRefusal>("G2U_EquipDebaseResult",
                                      [this](int8_t code) { Receive(Wire::G2U_EquipDebaseResult{.result = code}); }),
        Every<Msg::FortifyRefusal>("G2U_EquipFortifyUpResult",
                                   [this](int8_t code) { Receive(Wire::G2U_EquipFortifyUpResult{.result = code}); }),
        Every<Msg::ItemUseRefusal>("G2U_UseItemFailed",
                                   [this](int8_t code) { Receive(Wire::G2U_UseItemFailed{.reason = code}); }),
        Every<Msg::ItemSelectRefusal>("G2U_ItemSelectResult",
                                      [this](int8_t code) { Receive(Wire::G2U_ItemSelectResult{.result = code}); }),
        Every<Msg::LoopTaskRefusal>(
            "G2U_LoopActivityTaskGetResult",
            [this](int8_t code) { Receive(Wire::G2U_LoopActivityTaskGetResult{.result = code}); }),
        Every<Msg::LoopExchangeRefusal>(
            "G2U_LoopActivityExchangeResult",
            [this](int8_t code) { Receive(Wire::G2U_LoopActivityExchangeResult{.result = code}); }),
        Every<Msg::LanternRefusal>(
            "G2U_LoopActivityBoxOpenResult",
            [this](int8_t code) { Receive(Wire::G2U_LoopActivityBoxOpenResult{.result = code}); }),
        Every<Msg::LanternRewardRefusal>(
            "G2U_LoopActivityBoxRewardResult",
            [this](int8_t code) { Receive(Wire::G2U_LoopActivityBoxRewardResult{.result = code}); }),
        Every<Msg::DrawMilestoneRefusal>(
            "G2U_LoopActivityGachaTotalRewardResult",
            [this](int8_t code) { Receive(Wire::G2U_LoopActivityGachaTotalRewardResult{.result = code}); }),
        Every<Msg::MailRefusal>("G2U_ReadMailResult",
                                [this](int8_t code) { Receive(Wire::G2U_ReadMailResult{.result = code}); }),
        Every<Msg::MailRefusal>("G2U_DeleteMailResult",
                                [this](int8_t code) { Receive(Wire::G2U_DeleteMailResult{.result = code}); }),
        Every<Msg::MailCollectRefusal>(
            "G2U_ReceiveAttachmentResult",
            [this](int8_t code) { Receive(Wire::G2U_ReceiveAttachmentResult{.result = code}); }),
        Every<Msg::MainMenuRefusal>("G2U_MainMenuRewardResult",
                                    [this](int8_t code) { Receive(Wire::G2U_MainMenuRewardResult{.result = code}); }),
        Every<Msg::MedalCondRefusal>("G2U_MedalCondRewardResult",
                                     [this](int8_t code) { Receive(Wire::G2U_MedalCondRewardResult{.result = code}); }),
        Every<Msg::MedalUpgradeRefusal>("G2U_MedalUpLvResult",
                                        [this](int8_t code) { Receive(Wire::G2U_MedalUpLvResult{.result = code}); }),
        Every<Msg::PetActiveRefusal>("G2U_PetActiveResult",
                                     [this](int8_t code) { Receive(Wire::G2U_PetActiveResult{.result = code}); }),
        Every<Msg::PetLevelRefusal>("G2U_PetUpLevelResult",
                                    [this](int8_t code) { Receive(Wire::G2U_PetUpLevelResult{.result = code}); }),
        Every<Msg::PetBreakRefusal>("G2U_PetBreakResult",
                                    [this](int8_t code) { Receive(Wire::G2U_PetBreakResult{.result = code}); }),
        Every<Msg::PetSlotRefusal>("G2U_PetSlotResult",
                                   [this](int8_t code) { Receive(Wire::G2U_PetSlotResult{.result = code}); }),
        Every<Msg::PetSlotSaveRefusal>("G2U_PetSlotSaveResult",
                                       [this](int8_t code) { Receive(Wire::G2U_PetSlotSaveResult{.result = code}); }),
        Every<Msg::PetFactoryBeginRefusal>(
            "G2U_PetGachaBeginResult", [this](int8_t code) { Receive(Wire::G2U_PetGachaBeginResult{.result = code}); }),
        Every<Msg::PetFactoryRefusal>("G2U_PetGachaResult",
                                      [this](int8_t code) { Receive(Wire::G2U_PetGachaResult{.result = code}); }),
        Every<Msg::PetUpRefusal>("G2U_PetUpResult",
                                 [this](int8_t code) { Receive(Wire::G2U_PetUpResult{.result = code}); }),
        Every<Msg::PetSlotLevelRefusal>(
            "G2U_PetSlotUpLevelResult",
            [this](int8_t code) { Receive(Wire::G2U_PetSlotUpLevelResult{.result = code}); }),
        Every<Msg::RenameRefusal>(
            "G2U_SetNameResult", [this](int8_t code) { Receive(Wire::G2U_SetNameResult{.result = code}); },
            {{Msg::RenameRefusal::kBadLength, "A name takes 2 to 16 letters; a Chinese character counts as two."}}),
        Every<Msg::EnergyBuyRefusal>("G2U_PlayerEnergyBuyResult",
                                     [this](int8_t code) { Receive(Wire::G2U_PlayerEnergyBuyResult{.result = code}); }),
        Every<Msg::ActivationCodeRefusal>(
            "G2U_UseActivationCodeResult",
            [this](int8_t code) { Receive(Wire::G2U_UseActivationCodeResult{.result = code}); }),
        Every<Msg::FollowRewardRefusal>(
            "G2U_PayAttentionToReward",
            [this](int8_t code) { Receive(Wire::G2U_PayAttentionToReward{.result = code}); }),
        Every<Msg::LeaderLevelRefusal>(
            "G2U_RoleLeaderUpLevelResult",
            [this](int8_t code) { Receive(Wire::G2U_RoleLeaderUpLevelResult{.result = code}); }),
        Every<Msg::LeaderSkillRefusal>(
            "G2U_RoleLeaderSkillUpLevelResult",
            [this](int8_t code) { Receive(Wire::G2U_RoleLeaderSkillUpLevelResult{.result = code}); }),
        Every<Msg::LeaderSkillResetRefusal>(
            "G2U_RoleLeaderSkillReSetResult",
            [this](int8_t code) { Receive(Wire::G2U_RoleLeaderSkillReSetResult{.result = code}); }),
        Every<Msg::RoleLeaderRefusal>("G2U_RoleLeaderSetResult",
                                      [this](int8_t code) { Receive(Wire::G2U_RoleLeaderSetResult{.result = code}); }),
        Every<Msg::LeaderBondRefusal>(
            "G2U_RoleLeaderTrammelsResult",
            [this](int8_t code) { Receive(Wire::G2U_RoleLeaderTrammelsResult{.result = code}); }),
        Every<Msg::PartnerLevelRefusal>(
            "G2U_RolePartnerLvUpResult",
            [this](int8_t code) { Receive(Wire::G2U_RolePartnerLvUpResult{.result = code}); }),
        Every<Msg::PartnerStarRefusal>(
            "G2U_RolePartnerLvStarResult",
            [this](int8_t code) { Receive(Wire::G2U_RolePartnerLvStarResult{.result = code}); }),
        Every<Msg::PartnerChallengeBeginRefusal>(
            "G2U_RolePartnerChangeBeginResult",
            [this](int8_t code) { Receive(Wire::G2U_RolePartnerChangeBeginResult{.result = code}); }),
        // A partner challenge's end says its refusal in the question that takes the player back: not a tip.
        Every<Msg::PartnerBondRefusal>(
            "G2U_RolePartnerTrammelsResult",
            [this](int8_t code) { Receive(Wire::G2U_RolePartnerTrammelsResult{.result = code}); }),
        Every<Msg::LeaderEvolutionRefusal>(
            "G2U_RoleLeaderEvolutionEatResult",
            [this](int8_t code) { Receive(Wire::G2U_RoleLeaderEvolutionEatResult{.result = code}); }),
        Every<Msg::FreeRewardRefusal>("G2U_FreeRewardResult",
                                      [this](int8_t code) { Receive(Wire::G2U_FreeRewardResult{.result = code}); }),
        Every<Msg::OptionalItemSelectRefusal>(
            "G2U_OptionalItemSelectResult",
            [this](int8_t code) { Receive(Wire::G2U_OptionalItemSelectResult{.result = code}); }),
        Every<Msg::ShopBuyRefusal>("G2U_ShopGoodsInfoBuyResult",
                                   [this](int8_t code) { Receive(Wire::G2U_ShopGoodsInfoBuyResult{.result = code}); }),
        Every<Msg::ShopRandomBuyRefusal>(
            "G2U_ShopGoodsInfoRandomBuyResult",
            [this](int8_t code) { Receive(Wire::G2U_ShopGoodsInfoRandomBuyResult{.result = code}); }),
        Every<Msg::ShopBoxRefusal>("G2U_ShopTotalRewardResult",
                                   [this](int8_t code) { Receive(Wire::G2U_ShopTotalRewardResult{.result = code}); }),
        Every<Msg::StageChallengeBeginRefusal>(
            "G2U_StageChallengeBeginResult",
            [this](int8_t code) { Receive(Wire::G2U_StageChallengeBeginResult{.result = code}); }),
        Every<Msg::StageChallengeEndRefusal>(
            "G2U_StageChallengeEndResult",
            [this](int8_t code) { Receive(Wire::G2U_StageChallengeEndResult{.result = code}); }),
        Every<Msg::StageChallengeRewardRefusal>(
            "G2U_StageChallengeRewardResult",
            [this](int8_t code) { Receive(Wire::G2U_StageChallengeRewardResult{.result = code}); }),
        Every<Msg::DailyChallengeBeginRefusal>(
            "G2U_StageChallengeDayBeginResult",
            [this](int8_t code) { Receive(Wire::G2U_StageChallengeDayBeginResult{.result = code}); }),
        Every<Msg::DailyChallengeEndRefusal>(
            "G2U_StageChallengeDayEndResult",
            [this](int8_t code) { Receive(Wire::G2U_StageChallengeDayEndResult{.result = code}); }),
        Every<Msg::DailyChallengeBoxRefusal>(
            "G2U_StageChallengeDayRewardResult",
            [this](int8_t code) { Receive(Wire::G2U_StageChallengeDayRewardResult{.result = code}); }),
        Every<Msg::DailyChallengeResetRefusal>(
            "G2U_StageChallengeDayResetResult",
            [this](int8_t code) { Receive(Wire::G2U_StageChallengeDayResetResult{.result = code}); }),
        Every<Msg::DailyStageBeginRefusal>(
            "G2U_StageDailyBeginResult",
            [this](int8_t code) { Receive(Wire::G2U_StageDailyBeginResult{.result = code}); }),
        Every<Msg::DailyStageEndRefusal>(
            "G2U_StageDailyEndResult", [this](int8_t code) { Receive(Wire::G2U_StageDailyEndResult{.result = code}); }),
        Every<Msg::TrialRefusal>("G2U_StageTrialResult",
                                 [this](int8_t code) { Receive(Wire::G2U_StageTrialResult{.result = code}); }),
        Every<Msg::TrialRefusal>("G2U_StageTrialEndResult",
                                 [this](int8_t code) { Receive(Wire::G2U_StageTrialEndResult{.result = code}); }),
        Every<Msg::SignInDayRefusal>("G2U_SignInDayRewardResult",
                                     [this](int8_t code) { Receive(Wire::G2U_SignInDayRewardResult{.result = code}); }),
        Every<Msg::SignInBoxRefusal>(
            "G2U_SignInTotalRewardResult",
            [this](int8_t code) { Receive(Wire::G2U_SignInTotalRewardResult{.result = code}); }),
        Every<Msg::StageBeginRefusal>("G2U_StageMainBeginResult",
                                      [this](int8_t code) { Receive(Wire::G2U_StageMainBeginResult{.result = code}); }),
        Every<Msg::StageEndRefusal>("G2U_StageMainEndResult",
                                    [this](int8_t code) { Receive(Wire::G2U_StageMainEndResult{.result = code}); }),
        Every<Msg::StageAwardRefusal>(
            "G2U_StageMainRewardResult",
            [this](int8_t code) { Receive(Wire::G2U_StageMainRewardResult{.result = code}); }),
        Every<Msg::PatrolRefusal>("G2U_StageMainPatrolReward",
                                  [this](int8_t code) { Receive(Wire::G2U_StageMainPatrolReward{.result = code}); }),
        Every<Msg::QuickPatrolRefusal>(
            "G2U_StageMainFastPatrolReward",
            [this](int8_t code) { Receive(Wire::G2U_StageMainFastPatrolReward{.result = code}); }),
        Every<Msg::ReviveRefusal>("G2U_StageRevive",
                                  [this](int8_t code) { Receive(Wire::G2U_StageRevive{.result = code}); }),
        Every<Msg::TalentRefusal>("G2U_RoleTalentActiveResult",
                                  [this](int8_t code) { Receive(Wire::G2U_RoleTalentActiveResult{.result = code}); }),
        Every<Msg::MainTaskRefusal>("G2U_MainTaskRewardResult",
                                    [this](int8_t code) { Receive(Wire::G2U_MainTaskRewardResult{.result = code}); }),
        Every<Msg::TaskRefusal>("G2U_TaskRewardResult",
                                [this](int8_t code) { Receive(Wire::G2U_TaskRewardResult{.result = code}); }),
        Every<Msg::TaskRefusal>("G2U_TaskTotalRewardResult",
                                [this](int8_t code) { Receive(Wire::G2U_TaskTotalRewardResult{.result = code}); }),
        Every<Msg::TowerSweepRefusal>("G2U_TowerSweepResult",
                                      [this](int8_t code) { Receive(Wire::G2U_TowerSweepResult{.result = code}); }),
        Every<Msg::TowerBeginRefusal>(
            "G2U_TowerStageBeginResult",
            [this](int8_t code) { Receive(Wire::G2U_TowerStageBeginResult{.result = code}); }),
        Every<Msg::TowerEndRefusal>("G2U_TowerStageEndResult",
                                    [this](int8_t code) { Receive(Wire::G2U_TowerStageEndResult{.result = code}); }),
        Every<Msg::WarBeginRefusal>(
            "G2U_WarChallengeBeginResult",
            [this](int8_t code) { Receive(Wire::G2U_WarChallengeBeginResult{.result = code}); }),
        Every<Msg::WarWaveRefusal>("G2U_WarWaveSuccessResult",
                                   [this](int8_t code) { Receive(Wire::G2U_WarWaveSuccessResult{.result = code}); }),
        Every<Msg::WarEndRefusal>("G2U_WarChallengeEndResult",
                                  [this](int8_t code) { Receive(Wire::G2U_WarChallengeEndResult{.result = code}); }),
        Every<Msg::WarSweepRefusal>("G2U_WarDayRewardResult",
                                    [this](int8_t code) { Receive(Wire::G2U_WarDayRewardResult{.result = code}); }),
    };
    // The refusals that some message names: a handler that reads a neighbour's refusals is found by the codes that the
    // neighbour names and its own message does not.
    std::set<int8_t> named;
    // A full pass before the first send, since an answer has to be tried with the codes of rows
    // after it as well as before it. If one message names -1 and -2 and a later one -1 and -5, the
    // set is {-5, -2, -1}: the first is then sent -5, and the later one -2, each expecting its own
    // fallback tip.
    for (const Answer& answer : answers) {
        for (const ResultTip& refusal : answer.refusals) {
            // Zero and above are left out because they need not be refusals to another message: a
            // result of 0 tells of a bought fund, for one. Should a message list such a code
            // itself, the first pass below still sends it to that message.
            if (refusal.result < 0) {
                // The set keeps a code once, however many messages name it, so a common one such
                // as -1 is not sent again and again to the same answer.
                named.insert(refusal.result);
            }
        }
    }
    // Made after the managers and before the first send, and used for the whole run. Each send has
    // to be followed by a Take, or its tips would be counted with those of the next.
    ShownTips tips;
    for (const Answer& answer : answers) {
        // Lasts to the end of this answer's turn, so a failure in any of the three passes carries
        // the message's name, with the code's own trace nested in it where there is one.
        SCOPED_TRACE(answer.name);
        // First pass: the message's own codes, each with the tip of its own row. Rows with tip 0
        // are sent too, which shows that a refusal meant only for the log puts nothing before the
        // player.
        for (const ResultTip& refusal : answer.refusals) {
            // Turned into an int because a stream writes an int8_t as a character: -5 would come
            // out as an unreadable byte instead of a number.
            SCOPED_TRACE(int{refusal.result});
            answer.send(refusal.result);
            // Compares the whole list of tips, so a tip that is missing, wrong or shown twice
            // fails alike. Take comes straight after the send, so the handler has to show its tip
            // while the answer is being received and not at some later step.
            EXPECT_EQ(tips.Take(), Expected(answer, refusal));
        }
        // Second pass: a handler that looks in another message's refusals can pass the first one,
        // where both messages give a code the same tip. It is caught here by a code that only the
        // other has, if that one's tip differs from this answer's fallback.
        for (const int8_t code : named) {
            // A code that the message does name was checked above against its own tip; here it
            // would wrongly be held to the fallback.
            if (FindIn(answer.refusals, code) == nullptr) {
                SCOPED_TRACE(int{code});
                answer.send(code);
                // A row made up for the occasion, the foreign code with this answer's fallback
                // tip, lets Expected serve this pass too, including the case of a fallback of 0,
                // where nothing should be shown.
                EXPECT_EQ(tips.Take(), Expected(answer, ResultTip{code, answer.otherwise}))
                    << "a result that only other messages name";
            }
        }
        // Third pass: the second one sends nothing to an answer that already names each code in
        // the set, so this send makes sure that the fallback is tried on every answer at least
        // once.
        answer.send(kUnnamed);
        EXPECT_EQ(tips.Take(), Expected(answer, ResultTip{kUnnamed, answer.otherwise}))
            << "a result that the message does not name";
        // Cleared once per answer, after its last send, so that what was logged for these refusals
        // does not run on into the next answer or past the end of the loop.
        log.Clear();
    }
}

} // namespace
