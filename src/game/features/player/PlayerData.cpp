/*
 * Turns what the player wears and has grown into one table of properties, a power figure, and the
 * skill, buff and effect lists beside them. Nine sources each fill tables of their own, and
 * CalculatePlayerProperty combines these in the order base values, percentages, final additions.
 * The constructor subscribes to the signals of eight sources, so a change recalculates that source
 * and then the total. Nothing is totalled until InitAllProperty has run, which both property
 * getters see to. Dispose ends the subscriptions.
 */
#include "game/features/player/PlayerData.h"

#include "game/features/activities/NetActivityManager.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetCollection.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/growth/PropertyCalculator.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/MedalMessages.h"
#include "game/messages/PlayerMessages.h"
#include "game/messages/RoleMessages.h"
#include "game/signals/CollectionSignals.h"
#include "game/signals/EquipSignals.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/MasterSignals.h"
#include "game/signals/MedalSignals.h"
#include "game/signals/PartnerSignals.h"
#include "game/signals/PetSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/RoleTalentSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/BattleProp.h"
#include "game/tables/LeaderTrammels.h"
#include "game/tables/MonthlyCard.h"
#include "game/tables/Role.h"
#include "game/tables/growth/Equip.h"
#include "game/tables/system/Global.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

#include <cmath>

namespace TansyGame {

using namespace OrvenKit;

namespace {

constexpr int32_t kTextDefaultName = 1000230;
// Percentages come in ten-thousandths: 1500 * 0.0001 = 0.15, an extra 15 percent.
constexpr float kPercent = 0.0001F;
// Keeps rounding noise of the float sums from being listed as a change.
constexpr float kSmallestChange = 0.001F;
// The least rise in power over oldPower that is announced.
constexpr float kAnnouncedGain = 1;

// Adds value by value, and skips id 0 so that it never reaches a total. With {1: 10} in `to` and
// {0: 5, 1: 3, 2: 4} in `from`, `to` ends as {1: 13, 2: 4}.
void AddNonZeroKeys(PlayerData::Properties& to, const PlayerData::Properties& from)
{
    for (const auto& [id, value] : from) {
        if (id != 0) {
            to.GetOrAdd(id) += value;
        }
    }
}

/// With debug output on, a source shows what it has just worked out.
void PrintSource(std::initializer_list<const PlayerData::Properties*> tables,
                 std::initializer_list<const List<int32_t>*> skills = {},
                 const Dictionary<int32_t, int32_t>* skillLevels = nullptr)
{
    // Tested first, so that without debug output no table is walked and no text is formatted.
    if (!UDebug::enabled()) {
        return;
    }
    for (const PlayerData::Properties* table : tables) {
        for (const auto& [id, value] : *table) {
            UDebug::Log(UDebug::SafeFormat("type :{0} ---> value :{1}", id, value));
        }
    }
    const auto printSkill = [](int32_t id) { UDebug::Log(UDebug::SafeFormat("skillid : ---> {0}", id)); };
    for (const List<int32_t>* list : skills) {
        for (const int32_t id : *list) {
            printSkill(id);
        }
    }
    if (skillLevels != nullptr) {
        for (const auto& [id, level] : *skillLevels) {
            printSkill(id);
        }
    }
}

} // namespace

PlayerData::PlayerData()
{
    // Ties a signal to one source's calculation. The callback takes no argument and the source
    // must be a method without parameters, which is why pets go through CalculatePetProperty.
    const auto recalculateOn = [this](auto& signal, void (PlayerData::*source)()) {
        m_signals.push_back(signal.Subscribe(this, [this, source] { Recalculate(source); }));
    };
    // The role has no signal: it changes only through InitAllProperty.
    recalculateOn(Sig().Player.ChangeEquip, &PlayerData::CalculateEquipBaseProperty);
    recalculateOn(Sig().Item.EquipUpLv, &PlayerData::CalculateEquipBaseProperty);
    recalculateOn(Sig().Item.EquipResetLv, &PlayerData::CalculateEquipBaseProperty);
    recalculateOn(Sig().Item.EquipMix, &PlayerData::CalculateEquipBaseProperty);
    // This signal carries a slot, which the shared helper's callback cannot take, so it is
    // subscribed by hand.
    m_signals.push_back(Sig().Equip.RefineEquipSlot.Subscribe(this, [this](int32_t slot) { OnRefineEquip(slot); }));
    recalculateOn(Sig().Player.HeadChange, &PlayerData::CalculateHeadProperty);
    recalculateOn(Sig().RoleTalent.TalentRefresh, &PlayerData::CalculateTalentProperty);
    recalculateOn(Sig().Collection.CollectionUpLevel, &PlayerData::CalculateCollectionBaseProperty);
    recalculateOn(Sig().Collection.CollectionUpStar, &PlayerData::CalculateCollectionBaseProperty);
    recalculateOn(Sig().Medal.MedalRefresh, &PlayerData::CalculateMedalProperty);
    recalculateOn(Sig().Pet.UpdatePetProperty, &PlayerData::CalculatePetProperty);
    recalculateOn(Sig().Master.UpdateMasterProperty, &PlayerData::CalculateMasterProperty);
    recalculateOn(Sig().Partner.UpdatePartnerProperty, &PlayerData::CalculatePartnerProperty);
}

// Must run before the record is replaced or dropped, as NetPlayer does; otherwise signals would go
// on starting calculations in a record that is out of use. A second call finds an empty list and
// does nothing.
void PlayerData::Dispose()
{
    m_signals.clear();
}

// Fills in a default made from the code and keeps it in m_Name. Asked before the code has arrived,
// it keeps a name with the old code until NetPlayer::OnPlayerData or a rename overwrites it.
const std::string& PlayerData::name()
{
    if (m_Name.empty()) {
        m_Name = DBConfig::Language::GetStringFormat(kTextDefaultName, code);
    }
    return m_Name;
}

// Takes the role from the current master, and falls back to the configured starting role when
// there is no such master or it has no role row.
int32_t PlayerData::roleId() const
{
    NetRole& roles = NetRole::sharedInstance();
    const Shared<MasterData> master = roles.GetMaster(roles.curaMasterId());
    const Row<DBConfig::Role> role = master ? master->roleCfg() : nullptr;
    return role ? role->id : DBConfig::Global::GetIntValue("RoleStart");
}

// Works out one source, then the total. Before InitAllProperty the second step returns at once, so
// only the source's own tables are filled.
void PlayerData::Recalculate(void (PlayerData::*source)())
{
    (this->*source)();
    CalculatePlayerProperty();
}

// Keeps one failing source from stopping the others: the exception is logged and the caller goes
// on. As the sources clear their tables first, a failed one adds only what it had filled in before
// the throw. Anything not derived from std::exception still passes through.
void PlayerData::Guarded(const char* prefix, void (PlayerData::*calculate)())
{
    try {
        (this->*calculate)();
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogError(std::string(prefix) + e.what());
    }
}

// Works out the sources once and then the total; later calls return at once, after which the
// signals keep things current.
void PlayerData::InitAllProperty()
{
    if (isInit) {
        return;
    }
    // Set before the work, because CalculatePlayerProperty at the end does nothing while the flag
    // is down.
    isInit = true;
    CalculateRoleProperty();
    CalculateEquipBaseProperty();
    CalculateTalentProperty();
    CalculateHeadProperty();
    CalculateCollectionBaseProperty();
    CalculateMasterProperty();
    CalculatePartnerProperty();
    ResetPetProperty(nullptr);
    CalculateMedalProperty();
    CalculatePlayerProperty();
}

// More than a getter: each call sums the sources again and may show property changes and raise
// PropertyChange. The result refers to a member that the next calculation clears, so a caller who
// needs it for longer must copy it.
const PlayerData::Properties& PlayerData::GetPlayerProperty()
{
    // A battle may begin from a window that never had every source worked out; it starts from the whole total.
    if (isInit) {
        CalculatePlayerProperty();
    } else {
        InitAllProperty();
    }
    return m_PlayerAllProperty;
}

// Gives the plain sums of the base values, before percentages and final additions, with the same
// side effects as GetPlayerProperty.
const PlayerData::Properties& PlayerData::GetPlayerBaseProperty()
{
    if (isInit) {
        CalculatePlayerProperty();
    } else {
        InitAllProperty();
    }
    return m_BattleBaseProperty;
}

// Rebuilt from the sources' lists on each call, with duplicates kept. The reference shows the new
// content after the next call, and addBuffs and addEffects work alike.
const List<int32_t>& PlayerData::passiveSkills()
{
    m_PassiveSkillList.Clear();
    m_PassiveSkillList.AddRange(m_TalentSkill);
    m_PassiveSkillList.AddRange(m_EquipPassiveSkill);
    m_PassiveSkillList.AddRange(m_HeadPassiveSkill);
    m_PassiveSkillList.AddRange(m_CollectionSkill);
    m_PassiveSkillList.AddRange(m_MasterPassive);
    m_PassiveSkillList.AddRange(m_PetPassive);
    return m_PassiveSkillList;
}

const List<int32_t>& PlayerData::addBuffs()
{
    m_AddBuffs.Clear();
    m_AddBuffs.AddRange(m_MasterBuff);
    m_AddBuffs.AddRange(m_PetBuff);
    return m_AddBuffs;
}

const List<int32_t>& PlayerData::addEffects()
{
    m_AddEffects.Clear();
    m_AddEffects.AddRange(m_MasterEffect);
    m_AddEffects.AddRange(m_PartnerEffect);
    m_AddEffects.AddRange(m_PetEffect);
    return m_AddEffects;
}

void PlayerData::CalculateRoleProperty()
{
    Guarded("CalculateRoleProperty error:", &PlayerData::CalculateRoleSource);
}

// Like the other sources, it clears its own tables first, since they are filled afresh and old
// values would otherwise linger.
void PlayerData::CalculateRoleSource()
{
    m_RoleProperties.Clear();
    PropertyCalculator::CalculateRoleProperty(roleId(), m_RoleProperties);
    PrintSource({&m_RoleProperties});
}

void PlayerData::CalculateEquipBaseProperty()
{
    Guarded("CalculateEquipBaseProperty error:", &PlayerData::CalculateEquipSource);
}

// Collects the worn pieces with their slot and level, then adds the refining of the slots on top.
void PlayerData::CalculateEquipSource()
{
    m_EquipProperties.Clear();
    m_EquipFinalAddProperty.Clear();
    m_EquipFinalAddPrecent.Clear();
    m_EquipActiveSkill.Clear();
    m_EquipPassiveSkill.Clear();
    List<PropertyCalculator::EquipRecord> worn;
    for (const auto& [slot, equip] : m_EquipDic) {
        // m_EquipDic knows only a piece's id; its configuration and level are in the bag. A worn
        // piece that the bag lacks is left out and adds nothing.
        if (const Shared<Msg::Equip> piece = NetItem::sharedInstance().GetEquip(equip->m_id)) {
            worn.Add({piece->m_cfgId, slot, piece->m_level});
        }
    }
    PropertyCalculator::CalculateEquipProperty(m_EquipProperties, m_EquipActiveSkill, m_EquipPassiveSkill,
                                               m_EquipFinalAddProperty, m_EquipFinalAddPrecent, &worn);
    // Must follow the clearing above, as it works on the same table as the pieces. The levels
    // belong to slots, not pieces, and are passed whole, without sorting out empty slots.
    PropertyCalculator::GetEquipRefineProperty(m_EquipProperties, &NetItem::sharedInstance().equipFortifyInfo());
    PrintSource({&m_EquipProperties, &m_EquipFinalAddProperty, &m_EquipFinalAddPrecent}, {&m_EquipPassiveSkill},
                &m_EquipActiveSkill);
}

void PlayerData::CalculateHeadProperty()
{
    Guarded("CalculateHeadProperty error:", &PlayerData::CalculateHeadSource);
}

void PlayerData::CalculateHeadSource()
{
    m_HeadProperties.Clear();
    m_HeadFinalAddProperty.Clear();
    m_HeadFinalAddPrecent.Clear();
    m_HeadPassiveSkill.Clear();
    const List<int64_t>& words = NetHead::sharedInstance().headList();
    PropertyCalculator::CalculateHeadProperty(&words, m_HeadProperties, m_HeadPassiveSkill, m_HeadFinalAddProperty,
                                              m_HeadFinalAddPrecent);
    PrintSource({&m_HeadProperties, &m_HeadFinalAddProperty, &m_HeadFinalAddPrecent}, {&m_HeadPassiveSkill});
}

void PlayerData::CalculateTalentProperty()
{
    Guarded("CalculateTalentProperty error:", &PlayerData::CalculateTalentSource);
}

// The left talent gives base values; the right one gives skills, final additions and percentages.
void PlayerData::CalculateTalentSource()
{
    m_TalentProperties.Clear();
    m_TalentFinalAddProperty.Clear();
    m_TalentFinalAddPrecent.Clear();
    m_TalentSkill.Clear();
    const NetTalent& talents = NetTalent::sharedInstance();
    PropertyCalculator::CalculateTalentProperty(talents.CurLeftTalentId(), m_TalentProperties);
    PropertyCalculator::CalculateTalentSkillProperty(talents.CurRighTalentId(), m_TalentSkill, m_TalentFinalAddProperty,
                                                     m_TalentFinalAddPrecent);
    PrintSource({&m_TalentProperties, &m_TalentFinalAddProperty, &m_TalentFinalAddPrecent}, {&m_TalentSkill});
}

void PlayerData::CalculateCollectionBaseProperty()
{
    Guarded("CalculateCollectionBaseProperty error:", &PlayerData::CalculateCollectionSource);
}

// Collects what the running monthly cards grant. The result stays in m_MonthlyEffects and takes no
// part in CalculatePlayerProperty.
void PlayerData::CaculateMonthlyCardEffect()
{
    // Cleared before the check for the manager, so without one the effects of earlier cards end
    // too.
    m_MonthlyEffects.Clear();
    if (!NetActivityManager::valid()) {
        return;
    }
    const NetActivityManager& activities = NetActivityManager::sharedInstance();
    for (const Row<DBConfig::MonthlyCard> card : DBConfig::MonthlyCard::All()) {
        // A card with less than 1 left has run out.
        if (activities.GetMonthCardLeftTime(card->id) < 1) {
            continue;
        }
        for (const TArrayView<int32_t> service : card->Services) {
            // A service is an effect id and an amount; shorter entries are skipped. Equal ids add
            // up, across cards as well: {3, 10} and {3, 5} give 15 for id 3.
            if (service.Length() >= 2) {
                m_MonthlyEffects.GetOrAdd(service[0]) += service[1];
            }
        }
    }
}

void PlayerData::CalculateCollectionSource()
{
    m_CollectionProperties.Clear();
    m_CollectionFinalAddProperty.Clear();
    m_CollectionFinalAddPrecent.Clear();
    m_CollectionEffects.Clear();
    m_CollectionSkill.Clear();
    const NetCollection& collections = NetCollection::sharedInstance();
    PropertyCalculator::CalculateCollectionProperty(&collections.GetCollectionList(), m_CollectionProperties,
                                                    m_CollectionFinalAddProperty, m_CollectionFinalAddPrecent,
                                                    m_CollectionEffects, m_CollectionSkill);
    const List<int32_t> trammels = collections.GetCollectionTrammals();
    // The sets go into the same base table as the single pieces, so they are scaled by the
    // percentages as well.
    PropertyCalculator::CalculateCollectionTrammalsProperty(&trammels, m_CollectionProperties);
    PrintSource({&m_CollectionProperties, &m_CollectionFinalAddProperty, &m_CollectionFinalAddPrecent},
                {&m_CollectionSkill});
}

void PlayerData::CalculateMedalProperty()
{
    Guarded("CalculateMedalProperty error:", &PlayerData::CalculateMedalSource);
}

void PlayerData::CalculateMedalSource()
{
    m_MedalBaseProperty.Clear();
    m_MedalFinalProperty.Clear();
    m_MedalPrecent.Clear();
    // Until there is medal information the three tables stay empty, and medals add nothing to the
    // total.
    if (const Shared<Msg::G2U_MedalInfo>& medal = NetMedal::sharedInstance().medalInfo()) {
        PropertyCalculator::CalculateMedalProperty(medal->m_level, m_MedalBaseProperty, m_MedalFinalProperty,
                                                   m_MedalPrecent);
    }
    PrintSource({&m_MedalBaseProperty, &m_MedalFinalProperty, &m_MedalPrecent});
}

void PlayerData::CalculateMasterProperty()
{
    Guarded("CalculateMasterProperty error:", &PlayerData::CalculateMasterSource);
}

// Three parts share the base table: the active trammels, the master chosen to fight, and the
// evolutions. The tables are therefore cleared only once, at the top.
void PlayerData::CalculateMasterSource()
{
    m_MasterProperties.Clear();
    m_MasterFinalAddProperty.Clear();
    m_MasterFinalAddPrecent.Clear();
    m_MasterBuff.Clear();
    m_MasterEffect.Clear();
    m_MasterPassive.Clear();
    NetRole& roles = NetRole::sharedInstance();
    List<int32_t> trammels;
    for (const int32_t id : DBConfig::LeaderTrammels::GetKeys()) {
        if (roles.CheckMasterTrammalIsActive(id)) {
            trammels.Add(id);
        }
    }
    PropertyCalculator::CalculateMasterTrammalsProperty(&trammels, m_MasterProperties);
    // This is the fighting master, asked for separately from the current one that roleId uses.
    const Shared<MasterData> master = roles.GetFightMaster();
    PropertyCalculator::CalculateMasterProperty(master.get(), m_MasterProperties, m_MasterBuff, m_MasterEffect,
                                                m_MasterPassive, m_MasterFinalAddProperty, m_MasterFinalAddPrecent);
    List<std::pair<int32_t, int32_t>> evolutions;
    for (const Shared<Msg::RoleLeaderEvolution>& evolution : roles.roleLeaderEvolution()) {
        evolutions.Add({evolution->m_cfgId, evolution->m_num});
    }
    PropertyCalculator::CalculateMasterEvoluteProperty(&evolutions, m_MasterProperties, m_MasterFinalAddProperty,
                                                       m_MasterFinalAddPrecent);
    PrintSource({&m_MasterProperties, &m_MasterFinalAddProperty, &m_MasterFinalAddPrecent}, {&m_MasterPassive});
}

void PlayerData::CalculatePartnerProperty()
{
    Guarded("CalculatePartnerProperty error:", &PlayerData::CalculatePartnerSource);
}

// Partners give base values and effects only, so they have no table among the percentages or the
// final additions.
void PlayerData::CalculatePartnerSource()
{
    m_PartnerProperties.Clear();
    m_PartnerEffect.Clear();
    NetRole& roles = NetRole::sharedInstance();
    PropertyCalculator::CalculatePartnerProperty(&roles.partners(), m_PartnerEffect, m_PartnerProperties);
    PropertyCalculator::CalulatePartnerTrammel(&roles.trammalGroups(), m_PartnerProperties);
    PrintSource({&m_PartnerProperties});
}

// Has the parameterless form that the constructor's helper needs, and always uses the pets that
// NetPet holds as fighting.
void PlayerData::CalculatePetProperty()
{
    ResetPetProperty(nullptr);
}

// Works out the pets with the given line-up, or with NetPet's own for null. It carries its own try
// block because Guarded takes only methods without parameters. The total is left alone, so a given
// line-up counts from the next CalculatePlayerProperty, and the next pet signal puts NetPet's own
// back.
void PlayerData::ResetPetProperty(const List<int32_t>* fightPets)
{
    try {
        m_PetProperties.Clear();
        m_PetFinalAddProperty.Clear();
        m_PetFinalAddPrecent.Clear();
        m_PetBuff.Clear();
        m_PetEffect.Clear();
        m_PetSkill.Clear();
        m_PetPassive.Clear();
        NetPet& pets = NetPet::sharedInstance();
        PropertyCalculator::CalculatePetProperty(&pets.pets(), fightPets != nullptr ? fightPets : &pets.fightPets(),
                                                 m_PetProperties, m_PetFinalAddProperty, m_PetFinalAddPrecent,
                                                 m_PetSkill, m_PetEffect, m_PetBuff, m_PetPassive);
        PrintSource({&m_PetProperties, &m_PetFinalAddProperty, &m_PetFinalAddPrecent}, {&m_PetPassive}, &m_PetSkill);
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogError(std::string("ResetPetProperty error:") + e.what());
    }
}

// Refining is part of the equipment source, so the whole source is worked out again whichever slot
// it was.
void PlayerData::OnRefineEquip(int32_t /*slot*/)
{
    CalculateEquipBaseProperty();
    CalculatePlayerProperty();
}

List<Row<DBConfig::Equip>> PlayerData::GetEquipWeapons() const
{
    List<Row<DBConfig::Equip>> weapons;
    // Goes by slot number instead of through the dictionary, so the weapons come out in slot
    // order, which GetMainEeaponCfgID relies on.
    for (int32_t slot = 1; slot <= kEquipSlots; ++slot) {
        const Shared<Msg::EquipWepaon> worn = m_EquipDic.GetValueOrDefault(slot);
        const Shared<Msg::Equip> piece = worn ? NetItem::sharedInstance().GetEquip(worn->m_id) : nullptr;
        const Row<DBConfig::Equip> row = piece ? DBConfig::Equip::Get(piece->m_cfgId) : nullptr;
        // The row decides what counts as a weapon, not the slot in which the piece is worn. An
        // empty slot, a piece missing from the bag or an unknown configuration gives no row and is
        // passed over.
        if (row && row->Slot == kWeaponSlot) {
            weapons.Add(row);
        }
    }
    return weapons;
}

// The first weapon in slot order, or the default one. Unlike NetPlayer::GetWeaponId, it does not
// answer 0 when nothing is worn.
int32_t PlayerData::GetMainEeaponCfgID() const
{
    const List<Row<DBConfig::Equip>> weapons = GetEquipWeapons();
    return weapons.Count() > 0 ? weapons[0]->id : DBConfig::Global::GetDefaultWeaponId();
}

// Combines the sources into the total, compares it with the previous one and works out the power.
// For one id with bases 100 and 20, percentages 500 and 1000 and a final 30: 120 * (1 + 1500 *
// 0.0001) = 138, and 138 + 30 = 168, while the battle base stays 120.
void PlayerData::CalculatePlayerProperty()
{
    // Before InitAllProperty some sources are still empty, and a total of them would later make
    // ordinary values look like gains.
    if (!isInit) {
        return;
    }
    m_PlayerAllProperty.Clear();
    m_BattleBaseProperty.Clear();
    for (const Properties* base :
         {&m_TalentProperties, &m_RoleProperties, &m_EquipProperties, &m_HeadProperties, &m_CollectionProperties,
          &m_MasterProperties, &m_PartnerProperties, &m_PetProperties, &m_MedalBaseProperty}) {
        AddNonZeroKeys(m_PlayerAllProperty, *base);
        AddNonZeroKeys(m_BattleBaseProperty, *base);
    }
    // Percentages of one id are summed over the sources before use, so 10 and 5 percent make 15,
    // not 15.5.
    _tempFinalPrecents.Clear();
    for (const Properties* percents :
         {&m_EquipFinalAddPrecent, &m_TalentFinalAddPrecent, &m_HeadFinalAddPrecent, &m_CollectionFinalAddPrecent,
          &m_MasterFinalAddPrecent, &m_PetFinalAddPrecent, &m_MedalPrecent}) {
        AddNonZeroKeys(_tempFinalPrecents, *percents);
    }
    for (const auto& [id, percent] : _tempFinalPrecents) {
        // A percentage only scales what is there.
        if (float* value = m_PlayerAllProperty.Find(id)) {
            *value = *value * (1 + percent * kPercent);
        }
    }
    // Added after the scaling, so percentages never enlarge them. They may bring in an id that had
    // no base value.
    for (const Properties* finals :
         {&m_TalentFinalAddProperty, &m_HeadFinalAddProperty, &m_EquipFinalAddProperty, &m_CollectionFinalAddProperty,
          &m_MasterFinalAddProperty, &m_PetFinalAddProperty, &m_MedalFinalProperty}) {
        AddNonZeroKeys(m_PlayerAllProperty, *finals);
    }

    m_PropertyChanges.Clear();
    // With no earlier total there is nothing to compare, so the first run lists no changes.
    if (m_PlayerAllPropertyOld.Count() > 0) {
        for (const auto& [id, value] : m_PlayerAllProperty) {
            const float change = value - m_PlayerAllPropertyOld.GetValueOrDefault(id);
            const Row<DBConfig::BattleProp> shown = DBConfig::BattleProp::Get(id);
            if (std::fabs(change) > kSmallestChange && shown && shown->PropchangeShow == 1) {
                // The fraction is cut off towards zero: 12.7 is listed as 12 and -3.9 as -3.
                m_PropertyChanges.Set(id, static_cast<int32_t>(std::trunc(change)));
            }
        }
    }
    // Replaced only after the comparison, and on every run, so changes are measured from the last
    // calculation and not from the last one shown.
    m_PlayerAllPropertyOld = m_PlayerAllProperty;
    power = 0;
    for (const auto& [id, value] : m_PlayerAllProperty) {
        const Row<DBConfig::BattleProp> row = DBConfig::BattleProp::Get(id);
        // Only positive values with a row count towards power; 168 at a BattlePower of 2 adds 336.
        if (value > 0 && row) {
            power += value * static_cast<float>(row->BattlePower);
        }
    }
    // A loss or a gain below 1 ends here, with power updated but no window and no signal. From an
    // oldPower of 500, a power of 500.5 stays quiet and 503 goes on.
    if (power - oldPower < kAnnouncedGain) {
        return;
    }
    if (m_PropertyChanges.Count() > 0) {
        CommonUtils::ShowPropertyChange(m_PropertyChanges);
    }
    // Without a positive earlier power, the new one is taken as the starting point before the
    // signal, so listeners find both equal instead of a leap from nothing.
    if (oldPower <= 0) {
        oldPower = power;
    }
    Sig().Player.PropertyChange.Raise();
}

} // namespace TansyGame
