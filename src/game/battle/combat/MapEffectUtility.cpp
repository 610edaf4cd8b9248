/*
 * Applies one map-effect row to the running battle: `AddMapEffect` looks the row up by id, and its
 * type picks which of the other methods gets the first value. The methods for the hero and the
 * enemy master act directly on that unit, while those for bosses and for the enemy crowd hand the
 * value to the time-line. Nothing is kept here, since every method fetches the battle scene
 * afresh. A row applied before its receiver exists is therefore dropped, not queued.
 */
#include "game/battle/combat/MapEffectUtility.h"

#include "game/battle/combat/BuffUtility.h"
#include "game/battle/combat/EffectUtility.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/tables/MapsEffect.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillDefines.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

namespace {

/// What a row's `type` gives its first value to.
enum Receiver : int32_t {
    // These numbers are compared with the table's `Type` column, so renumbering one would send
    // existing rows to another receiver.
    kPlayerPassive = 1,
    kPlayerBuff = 2,
    kPlayerEffect = 3,
    kBossPassive = 4,
    kEnemyBuff = 5,
    kEnemyEffect = 6,
    kEnemyProperty = 7,
    kMasterPassive = 8,
    kMasterBuff = 9,
    kMasterEffect = 10,
};

/// The battle's time-line, or null.
Ref<MapTimeLineController> TimeLine()
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    return battle ? battle->mapCtr() : nullptr;
}

// The hero, or null without a battle. The local reference to the scene ends on return, so use the
// pointer within the current call and do not store it.
PlayerUnit* Hero()
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    return battle ? battle->player() : nullptr;
}

PlayerUnit* EnemyMaster()
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    return battle ? battle->playerEnemy() : nullptr;
}

} // namespace

void MapEffectUtility::AddMapEffect(int32_t effectId)
{
    if (effectId < 1) {
        return;
    }
    const Row<DBConfig::MapsEffect> row = DBConfig::MapsEffect::Get(effectId);
    if (!row) {
        ULogFile::sharedInstance().LogError(kNoRowLine, effectId);
        return;
    }
    ULogFile::sharedInstance().Log("添加战斗Effect:{0}", effectId);
    const int32_t a = row->Value1;
    // This holds for every type, so a property row whose first value is 0 stops here too, before
    // its number is mapped.
    if (a < 1) {
        return;
    }
    switch (row->Type) {
    case kPlayerPassive:
        return AddPassiveSkillToPlayer(a);
    case kPlayerBuff:
        return AddBuffToPlayer(a);
    case kPlayerEffect:
        return AddEffectToPlayer(a);
    case kBossPassive:
        return AddPassiveSkillToUnitBoss(a);
    case kEnemyBuff:
        return AddBuffToAllEnemy(a);
    case kEnemyEffect:
        return AddEffectToAllEnemy(a);
    case kEnemyProperty:
        // Only this type reads the second and third values. The first is the tables' property
        // number, not an id; with 100 and 20 beside it, the change goes on as 100.0 flat and 20.0
        // percent, unscaled.
        return FixAllEnemyProp(UnitPropTypeMapping::ToIndex(a), static_cast<float>(row->Value2),
                               static_cast<float>(row->Value3));
    case kMasterPassive:
        return AddPassiveToEnemyMaster(a);
    case kMasterBuff:
        return AddBuffToEnemyMaster(a);
    case kMasterEffect:
        return AddEffectToEnemyMaster(a);
    default:
        return;
    }
}

void MapEffectUtility::AddPassiveSkillToPlayer(int32_t passiveId)
{
    if (const Ref<BattleScene> scene = BattleScene::TryGet(); scene && scene->player()) {
        // Not a removal, and a count of one.
        EffectUtility::DoPassiveSkill(scene->player()->entity(), passiveId, false, 1);
    }
}

void MapEffectUtility::AddBuffToPlayer(int32_t buffId)
{
    if (PlayerUnit* hero = Hero()) {
        // The null first entity leaves the buff without a host; the enemy master's buff names the
        // master instead.
        BuffUtility::AddBuff(Entity{}, hero->entity(), buffId, Entity{});
    }
}

void MapEffectUtility::AddEffectToPlayer(int32_t effectId)
{
    if (PlayerUnit* hero = Hero()) {
        EffectUtility::DoEffect(Entity{}, hero->entity(), effectId, Entity{}, false, 1);
    }
}

void MapEffectUtility::AddPassiveSkillToUnitBoss(int32_t passiveId)
{
    // No unit is touched here: the time-line decides which ones receive the id, as it does for the
    // two enemy-wide methods below.
    if (const Ref<MapTimeLineController> timeLine = TimeLine()) {
        timeLine->AddBossPassive(passiveId);
    }
}

void MapEffectUtility::AddBuffToAllEnemy(int32_t buffId)
{
    if (const Ref<MapTimeLineController> timeLine = TimeLine()) {
        timeLine->AddBuff(buffId);
    }
}

void MapEffectUtility::AddEffectToAllEnemy(int32_t effectId)
{
    if (const Ref<MapTimeLineController> timeLine = TimeLine()) {
        timeLine->AddEffect(effectId);
    }
}

void MapEffectUtility::FixAllEnemyProp(UnitPropTypeIndex propIndex, float value, float percent)
{
    // The row's number comes from a table: one that maps to no property would index past the monsters' buffers.
    if (propIndex <= UnitPropTypeIndex::None || propIndex >= UnitPropTypeIndex::PROPT_MAX) {
        return;
    }
    if (const Ref<MapTimeLineController> timeLine = TimeLine()) {
        timeLine->FixAllEnemyProp(propIndex, value, percent);
    }
}

void MapEffectUtility::AddPassiveToEnemyMaster(int32_t passiveId)
{
    // The id is taken as the passive's group.
    if (PlayerUnit* master = EnemyMaster()) {
        master->AddSkill(passiveId, SkillUseType::Passive, 1, true);
    }
}

void MapEffectUtility::AddBuffToEnemyMaster(int32_t buffId)
{
    // Its own host, as the rival's own passives are.
    if (PlayerUnit* master = EnemyMaster()) {
        BuffUtility::AddBuff(master->entity(), master->entity(), buffId, Entity{});
    }
}

void MapEffectUtility::AddEffectToEnemyMaster(int32_t effectId)
{
    if (PlayerUnit* master = EnemyMaster()) {
        EffectUtility::DoEffect(master->entity(), master->entity(), effectId, Entity{}, false, 1);
    }
}

} // namespace TansyGame
