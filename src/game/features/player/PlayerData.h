#pragma once

#include "engine/core/DelegateTarget.h"
#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/tables/combat/PropertySums.h"
#include "game/tables/economy/Privileges.h"
#include "game/tables/runtime/PlayerReadings.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace DBConfig {
class Equip;
} // namespace DBConfig

namespace TansyGame {

namespace Msg {
struct EquipWepaon;
} // namespace Msg

/// The logged-in player outside battle: the account's values, which `NetPlayer` keeps, the equipment worn, and the
/// properties summed over every source of growth with the battle power they make. One a login: a window reads
/// `NetPlayer::playerData()` anew each time rather than keep it.
///
/// Each source keeps a base table, added first, and may keep final flat additions, added after the percentages, and
/// final percentages in ten-thousandths, summed over the sources. A source recomputes when its signal comes; the total
/// follows once `InitAllProperty` has run.
class PlayerData : public Engine::EventTarget, public DBConfig::PlayerReadings {
public:
    using Properties = DBConfig::PropertySums;

    PlayerData();
    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;
    virtual ~PlayerData() = default;

    /// Unsubscribes what the record subscribed. It is not used afterwards.
    virtual void Dispose();

    /// Once: every source, then the total.
    void InitAllProperty();
    /// The total, recomputed; every source is worked out first where nothing has had them worked out yet.
    const Properties& GetPlayerProperty();
    /// The base tables alone, recomputed with the total, as whole as the total.
    const Properties& GetPlayerBaseProperty();
    const Properties& allProperty() const { return m_PlayerAllProperty; }
    /// The same list each time: copy it to keep it.
    const OrvenKit::List<int32_t>& passiveSkills();
    const OrvenKit::Dictionary<int32_t, int32_t>& activeSkills() const { return m_EquipActiveSkill; }
    /// The same lists each time: copy them to keep them.
    const OrvenKit::List<int32_t>& addBuffs();
    const OrvenKit::List<int32_t>& addEffects();
    /// The fighting pets' skills: group to level.
    const OrvenKit::Dictionary<int32_t, int32_t>& petSkill() const { return m_PetSkill; }
    /// The `Role` of the body the player fights with.
    int32_t roleId() const;
    /// The rows of the weapons worn, by slot.
    OrvenKit::List<Row<DBConfig::Equip>> GetEquipWeapons() const;
    /// The first weapon's, or the default one.
    int32_t GetMainEeaponCfgID() const;

    void CalculateRoleProperty();
    void CalculateEquipBaseProperty();
    void CalculateHeadProperty();
    /// What the portraits give: the flat values, the final flat additions, the final percentages and the passives.
    std::tuple<const Properties&, const Properties&, const Properties&, const OrvenKit::List<int32_t>&>
    GetHeadProperty() const
    {
        return {m_HeadProperties, m_HeadFinalAddProperty, m_HeadFinalAddPrecent, m_HeadPassiveSkill};
    }
    void CalculateTalentProperty();
    void CalculateCollectionBaseProperty();
    void CalculateMedalProperty();
    void CalculateMasterProperty();
    void CalculatePartnerProperty();
    void CalculatePetProperty();
    /// With these pets fighting, or with null those of the player's line-up.
    void ResetPetProperty(const OrvenKit::List<int32_t>* fightPets);
    void OnRefineEquip(int32_t slot);
    /// Patrol bonuses of the collections: `PatrolGold` 0, `PatrolExp` 1.
    int32_t GetCollectionEffectByType(int32_t type) const { return m_CollectionEffects.GetValueOrDefault(type); }
    /// The sum of the privileges of that effect over the monthly cards in force; 0 without.
    int32_t GetMonthlyEffectByType(MonthCardAddEffect type) const
    {
        return m_MonthlyEffects.GetValueOrDefault(static_cast<int32_t>(type));
    }
    int32_t playerLevel() const override { return level; }
    int32_t monthlyEffect(MonthCardAddEffect type) const override { return GetMonthlyEffectByType(type); }
    /// Sums anew the privileges of every monthly card that has at least a second left.
    void CaculateMonthlyCardEffect();
    /// Sums the sources. A gain of at least 1 in battle power over the acknowledged one is announced.
    void CalculatePlayerProperty();

    float power = 0;
    /// The battle power last acknowledged.
    float oldPower = 0;
    /// The changes of the last recalculation that are announced.
    OrvenKit::Dictionary<int32_t, int32_t> m_PropertyChanges;

    /// The name; while there is none, one is made once from the player's code.
    const std::string& name();
    void SetName(std::string name) { m_Name = std::move(name); }

    std::string m_Name;
    std::string reName;
    int32_t code = 0;
    int64_t uid = 0;
    /// As shown: follows `curEnergy` after a purchase and once a level-up has been presented.
    int32_t energy = 0;
    /// As the server last said.
    int32_t curEnergy = 0;
    int32_t buyEnergyCount = 0;
    int32_t advEnergyCount = 0;
    int32_t lastRecoverTime = 0;
    int32_t createRoleTime = 0;
    /// As shown: follows `curLv` once a level-up has been presented.
    int32_t level = 0;
    int32_t curLv = 0;
    int32_t exp = 0;
    /// Slot to the piece worn there, and the inverse.
    OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::EquipWepaon>> m_EquipDic;
    OrvenKit::Dictionary<int64_t, int32_t> m_EquipEquipSlotsByIdDic;

private:
    void Recalculate(void (PlayerData::*source)());
    /// Runs a source's recalculation; what it throws is logged after `prefix`, and what it added stays.
    void Guarded(const char* prefix, void (PlayerData::*calculate)());
    void CalculateRoleSource();
    void CalculateEquipSource();
    void CalculateHeadSource();
    void CalculateTalentSource();
    void CalculateCollectionSource();
    void CalculateMedalSource();
    void CalculateMasterSource();
    void CalculatePartnerSource();

    bool isInit = false;
    Properties m_RoleProperties;
    Properties m_PlayerAllProperty;
    Properties m_PlayerAllPropertyOld;
    Properties m_HeadProperties;
    Properties m_HeadFinalAddProperty;
    Properties m_HeadFinalAddPrecent;
    OrvenKit::List<int32_t> m_HeadPassiveSkill;
    OrvenKit::Dictionary<int32_t, int32_t> m_EquipActiveSkill;
    Properties m_EquipProperties;
    Properties m_EquipFinalAddProperty;
    Properties m_EquipFinalAddPrecent;
    OrvenKit::List<int32_t> m_EquipPassiveSkill;
    Properties m_TalentProperties;
    Properties m_TalentFinalAddProperty;
    Properties m_TalentFinalAddPrecent;
    OrvenKit::List<int32_t> m_TalentSkill;
    Properties m_CollectionProperties;
    Properties m_CollectionFinalAddProperty;
    Properties m_CollectionFinalAddPrecent;
    OrvenKit::Dictionary<int32_t, int32_t> m_CollectionEffects;
    OrvenKit::Dictionary<int32_t, int32_t> m_MonthlyEffects;
    OrvenKit::List<int32_t> m_CollectionSkill;
    Properties m_MedalBaseProperty;
    Properties m_MedalFinalProperty;
    Properties m_MedalPrecent;
    Properties m_MasterProperties;
    Properties m_MasterFinalAddProperty;
    Properties m_MasterFinalAddPrecent;
    OrvenKit::List<int32_t> m_MasterBuff;
    OrvenKit::List<int32_t> m_MasterEffect;
    OrvenKit::List<int32_t> m_MasterPassive;
    Properties m_PartnerProperties;
    OrvenKit::List<int32_t> m_PartnerEffect;
    Properties m_PetProperties;
    Properties m_PetFinalAddProperty;
    Properties m_PetFinalAddPrecent;
    OrvenKit::List<int32_t> m_PetBuff;
    OrvenKit::List<int32_t> m_PetEffect;
    OrvenKit::Dictionary<int32_t, int32_t> m_PetSkill;
    OrvenKit::List<int32_t> m_PetPassive;
    OrvenKit::List<int32_t> m_AddBuffs;
    OrvenKit::List<int32_t> m_AddEffects;
    Properties m_BattleBaseProperty;
    Properties _tempFinalPrecents;
    OrvenKit::List<int32_t> m_PassiveSkillList;
    std::vector<Engine::Subscription> m_signals;
};

} // namespace TansyGame
