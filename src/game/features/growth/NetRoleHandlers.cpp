/*
 * Applies the server's messages about leaders and partners to NetRole's stored models and passes
 * the news on through signals, windows and red points. The info messages refill the leader and
 * partner models, and later messages change single ones. Most handlers begin with MasageDone,
 * which reopens the gate that holds back further requests. Apart from the end of a challenge, a
 * result of 0 means success: the model changes first and the signals follow, so listeners read the
 * new state. Other results leave the models as they were.
 */
#include "engine/core/Service.h"
#include "engine/platform/Preferences.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PartnerTrammalData.h"
#include "game/features/stages/BattleArgs.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/RoleMessages.h"
#include "game/messages/StageMessages.h"
#include "game/net/NetShell.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/signals/MasterSignals.h"
#include "game/signals/PartnerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Language.h"
#include "game/tables/growth/PartnerChange.h"
#include "game/tables/growth/PartnerTrammels.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/TextManager.h"
#include "game/tools/UITexts.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using Engine::Shared;
namespace ULogFile = OrvenKit::ULogFile;

namespace {

// Texts of the dialog for a challenge end that is neither won, lost nor waived. The last one takes
// the result code and stands in for the reason when no refusal entry matches.
constexpr int32_t kTextChallengeContent = 3440001;
constexpr int32_t kTextChallengeReason = 1010344;
constexpr int32_t kTextChallengeUnsettled = 1010343;

// Turns a missing refusal entry into an empty view, so the error line can still be written with
// its code.
std::string_view Logged(const ResultTip* refusal)
{
    return refusal != nullptr ? refusal->logged : std::string_view();
}

// A plain function, since it is both called directly and handed to the dialog as the action of its
// button.
void BackToLobby()
{
    NetShell::current().ChangeState(GameStateId::Lobby);
}

} // namespace

// Leaders.

void NetRole::OnRoleLeaderInfo(const Msg::G2U_RoleLeaderInfo& msg)
{
    // Without this a request that closed the gate would keep it closed, and later gated requests
    // would be dropped. It comes before any early return so that refused answers reopen it too.
    MasageDone();
    m_masters.Clear();
    m_curMasterId = msg.m_setLeaderId;
    SetDefultFightMaster();
    // The level is set on the class, not on one model: the message carries a single level for all
    // leaders.
    MasterData::SetCurLevel(msg.m_leaderLv, false);
    const auto& preferences = Engine::Service<Engine::Preferences>();
    for (const auto& info : msg.m_list) {
        // Starts from the table's level-0 skills and copies in the learned levels by position:
        // defaults at positions 1, 2 and 3 with position 2 learned at level 4 give levels 0, 4, 0.
        // A learned position that the defaults lack is ignored. The levels are written into the
        // returned objects, so GetDefaultSkills must hand out new ones on each call, or leaders
        // would share levels.
        OrvenKit::List<Shared<Msg::RoleLeaderSkill>> skills = GetDefaultSkills(info->m_cfgId);
        for (const auto& skill : skills) {
            for (const auto& learned : info->m_skill) {
                if (learned->m_skillPos == skill->m_skillPos) {
                    skill->m_skillLv = learned->m_skillLv;
                }
            }
        }
        // The follow time comes from the device's preferences, not from the message; a leader
        // without a stored value gets 0.
        const float followTime = preferences.GetFloat(MasterData::GetFollowCacheKey(info->m_cfgId), 0.0F);
        auto master = Engine::MakeShared<MasterData>(info->m_cfgId, skills, static_cast<int64_t>(followTime), false);
        // Being in the server's list is what makes a leader owned. Leaders it does not name are
        // added later, locked, by masters().
        master->Unlock();
        m_masters.Set(info->m_cfgId, master);
    }
    m_masterTrammal.Clear();
    const auto bonds = static_cast<uint64_t>(msg.m_trammels);
    // The bonds arrive as a bit mask in which bit n stands for bond n + 1: a value of 5 has bits 0
    // and 2 set and activates bonds 1 and 3. Only active bonds get an entry.
    for (int32_t bit = 0; bit < 64; ++bit) {
        if (((bonds >> bit) & 1U) != 0) {
            m_masterTrammal.Set(bit + 1, 1);
        }
    }
}

void NetRole::OnRoleLeaderAdd(const Msg::G2U_RoleLeaderAdd& msg)
{
    MasageDone();
    // GetMaster gives null for an id without a row; nothing is unlocked then, but the signals
    // below are still raised.
    if (Shared<MasterData> master = GetMaster(msg.m_cfgId)) {
        master->Unlock();
    }
    Sig().Master.MasterUnlock.Raise(msg.m_cfgId);
    Sig().Master.UpdateMasterProperty.Raise();
    // A new leader may complete a bond.
    if (RedPointSystem::valid()) {
        RedPointSystem::sharedInstance().TriggerCondCheck(CondType::LeaderTrammal);
    }
}

void NetRole::OnRoleLeaderUpLevelResult(const Msg::G2U_RoleLeaderUpLevelResult& msg)
{
    MasageDone();
    if (msg.m_result != 0) {
        ULogFile::sharedInstance().LogError(kLeaderLevelRefusedLine, int32_t{msg.m_result});
        return;
    }
    MasterData::SetCurLevel(msg.m_upLevel, false);
    ULogFile::sharedInstance().Log("队长升级成功");
    Sig().Master.MasterLevelUp.Raise();
    Sig().Master.UpdateMasterProperty.Raise();
}

void NetRole::OnRoleLeaderSkillUpLevelResult(const Msg::G2U_RoleLeaderSkillUpLevelResult& msg)
{
    MasageDone();
    if (msg.m_result != 0) {
        ULogFile::sharedInstance().LogError(kLeaderSkillRefusedLine, int32_t{msg.m_result});
        return;
    }
    // An unknown leader or an answer without its skill ends here, with no signal raised. The null
    // check on the skill must stay ahead of the signal, which reads its position.
    const Shared<MasterData>* master = m_masters.Find(msg.m_cfgId);
    if (master == nullptr || !msg.m_skill) {
        return;
    }
    (*master)->SkillLevelUpSuccess(msg.m_skill);
    Sig().Master.MasterSkillLevelUp.Raise(msg.m_cfgId, msg.m_skill->m_skillPos);
    Sig().Master.UpdateMasterProperty.Raise();
    ULogFile::sharedInstance().Log("队长技能升级成功！");
}

void NetRole::OnRoleLeaderSkillReSetResult(const Msg::G2U_RoleLeaderSkillReSetResult& msg)
{
    MasageDone();
    if (msg.m_result != 0) {
        ULogFile::sharedInstance().LogError(kSkillResetRefusedLine, int32_t{msg.m_result});
        return;
    }
    const Shared<MasterData>* master = m_masters.Find(msg.m_cfgId);
    if (master == nullptr) {
        return;
    }
    (*master)->ResetSkillSuccess(msg.m_skillPos);
    // Reached only after an accepted reset of a known leader; otherwise this handler leaves the
    // window open.
    WindowLink::Get().Close(WindowNames::MasterSkillResetWindow);
    Sig().Master.MasterSkillReset.Raise(msg.m_cfgId);
    Sig().Master.UpdateMasterProperty.Raise();
    ULogFile::sharedInstance().Log("队长技能重置成功！");
}

void NetRole::OnRoleLeaderSetResult(const Msg::G2U_RoleLeaderSetResult& msg)
{
    MasageDone();
    if (msg.m_result != 0) {
        ULogFile::sharedInstance().LogError(kLeaderChoiceRefusedLine, int32_t{msg.m_result});
        return;
    }
    // The choice is stored only once the server has accepted it, and before the signal, so a
    // listener that asks curaMasterId() gets the new leader.
    m_curMasterId = msg.m_cfgId;
    Sig().Master.FightMasterSet.Raise(msg.m_cfgId);
    Sig().Master.UpdateMasterProperty.Raise();
}

// Unlike most handlers, this one and the two for evolutions leave the request gate alone, so their
// messages cannot release a request that is still waiting for its own answer.
void NetRole::OnRoleLeaderTrammelsResult(const Msg::G2U_RoleLeaderTrammelsResult& msg)
{
    if (msg.m_result == 0) {
        // An entry's presence marks the bond as active, with the same value 1 that
        // OnRoleLeaderInfo stores. A repeated answer adds nothing.
        m_masterTrammal.TryAdd(msg.m_cfgId, 1);
        Sig().Master.MasterTrammalLevelUp.Raise(msg.m_cfgId);
        // The bond activated leaves nothing to activate in its badge, which is lit until it is asked again.
        if (RedPointSystem::valid()) {
            RedPointSystem::sharedInstance().TriggerCondCheck(CondType::LeaderTrammal);
        }
        return;
    }
    // A result without an entry shows no tip, but its code is still logged below.
    const ResultTip* refusal = Msg::LeaderBondRefusal::Find(msg.m_result);
    if (refusal != nullptr) {
        CommonUtils::ShowTips(refusal->tip);
    }
    ULogFile::sharedInstance().LogError(kLeaderBondRefusedLine, int32_t{msg.m_result},
                                        refusal != nullptr ? refusal->logged : std::string_view());
}

void NetRole::OnRoleLeaderEvolution(const Msg::G2U_RoleLeaderEvolution& msg)
{
    // An absent list and an empty one are the same on the wire: both mean that nothing was used yet.
    m_RoleLeaderEvolution.Clear();
    // The map shares the message's own record objects, and OnRoleLeaderEvolutionEatResult later
    // writes new counts into them.
    for (const auto& record : msg.m_list) {
        m_RoleLeaderEvolution.Set(record->m_cfgId, record);
    }
}

void NetRole::OnRoleLeaderEvolutionEatResult(const Msg::G2U_RoleLeaderEvolutionEatResult& msg)
{
    if (msg.m_result == 0) {
        // Merges the answer into the stored records: evolutions it does not name keep their
        // counts. The number is a total, not an increase, so a stored 3 and an answered 5 give 5,
        // not 8.
        for (const auto& record : msg.m_list) {
            if (Shared<Msg::RoleLeaderEvolution>* stored = m_RoleLeaderEvolution.Find(record->m_cfgId)) {
                (*stored)->m_num = record->m_num;
            } else {
                m_RoleLeaderEvolution.Add(record->m_cfgId, record);
            }
        }
        Sig().Master.MasterLevelUp.Raise();
        Sig().Master.UpdateMasterProperty.Raise();
        return;
    }
    // The player is shown no tip for these; the log keeps them.
    if (const ResultTip* refusal = Msg::LeaderEvolutionRefusal::Find(msg.m_result)) {
        ULogFile::sharedInstance().LogError(refusal->logged);
    }
}

// Partners.

void NetRole::OnRolePartnerInfo(const Msg::G2U_RolePartnerInfo& msg)
{
    MasageDone();
    m_partners.Clear();
    for (const auto& info : msg.m_list) {
        // A partner for whom no default model can be made is left out of the map.
        if (Shared<PartnerData> partner = CreateDefaultPartnerData(info->m_cfgId)) {
            partner->Init(info->m_lv, info->m_changeLv, info->m_star);
            partner->Unlock();
            m_partners.Set(info->m_cfgId, partner);
        }
    }
    // Here the bonds are row ids, not a bit mask as for leaders. Each row names a group and a
    // level, and the model is kept per group, so a row with group 2 and level 3 brings the bond of
    // group 2 to level 3. Ids without a row are skipped.
    for (const int32_t bondId : msg.m_trammels) {
        if (const Row<DBConfig::PartnerTrammels> row = DBConfig::PartnerTrammels::Get(bondId)) {
            const Shared<PartnerTrammalData> bond = GetTrammalData(row->Group);
            bond->Active();
            bond->LevelUp(row->Level);
        }
    }
}

void NetRole::OnRolePartnerAdd(const Msg::G2U_RolePartnerAdd& msg)
{
    MasageDone();
    if (Shared<PartnerData> partner = GetPartnerData(msg.m_cfgId)) {
        partner->Unlock();
    }
    Sig().Partner.UpdatePartnerProperty.Raise();
}

void NetRole::OnRolePartnerLvUpResult(const Msg::G2U_RolePartnerLvUpResult& msg)
{
    MasageDone();
    if (msg.m_result == 0) {
        if (const Shared<PartnerData>* partner = m_partners.Find(msg.m_cfgId)) {
            (*partner)->LevelUp(msg.m_lv);
            Sig().Partner.PartnerLevelUp.Raise(msg.m_cfgId);
            Sig().Partner.UpdatePartnerProperty.Raise();
        }
        // Checked after any accepted answer, even when the partner is not in the map.
        RedPointSystem::sharedInstance().TriggerCondCheck(CondType::PartnerUpLv);
        return;
    }
    const ResultTip* refusal = Msg::PartnerLevelRefusal::Find(msg.m_result);
    if (refusal != nullptr) {
        CommonUtils::ShowTips(refusal->tip);
    }
    ULogFile::sharedInstance().LogError(kPartnerLevelRefusedLine, int32_t{msg.m_result}, Logged(refusal));
}

void NetRole::OnRolePartnerLvStarResult(const Msg::G2U_RolePartnerLvStarResult& msg)
{
    MasageDone();
    if (msg.m_result != 0) {
        ULogFile::sharedInstance().LogError(kPartnerStarRefusedLine, int32_t{msg.m_result});
        return;
    }
    // Goes through partners(), which first makes the models that are still missing, rather than
    // straight to the map. StarUp is given no star count, so each accepted answer must be applied
    // exactly once.
    if (const Shared<PartnerData>* partner = partners().Find(msg.m_cfgId)) {
        (*partner)->StarUp();
        Sig().Partner.PartnerStarUp.Raise(msg.m_cfgId);
    }
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::PartnerUpStar);
    ULogFile::sharedInstance().Log("升星成功！");
}

void NetRole::OnRolePartnerTrammelsResult(const Msg::G2U_RolePartnerTrammelsResult& msg)
{
    MasageDone();
    if (msg.m_result == 0) {
        // The answered id is that of a bond row, not of a group; the signal below passes on the
        // same row id.
        if (const Row<DBConfig::PartnerTrammels> row = DBConfig::PartnerTrammels::Get(msg.m_cfgId)) {
            const Shared<PartnerTrammalData> bond = GetTrammalData(row->Group);
            bond->Active();
            bond->LevelUp(row->Level);
        }
        Sig().Partner.PartnerTrammalLevelUp.Raise(msg.m_cfgId);
        ULogFile::sharedInstance().Log("羁绊升级成功！");
        return;
    }
    const ResultTip* refusal = Msg::PartnerBondRefusal::Find(msg.m_result);
    if (refusal != nullptr) {
        CommonUtils::ShowTips(refusal->tip);
    }
    ULogFile::sharedInstance().LogError(kPartnerBondRefusedLine, int32_t{msg.m_result},
                                        refusal != nullptr ? refusal->logged : std::string_view());
}

void NetRole::OnRolePartnerChangeBeginResult(const Msg::G2U_RolePartnerChangeBeginResult& msg)
{
    MasageDone();
    if (msg.m_result == 0) {
        const Shared<PartnerData>* partner = m_partners.Find(msg.m_cfgId);
        if (partner != nullptr) {
            // The battle is the one after the partner's current challenge level: at level 2 the
            // row for level 3 is looked up. Without such a row no battle starts and the last
            // partner fought stays the same.
            const auto next = DBConfig::PartnerChange::GetByChallengeLevel(msg.m_cfgId, (*partner)->challengeLv() + 1);
            if (next) {
                NetShell::current().ChangeStateToBattle(MakeShared<BattleArgs>(BattleArgs::Type::Partner, next->id));
                m_lastFightPartnerId = msg.m_cfgId;
            }
        }
        ULogFile::sharedInstance().Log("G2U_RolePartnerChangeBeginResult partnerId:{0}", msg.m_cfgId);
        return;
    }
    const ResultTip* refusal = Msg::PartnerChallengeBeginRefusal::Find(msg.m_result);
    if (refusal != nullptr) {
        CommonUtils::ShowTips(refusal->tip);
    }
    ULogFile::sharedInstance().LogError(kChallengeBeginRefusedLine, int32_t{msg.m_result}, Logged(refusal));
}

void NetRole::OnRolePartnerChangeBeginEnd(const Msg::G2U_RolePartnerChangeBeginEnd& msg)
{
    MasageDone();
    // One field carries both the battle's outcome and the refusal codes. The three outcomes return
    // from within the switch; whatever else arrives falls through to the dialog below.
    switch (static_cast<Msg::BattleOutcome>(msg.m_result)) {
    case Msg::BattleOutcome::Win:
        if (const Shared<PartnerData>* partner = m_partners.Find(msg.m_cfgId)) {
            (*partner)->ChallengeSuccess();
            Sig().Partner.UpdatePartnerProperty.Raise();
        }
        // The window's arguments are the outcome, 1 for a win and 0 for a loss, followed by the
        // partner's id.
        WindowLink::Get().Open(WindowNames::PartnerFightResultWindow, OrvenKit::List<int32_t>{1, msg.m_cfgId});
        ULogFile::sharedInstance().Log("队员挑战成功");
        return;
    case Msg::BattleOutcome::Waive:
        ULogFile::sharedInstance().Log("放弃队员挑战");
        BackToLobby();
        return;
    case Msg::BattleOutcome::Lose:
        WindowLink::Get().Open(WindowNames::PartnerFightResultWindow, OrvenKit::List<int32_t>{0, msg.m_cfgId});
        ULogFile::sharedInstance().Log("队员挑战失败");
        return;
    default:
        break;
    }
    const ResultTip* refusal = Msg::PartnerChallengeEndRefusal::Find(msg.m_result);
    const std::string reason =
        refusal != nullptr ? DBConfig::Language::GetString(refusal->tip)
                           : DBConfig::Language::GetStringFormat(kTextChallengeUnsettled, int32_t{msg.m_result});
    const std::string content =
        DBConfig::Language::GetStringFormat(kTextChallengeReason, TextManager::GetText(kTextChallengeContent), reason);
    // The return to the lobby hangs on the dialog's button, so the player can read the reason
    // before the state changes.
    CommonUtils::OpenConfirmWindow(TextManager::GetText(UITexts::kNotice), content, TextManager::GetText(UITexts::kOk),
                                   "", Engine::Delegate<>(BackToLobby), {}, ConfirmType::Yes);
}

} // namespace TansyGame
