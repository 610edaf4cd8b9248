/*
 * Collects what a battle needs to start: the map, its name and effects, the fighters and weapons,
 * and the path of the battle flow. The constructor does all the work in three steps: it takes the
 * player's present loadout, lets the battle's type choose the map and adjust the rest, then looks
 * up the flow for the chosen map. A missing row or manager does not stop it but leaves the fields
 * concerned as they were, so a caller should be ready for args without a map.
 */
#include "game/features/stages/BattleArgs.h"

#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetStage.h"
#include "game/features/stages/NetWarGame.h"
#include "game/messages/SideStageMessages.h"
#include "game/messages/StageMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/tables/BossRushMaps.h"
#include "game/tables/ChallengeDayMaps.h"
#include "game/tables/ChallengeMaps.h"
#include "game/tables/DailyMaps.h"
#include "game/tables/LeaderMain.h"
#include "game/tables/MainMaps.h"
#include "game/tables/Maps.h"
#include "game/tables/PartnerChange.h"
#include "game/tables/Role.h"
#include "game/tables/TowerMaps.h"
#include "game/tables/TrialMaps.h"
#include "game/tables/growth/Equip.h"
#include "game/tools/GameSetting.h"
#include "game/tools/TextManager.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/text/Format.h"

namespace TansyGame {

namespace {

constexpr std::string_view kRechargedSetting = "IS_RECHARGED";
constexpr int32_t kTextDailyChallenge = 1000067;
constexpr int32_t kTextTrial = 1000553;
constexpr int32_t kTextPartner = 1000554;
constexpr int32_t kTextWarGame = 1700027;
constexpr int32_t kTextTestBattle = 3600058;

void Append(std::vector<int32_t>& to, TArrayView<int32_t> ids)
{
    for (const int32_t id : ids) {
        to.push_back(id);
    }
}

/// The recharge bonus is granted once: the marker is spent by the battle that takes it.
void AppendRechargeBuffs(std::vector<int32_t>& to, TArrayView<int32_t> ids)
{
    // The marker is spent even if the stage lists no bonus effects.
    if (GameSetting::Get(kRechargedSetting) > 0) {
        Append(to, ids);
        GameSetting::Save(kRechargedSetting, 0);
    }
}

} // namespace

// Building the args is not free of effects: for Main and DailyChallenge it can spend the recharge
// marker, so build them once per battle and pass them on. A second set for the same battle would
// lack the bonus.
BattleArgs::BattleArgs(Type type, int32_t cfgId) : type(type), cfgId(cfgId)
{
    // The managers may not exist yet; without them the loadout keeps its initial values.
    if (NetPlayer::valid()) {
        PlayerData& player = NetPlayer::sharedInstance().playerData();
        playerId = player.roleId();
        mainWeaponId = player.GetMainEeaponCfgID();
        for (const Row<DBConfig::Equip>& weapon : player.GetEquipWeapons()) {
            weaponList.push_back(weapon);
        }
    }
    if (NetRole::valid()) {
        if (const Shared<MasterData> leader = NetRole::sharedInstance().GetFightMaster()) {
            leaderId = leader->id();
        }
    }

    switch (type) {
    case Type::Main: {
        const Row<DBConfig::MainMaps> row = DBConfig::MainMaps::Get(cfgId);
        if (!row) {
            ULogFile::sharedInstance().Log(kNoMainStageLine, cfgId);
            // Returns instead of breaking, so no battle flow is looked up for an unknown stage.
            return;
        }
        const Shared<Msg::StageMain> info = NetStage::valid() ? NetStage::sharedInstance().stageMainInfo() : nullptr;
        // Relies on stage ids rising in the order of play: with 105 finished last, 103 counts as
        // finished and 106 does not.
        const bool finished = info && info->m_nowFinishStageId >= cfgId;
        const bool firstTry = !info || !(info->m_nowChallengeStageTime > 0);
        // The first-time map is for a stage neither finished nor tried before, if the row has one.
        // With FirstMaps 12 and MapsId 30, the first try gets 12; a later try, a finished stage or
        // a FirstMaps of 0 gets 30. Without stage info from the server the try counts as the
        // first.
        mapId = !finished && firstTry && row->FirstMaps >= 1 ? row->FirstMaps : row->MapsId;
        mapName = TextManager::GetText(row->Name);
        // Stands before the finished check, so a replayed stage takes the bonus too.
        AppendRechargeBuffs(mapEffect, row->RechargeBuff);
        if (finished) {
            // A stage played again keeps the standard flow and gets no first-time help.
            return;
        }
        // Goes by finished and not by firstTry, so the help lasts through failed tries until the
        // stage is won.
        Append(mapEffect, row->NewEffect);
        break;
    }
    case Type::Challenge:
        if (const Row<DBConfig::ChallengeMaps> row = DBConfig::ChallengeMaps::Get(cfgId)) {
            mapId = row->MapsId;
            mapName = TextManager::GetText(row->Name);
            Append(mapEffect, row->MapsEffect);
        }
        break;
    case Type::Daily:
        if (const Row<DBConfig::DailyMaps> row = DBConfig::DailyMaps::Get(cfgId)) {
            mapId = row->MapsId;
            mapName = TextManager::GetText(row->Name);
            Append(mapEffect, row->MapsEffect);
        }
        break;
    case Type::DailyChallenge:
        if (const Row<DBConfig::ChallengeDayMaps> row = DBConfig::ChallengeDayMaps::Get(cfgId)) {
            AppendRechargeBuffs(mapEffect, row->RechargeBuff);
            mapId = row->MapsId;
            mapName = TextManager::GetText(kTextDailyChallenge);
            // Without the server's info for the day, the battle gets neither of the two daily
            // buffs.
            if (NetDailyStage::valid()) {
                if (const auto& info = NetDailyStage::sharedInstance().dailyChallengeInfo()) {
                    mapEffect.push_back(info->m_gainBuffId);
                    mapEffect.push_back(info->m_deBuffId);
                }
            }
        }
        break;
    case Type::BossRush:
        if (const Row<DBConfig::BossRushMaps> row = DBConfig::BossRushMaps::Get(cfgId)) {
            mapId = row->MapsId;
            mapName = TextManager::GetText(row->Name);
        }
        break;
    case Type::Trial:
        if (const Row<DBConfig::TrialMaps> row = DBConfig::TrialMaps::Get(cfgId)) {
            mapId = row->MapId;
            mapName = TextManager::GetText(kTextTrial);
            Append(mapEffect, row->MapsEffect);
            // A trial is fought with lent equipment: weapon and leader from the row overwrite the
            // player's own, and the weapon list is emptied so that none of his come along.
            mainWeaponId = row->TrialEquip;
            leaderId = row->TrialLeader;
            weaponList.clear();
            // The row is checked before a leader is created from it. If any step fails, playerId
            // stays the player's own role.
            if (leaderId >= 1 && DBConfig::LeaderMain::Get(leaderId)) {
                if (const Shared<MasterData> leader = NetRole::CreateMaster(leaderId, false)) {
                    if (leader->roleCfg()) {
                        playerId = leader->roleCfg()->id;
                    }
                }
            }
        }
        break;
    case Type::Partner:
        if (const Row<DBConfig::PartnerChange> row = DBConfig::PartnerChange::Get(cfgId)) {
            mapId = row->MapId;
            mapName = TextManager::GetText(kTextPartner);
        }
        break;
    case Type::Tower:
        if (const Row<DBConfig::TowerMaps> row = DBConfig::TowerMaps::Get(cfgId)) {
            mapId = row->Maps;
            // The name is a template that takes the row's id.
            mapName = StringUtils::FormatFast(TextManager::GetText(row->Name), row->id);
        }
        break;
    case Type::WarGame:
        // Here, and for Arena and GMTest below, cfgId is itself the map's id and no row of a mode
        // table stands between.
        mapId = cfgId;
        mapName = TextManager::GetText(kTextWarGame);
        // An effect id below 1 means that none is active.
        if (NetWarGame::valid() && NetWarGame::sharedInstance().GetWarGameEffectId() >= 1) {
            mapEffect.push_back(NetWarGame::sharedInstance().GetWarGameEffectId());
        }
        break;
    case Type::Arena:
        mapId = cfgId;
        break;
    case Type::GMTest:
        mapId = cfgId;
        mapName = StringUtils::FormatFast(TextManager::GetText(kTextTestBattle), cfgId);
        break;
    }

    // A map without a flow of its own leaves battleFlowPath at its initial value, as does a
    // replayed main stage, which has returned above.
    if (const Row<DBConfig::Maps> map = DBConfig::Maps::Get(mapId); map && !map->BattleFlow.empty()) {
        battleFlowPath = map->BattleFlow;
    }
}

} // namespace TansyGame
