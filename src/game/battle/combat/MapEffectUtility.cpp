#include "game/battle/combat/MapEffectUtility.h"

#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/tables/MapsEffect.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

namespace {

/// What a row's `type` gives its first value to.
enum Receiver : int32_t {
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

} // namespace

void MapEffectUtility::AddMapEffect(int32_t effectId)
{
    if (effectId < 1) {
        return;
    }
    const Row<DBConfig::MapsEffect> row = DBConfig::MapsEffect::Get(effectId);
    if (!row) {
        ULogFile::sharedInstance().LogError("战斗Effect不存在:{0}", effectId);
        return;
    }
    ULogFile::sharedInstance().Log("添加战斗Effect:{0}", effectId);
    const int32_t a = row->Value1;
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
    // TODO(EffectUtility): with the hero BattleScene::player(), DoPassiveSkill(hero, passiveId, false, 1).
    (void)passiveId;
}

void MapEffectUtility::AddBuffToPlayer(int32_t buffId)
{
    // TODO(PlayerUnit): with the hero, BuffUtility::AddBuff(null entity, the hero's entity, buffId, null entity).
    (void)buffId;
}

void MapEffectUtility::AddEffectToPlayer(int32_t effectId)
{
    // TODO(PlayerUnit): with the hero, EffectUtility::DoEffect(null entity, its entity, effectId, null entity, false,
    // 1).
    (void)effectId;
}

void MapEffectUtility::AddPassiveSkillToUnitBoss(int32_t passiveId)
{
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
    // TODO(PlayerUnit): with the enemy master BattleScene::playerEnemy(), AddSkill(passiveId, Passive, 1, true), the
    // id taken as the passive's group.
    (void)passiveId;
}

void MapEffectUtility::AddBuffToEnemyMaster(int32_t buffId)
{
    // TODO(PlayerUnit): with the enemy master, BuffUtility::AddBuff(its entity, its entity, buffId, null entity).
    (void)buffId;
}

void MapEffectUtility::AddEffectToEnemyMaster(int32_t effectId)
{
    // TODO(PlayerUnit): with the enemy master, EffectUtility::DoEffect(its entity, its entity, effectId, null entity,
    // false, 1).
    (void)effectId;
}

} // namespace TansyGame
