// The battle scene's spawned units: the heroes of a duel, their followers, and the warnings' marks, each a clone of a
// unit template.

#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Role.h"
#include "game/tools/RandomHelper.h"
#include "game/units/PlayerUnit.h"

namespace TansyGame {

using namespace ECS;
using Rook::Fix2D::Position2D;

namespace {

/// A clone of the unit template at `path`, both registered with the battle; null when either cannot be made.
template <class T>
Shared<T> CloneOfTemplate(BattleScene& battle, std::string_view path, float scale, int32_t cfgId)
{
    const Shared<T> source = battle.GetOrCreateUnitEntity<T>(path, scale, cfgId, true);
    return source ? battle.InstantiateUnitEntity(source, cfgId) : nullptr;
}

/// An active clone of the role's unit on the player layer; null without the role, the unit or its object.
template <class T>
Shared<T> ActiveRoleUnit(BattleScene& battle, int32_t roleId)
{
    const Row<DBConfig::Role> role = DBConfig::Role::Get(roleId);
    if (!role) {
        return nullptr;
    }
    // The table holds per cent: 150 gives 1.5. The cast comes before the division, since
    // whole-number division would give 1.
    const float scale = static_cast<float>(role->RoleScale) / 100;
    const Shared<T> unit = CloneOfTemplate<T>(battle, role->RoleRes, scale, roleId);
    // A unit without its object counts as a failure, so callers that get a unit can rely on the
    // object being there.
    if (!unit || !unit->go()) {
        return nullptr;
    }
    unit->go()->SetActive(true);
    // Heroes of both camps get the player layer here. The sides are told apart by the camp, which
    // the callers set afterwards.
    GameWorld::sharedInstance().AddLayerTagToEntity(unit->entity(), PhysicsDef::Layer::Player);
    return unit;
}

} // namespace

// Places a new hero of the given camp. The position is written both to the entity's Position2D and
// through the unit's own SetPosition, so the two start out equal.
Shared<CharacterUnit> BattleScene::SpawnRootPlayer(int32_t playerId, Vector2 pos, UnitCampType camp)
{
    const Shared<PlayerUnit> unit = ActiveRoleUnit<PlayerUnit>(*this, playerId);
    if (!unit) {
        return nullptr;
    }
    unit->SetCamp(camp);
    EntityWorld& entities = BattleWorld();
    entities.Add(unit->entity(), Position2D(pos));
    entities.Add(unit->entity(), ProtectedComponent{0});
    unit->SetPosition(pos);
    return unit;
}

void BattleScene::CreateMaster(int32_t roleId, int32_t weaponId, int32_t maxHp, bool autoMove)
{
    // Needs the player's hero first and allows a single enemy master: a second call while one
    // exists changes nothing.
    if (!m_playerFriend || m_playerEnemy) {
        return;
    }
    // SpawnRootPlayer makes a PlayerUnit but returns it as its base type, so the cast brings the
    // type back. A failed spawn passes through it as null.
    m_playerEnemy = std::dynamic_pointer_cast<PlayerUnit>(SpawnRootPlayer(roleId, Vector2(0, 3), UnitCampType::enemy));
    if (!m_playerEnemy) {
        return;
    }
    m_playerEnemy->EquipWeapon(weaponId, 1);
    // Zero or less leaves the health the role came with.
    if (maxHp > 0) {
        m_playerEnemy->UpdateProp(UnitPropTypeIndex::MAX_HP, static_cast<float>(maxHp), 0);
    }
    if (autoMove) {
        m_playerEnemy->SetAIBehaviour({203, 207, 107});
    }
    // Announced last, when the weapon, health and behaviours are already set.
    OnPlayerSpawn(*m_playerEnemy);
}

Shared<CharacterUnit> BattleScene::AddSubPlayerToMaster(int32_t roleId, int32_t skillGroup, int32_t maxHp,
                                                        UnitCampType masterType)
{
    // Any camp other than enemy means the player's hero. In a battle without an enemy master,
    // asking for the enemy's follower gives null.
    const Shared<PlayerUnit>& master = masterType == UnitCampType::enemy ? m_playerEnemy : m_playerFriend;
    const Shared<CharacterUnit> follower = master ? master->AddFollowCharacter(roleId, true) : nullptr;
    if (!follower) {
        return nullptr;
    }
    // A group of zero or less adds no skill, and the follower is still returned.
    if (skillGroup > 0) {
        follower->AddSkill(skillGroup, SkillUseType::Active, 1, false);
    }
    if (maxHp > 0) {
        follower->UpdateProp(UnitPropTypeIndex::MAX_HP, static_cast<float>(maxHp), 0);
    }
    follower->SetAIBehaviour({201, 202, 204, 205, 206});
    return follower;
}

// The plainer kind of follower: it passes false to AddFollowCharacter and sets neither health nor
// behaviours, where AddSubPlayerToMaster does both.
Shared<CharacterUnit> BattleScene::AddFollowPlayerToMaster(int32_t roleId, int32_t skillGroup, UnitCampType masterType)
{
    const Shared<PlayerUnit>& master = masterType == UnitCampType::enemy ? m_playerEnemy : m_playerFriend;
    const Shared<CharacterUnit> follower = master ? master->AddFollowCharacter(roleId, false) : nullptr;
    if (follower && skillGroup > 0) {
        follower->AddSkill(skillGroup, SkillUseType::Active, 1, false);
    }
    return follower;
}

// Builds the unit itself instead of asking the master for a follower, so any character can be the
// root, not just one of the two heroes.
Shared<CharacterUnit> BattleScene::AddSubPlayerToMaster(const Shared<CharacterUnit>& rootPlayer, int32_t roleId,
                                                        int32_t skill, bool allowHurt)
{
    // The root is checked before anything is cloned, so a missing root leaves no stray unit in the
    // battle.
    const Shared<CharacterUnit> unit = rootPlayer ? ActiveRoleUnit<CharacterUnit>(*this, roleId) : nullptr;
    if (!unit) {
        return nullptr;
    }
    // A unit that must not be hurt loses its physics colliders, so physics has no shape to hit.
    // The unit and its position entity are separate bodies and both are handled, each only if it
    // exists.
    if (!allowHurt) {
        EntityWorld& entities = BattleWorld();
        for (const Entity body : {unit->entity(), unit->positionEntity()}) {
            if (entities.Exists(body)) {
                entities.Remove<Rook::Fix2D::PhysicsColliderBlob>(body);
            }
        }
    }
    // Camp, place and root all come from the root unit and are set before OnPlayerSpawn announces
    // the unit.
    unit->SetCamp(rootPlayer->campType());
    unit->SetPosition(RandomHelper::GetPointsWithCircle(rootPlayer->positon(), 2, 3));
    unit->SetRootUnit(rootPlayer);
    if (skill > 0) {
        unit->AddSkill(skill, SkillUseType::Active, 1, false);
    }
    OnPlayerSpawn(*unit);
    return unit;
}

void BattleScene::ResetEnemyMasterAi(const std::vector<int32_t>& cfgIds)
{
    if (m_playerEnemy) {
        m_playerEnemy->SetAIBehaviour(cfgIds);
    }
}

// Stretches the mark along its own x axis only: a scale of 3 makes it three times as long and
// leaves its width. That is why the template is asked for at scale 1, as srcScale there would be
// applied a second time.
void BattleScene::SetWarningToTarget(Entity /*target*/, Vector2 pos, Vector2 dir, std::string_view srcPath,
                                     float srcScale, float time)
{
    const Shared<Unit> warning = CloneOfTemplate<Unit>(*this, srcPath, 1, 0);
    if (!warning) {
        return;
    }
    warning->SetPosition(pos);
    if (warning->trans()) {
        warning->trans()->SetLocalScale(Vector3(srcScale, 1, 1));
    }
    // The mark carries its own life time and count-down, so the caller gets no handle and has
    // nothing to clear up.
    BattleWorld().Add(warning->entity(), LifeAuth{.lifeTime = time, .deadCountDown = true, .systemSkill = false});
    BattleWorld().Add(warning->entity(), FaceDirComponent{.value = dir});
}

// Here srcScale goes to the template itself and no extra stretch follows. The place, life time and
// direction are set as in the other overload.
void BattleScene::SetWarningToTarget(Vector2 pos, Vector2 dir, std::string_view srcPath, float srcScale, float time)
{
    const Shared<Unit> warning = CloneOfTemplate<Unit>(*this, srcPath, srcScale, 0);
    if (!warning) {
        return;
    }
    warning->SetPosition(pos);
    BattleWorld().Add(warning->entity(), LifeAuth{.lifeTime = time, .deadCountDown = true, .systemSkill = false});
    BattleWorld().Add(warning->entity(), FaceDirComponent{.value = dir});
}

} // namespace TansyGame
