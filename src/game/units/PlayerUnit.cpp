/*
 * Steers a hero and keeps its battle tally of experience, gold, picked-up items and damage. A
 * stick drag becomes a velocity on the position entity, and `OnMove` then carries the joystick
 * target along. A null `m_joystickTarget` marks a unit that is not steered, which leaves it out of
 * damage counts, body changes and move notices. `PickUpItem` is where battlefield items take
 * effect, and its experience can lead on to a level-up. `TransformBody` puts on another role's
 * model and properties, and `ReverseBody` goes back to the model kept by `OnInit`, which must
 * therefore run first.
 */
#include "game/units/PlayerUnit.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/combat/BuffUtility.h"
#include "game/battle/combat/EffectUtility.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/stages/BattleCache.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/BattlefieldItem.h"
#include "game/tables/Global.h"
#include "game/tables/Role.h"
#include "game/tables/RoleComexp.h"
#include "game/tables/Skill.h"
#include "game/tables/runtime/Scales.h"
#include "game/tools/SFX.h"
#include "game/units/JoystickUnitTarget.h"
#include "game/units/UnitPropType.h"
#include "game/units/UnitSlots.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/records/AssetReference.h"

#include <cmath>
#include <exception>

namespace TansyGame {

using DBConfig::BattlefieldItem;
using DBConfig::Role;
using ECS::HealthComponent;
using Rook::Fix2D::PhysicsVelocity;

namespace {

using ECS::BattleWorld;

/// Rates in the property table count ten-thousandths.
constexpr float kRateBase = 10000;
/// Speeds are kept in hundredths of a unit a second.
constexpr float kSpeedScale = 100;
/// Pick-up sounds share a tag, of which this many play at once.
constexpr int32_t kPickUpSoundTag = 2;
constexpr int32_t kPickUpSoundLimit = 10;

/// What an item of the battlefield gives, by its `add_type`.
enum class ItemAddType : int32_t {
    Exp = 1,
    Gold = 2,
    Box = 3,
    FixedBox = 4,
    Effect = 5,
    Skill = 6,
    Buff = 7,
    Income = 9,
};

} // namespace

PlayerUnit::PlayerUnit()
{
    // The damage of each skill is counted from its first hit, in the battle's first seconds.
    m_skillHurtSummary.Reserve(kSkillsCounted);
}

PlayerUnit::~PlayerUnit() = default;

void PlayerUnit::OnInit()
{
    CharacterUnit::OnInit();
    m_skillHurt = BattleEvents::onSkillHurt.Subscribe(this, &PlayerUnit::OnSkillHurt);
    // Kept before any body change, so that `ReverseBody` can put it back and the removal can tell
    // it from the loaded copies.
    m_originalModel = m_transform;
}

void PlayerUnit::OnUnInit()
{
    m_skillHurt.Reset();
    // Must come before the target is set to null, since the listeners are dropped only while there
    // is a target.
    RemoveJoystickListener();
    m_joystickTarget = nullptr;
    // Read before the base call, so the checks below compare with the model worn at removal,
    // whatever the base does to the field. That model is not destroyed here.
    const Ref<Transform> current = m_transform;
    CharacterUnit::OnUnInit();
    for (const auto& [path, model] : m_roleModel) {
        // The original is passed over in the loop and dealt with after it, so it is not destroyed
        // twice.
        if (model && model != m_originalModel && model != current) {
            DestroyNow(model->sceneObject());
        }
    }
    m_roleModel.Clear();
    if (m_originalModel && m_originalModel != current) {
        DestroyNow(m_originalModel->sceneObject());
    }
}

void PlayerUnit::AddPropById(int32_t cfgId, float value)
{
    const PropIndex index = UnitPropTypeMapping::ToIndex(cfgId);
    if (index == PropIndex::None) {
        OrvenKit::ULogFile::sharedInstance().LogWarning("unknown property id {0} for unit {1}", cfgId, m_cfgId);
        return;
    }
    AddProp(index, value);
}

// Each entry is a pair of property id and value. An entry of another length, or with a number of 0
// or below, is skipped.
void PlayerUnit::InitProps()
{
    const Row<Role> row = Role::Get(m_cfgId);
    if (!row) {
        return;
    }
    for (const TArrayView<int32_t> pair : row->Props) {
        if (pair.Length() == 2 && pair[0] > 0 && pair[1] > 0) {
            AddPropById(pair[0], static_cast<float>(pair[1]));
        }
    }
}

void PlayerUnit::ReserAllProp(const DBConfig::PropertySums& props)
{
    // Cleared first, so the sums replace the old values instead of adding to them.
    ClearAllProp();
    for (const auto& [id, value] : props) {
        AddPropById(id, value);
    }
}

void PlayerUnit::BindJoystickTarget(Ref<JoystickUnitTarget> unitJoystick)
{
    // Set before the rest, because `showHp`, `AddJoystickListener` and `ResetSpeed` all read it.
    m_joystickTarget = std::move(unitJoystick);
    EntityWorld& world = BattleWorld();
    if (world.Exists(m_entity)) {
        if (const HealthComponent* found = world.Find<HealthComponent>(m_entity)) {
            // The component found is const, so the change is made on a copy and written back over
            // it. The other health values stay as they were.
            HealthComponent health = *found;
            health.ignorHurt = ignorHurt();
            health.show = showHp();
            world.Add(m_entity, health);
        }
    }
    AddJoystickListener();
    float speed = GetProp(PropIndex::SPEED);
    // A speed of 0 would leave the hero unable to move, so a fallback is used for the stick; the
    // property itself is not changed.
    if (speed <= 0) {
        OrvenKit::ULogFile::sharedInstance().LogError(kNoSpeedLine);
        speed = kFallbackSpeed;
    }
    ResetSpeed(speed);
}

void PlayerUnit::SetShowHpUI(bool show)
{
    EntityWorld& world = BattleWorld();
    if (!world.Exists(m_entity)) {
        return;
    }
    if (const HealthComponent* found = world.Find<HealthComponent>(m_entity)) {
        HealthComponent health = *found;
        health.show = show;
        world.Add(m_entity, health);
    }
}

bool PlayerUnit::showHp() const
{
    return static_cast<bool>(m_joystickTarget);
}

float PlayerUnit::moveSpeed() const
{
    return GetProp(PropIndex::SPEED) / kSpeedScale;
}

// A unit whose root is a player unit reports the root's level; any other reports its own.
int32_t PlayerUnit::heroLevel() const
{
    const Shared<CharacterUnit> root = rootUnit();
    if (const auto* leader = dynamic_cast<const PlayerUnit*>(root.get())) {
        return leader->level();
    }
    return m_level;
}

void PlayerUnit::OnPropChanged(PropIndex index, float value, float add)
{
    CharacterUnit::OnPropChanged(index, value, add);
    // Keeps the stick's speed in line with the property, as the target holds its own copy.
    if (index == PropIndex::SPEED) {
        ResetSpeed(value);
    }
}

void PlayerUnit::ResetSpeed(float value)
{
    if (m_joystickTarget) {
        // A property value of 350 makes the stick move 3.5 units a second.
        m_joystickTarget->m_speed = value / kSpeedScale;
    }
}

void PlayerUnit::OnShowHurtEffect(Vector2 pos)
{
    CharacterUnit::OnShowHurtEffect(pos);
    if (m_campType == UnitCampType::player) {
        PlayBattleVfx(PLAYER_BLOOD_VFX, pos, 1, 0, nullptr, VfxTag::Hit);
    }
}

void PlayerUnit::MarkDead()
{
    CharacterUnit::MarkDead();
    // A dead unit ignores the stick, so no later drag would replace the velocity it had when it
    // died.
    StopMove();
}

void PlayerUnit::OnDead()
{
    RemoveJoystickListener();
}

void PlayerUnit::OnRevive()
{
    PlayAnimation(UnitAnimationState::born);
    UseReviveSkill();
}

void PlayerUnit::UseReviveSkill()
{
    const int32_t item = DBConfig::Global::ReviveSkill();
    if (item > 0) {
        // `PickUpItem` turns a dead unit away, so the dead mark must be gone before a revive gets
        // here. The item need not lie on the battlefield: the unit's own entity stands in for it.
        PickUpItem(m_entity, item, false);
    }
}

void PlayerUnit::OnStartMove(Vector2 /*pos*/)
{
    PlayAnimation(UnitAnimationState::walk);
    if (m_joystickTarget) {
        BattleEvents::NotifyPlayerStartMove();
    }
}

void PlayerUnit::OnStopMove(Vector2 /*pos*/)
{
    StopMove();
    PlayAnimation(UnitAnimationState::idle);
    if (m_joystickTarget) {
        BattleEvents::NotifyPlayerStopMove();
    }
}

void PlayerUnit::OnMove(Vector2 pos)
{
    if (m_joystickTarget) {
        // Calls `UpdatePosition` and not `SetPosition`, which would raise the drag event again and
        // feed the hero's own movement back to it as a new step.
        m_joystickTarget->UpdatePosition(Vector3(pos.x, pos.y, 0));
    }
}

void PlayerUnit::OnSkillAdd(const Shared<ISkill>& skill)
{
    // Without a joystick target even the base handling is skipped, so other units get neither that
    // nor the shield.
    if (!m_joystickTarget) {
        return;
    }
    CharacterUnit::OnSkillAdd(skill);
    if (const int32_t shield = DBConfig::Global::SkillProtectBuffId(); shield > 0) {
        BuffUtility::AddBuff(m_entity, m_entity, shield);
    }
}

void PlayerUnit::AddJoystickListener()
{
    if (m_joystickTarget) {
        m_joystick.push_back(m_joystickTarget->onUpdatePosition.Subscribe(this, &PlayerUnit::OnJoystickUpdatePosition));
        m_joystick.push_back(m_joystickTarget->onStop.Subscribe(this, &PlayerUnit::OnJoystickStop));
    }
}

void PlayerUnit::RemoveJoystickListener()
{
    if (m_joystickTarget) {
        m_joystick.clear();
    }
}

void PlayerUnit::OnJoystickUpdatePosition(Vector3 /*pos*/, Vector3 delta)
{
    if (m_isDead) {
        return;
    }
    EntityWorld& world = BattleWorld();
    const float frame = Time::delta();
    // A frame time of 0 would make the division below fail to give a usable velocity, so such a
    // step is dropped.
    if (!world.Exists(m_positionEntity) || frame <= 0) {
        return;
    }
    // The target multiplied its speed by the same frame time, and dividing gives it back: a step
    // of 0.07 in 0.02 s is a velocity of 3.5.
    world.commands().Set(m_positionEntity, PhysicsVelocity{.Linear = {delta.x / frame, delta.y / frame}});
}

void PlayerUnit::OnJoystickStop(Vector3 /*pos*/)
{
    StopMove();
}

void PlayerUnit::OnSkillHurt(int32_t skillId, Entity host, Entity /*target*/, float hurt)
{
    if (!m_joystickTarget) {
        return;
    }
    if (const Ref<BattleScene> scene = BattleScene::Current();
        scene && scene->status() == BattleScene::Status::GameEnd) {
        return;
    }
    const EntityWorld& world = BattleWorld();
    // Only a host known to be of another camp is left out. One without the camp component, such as
    // an entity already gone, still counts.
    if (const ECS::Unit_CampType* camp = world.Find<ECS::Unit_CampType>(host);
        camp && camp->type != static_cast<int32_t>(UnitCampType::player)) {
        return;
    }
    const Row<DBConfig::Skill> row = DBConfig::Skill::Get(skillId);
    if (!row || row->DamagePer == 0) {
        return;
    }
    AddDamageStatistics(skillId, row->DamagePer, row->DamagePerShow, row->DamageHud, hurt);
}

// Adds one hit to the total and to two tables: one grouped by `perKey`, the other by `hudKey`,
// where 0 means no entry. Several skills can share a key and so add up in one entry.
void PlayerUnit::AddDamageStatistics(int32_t skillId, int32_t perKey, int32_t perShow, int32_t hudKey, float hurt)
{
    // Each hit loses its fraction here but not in the tables: two hits of 10.7 make 20 in the
    // total and 21.4 in the entry.
    m_skillTotalHurt += static_cast<int64_t>(std::trunc(hurt));
    if (SkillHurtData* entry = m_skillHurtSummary.Find(perKey)) {
        entry->hurt += static_cast<double>(hurt);
        // The highest show type decides which skill stands for the entry, and the lowest id wins a
        // tie. From type 1 with skill 500, a type 1 hit by skill 300 changes the id to 300, and a
        // type 2 hit by skill 900 then changes it to 900. Later type 1 hits add only damage.
        if (entry->showType == perShow) {
            entry->showId = std::min(entry->showId, skillId);
        } else if (entry->showType < perShow) {
            entry->showType = perShow;
            entry->showId = skillId;
        }
    } else {
        m_skillHurtSummary.Add(
            perKey, {.key = perKey, .showId = skillId, .showType = perShow, .hurt = static_cast<double>(hurt)});
    }
    if (hudKey == 0) {
        return;
    }
    SkillHurtData shown;
    if (m_skillHurtSummary1.TryGet(hudKey, shown)) {
        shown.hurt += static_cast<double>(hurt);
        // `shown` is a copy, so the new sum has to be written back, unlike the entry above, which
        // is changed through its pointer.
        m_skillHurtSummary1.ResetValue(hudKey, shown);
    } else {
        m_skillHurtSummary1.Add(
            hudKey, {.key = hudKey, .showId = skillId, .showType = hudKey, .hurt = static_cast<double>(hurt)});
    }
}

void PlayerUnit::PickUpItem(Entity e, int32_t battleItemId, bool byAd)
{
    Row<BattlefieldItem> row = BattlefieldItem::Get(battleItemId);
    if (m_isDead || !row) {
        return;
    }
    // The replacement goes one step only: the new row's own `VipItem` is not followed. If that row
    // is missing, the first one stays in use.
    if (row->VipItem > 0) {
        if (const Row<BattlefieldItem> vip = BattlefieldItem::Get(row->VipItem)) {
            row = vip;
        }
    }
    const Ref<BattleUIOpt> hud = BattleUIOpt::Current();
    const Ref<BattleScene> scene = BattleScene::TryGet();
    if (row->Score > 0 && scene) {
        const float gain = scene->fixedBaseScore() * static_cast<float>(row->Score);
        // The fraction is kept in the sum, while the display gets a whole number: a base of 1.5
        // and a score of 3 add 4.5 and show 4.
        m_itemScore += gain;
        if (hud) {
            hud->NotifyGameScroeChanged(ScoreType::Item, static_cast<int32_t>(gain));
        }
    }
    // An item given without an entity has no arrow to take away.
    if (row->UiMark > 0 && e != Entity::Null && hud) {
        hud->NotifyArrowTargetDelete(e);
    }
    const Vector2 at = positon();
    if (!row->Sound.empty()) {
        SFX::Post(row->Sound,
                  {.position = Vector3(at.x, at.y, 0), .tag = kPickUpSoundTag, .tagLimit = kPickUpSoundLimit});
    }
    if (!row->GetVfx.empty()) {
        PlayBattleVfx(row->GetVfx, at, 1, 0, nullptr, VfxTag::PickUp);
    }
    const TArrayView<int32_t> p = row->AddPara;
    // The parameter count is checked in each case that reads parameters, so a row with a wrong
    // count still gives its score, sound and effect but not its main gain.
    switch (static_cast<ItemAddType>(row->AddType)) {
    case ItemAddType::Exp:
        if (p.Length() == 1) {
            // A property of 2500 makes the rate 1.25, so 5 points become 6.25 and are cut to 6.
            const float rate = 1 + GetProp(PropIndex::EXP_GOT) / kRateBase;
            PlayerExpChanged(static_cast<int32_t>(std::trunc(static_cast<float>(p[0]) * rate)));
        }
        break;
    case ItemAddType::Gold:
        if (p.Length() == 1) {
            const float rate = 1 + GetProp(PropIndex::GOLD_GOT) / kRateBase;
            m_goldCount += static_cast<int32_t>(std::trunc(static_cast<float>(p[0]) * rate));
        }
        break;
    case ItemAddType::Box:
        Sig().Battle.GetBattleBox.Raise(battleItemId);
        break;
    case ItemAddType::FixedBox:
        Sig().Battle.GetBattleBox.Raise(kFixedBattleBox);
        break;
    case ItemAddType::Effect:
        if (p.Length() == 1) {
            EffectUtility::DoEffect(Entity{}, m_entity, p[0], Entity{}, false, 1);
            m_useHealthbagCount += byAd ? 1 : 0;
        }
        break;
    case ItemAddType::Skill:
        if (p.Length() == 1) {
            UseSkill(p[0], 1);
            if (scene) {
                scene->ShowAirPlane();
            }
            m_useBoomCount += byAd ? 1 : 0;
        }
        break;
    case ItemAddType::Buff:
        if (p.Length() == 1) {
            BuffUtility::AddBuff(Entity{}, m_entity, p[0]);
        }
        break;
    case ItemAddType::Income:
        if (p.Length() == 2 && p[0] >= 1 && p[1] >= 1) {
            // The same item adds up under one id. Gold is counted twice on purpose of use: as
            // income here and in the running gold count below.
            m_itemIncome.GetOrAdd(p[0]) += p[1];
            if (p[0] == kGoldItem) {
                m_goldCount += p[1];
            }
        }
        break;
    default:
        break;
    }
}

// Walks the item table ahead of play, so that the skills, buffs and incomes it can give have been
// prepared before the first pick-up.
void PlayerUnit::PreparePickUps()
{
    int32_t incomes = 0;
    for (const Row<BattlefieldItem>& row : BattlefieldItem::GetAll()) {
        const TArrayView<int32_t> p = row->AddPara;
        switch (static_cast<ItemAddType>(row->AddType)) {
        case ItemAddType::Skill:
            if (p.Length() == 1) {
                PrepareSkillUse(p[0]);
                if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
                    scene->PrepareAirPlane();
                }
            }
            break;
        case ItemAddType::Buff:
            if (p.Length() == 1) {
                BuffUtility::MakeRoomFor(m_entity, p[0]);
            }
            break;
        case ItemAddType::Income:
            // Uses the same test as the pick-up. Rows that share an item id are each counted, so
            // the room reserved can be more than is needed, not less.
            incomes += p.Length() == 2 && p[0] >= 1 && p[1] >= 1 ? 1 : 0;
            break;
        default:
            break;
        }
    }
    // An income's first pick-up made the block of the table's entries.
    m_itemIncome.Reserve(m_itemIncome.Count() + incomes);
}

void PlayerUnit::PlayerExpChanged(int32_t addExp)
{
    m_expValue += addExp;
    // While a level-up waits for its choice, experience is only stored; the choice asks again.
    if (const Ref<BattleScene> scene = BattleScene::Current(); !scene || !scene->startUpLevel) {
        CheckLevelUp();
    }
}

void PlayerUnit::CheckLevelUp()
{
    const int32_t next = DBConfig::RoleComexp::GetNextLv(m_level, m_expValue);
    // Raised before the level test, so listeners hear of new experience even when no level is
    // gained.
    Sig().Battle.AddExp.Raise();
    if (next <= m_level) {
        return;
    }
    if (const Ref<BattleScene> scene = BattleScene::Current()) {
        // Set before the level changes, so experience gained from here on is stored without
        // starting a second level-up.
        scene->startUpLevel = true;
    }
    // Only the new level's cost is taken, and the rest stays: 130 points with a cost of 100 leave
    // 30. This comes before `LevelUp`, which saves the resume record, so that the points spent are
    // already gone by then.
    m_expValue -= DBConfig::RoleComexp::GetExpByLv(next);
    LevelUp(next);
    Sig().Battle.LevelUp.Raise();
}

void PlayerUnit::LevelUp(int32_t lv)
{
    m_level = lv;
    try {
        BattleScene::SaveResumeRecord();
    } catch (const std::exception& error) {
        OrvenKit::ULogFile::sharedInstance().LogError(error.what());
    }
}

void PlayerUnit::ResetWithBattleCache(const BattleCache& cache)
{
    m_expValue = cache.playerExp;
    m_level = cache.playerLevel;
    m_goldCount = cache.goldValue;
    m_itemScore = static_cast<float>(cache.itemScore);
    m_useHealthbagCount = cache.useHealthbagCount;
    m_useBoomCount = cache.useBoomCount;
    Sig().Battle.AddExp.Raise();
    for (const BattleCache::ItemCache& item : cache.itemList) {
        // Counts are added to those present, while the values above are overwritten, so this
        // expects a unit with no income yet. Gold is not added again from the list, as its count
        // has been taken whole.
        m_itemIncome.GetOrAdd(item.Id) += item.num;
    }
    if (cache.mainWeaponSkillGroup > 0) {
        ReplaceMainWeaponSkill(cache.mainWeaponSkillGroup, 1);
    }
    m_skillHurtSummary.Clear();
    m_skillTotalHurt = 0;
    for (const SkillHurtData& hurt : cache.hurtCache) {
        // If a key appears twice in the cache, the first entry is kept.
        m_skillHurtSummary.TryAdd(hurt.key, hurt);
    }
}

Ref<Transform> PlayerUnit::LoadRoleModel(const std::string& path, float scale)
{
    // A model already loaded is returned as it is; `scale` counts only on the first load of a
    // path.
    if (const Ref<Transform>* found = m_roleModel.Find(path); found && *found) {
        return *found;
    }
    const HandleRef<AssetReference> reference = BattleResource::TryGetAsset<SceneObject>(path);
    const Ref<SceneObject> asset = reference ? reference->As<SceneObject>() : nullptr;
    const Ref<Transform> body = asset ? asset->transform()->Find(kBodyChild) : nullptr;
    if (!body) {
        return nullptr;
    }
    // Scaled before the cloning, so that the copy takes the scale with it.
    body->SetLocalScale({scale, scale, scale});
    const Ref<SceneObject> copy = Clone(body->sceneObject());
    asset->SetActive(false);
    if (!copy) {
        return nullptr;
    }
    // Stored inactive, so loading a model does not yet show it beside the one being worn.
    copy->SetActive(false);
    m_roleModel.Set(path, copy->transform());
    return copy->transform();
}

void PlayerUnit::TransformBody(int32_t roleId, bool resetProps, int32_t disableSkill)
{
    if (roleId == m_transformCfgId || !m_joystickTarget) {
        return;
    }
    const Row<Role> row = Role::Get(roleId);
    if (!row) {
        return;
    }
    // Loaded before anything is changed, so a missing model leaves the unit in its present body
    // with its present properties.
    const Ref<Transform> model = LoadRoleModel(std::string(row->RoleRes), DBConfig::FromHundredths(row->RoleScale));
    if (!model) {
        return;
    }
    m_transformCfgId = roleId;
    ResetModel(model);
    RefreshBaseProps(*row, resetProps, 1);
    if (m_mainSkill) {
        ResetMainWeapon();
    }
    // -1 leaves the skills and the weapon's visibility alone. `ReverseBody` needs the same value
    // to switch the same skills on again.
    if (disableSkill != -1) {
        SetAllMainSlotSkillEnableState(static_cast<SkillUseType>(disableSkill), false);
        HideMainWeapon(true);
    }
}

void PlayerUnit::ReverseBody(bool resetProps, int32_t disableSkill)
{
    // An id of 0 means that no other body is worn.
    if (m_transformCfgId == 0 || !m_joystickTarget) {
        return;
    }
    const Row<Role> own = Role::Get(m_cfgId);
    if (!own || m_originalModel == m_transform) {
        return;
    }
    // Without a reset, what the worn body added is taken back; the unit's own row was never added twice.
    const Row<Role> worn = Role::Get(m_transformCfgId);
    m_transformCfgId = 0;
    ResetModel(m_originalModel);
    if (resetProps) {
        // The reset branch sets the row's values outright and does not use the -1.
        RefreshBaseProps(*own, true, -1);
    } else if (worn) {
        RefreshBaseProps(*worn, false, -1);
    }
    if (m_mainSkill) {
        ResetMainWeapon();
    }
    if (disableSkill != -1) {
        SetAllMainSlotSkillEnableState(static_cast<SkillUseType>(disableSkill), true);
        HideMainWeapon(false);
    }
}

// Applies a role's property pairs to the base values. For a value of 50, a reset sets 50, a tag of
// 1 adds 50 and a tag of -1 takes 50 off. Properties the row does not list are not touched, even
// by a reset.
void PlayerUnit::RefreshBaseProps(const Role& roleCfg, bool reset, int32_t addTag)
{
    for (const TArrayView<int32_t> pair : roleCfg.Props) {
        if (pair.Length() != 2 || pair[0] <= 0 || pair[1] <= 0) {
            continue;
        }
        const PropIndex index = UnitPropTypeMapping::ToIndex(pair[0]);
        if (index == PropIndex::None) {
            OrvenKit::ULogFile::sharedInstance().LogWarning("unknown property id {0} for unit {1}", pair[0],
                                                            roleCfg.id);
            continue;
        }
        if (reset) {
            ResetBaseProp(index, static_cast<float>(pair[1]));
        } else {
            UpdateBaseProp(index, static_cast<float>(addTag * pair[1]));
        }
    }
}

} // namespace TansyGame
