#pragma once

#include "engine/core/Shared.h"
#include "game/tables/combat/PropertySums.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/ArrayView.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"

#include <string_view>

namespace DBConfig {
class Equip;
} // namespace DBConfig

namespace TansyGame {

class MasterData;
class PartnerData;
class PartnerTrammalData;
class PetData;

namespace Msg {
struct CollectionInfo;
} // namespace Msg

/// What each source of growth adds to the player's properties. Every calculator only adds: the caller empties its
/// tables first. Tables map a property's id to its value; percentages are in ten-thousandths. Main thread only, and
/// not re-entrant: the calculators share their scratch tables.
namespace PropertyCalculator {

using Properties = DBConfig::PropertySums;
/// Skill group to level.
using SkillLevels = OrvenKit::Dictionary<int32_t, int32_t>;
using Ids = OrvenKit::List<int32_t>;

/// The error of two pieces worn that give one active skill, with the second piece's row and the skill; the first
/// piece's level counts.
inline constexpr std::string_view kSharedSkillLine = "多部位装备配置了相同主动技能，打死策划equip id:{0} skill id{1}";

/// A piece worn: its `Equip` row, its slot and its level.
struct EquipRecord {
    int32_t cfgId = 0;
    int32_t slot = 0;
    int32_t level = 0;
};

/// [property, value]; a shorter pair adds nothing.
void AddProperty(Properties& table, OrvenKit::TArrayView<int32_t> pair);
void AddProperty(Properties& table, int32_t id, float value);
void AddProperty(Properties& table, OrvenKit::TArrayView2D<int32_t> pairs);
void AddProperty(SkillLevels& map, int32_t id, int32_t value);

void CalculateRoleProperty(int32_t roleId, Properties& table);
void CalculateMasterTrammalsProperty(const Ids* ids, Properties& table);
/// Also the active skills of pieces other than weapons, and their qualities' passives and finals.
void CalculateEquipProperty(Properties& table, SkillLevels& activeSkills, Ids& passiveSkills, Properties& finalFlat,
                            Properties& finalPercent, const OrvenKit::List<EquipRecord>* equipList);
void CalculateEquipQualityProperty(int32_t equipId, Properties& finalFlat, Properties& finalPercent,
                                   Ids& passiveSkills);
/// The first weapon's active skill.
void GetWeaponSkills(const OrvenKit::List<EquipRecord>& equipList, SkillLevels& activeSkills);
/// The weapons' rows, by slot.
OrvenKit::List<Row<DBConfig::Equip>> GetEquipWeapons(const OrvenKit::List<EquipRecord>& equipList);
/// The slots' refining, and the bonus of the lowest stage reached by all; slot to level, or null.
void GetEquipRefineProperty(Properties& table, const OrvenKit::Dictionary<int32_t, int32_t>* refineLevels);
/// The left line: every talent up to the one reached.
void CalculateTalentProperty(int32_t leftTalentId, Properties& table);
/// The right line: the passives up to the one reached.
void CalculateTalentSkillProperty(int32_t rightTalentId, Ids& passiveSkills, Properties& finalFlat,
                                  Properties& finalPercent);
/// The always-on bonus of a passive group; a group without a row throws.
void AddPassiveSkillProperty(int32_t group, Properties& finalFlat, Properties& finalPercent);
/// The owned portraits, from the server's words.
void CalculateHeadProperty(const OrvenKit::List<int64_t>* headList, Properties& table, Ids& passiveSkills,
                           Properties& finalFlat, Properties& finalPercent);
void CalculateHeadSkillProperty(const OrvenKit::Dictionary<int32_t, bool>& headInfo, Ids& passiveSkills,
                                Properties& finalFlat, Properties& finalPercent);
/// Each evolution (`LeaderEvolution` row, count) counts as often as it was taken.
void CalculateMasterEvoluteProperty(const OrvenKit::List<std::pair<int32_t, int32_t>>* evolutions, Properties& table,
                                    Properties& finalFlat, Properties& finalPercent);
void CalculateCollectionProperty(const OrvenKit::List<Engine::Shared<Msg::CollectionInfo>>* infos, Properties& table,
                                 Properties& finalFlat, Properties& finalPercent,
                                 OrvenKit::Dictionary<int32_t, int32_t>& effects, Ids& passives);
void CalculateCollectionTrammalsProperty(const Ids* ids, Properties& table);
void CalculateMedalProperty(int32_t medalLevel, Properties& table, Properties& finalFlat, Properties& finalPercent);
/// Every active pet's breakthrough percentage; the fighting ones also give their levels' properties, their skill,
/// effects, and their slots' buffs, effects, passives and finals. Two fighters with one skill throw.
void CalculatePetProperty(const OrvenKit::Dictionary<int32_t, Engine::Shared<PetData>>* pets, const Ids* fightPets,
                          Properties& table, Properties& finalFlat, Properties& finalPercent, SkillLevels& petSkills,
                          Ids& effects, Ids& buffs, Ids& passives);

/// The master's level, then its skills' buffs, effects and passives. A skill without its row throws.
void CalculateMasterProperty(const MasterData* master, Properties& table, Ids& buffs, Ids& effects, Ids& passives,
                             Properties& finalFlat, Properties& finalPercent);
/// The unlocked partners' star effects and level properties.
void CalculatePartnerProperty(const OrvenKit::Dictionary<int32_t, Engine::Shared<PartnerData>>* partners, Ids& effects,
                              Properties& table);
/// The active bonds.
void CalulatePartnerTrammel(const OrvenKit::Dictionary<int32_t, Engine::Shared<PartnerTrammalData>>* trammels,
                            Properties& table);

} // namespace PropertyCalculator
} // namespace TansyGame
