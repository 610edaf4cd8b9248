/*
 * Takes a monster from spawn to removal. `OnSpawn` copies the record and sets health, `OnTick`
 * counts down the born time and then adds attack and skills once, and `OnUnInit` marks the unit
 * dead and puts off the base removal. The main weapon and the targets are read through the first
 * active skill, so both are null until a skill has been added.
 */
#include "game/units/MonsterUnit.h"

#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Monster.h"
#include "game/tables/runtime/Scales.h"
#include "game/units/EquipUnit.h"
#include "game/units/skills/SkillHelper.h"
#include "kit/core/services/DeferredActionQueue.h"

namespace TansyGame {

using Rook::Fix2D::PhysicsVelocity;

namespace {

using ECS::BattleWorld;

} // namespace

void MonsterUnit::OnSpawn(const MonsterEntityInfo& data)
{
    m_info = data;
    m_monsterId = data.id;
    willGameEnd = data.gameEnd;
    if (const Row<DBConfig::Monster> row = DBConfig::Monster::Get(m_monsterId)) {
        m_bornTime = DBConfig::FromMilliseconds(row->Borntime);
    }
    PlayAnimation(UnitAnimationState::born);
    AddProp(PropIndex::MAX_HP, data.hp);
    AddProp(PropIndex::CUR_HP, data.hp);
}

void MonsterUnit::OnTick(float dt)
{
    CharacterUnit::OnTick(dt);
    // The id is 0 before the spawn and again after a delayed removal is posted, so a dead model
    // still in view cannot start its skills.
    if (m_monsterId == 0) {
        return;
    }
    // A born time of 0.05 with ticks of 0.02 leaves 0.03, 0.01 and -0.01, and the fourth tick sets
    // up the skills.
    if (m_bornTime > 0) {
        m_bornTime -= dt;
        return;
    }
    if (!m_skillInit) {
        m_skillInit = true;
        InitMonsterInfo();
    }
}

void MonsterUnit::InitMonsterInfo()
{
    AddProp(PropIndex::ATK, m_info.atk);
    for (const int32_t group : m_info.skills) {
        if (group > 0) {
            AddActiveSkill(group, true, 1, false);
        }
    }
    SkillHelper::SetSkillProps(BattleWorld(), m_entity, m_entity, 0);
}

void MonsterUnit::UpdatePosition(Vector3 pos, Vector2 dir, bool faceToDir)
{
    if (const PhysicsVelocity* velocity = BattleWorld().Find<PhysicsVelocity>(m_positionEntity)) {
        // The animation follows the physics velocity, not the change of position. An entity
        // without that component keeps the animation it has.
        PlayAnimation(LengthSquared(velocity->Linear) > 0 ? UnitAnimationState::walk : UnitAnimationState::idle);
    }
    PlaceAt(pos, dir, faceToDir);
}

void MonsterUnit::PlaceAt(Vector3 pos, Vector2 dir, bool faceToDir)
{
    m_dir = dir;
    if (m_transform) {
        m_transform->SetPosition(pos);
    }
    if (faceToDir) {
        FaceToDir(dir);
    }
}

Shared<SkillAdapter> MonsterUnit::defaultSkill() const
{
    const List<Shared<SkillAdapter>>& skills = m_activeSkillList.list();
    return skills.Count() > 0 ? skills[0] : nullptr;
}

Shared<EquipUnit> MonsterUnit::mainWeapon() const
{
    const Shared<SkillAdapter> skill = defaultSkill();
    return skill ? skill->weapon() : nullptr;
}

// The pointer leads into the first skill, so it must not be kept beyond that skill's life.
const List<Entity>* MonsterUnit::targets() const
{
    const Shared<SkillAdapter> skill = defaultSkill();
    return skill ? &skill->targets() : nullptr;
}

bool MonsterUnit::showHp() const
{
    return m_info.monsterType == 2 || m_info.monsterType == kUnitBossType;
}

void MonsterUnit::OnUnInit()
{
    if (m_isDead) {
        return;
    }
    MarkDead();
    OnDead();
    // Once the battle has ended, the removal is immediate and no boss death is announced.
    if (const Ref<BattleScene> scene = BattleScene::Current();
        scene && scene->status() == BattleScene::Status::GameEnd) {
        CharacterUnit::OnUnInit();
        return;
    }
    float wait = kRemoveDelay;
    if (m_info.monsterType == kUnitBossType) {
        BattleEvents::NotifyUnitBossDead(m_monsterId);
        wait = kBossRemoveDelay;
    }
    // The dead model stays in view meanwhile, so the removal holds the unit itself.
    const Shared<MonsterUnit> self = std::static_pointer_cast<MonsterUnit>(weak_from_this().lock());
    if (self) {
        // The qualified call runs the base removal directly; a plain call would enter this
        // override again.
        DeferredActionQueue::PostSmoothAction([self] { self->CharacterUnit::OnUnInit(); }, wait, kRemoveWindow,
                                              UpdateType::LateUpdate, TimeType::RealTime);
    } else {
        CharacterUnit::OnUnInit();
    }
    // Cleared only now, because the boss notice above still needs the id.
    m_monsterId = 0;
}

} // namespace TansyGame
