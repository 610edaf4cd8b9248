/*
 * Adds, levels, replaces, removes and looks up a unit's skills, which are filed by skill group.
 * Active and passive skills have a list each, while skills used on demand sit in m_holdSkills,
 * with adapters made ahead of time in m_readySkills. A skill whose row names a minor role is
 * created on a follower, and the same object is also listed here. OnSkillAdd and OnSkillDelete
 * carry a skill's properties to and from the unit, and OnSkillAdd also releases effects that were
 * waiting for the group. Weapons hang on skills: the main weapon is reached through m_mainSkill.
 */
#include "game/battle/combat/EffectUtility.h"
#include "game/battle/session/BattleScene.h"
#include "game/tables/Equip.h"
#include "game/tables/Global.h"
#include "game/tables/Skill.h"
#include "game/tables/SkillPassive.h"
#include "game/units/CharacterUnit.h"
#include "game/units/EquipUnit.h"
#include "game/units/skills/PassiveSkill.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/pools/GlobalBuffer.h"

namespace TansyGame {

using DBConfig::Skill;
using DBConfig::SkillPassive;

namespace {

/// Skills of these rogue types never take a main slot.
bool TakesMainSlot(bool isMainSlotSkill, int32_t rogueType)
{
    return isMainSlotSkill && rogueType != 2 && rogueType != 3;
}

/// Whether a count of the skills of a kind takes in the active ones: the active kind, or -1 for every kind.
bool AsksForActive(int32_t type)
{
    return type == static_cast<int32_t>(SkillUseType::Active) || type == -1;
}

bool AsksForPassive(int32_t type)
{
    return type == static_cast<int32_t>(SkillUseType::Passive) || type == -1;
}

// Both ends are exclusive, so None and PROPT_MAX themselves are rejected.
bool IsProperty(UnitPropTypeIndex index)
{
    return index > UnitPropTypeIndex::None && index < UnitPropTypeIndex::PROPT_MAX;
}

} // namespace

// A follower counts as dead as soon as its root unit is; a unit without a root depends on its own
// flag alone.
bool CharacterUnit::isSkillHostDead() const
{
    if (m_isDead) {
        return true;
    }
    const Shared<CharacterUnit> root = rootUnit();
    return root && root->isDead();
}

bool CharacterUnit::isArenaBattle() const
{
    const Ref<BattleScene> scene = BattleScene::TryGet();
    const Shared<BattleArgs> args = scene ? scene->battleArgs() : nullptr;
    return args && args->type == BattleArgs::Type::Arena;
}

// The pet kinds follow the same paths but do not ask for a main slot. Mind the argument order:
// AddActiveSkill takes the slot flag before the level and AddPassiveSkill after it, and a swapped
// bool and integer would convert without an error.
Shared<ISkill> CharacterUnit::AddSkill(int32_t group, SkillUseType type, int32_t level, bool isRootPlayer)
{
    switch (type) {
    case SkillUseType::Weapon:
    case SkillUseType::Active:
    case SkillUseType::PetActive:
        return AddActiveSkill(group, type != SkillUseType::PetActive, level, isRootPlayer);
    case SkillUseType::Passive:
    case SkillUseType::PetPassive:
        return AddPassiveSkill(group, level, type != SkillUseType::PetPassive, isRootPlayer);
    default:
        return nullptr;
    }
}

// For a group already listed, a level above 1 is set as given, while 1 or less means a LevelUp
// from the present level. This comes before the slot limit, so a full set of main slots still lets
// its skills grow.
Shared<SkillAdapter> CharacterUnit::AddActiveSkill(int32_t group, bool isMainSlotSkill, int32_t level,
                                                   bool isRootPlayer)
{
    Shared<SkillAdapter> skill;
    if (m_activeSkillList.TryGet(group, skill)) {
        if (level > 1) {
            skill->SetLevel(level);
        } else {
            skill->LevelUp();
        }
        OnSkillAdd(skill);
        AddEquipWithSkill(skill);
        return skill;
    }
    const Row<Skill> row = Skill::GetSkillByGroupAndLevel(group, level);
    if (!row || row->GroupId == 0) {
        return nullptr;
    }
    const bool isMainSlot = TakesMainSlot(isMainSlotSkill, row->RogueType);
    // Only main slot skills count towards the limit, so a skill that takes no main slot is added
    // even when the slots are full.
    if (isMainSlot && CountMainSlotSkills(static_cast<int32_t>(SkillUseType::Active)) == MAX_SKILL_COUNT) {
        return nullptr;
    }
    if (isRootPlayer && row->MinorRole > 0) {
        const Shared<CharacterUnit> follower = AddFollowCharacter(row->MinorRole, false);
        if (!follower || !follower->rootUnit()) {
            return nullptr;
        }
        // Passing false for isRootPlayer makes the follower host the skill itself instead of
        // looking for a follower of its own. OnSkillAdd then runs on the follower, which lists the
        // skill too, so a deletion has to reach both units.
        skill = follower->AddActiveSkill(group, true, level, false);
        if (!skill) {
            return nullptr;
        }
        if (m_disableAllMainSlotActiveSkill) {
            skill->SetEnable(false);
        }
        m_activeSkillList.Add(group, skill);
        return skill;
    }
    // The skill gets only a weak reference to its host, since the host's list owns the skill and a
    // strong one would keep both alive.
    skill = MakeShared<SkillAdapter>(group, Weak<SkillHost>(self()), isMainSlot, true);
    m_activeSkillList.Add(group, skill);
    // A skill gained while SetAllMainSlotSkillEnableState has switched the active ones off starts
    // disabled as well.
    if (m_disableAllMainSlotActiveSkill) {
        skill->SetEnable(false);
    }
    skill->Init(level);
    AddEquipWithSkill(skill);
    OnSkillAdd(skill);
    return skill;
}

// Works like AddActiveSkill, with its own limit, but gives the skill no weapon and does not
// consult m_disableAllMainSlotActiveSkill.
Shared<ISkill> CharacterUnit::AddPassiveSkill(int32_t group, int32_t level, bool isMainSlotSkill, bool isRootPlayer)
{
    Shared<ISkill> skill;
    if (m_passiveList.TryGet(group, skill)) {
        if (level > 1) {
            skill->SetLevel(level);
        } else {
            skill->LevelUp();
        }
        OnSkillAdd(skill);
        return skill;
    }
    const Row<SkillPassive> row = SkillPassive::GetSkillByGroupAndLevel(group, level);
    if (!row) {
        return nullptr;
    }
    const bool isMainSlot = TakesMainSlot(isMainSlotSkill, row->RogueType);
    if (isMainSlot && CountMainSlotSkills(static_cast<int32_t>(SkillUseType::Passive)) == MAX_PASSIVE_COUNT) {
        return nullptr;
    }
    if (isRootPlayer && row->MinorRole > 0) {
        const Shared<CharacterUnit> follower = AddFollowCharacter(row->MinorRole, false);
        if (!follower || !follower->rootUnit()) {
            return nullptr;
        }
        skill = follower->AddPassiveSkill(group, level, true, false);
        if (skill) {
            m_passiveList.Add(group, skill);
        }
        return skill;
    }
    skill = MakeShared<PassiveSkill>(group, Weak<SkillHost>(self()), isMainSlot);
    m_passiveList.Add(group, skill);
    skill->Init(level);
    OnSkillAdd(skill);
    return skill;
}

// Turns the skill id into its group and asks for no main slot, so the slot limit does not apply.
// If the group is already active, this levels it instead of adding a second skill.
Shared<ISkill> CharacterUnit::AddAutoTickSkill(int32_t skillId, int32_t level, bool isRootPlayer)
{
    const Row<Skill> row = Skill::Get(skillId);
    if (!row) {
        return nullptr;
    }
    return AddActiveSkill(row->GroupId, false, level, isRootPlayer);
}

// The first use takes the adapter from PrepareSkillUse, or makes one, and initialises it. The
// level counts only then: once the group is in m_holdSkills, a later call with another level just
// uses the skill as it is.
void CharacterUnit::UseSkill(int32_t skillId, int32_t level)
{
    const Row<Skill> row = Skill::Get(skillId);
    if (!row) {
        return;
    }
    Shared<SkillAdapter> skill;
    if (!m_holdSkills.TryGet(row->GroupId, skill)) {
        if (!m_readySkills.TryGet(row->GroupId, skill)) {
            skill = MakeShared<SkillAdapter>(row->GroupId, Weak<SkillHost>(self()), false, false);
        }
        m_holdSkills.Add(row->GroupId, skill);
        skill->Init(level);
    }
    skill->Use(skillId);
}

// Creates the adapter ahead of its first use but leaves Init to UseSkill, which knows the level. A
// group already held or prepared is left alone.
void CharacterUnit::PrepareSkillUse(int32_t skillId)
{
    const Row<Skill> row = Skill::Get(skillId);
    if (!row || m_holdSkills.ContainsKey(row->GroupId) || m_readySkills.ContainsKey(row->GroupId)) {
        return;
    }
    m_readySkills.Add(row->GroupId, MakeShared<SkillAdapter>(row->GroupId, Weak<SkillHost>(self()), false, false));
}

// A held skill is returned as it is; a new one takes its level from the row of the given id.
// Unlike OnSkillAdd, this applies no properties and only releases the effects waiting for the
// group.
Shared<SkillAdapter> CharacterUnit::GetOrAddSkillWithNoTick(int32_t skillId)
{
    const Row<Skill> row = Skill::Get(skillId);
    if (!row) {
        return nullptr;
    }
    Shared<SkillAdapter> skill;
    if (m_holdSkills.TryGet(row->GroupId, skill)) {
        return skill;
    }
    skill = MakeShared<SkillAdapter>(row->GroupId, Weak<SkillHost>(self()), false, false);
    m_holdSkills.Add(row->GroupId, skill);
    skill->Init(row->Lv);
    TryActiveEffect(row->GroupId);
    return skill;
}

// When the skill cannot be added, the earlier main skill stays and is returned, so a result that
// is not null does not prove that the group changed.
Shared<SkillAdapter> CharacterUnit::CreateMainSkill(int32_t groupId, int32_t level)
{
    if (const Shared<SkillAdapter> skill = AddActiveSkill(groupId, true, level, true)) {
        m_mainSkill = skill;
    }
    return m_mainSkill;
}

void CharacterUnit::DeleteActiveSkill(int32_t group, bool removeSkillHost)
{
    Shared<SkillAdapter> skill;
    if (!m_activeSkillList.TryGet(group, skill)) {
        return;
    }
    // Comes before UnInit, because it still reads the skill's properties and type.
    OnSkillDelete(skill);
    const Shared<SkillHost> owner = skill->host();
    // A different host means that the skill lives on a follower, so it is deleted there as well.
    // In that nested call the follower is the host, so this branch is skipped and the recursion
    // ends.
    if (owner && owner.get() != static_cast<SkillHost*>(this)) {
        if (const Shared<CharacterUnit> follower = owner.As<CharacterUnit>()) {
            follower->DeleteActiveSkill(group, true);
            follower->DeletePassiveSkill(group);
            // With false the follower stays in play without the skill. With true it is removed
            // through the root's follower lists, or through this unit's own when it has no root.
            if (removeSkillHost) {
                const Shared<CharacterUnit> root = rootUnit();
                (root ? *root : *this).RemoveFollowCharacter(follower);
            }
        }
    }
    skill->UnInit();
    m_activeSkillList.Remove(group);
    // Clears the main skill along with its list entry, so that mainWeapon and the main skill
    // getters do not go on answering with a deleted skill.
    if (m_mainSkill && m_mainSkill->group() == group) {
        m_mainSkill = nullptr;
    }
}

void CharacterUnit::DeletePassiveSkill(int32_t group)
{
    Shared<ISkill> skill;
    if (!m_passiveList.TryGet(group, skill)) {
        return;
    }
    OnSkillDelete(skill);
    skill->UnInit();
    m_passiveList.Remove(group);
}

// The group is tried in both lists, and a list that lacks it is left unchanged, so the caller need
// not know the kind.
void CharacterUnit::DelSkill(int32_t group, bool removeSkillHost)
{
    DeleteActiveSkill(group, removeSkillHost);
    DeletePassiveSkill(group);
}

void CharacterUnit::DeletExtraSkill(int32_t group)
{
    DeleteActiveSkill(group, true);
    DeletePassiveSkill(group);
}

bool CharacterUnit::ReplaceMainWeaponSkill(int32_t group, int32_t skillLv)
{
    // The weapon has to be fetched before the old skill is deleted: mainWeapon goes through
    // m_mainSkill, which the deletion clears. The local pointer also keeps the weapon alive until
    // the new skill is set on it.
    const Shared<EquipUnit> weapon = mainWeapon();
    if (!weapon) {
        return false;
    }
    if (const Shared<SkillAdapter>& current = weapon->skill()) {
        if (current->group() == group) {
            return false;
        }
        DeleteActiveSkill(current->group(), false);
    }
    const Shared<SkillAdapter> skill = CreateMainSkill(group, skillLv);
    if (!skill) {
        return false;
    }
    weapon->SetSkill(skill);
    OnSkillAdd(weapon->skill());
    return true;
}

// The main skill is swapped on its weapon, which stays. Any other skill is deleted before the new
// one is added, so with all main slots taken, replacing a main slot skill frees the place that its
// successor needs.
void CharacterUnit::ReplaceSkill(int32_t oldGroup, int32_t newGroup, SkillUseType skillTyp, int32_t lv)
{
    if (oldGroup == GetMainSkillGroupID()) {
        ReplaceMainWeaponSkill(newGroup, lv);
        return;
    }
    DeleteActiveSkill(oldGroup, true);
    DeletePassiveSkill(oldGroup);
    AddSkill(newGroup, skillTyp, lv, true);
}

// An active skill wins over a passive one of the same group. Skills in m_holdSkills are not
// searched, and null means that neither list has the group.
Shared<ISkill> CharacterUnit::TryGetExistSkill(int32_t groupID) const
{
    Shared<SkillAdapter> active;
    if (m_activeSkillList.TryGet(groupID, active)) {
        return active;
    }
    Shared<ISkill> passive;
    m_passiveList.TryGet(groupID, passive);
    return passive;
}

// The id serves only to find the group, so the id of a level 1 row also returns the skill when it
// has reached level 3.
Shared<SkillAdapter> CharacterUnit::GetActiveSkill(int32_t skillId) const
{
    const Row<Skill> row = Skill::Get(skillId);
    if (!row) {
        return nullptr;
    }
    if (m_mainSkill && m_mainSkill->group() == row->GroupId) {
        return m_mainSkill;
    }
    Shared<SkillAdapter> skill;
    m_activeSkillList.TryGet(row->GroupId, skill);
    return skill;
}

// Searches the main skill, then the active list, then the held skills, and the first match wins.
Shared<SkillAdapter> CharacterUnit::GetSkillWithGroup(int32_t skillGroup) const
{
    if (m_mainSkill && m_mainSkill->group() == skillGroup) {
        return m_mainSkill;
    }
    Shared<SkillAdapter> skill;
    if (m_activeSkillList.TryGet(skillGroup, skill)) {
        return skill;
    }
    m_holdSkills.TryGet(skillGroup, skill);
    return skill;
}

Shared<SkillAdapter> CharacterUnit::GetActiveSkillWithNoTickByGroup(int32_t skillGroup) const
{
    Shared<SkillAdapter> skill;
    m_holdSkills.TryGet(skillGroup, skill);
    return skill;
}

CharacterUnit::SkillList CharacterUnit::GetSkillList(int32_t type) const
{
    SkillList skills;
    GetSkillList(type, skills);
    return skills;
}

// The weapon kind gives just the main skill, and the active or passive kind only skills in main
// slots, while -1 gives both lists whole. With one main and one extra active skill and one main
// passive, Active yields 1 entry and -1 yields 3. The caller's list is emptied first.
void CharacterUnit::GetSkillList(int32_t type, SkillList& skills) const
{
    skills.Clear();
    if (type == static_cast<int32_t>(SkillUseType::Weapon)) {
        if (m_mainSkill) {
            skills.Add(m_mainSkill);
        }
        return;
    }
    const bool everything = type == -1;
    if (type == static_cast<int32_t>(SkillUseType::Active) || everything) {
        for (const Shared<SkillAdapter>& skill : m_activeSkillList.list()) {
            if (everything || skill->isMainSlotSkill()) {
                skills.Add(skill);
            }
        }
    }
    if (type == static_cast<int32_t>(SkillUseType::Passive) || everything) {
        for (const Shared<ISkill>& skill : m_passiveList.list()) {
            if (everything || skill->isMainSlotSkill()) {
                skills.Add(skill);
            }
        }
    }
}

// Here -1 covers both lists but still skips extra skills, unlike GetSkillList: two main and one
// extra active skill with two main passives count as 4. A kind other than active, passive or -1
// gives 0.
int32_t CharacterUnit::CountMainSlotSkills(int32_t type) const
{
    int32_t count = 0;
    if (AsksForActive(type)) {
        for (const Shared<SkillAdapter>& skill : m_activeSkillList.list()) {
            count += skill->isMainSlotSkill() ? 1 : 0;
        }
    }
    if (AsksForPassive(type)) {
        for (const Shared<ISkill>& skill : m_passiveList.list()) {
            count += skill->isMainSlotSkill() ? 1 : 0;
        }
    }
    return count;
}

// The counterpart of GetSkillList for the active kind: between them they cover each entry of
// m_activeSkillList once.
CharacterUnit::SkillList CharacterUnit::GetExtActive() const
{
    SkillList skills;
    for (const Shared<SkillAdapter>& skill : m_activeSkillList.list()) {
        if (!skill->isMainSlotSkill()) {
            skills.Add(skill);
        }
    }
    return skills;
}

CharacterUnit::SkillList CharacterUnit::GetExtPassive() const
{
    SkillList skills;
    for (const Shared<ISkill>& skill : m_passiveList.list()) {
        if (!skill->isMainSlotSkill()) {
            skills.Add(skill);
        }
    }
    return skills;
}

// Leaves out m_readySkills, where PrepareSkillUse puts adapters that have had no Init.
List<Shared<SkillAdapter>> CharacterUnit::GetAllActiveSkills() const
{
    List<Shared<SkillAdapter>> skills = m_activeSkillList.list();
    for (const Shared<SkillAdapter>& skill : m_holdSkills.list()) {
        skills.Add(skill);
    }
    return skills;
}

int32_t CharacterUnit::GetMianSkillID() const
{
    return m_mainSkill ? m_mainSkill->id() : 0;
}

// A result of 0 means no main skill; AddActiveSkill refuses rows with group 0, so the two cannot
// be confused.
int32_t CharacterUnit::GetMainSkillGroupID() const
{
    return m_mainSkill ? m_mainSkill->group() : 0;
}

Shared<EquipUnit> CharacterUnit::mainWeapon() const
{
    return m_mainSkill ? m_mainSkill->weapon() : nullptr;
}

// The pointer leads into the skill adapter, so it must not be kept beyond the skill's life.
// Without a main weapon or its skill it is null.
const List<Entity>* CharacterUnit::targets() const
{
    const Shared<EquipUnit> weapon = mainWeapon();
    const Shared<SkillAdapter> skill = weapon ? weapon->skill() : nullptr;
    return skill ? &skill->targets() : nullptr;
}

// An id of 0 stands for the default weapon and a level of 0 for the level in the equip row. A row
// without a positive skill id equips nothing.
void CharacterUnit::EquipWeapon(int32_t weaponId, int32_t weaponLv)
{
    const int32_t id = weaponId == 0 ? DBConfig::Global::GetDefaultWeaponId() : weaponId;
    const Row<DBConfig::Equip> row = DBConfig::Equip::Get(id);
    if (!row || row->Skill <= 0) {
        return;
    }
    const int32_t level = weaponLv == 0 ? row->SkillLv : weaponLv;
    const Shared<SkillAdapter> skill = CreateMainSkill(row->Skill, level);
    if (!skill) {
        return;
    }
    auto weapon = MakeShared<EquipUnit>(self());
    // The default weapon keeps its own id, so that a reset finds its row and the battle record names it.
    weapon->SetWeaponId(id);
    // The model from the equip row goes in before SetSkill, which may put the skill's own
    // replacement in its stead. The other way round, the row's model would cover the replacement.
    weapon->SetWeaponToSlot(row->EquipRes, row->EquipSlot);
    weapon->SetSkill(skill);
    m_equipDir.Set(skill->group(), weapon);
}

// Only skills whose row names a replacement weapon get an entry. It is filed with the skill's
// host, which may be a follower rather than this unit.
void CharacterUnit::AddEquipWithSkill(const Shared<SkillAdapter>& skill)
{
    const Row<Skill> row = skill ? skill->cfg() : nullptr;
    const Shared<SkillHost> owner = skill ? skill->host() : nullptr;
    if (!row || row->ReplaceWeapon.empty() || !owner) {
        return;
    }
    const Shared<CharacterUnit> host = owner.As<CharacterUnit>();
    if (!host) {
        return;
    }
    // A group that already has a weapon keeps it; setting the skill again puts the model from the
    // skill's row into the slot, as after a level change.
    if (const Shared<EquipUnit>* weapon = host->m_equipDir.Find(skill->group())) {
        (*weapon)->SetSkill(skill);
        return;
    }
    auto weapon = MakeShared<EquipUnit>(self());
    weapon->SetSkill(skill);
    host->m_equipDir.Set(skill->group(), weapon);
}

// Puts the model of the equip row back, in place of one that a skill brought in. If no row has the
// weapon's id, the model stays and only the skill's range is set again.
void CharacterUnit::ResetMainWeapon()
{
    const Shared<EquipUnit> weapon = mainWeapon();
    if (!weapon) {
        return;
    }
    if (const Row<DBConfig::Equip> row = DBConfig::Equip::Get(weapon->id())) {
        weapon->SetWeaponToSlot(row->EquipRes, row->EquipSlot);
    }
    if (const Shared<SkillAdapter>& skill = weapon->skill()) {
        skill->SetSkillRange();
    }
}

void CharacterUnit::HideMainWeapon(bool hide)
{
    if (const Shared<EquipUnit> weapon = mainWeapon()) {
        if (hide) {
            weapon->Hide();
        } else {
            weapon->Show();
        }
    }
}

// The active kinds also leave a flag for skills added later, which AddActiveSkill reads. The
// passive kinds leave none, so a passive added afterwards is not affected.
void CharacterUnit::SetAllMainSlotSkillEnableState(SkillUseType type, bool enable)
{
    switch (type) {
    case SkillUseType::Active:
    case SkillUseType::PetActive:
        m_disableAllMainSlotActiveSkill = !enable;
        for (const Shared<SkillAdapter>& skill : m_activeSkillList.list()) {
            if (skill->isMainSlotSkill()) {
                skill->SetEnable(enable);
            }
        }
        break;
    case SkillUseType::Passive:
    case SkillUseType::PetPassive:
        for (const Shared<ISkill>& skill : m_passiveList.list()) {
            if (skill->isMainSlotSkill()) {
                skill->SetEnable(enable);
            }
        }
        break;
    default:
        break;
    }
}

// A property worth 5 changes an existing base value by +5 on adding and by -5 on deletion. A
// missing one is created only when adding, so a deletion cannot bring in a property with a
// negative value.
void CharacterUnit::ApplySkillProps(ISkill& skill, float sign, bool addMissing)
{
    // Into a borrowed list, which has the room of the last skill's: a skill gained in a fight, from a chest or a
    // level's choice, listed its properties into a new list that grew by steps.
    auto values = OrvenKit::GlobalBuffer<SkillProps::value_type>::Get();
    skill.GetProps(values);
    for (const auto& [index, value] : values) {
        if (!IsProperty(index)) {
            continue;
        }
        if (HasBaseProp(index)) {
            UpdateBaseProp(index, sign * value);
        } else if (addMissing) {
            AddProp(index, value);
        }
    }
}

void CharacterUnit::OnSkillAdd(const Shared<ISkill>& skill)
{
    if (!skill) {
        return;
    }
    ApplySkillProps(*skill, 1, true);
    const Shared<SkillAdapter> active = skill.As<SkillAdapter>();
    if (!active) {
        return;
    }
    if (active->CheckAndGetSkillType() == SkillType::SpawnSurroundBullet) {
        m_surroudSkill = active;
    }
    // Goes by index and reads the count each time round, so a passive that makes the list grow
    // during the call does not upset the loop.
    const List<Shared<ISkill>>& passives = m_passiveList.list();
    for (int32_t i = 0; i < passives.Count(); ++i) {
        if (const Shared<PassiveSkill> passive = passives[i].As<PassiveSkill>()) {
            passive->OnActiveSkillAdded(*active);
        }
    }
    // Comes last, so the waiting effects meet a skill whose properties are applied and which the
    // passives already know.
    TryActiveEffect(active->group());
}

void CharacterUnit::OnSkillDelete(const Shared<ISkill>& skill)
{
    if (!skill) {
        return;
    }
    ApplySkillProps(*skill, -1, false);
    const Shared<SkillAdapter> active = skill.As<SkillAdapter>();
    if (active && active->CheckAndGetSkillType() == SkillType::SpawnSurroundBullet) {
        m_surroudSkill = nullptr;
    }
}

// Keeps one entry per effect with a counter: adding the same effect three times leaves one entry
// with count 3, which TryActiveEffect hands to a single DoEffect call. The list is changed as a
// local copy, so it has to be written back with ResetValue.
void CharacterUnit::AddEffectToDelay(int32_t group, int32_t effect)
{
    List<DelayEffectData> effects;
    if (!m_delaySkillEffects.TryGet(group, effects)) {
        effects = List<DelayEffectData>(10);
        effects.Add({effect, 1});
        m_delaySkillEffects.Add(group, std::move(effects));
        return;
    }
    bool found = false;
    for (DelayEffectData& entry : effects) {
        if (entry.effectId == effect) {
            ++entry.count;
            found = true;
            break;
        }
    }
    if (!found) {
        effects.Add({effect, 1});
    }
    m_delaySkillEffects.ResetValue(group, std::move(effects));
}

void CharacterUnit::RemoveEffectFromDelay(int32_t group, int32_t effect)
{
    List<DelayEffectData> effects;
    if (!m_delaySkillEffects.TryGet(group, effects)) {
        return;
    }
    // AddEffectToDelay keeps at most one entry per effect, so the search can stop at the first
    // match.
    for (int32_t i = 0; i < effects.Count(); ++i) {
        if (effects[i].effectId == effect) {
            effects.RemoveAt(i);
            m_delaySkillEffects.ResetValue(group, std::move(effects));
            return;
        }
    }
}

void CharacterUnit::TryActiveEffect(int32_t group)
{
    List<DelayEffectData> effects;
    if (!m_delaySkillEffects.TryGet(group, effects)) {
        return;
    }
    // Forgotten first: an effect may add to the list again.
    m_delaySkillEffects.Remove(group);
    for (const DelayEffectData& entry : effects) {
        EffectUtility::DoEffect(m_entity, m_entity, entry.effectId, Entity{}, false, entry.count);
    }
}

} // namespace TansyGame
