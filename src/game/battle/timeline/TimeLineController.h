#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "engine/scene/Behaviour.h"
#include "game/Game.h"
#include "game/battle/timeline/MonsterEntityInfo.h"
#include "game/tables/runtime/Row.h"
#include "game/units/UnitPropType.h"
#include "kit/base/collections/List.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace DBConfig {
class MapsTimeline;
}

namespace Engine {
class Image;
}

namespace TansyGame {

class MapTimeLineController;
class MonsterFactory;

/// A boss's mark on the battle window's progress bar. The window sets `stateUI` when it lays the marks out.
class BossNode {
public:
    explicit BossNode(int32_t startTime) : startTime(startTime) {}

    /// Shows the boss still to come, being fought (pulsing), or hides it once the clock has passed its start.
    void Refresh(int32_t gameTime);

    /// Milliseconds of the battle clock.
    int32_t startTime = 0;
    Engine::Ref<Engine::Image> stateUI;

private:
    /// Loads and keeps the mark of the boss fought, for the image it is to show on, and shows it there once before the
    /// mark to come goes back over it: its coming loaded the picture, and grew the image's keys, in its frame.
    void MakeReady();

    bool m_pulsing = false;
    Engine::Ref<Engine::Image> m_readyFor;
};

/// Runs a group of map time-line rows as monster factories against a total length, and keeps the map-wide changes
/// that every factory of the time-line applies to the monsters it spawns. The map time-line owns one of its variants;
/// each map event runs one of its own.
///
/// The owner ticks it with the same step that advanced its clock. Main thread only.
class TimeLineController : public Engine::Behaviour {
    ENGINE_TYPE(TimeLineController, Engine::Behaviour);

public:
    TimeLineController();
    ~TimeLineController() override;

    /// One factory for each row, in row order, and a boss node for each boss row. The length is the largest of `time`
    /// and the rows' ends.
    void InitTimeLine(const List<Row<DBConfig::MapsTimeline>>& cfgList, int32_t time);
    void UnInitTimeLine();
    /// Loads the models of the rows' monsters, the bosses' too, and makes the templates of those drawn from the sprite
    /// sheets, so that the first of each kind to come does not make them: for a battle's start, before play.
    void PrepareKinds() const;
    void TickTimeLine(int32_t dt);
    void Pause() { SetEnabled(false); }
    void Resume() { SetEnabled(true); }
    /// Every node with the clock, one second on when the boss has just died.
    void UpdateBossNodeState(bool bossDead);
    /// Every ordinary monster retreats and dies.
    void AllMonsterBackToDead();
    /// The spawn-count multiplier of the factories whose row has this type.
    void SetTimeLineIncreaseNum(int32_t type, int32_t value);
    void FixAllEnemyProp(UnitPropTypeIndex propId, float value, float percent);
    void AddEffect(int32_t id) { m_effects.push_back(id); }
    void AddBuff(int32_t id) { m_buffs.push_back(id); }
    void AddBossPassive(int32_t id) { m_bossPassives.push_back(id); }

    /// The clock the factories read, in milliseconds.
    virtual int32_t currentTime() const { return 0; }
    /// The battle's map time-line, which counts the living monsters: by default the battle scene's.
    virtual Ref<MapTimeLineController> mapTimeLine() const;
    virtual float MonsterHp() { return 1; }
    virtual float MonsterAtk() { return 1; }
    /// The boss routine is about to bring a boss on.
    virtual void BeforeBossSpawn() {}
    /// The last enemy boss died, or the boss could not be placed.
    virtual void OnAfterBossDead() {}
    virtual void UnInit() {}

    float progress() const { return m_progress; }
    int32_t totalTime() const { return m_totalTime; }
    int32_t activeCount() const { return m_activeCount; }
    /// Empty before `InitTimeLine` and after `UnInitTimeLine`.
    const std::vector<Shared<MonsterFactory>>& factories() const { return m_factories; }
    const std::vector<Shared<BossNode>>& bossNodes() const { return m_bossUIList; }
    const MonsterProps& propList() const { return m_propList; }
    const std::vector<int32_t>& effects() const { return m_effects; }
    const std::vector<int32_t>& buffs() const { return m_buffs; }
    const std::vector<int32_t>& bossPassives() const { return m_bossPassives; }

protected:
    virtual void OnTimeLineEnd() = 0;
    virtual void OnTimeLineTick(int32_t time) = 0;

    /// Ends the variant's object at once, after its factories.
    void DestroySelf();

private:
    float m_progress = 0;
    int32_t m_totalTime = 0;
    int32_t m_activeCount = 0;
    std::vector<Shared<MonsterFactory>> m_factories;
    std::vector<Shared<BossNode>> m_bossUIList;
    MonsterProps m_propList{10};
    std::vector<int32_t> m_effects;
    std::vector<int32_t> m_buffs;
    std::vector<int32_t> m_bossPassives;
};

} // namespace TansyGame
