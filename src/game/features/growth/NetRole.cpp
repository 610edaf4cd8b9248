/*
 * Holds the player's leaders, partners, bonds and leader evolutions, and sends the requests that
 * change them. Models are made from the tables when first asked for and then stored, so callers
 * share one object for each id. The requests for a partner's level, star and challenge go one at a
 * time through `WaitingMasageDone`, while those for leaders and bonds are sent at once. Evolutions
 * are worked out from the items held, the limit for the player's level and the number already
 * used.
 */
#include "game/features/growth/NetRole.h"

#include "engine/core/Service.h"
#include "engine/platform/Preferences.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PartnerTrammalData.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/messages/RoleMessages.h"
#include "game/net/NetShell.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/signals/Sig.h"
#include "game/tables/LeaderEvolution.h"
#include "game/tables/LeaderEvolutionNum.h"
#include "game/tables/LeaderMain.h"
#include "game/tables/PartnerMain.h"
#include "game/tables/growth/LeaderSkill.h"
#include "game/tables/growth/LeaderTrammels.h"
#include "game/tables/growth/PartnerChange.h"
#include "game/tables/growth/PartnerLevel.h"
#include "game/tables/growth/PartnerTrammels.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using Engine::MakeShared;
using Engine::Shared;
namespace ULogFile = OrvenKit::ULogFile;

namespace {

constexpr int32_t kFightsByDefault = 1;
constexpr int32_t kTipNoEvolutionUsable = 1010287;

} // namespace

NetRole::NetRole() = default;
NetRole::~NetRole() = default;

void NetRole::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(
        this, &NetRole::OnRolePartnerInfo, &NetRole::OnRolePartnerLvUpResult, &NetRole::OnRolePartnerChangeBeginResult,
        &NetRole::OnRolePartnerChangeBeginEnd, &NetRole::OnRoleLeaderInfo, &NetRole::OnRoleLeaderAdd,
        &NetRole::OnRolePartnerAdd, &NetRole::OnRoleLeaderUpLevelResult, &NetRole::OnRoleLeaderSkillUpLevelResult,
        &NetRole::OnRoleLeaderSkillReSetResult, &NetRole::OnRoleLeaderSetResult, &NetRole::OnRolePartnerLvStarResult,
        &NetRole::OnRolePartnerTrammelsResult, &NetRole::OnRoleLeaderTrammelsResult, &NetRole::OnRoleLeaderEvolution,
        &NetRole::OnRoleLeaderEvolutionEatResult);
}

// The stored models go first, then the registrations that point to this object.
void NetRole::OnUninitialize()
{
    m_masters.Clear();
    m_partners.Clear();
    m_trammalGroups.Clear();
    m_masterTrammal.Clear();
    m_curMasterId = 0;
    m_masageDealDone = true;
    curSelectMasterData = nullptr;
    m_Reg.Dispose();
    m_Net = nullptr;
}

// Clears what the last login left. The leader's id goes back to 0, which makes `GetFightMaster`
// choose the default again, and the gate opens in case an answer was still awaited.
void NetRole::Init()
{
    // The leaders' level is static in `MasterData`, so clearing the stored leaders would not reset
    // it.
    MasterData::SetCurLevel(1, false);
    m_masters.Clear();
    m_partners.Clear();
    m_trammalGroups.Clear();
    m_masterTrammal.Clear();
    m_RoleLeaderEvolution.Clear();
    curSelectMasterData = nullptr;
    m_curMasterId = 0;
    m_masageDealDone = true;
}

// Returns true while an answer is awaited. Returning false also closes the gate, so the caller
// must send right after it; checks that may give up come first.
bool NetRole::WaitingMasageDone()
{
    if (!m_masageDealDone) {
        return true;
    }
    m_masageDealDone = false;
    return false;
}

// Leaders' requests.

void NetRole::MasterLevelUp(int32_t lv)
{
    Send<Msg::U2G_RoleLeaderUpLevel>({.upLevel = lv});
}

void NetRole::MasterSkillLevelUp(int32_t masterId, int8_t pos, uint16_t lv)
{
    auto skill = MakeShared<Msg::RoleLeaderSkill>();
    skill->m_skillPos = pos;
    skill->m_skillLv = lv;
    Send<Msg::U2G_RoleLeaderSkillUpLevel>({.cfgId = masterId, .skill = std::move(skill)});
}

void NetRole::MasterResetAllSkill(int32_t masterId, int32_t pos)
{
    Send<Msg::U2G_RoleLeaderSkillReSet>({.cfgId = masterId, .skillPos = pos});
}

void NetRole::MasterFight(int32_t masterId)
{
    Send<Msg::U2G_RoleLeaderSet>({.cfgId = masterId});
}

void NetRole::ActiveMasterTrammal(int32_t id)
{
    Send<Msg::U2G_RoleLeaderTrammels>({.cfgId = id});
}

void NetRole::RequestMasterEvolution()
{
    // The list is built anew at each request, so it follows the items and the level of this
    // moment. When it is empty, the player gets a tip and nothing is sent.
    Evolutions usable = GetMasterEvolutionList();
    if (usable.Count() == 0) {
        CommonUtils::ShowTips(kTipNoEvolutionUsable);
        return;
    }
    Send<Msg::U2G_RoleLeaderEvolutionEat>({.list = std::move(usable)});
}

// Partners' requests.

void NetRole::PartnerLevelUp(int32_t partnerId)
{
    // Looks only among the stored partners and makes none: a partner that isn't there has no level
    // to raise.
    const Shared<PartnerData>* partner = m_partners.Find(partnerId);
    if (partner == nullptr) {
        return;
    }
    const int32_t next = (*partner)->level() + 1;
    // The order matters: the row is tested first, so that at the highest level the gate stays
    // open. A partner at level 9 needs a row for level 10; without it nothing is sent, and no
    // answer would come to open a closed gate.
    if (!DBConfig::PartnerLevel::GetByPartnerLevel(partnerId, next) || WaitingMasageDone()) {
        return;
    }
    Send<Msg::U2G_RolePartnerLvUp>({.cfgId = partnerId, .lv = next});
}

void NetRole::PartnerStarUp(int32_t partnerId)
{
    if (WaitingMasageDone()) {
        return;
    }
    Send<Msg::U2G_RolePartnerUpStar>({.cfgId = partnerId});
}

void NetRole::PartnerStarChallenge(int32_t partnerId)
{
    if (WaitingMasageDone()) {
        return;
    }
    Send<Msg::U2G_RolePartnerChangeBegin>({.cfgId = partnerId});
}

void NetRole::PartnerChallengeEnd(int32_t partnerChallengeId, int32_t result)
{
    // The caller passes the id of the challenge's row, but the request names the partner, so the
    // row is needed to get from one to the other.
    const Row<DBConfig::PartnerChange> challenge = DBConfig::PartnerChange::Get(partnerChallengeId);
    if (!challenge) {
        ULogFile::sharedInstance().LogError(kNoChallengeLine, partnerChallengeId);
        // Without the row no result can be reported, so the player is taken back to the lobby. The
        // gate hasn't been touched at this point.
        NetShell::current().ChangeState(GameStateId::Lobby);
        return;
    }
    if (WaitingMasageDone()) {
        return;
    }
    Send<Msg::U2G_RolePartnerChangeEnd>({.cfgId = challenge->PartnerMainid, .result = result});
}

void NetRole::PartnerTrammalLevelUp(int32_t cfgId)
{
    Send<Msg::U2G_RolePartnerTrammels>({.cfgId = cfgId});
}

// Leaders.

const NetRole::Models<MasterData>& NetRole::masters()
{
    if (m_masters.Count() == 0) {
        for (const Row<DBConfig::LeaderMain> row : DBConfig::LeaderMain::All()) {
            // `GetMaster` stores each leader it makes, so the loop needs no result.
            GetMaster(row->id);
        }
    }
    return m_masters;
}

// May add to `m_masters`, so don't call it for new ids while iterating over that dictionary. An id
// without a row gives null and is not stored.
Shared<MasterData> NetRole::GetMaster(int32_t id)
{
    if (const Shared<MasterData>* stored = m_masters.Find(id)) {
        return *stored;
    }
    Shared<MasterData> master = CreateMaster(id, false);
    if (master) {
        m_masters.Add(id, master);
    }
    return master;
}

// Makes a leader without storing it, with the default skills. `remotePlayer` is handed on to the
// model; the player's own leaders are made with false.
Shared<MasterData> NetRole::CreateMaster(int32_t id, bool remotePlayer)
{
    if (!DBConfig::LeaderMain::Get(id)) {
        return nullptr;
    }
    return MakeShared<MasterData>(id, GetDefaultSkills(id), 0, remotePlayer);
}

// Gives one entry for each skill row of the leader, all at level 0. The records are new on each
// call, so changing one leader's skills doesn't touch another's.
OrvenKit::List<Shared<Msg::RoleLeaderSkill>> NetRole::GetDefaultSkills(int32_t masterId)
{
    OrvenKit::List<Shared<Msg::RoleLeaderSkill>> skills;
    for (const Row<DBConfig::LeaderSkill> row : DBConfig::LeaderSkill::GetSkills(masterId)) {
        auto skill = MakeShared<Msg::RoleLeaderSkill>();
        skill->m_skillPos = static_cast<int8_t>(row->Index);
        skill->m_skillLv = 0;
        skills.Add(skill);
    }
    return skills;
}

// Fills in the default only while no leader is set, so a leader already chosen is kept.
void NetRole::SetDefultFightMaster()
{
    if (m_curMasterId == 0) {
        m_curMasterId = GetDefaultMasterId();
    }
}

// The first row marked as fighting by default wins. The result is 0 when no row is marked, the
// same value that stands for no leader set.
int32_t NetRole::GetDefaultMasterId()
{
    for (const Row<DBConfig::LeaderMain> row : DBConfig::LeaderMain::All()) {
        if (row->Defaultbattle == kFightsByDefault) {
            return row->id;
        }
    }
    return 0;
}

// The default is settled first, so a caller gets a leader even before one has been set. With no
// default in the table it asks for id 0, which is null unless such a row exists.
Shared<MasterData> NetRole::GetFightMaster()
{
    SetDefultFightMaster();
    return GetMaster(m_curMasterId);
}

// Acts only on a leader already stored; for another id it does nothing and makes no model.
void NetRole::FollowMaster(int32_t masterId, bool state)
{
    if (const Shared<MasterData>* master = m_masters.Find(masterId)) {
        (*master)->SetFollowState(state);
    }
}

bool NetRole::CheckMasterTrammalIsActive(int32_t id) const
{
    return m_masterTrammal.ContainsKey(id);
}

// A bond that is already active can't be activated again. Otherwise a single locked leader is
// enough to refuse: with two of three unlocked the result is false. `GetMaster` makes leaders that
// aren't stored yet, so these are asked too, and the method can't be const.
bool NetRole::CheckMasterTrammalCanBeActive(int32_t id)
{
    if (CheckMasterTrammalIsActive(id)) {
        return false;
    }
    for (const int32_t masterId : DBConfig::LeaderTrammels::GetMasterList(id)) {
        const Shared<MasterData> master = GetMaster(masterId);
        if (master && !master->IsUnlock()) {
            return false;
        }
    }
    return true;
}

// Evolutions.

int32_t NetRole::GetUsedLeaderEvolutionNum(int32_t cfgId) const
{
    const Shared<Msg::RoleLeaderEvolution>* record = m_RoleLeaderEvolution.Find(cfgId);
    return record != nullptr ? (*record)->m_num : 0;
}

// Both ends of a row's level range count: a row from 10 to 19 serves level 19 but not 20. The
// first match wins. Without one the limit is 0, which leaves nothing usable in
// `GetMasterEvolutionList`.
int32_t NetRole::GetLeaderEvolutionMaxNum(int32_t type)
{
    const int32_t level = NetPlayer::sharedInstance().playerData().level;
    for (const Row<DBConfig::LeaderEvolutionNum> row : DBConfig::LeaderEvolutionNum::All()) {
        if (row->Type == type && row->LevelMin <= level && level <= row->LevelMax) {
            return row->MaxNum;
        }
    }
    return 0;
}

// Returns the first row that starts above the player's level, which is the nearest only if a
// type's rows ascend. With rows starting at 1, 20 and 40, level 25 gives 40, and level 40 gives 0
// because no higher step follows.
int32_t NetRole::GetLeaderEvolutionNextLevel(int32_t type)
{
    const int32_t level = NetPlayer::sharedInstance().playerData().level;
    for (const Row<DBConfig::LeaderEvolutionNum> row : DBConfig::LeaderEvolutionNum::All()) {
        if (row->Type == type && row->LevelMin > level) {
            return row->LevelMin;
        }
    }
    return 0;
}

NetRole::Evolutions NetRole::GetMasterEvolutionList() const
{
    Evolutions usable;
    for (const Row<DBConfig::LeaderEvolution> row : DBConfig::LeaderEvolution::All()) {
        if (row->IfHide == 1) {
            continue;
        }
        const int32_t held = CommonUtils::GetItemNum(row->CostItem);
        if (held < row->CostItemNum) {
            continue;
        }
        // Whole uses only: 17 items at a cost of 5 give 3. The test for a cost above 0 prevents a
        // division by zero, and a row without a cost gives 0 and isn't listed.
        const int32_t affordable = row->CostItemNum > 0 ? held / row->CostItemNum : 0;
        const int32_t left = GetLeaderEvolutionMaxNum(row->MaxNumType) - GetUsedLeaderEvolutionNum(row->id);
        // The smaller bound wins. With 3 affordable, a limit of 10 and 8 used, 2 are left and the
        // count is 2. If more were used than the limit now allows, the count is negative and the
        // next test drops the row.
        const int32_t count = std::min(affordable, left);
        if (count >= 1) {
            auto record = MakeShared<Msg::RoleLeaderEvolution>();
            record->m_cfgId = static_cast<int8_t>(row->id);
            record->m_num = count;
            usable.Add(record);
        }
    }
    return usable;
}

// Asks less than `GetMasterEvolutionList`: one item is enough, whatever a use costs and however
// many uses are left. With 3 items at a cost of 5, the row is listed here but not there.
OrvenKit::List<Row<DBConfig::LeaderEvolution>> NetRole::GetOwnMasterEvolution()
{
    OrvenKit::List<Row<DBConfig::LeaderEvolution>> owned;
    for (const Row<DBConfig::LeaderEvolution> row : DBConfig::LeaderEvolution::All()) {
        if (row->IfHide != 1 && CommonUtils::GetItemNum(row->CostItem) >= 1) {
            owned.Add(row);
        }
    }
    return owned;
}

// Partners.

const NetRole::Models<PartnerData>& NetRole::partners()
{
    if (m_partners.Count() == 0) {
        for (const Row<DBConfig::PartnerMain> row : DBConfig::PartnerMain::All()) {
            // As with the leaders, `GetPartnerData` does the storing.
            GetPartnerData(row->id);
        }
    }
    return m_partners;
}

// Returns the stored partner, or makes one from its row and stores it. An id without a row gives
// null and leaves the dictionary as it was.
Shared<PartnerData> NetRole::GetPartnerData(int32_t partnerid)
{
    if (const Shared<PartnerData>* stored = m_partners.Find(partnerid)) {
        return *stored;
    }
    Shared<PartnerData> partner = CreateDefaultPartnerData(partnerid);
    if (partner) {
        m_partners.Add(partnerid, partner);
    }
    return partner;
}

Shared<PartnerData> NetRole::CreateDefaultPartnerData(int32_t partnerId)
{
    const Row<DBConfig::PartnerMain> row = DBConfig::PartnerMain::Get(partnerId);
    if (!row) {
        return nullptr;
    }
    return MakeShared<PartnerData>(row);
}

// An id below 1 means that no partner has fought, so the result is null without a search in the
// table.
Shared<PartnerData> NetRole::GetFightPartner()
{
    return m_lastFightPartnerId < 1 ? nullptr : GetPartnerData(m_lastFightPartnerId);
}

// A group's data is made on first use and kept, so changes made through one caller's pointer are
// seen by the next.
Shared<PartnerTrammalData> NetRole::GetTrammalData(int32_t group)
{
    if (const Shared<PartnerTrammalData>* stored = m_trammalGroups.Find(group)) {
        return *stored;
    }
    return m_trammalGroups.Add(group, MakeShared<PartnerTrammalData>(group));
}

} // namespace TansyGame
