// The monster factory's boss: the clock held and the crowd sent back, then the barrier, the warning and the boss.

#include "game/battle/timeline/MonsterFactory.h"

#include "game/battle/timeline/MapEvent.h"
#include "game/battle/timeline/MonsterFactoryShared.h"
#include "game/battle/timeline/TimeLineController.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/Monster.h"
#include "game/tables/system/Global.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using namespace ECS;
using namespace MonsterFactoryShared;

namespace {

/// The time-line category whose boss does not hold the clock.
constexpr int32_t kTypeNoHold = 6;

} // namespace

// Only clears the stage; the barrier, the warning and the boss come from `SpawnBoss`, a separate
// routine.
void MonsterFactory::BeginBoss()
{
    TimeLineController& timeLine = *m_controller;
    if (m_mapsTimeline->Type != kTypeNoHold) {
        timeLine.BeforeBossSpawn();
    }
    timeLine.AllMonsterBackToDead();
    if (MapEventManager::valid()) {
        MapEventManager::sharedInstance()->ClearAllEvents();
    }
    ULogFile::sharedInstance().Log("等待小怪退场");
}

// Takes the factory weakly and locks it anew after each wait, in a block that ends before the next
// one, so a waiting routine neither keeps the factory alive nor touches one that has gone.
Engine::Routine MonsterFactory::SpawnBoss(Weak<MonsterFactory> self, int32_t posId, int32_t type, float barrierWidth,
                                          float barrierHight)
{
    co_await Engine::Seconds(1);
    {
        const Shared<MonsterFactory> factory = self.lock();
        if (!factory || !factory->m_controller) {
            co_return;
        }
        Vector2 point;
        if (!TryGetSpawnPoint(posId, point)) {
            // Without a point no boss will come, so the time line gets its after-boss call here
            // instead of after a death.
            factory->m_controller->OnAfterBossDead();
            co_return;
        }
        factory->m_bossPoint = point;
        // The same numbers mean different sizes: around x = 0, a width of 10 gives a rectangle
        // from -5 to 5, but an ellipse takes it as a half-axis, 9.5 once fitted to a wide map.
        if (type == 1) {
            factory->CreateCircleBarrier(barrierWidth, barrierHight, point);
        } else {
            factory->CreateRectBarrier(barrierWidth, barrierHight, point);
        }
        factory->PlayWarningVfx(point, kBossWarningVfx, 1);
    }
    co_await Engine::Seconds(DBConfig::Global::BossWarningTime());
    {
        const Shared<MonsterFactory> factory = self.lock();
        // The point doubles as the mark of a pending boss: if it was emptied during the warning,
        // nothing spawns.
        if (!factory || !factory->m_controller || !factory->m_bossPoint) {
            co_return;
        }
        factory->RemoveWarningVfx();
        const Vector2 point = *factory->m_bossPoint;
        // Written into the row's kept record, whose lists took their room as the battle began.
        MonsterEntityInfo& record = factory->Record(0);
        // The player's position is read after the warning, so the direction leads to where the
        // player stands now: from (3, 0) to (0, 4) it is (-3, 4).
        factory->FillNewMonsterInfo(record, point, factory->GetPlayerPos() - point, false, UnitCampType::unkown);
        TimeLineController& timeLine = *factory->m_controller;
        factory->SpawnTargets(factory->m_monsterCfg->Type, std::span(&record, 1), timeLine.buffs(), timeLine.effects(),
                              timeLine.bossPassives(), nullptr);
        factory->m_bossPoint.reset();
    }
}

} // namespace TansyGame
