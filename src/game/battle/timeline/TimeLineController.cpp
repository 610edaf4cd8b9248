#include "game/battle/timeline/TimeLineController.h"

#include "engine/animation/Tween.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/images/Image.h"
#include "game/battle/combat/MonsterSkill.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/Monster.h"
#include "game/tables/combat/BattlefieldItem.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/pools/GlobalBuffer.h"

#include <algorithm>

namespace TansyGame {

using ECS::GameWorld;

namespace {

constexpr std::string_view kBossToCome = "BattleWindow/battle_131";
constexpr std::string_view kBossFought = "BattleWindow/battle_boss_tips";
constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 0.5f;
/// More than the bosses of a time line.
constexpr size_t kBossNodesRoom = 10;

bool IsBossRush()
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    return battle && battle->battleType() == static_cast<int32_t>(BattleArgs::Type::BossRush);
}

} // namespace

ENGINE_REGISTER(TimeLineController) {}

void BossNode::Refresh(int32_t gameTime)
{
    if (!stateUI) {
        return;
    }
    const Ref<SceneObject> node = stateUI->sceneObject();
    if (gameTime < startTime) {
        node->SetActive(true);
        MakeReady();
        CommonUtils::SetSpriteByConfigPath(stateUI, kBossToCome);
    } else if (gameTime > startTime) {
        node->SetActive(false);
    } else {
        node->SetActive(true);
        // One pulse is enough: later refreshes of the same moment leave it running.
        if (!m_pulsing) {
            m_pulsing = true;
            const Ref<Transform> transform = node->transform();
            Tween::Scale(transform, {kPulseScale, kPulseScale, kPulseScale}, kPulseSeconds)
                .SetEase(Ease::OutQuad)
                .SetLoops(Tween::kForever, TweenLoop::PingPong);
        }
        CommonUtils::SetSpriteByConfigPath(stateUI, kBossFought);
    }
}

void BossNode::MakeReady()
{
    if (m_readyFor == stateUI) {
        return;
    }
    m_readyFor = stateUI;
    CommonUtils::KeepSpriteByConfigPath(stateUI, kBossFought);
    CommonUtils::SetSpriteByConfigPath(stateUI, kBossFought);
}

TimeLineController::TimeLineController()
{
    // Made with the controller: a shrine's event, made ahead as the battle begins, sets up its own time line as the
    // shrine comes, minutes in.
    m_bossUIList.reserve(kBossNodesRoom);
}

Ref<MapTimeLineController> TimeLineController::mapTimeLine() const
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    return battle ? battle->mapCtr() : nullptr;
}

TimeLineController::~TimeLineController() = default;

void TimeLineController::InitTimeLine(const List<Row<DBConfig::MapsTimeline>>& cfgList, int32_t time)
{
    m_totalTime = time;
    m_activeCount = 0;
    m_factories.clear();
    m_factories.reserve(static_cast<size_t>(cfgList.Count()));
    m_bossUIList.clear();
    m_bossUIList.reserve(kBossNodesRoom);
    const Ref<TimeLineController> self(this);
    for (const Row<DBConfig::MapsTimeline>& row : cfgList) {
        auto factory = MakeShared<MonsterFactory>(self);
        factory->Init(row);
        m_factories.push_back(factory);
        m_totalTime = std::max(m_totalTime, row->TimeEnd);
        if (!IsBossRush() && row->Summon == 0) {
            m_bossUIList.push_back(MakeShared<BossNode>(row->TimeStart));
        }
    }
}

void TimeLineController::UnInitTimeLine()
{
    // A factory's teardown may reach back here: the list is emptied first.
    const std::vector<Shared<MonsterFactory>> factories = std::move(m_factories);
    m_factories.clear();
    for (const Shared<MonsterFactory>& factory : factories) {
        factory->UnInit();
    }
}

void TimeLineController::PrepareKinds() const
{
    for (const Shared<MonsterFactory>& factory : m_factories) {
        factory->PreloadModel();
        factory->PrepareTemplate();
        // A sprite monster's skills' missiles and areas, the boss's too, whose first volley loaded its picture in the
        // middle of the fight; a unit's skills are the hero's kind, made as it gains them.
        const Row<DBConfig::Monster> monster = factory->monsterCfg();
        if (monster && factory->cfg() && !MonsterFactory::IsUnitType(monster->Type)) {
            MonsterSkill::PreloadModels(std::span(monster->Skill.data(), static_cast<size_t>(monster->Skill.Length())));
        }
    }
    // Each kind of item that the rows drop has its sheet's room made for as many as they may leave on the ground while
    // one lies there, where its first drop made room for a pile of them: a heal's first, minutes in, took the room of a
    // thousand.
    const Ref<BattleScene> battle = BattleScene::TryGet();
    if (!battle) {
        return;
    }
    for (const Row<DBConfig::BattlefieldItem>& item : DBConfig::BattlefieldItem::GetAll()) {
        const int64_t lasts = int64_t{std::max(item->Time, 0)} * 60'000;
        double most = 0;
        for (const Shared<MonsterFactory>& factory : m_factories) {
            most += factory->DropsWithin(item->id, lasts);
        }
        battle->MakeRoomForDrops(item->id, most);
    }
    // And the tables of them all, with the world's lists and the physics' static bodies after them
    // (`MonsterFactory::ReserveEntitiesForACrowd`).
    battle->MakeRoomForTheGround();
}

void TimeLineController::TickTimeLine(int32_t dt)
{
    const int32_t time = currentTime();
    // Walk by index over a held list: a spawn can reach a new wave or the battle's end.
    auto factories = OrvenKit::GlobalBuffer<Shared<MonsterFactory>>::Get();
    factories.AddRange(m_factories);
    for (const Shared<MonsterFactory>& factory : factories) {
        if (!factory->done() && factory->Tick(time, dt)) {
            ++m_activeCount;
        }
    }
    OnTimeLineTick(time);
    m_progress = static_cast<float>(time) / static_cast<float>(m_totalTime);
    if (m_progress >= 1) {
        ULogFile::sharedInstance().Log("Timeline结束");
        SetEnabled(false);
        OnTimeLineEnd();
    }
}

void TimeLineController::UpdateBossNodeState(bool bossDead)
{
    const int32_t time = currentTime() + (bossDead ? 1000 : 0);
    for (const Shared<BossNode>& node : m_bossUIList) {
        node->Refresh(time);
    }
}

void TimeLineController::AllMonsterBackToDead()
{
    ULogFile::sharedInstance().Log("所有小怪退散");
    if (ECS::MonsterSystem* system = GameWorld::sharedInstance().world().FindSystem<ECS::MonsterSystem>()) {
        system->AllMonsterBackToDead();
    }
}

void TimeLineController::SetTimeLineIncreaseNum(int32_t type, int32_t value)
{
    for (const Shared<MonsterFactory>& factory : m_factories) {
        if (factory->timeLineType() == type) {
            factory->increaseNum = value;
        }
    }
}

void TimeLineController::FixAllEnemyProp(UnitPropTypeIndex propId, float value, float percent)
{
    MonsterPropData& change = m_propList.GetOrAdd(static_cast<int32_t>(propId));
    change.value += value;
    change.percent += percent;
}

void TimeLineController::DestroySelf()
{
    UnInitTimeLine();
    if (const Ref<SceneObject> node = sceneObject()) {
        Objects::DestroyNow(node);
    }
}

} // namespace TansyGame
