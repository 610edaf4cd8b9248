#pragma once

#include "game/battle/timeline/MonsterEntityInfo.h"
#include "game/units/CharacterUnit.h"

namespace TansyGame {

/// A monster with a full model: a boss that is a unit. It is born without skills, sets them up on the first tick after
/// its born time, and, when removed during the battle, keeps its dead model in view a moment before it goes: the unit
/// then lives on for up to 0.8 s of real time after the unit manager has let it go.
class MonsterUnit : public CharacterUnit {
public:
    /// The time-line's type of a boss that is a unit.
    static constexpr int32_t kUnitBossType = 3;
    /// Seconds the dead model stays after a removal: a unit boss's, and any other monster's.
    static constexpr float kBossRemoveDelay = 0.6F;
    static constexpr float kRemoveDelay = 0.1F;
    /// How much later than its delay the removal may run.
    static constexpr float kRemoveWindow = 0.2F;

    /// Called once by the monster factory, after the camp and the position.
    void OnSpawn(const MonsterEntityInfo& data);
    /// For a unit made ahead of its spawn: its copy of the record has the room of one like `data`, so that its spawn
    /// copies the record without the heap.
    void KeepRoomFor(const MonsterEntityInfo& data) { m_info = data; }
    /// The stage time ran out while this boss lived.
    void MarkBattleWillEnd() { willGameEnd = true; }
    void UpdatePosition(Vector3 pos, Vector2 dir, bool faceToDir) override;

    /// The first active skill, or null.
    Shared<SkillAdapter> defaultSkill() const;
    Shared<EquipUnit> mainWeapon() const override;
    const List<Entity>* targets() const override;
    /// Bosses show their bar: types 2 and 3.
    bool showHp() const override;

    const MonsterEntityInfo& info() const { return m_info; }
    bool skillInit() const { return m_skillInit; }
    int32_t monsterId() const { return m_monsterId; }
    float bornTime() const { return m_bornTime; }

    /// This monster's death ends the battle.
    bool willGameEnd = false;

protected:
    void OnTick(float dt) override;
    void OnUnInit() override;
    void InitMonsterInfo();
    /// Moves the model without playing the walk.
    void PlaceAt(Vector3 pos, Vector2 dir, bool faceToDir);

private:
    MonsterEntityInfo m_info;
    bool m_skillInit = false;
    /// 0 once the unit is being removed.
    int32_t m_monsterId = 0;
    float m_bornTime = 0;
};

/// The monster of a map event: it takes no damage, and plays what its event tells it.
class EventUnit : public MonsterUnit {
public:
    bool ignorHurt() const override { return true; }
    void UpdatePosition(Vector3 pos, Vector2 dir, bool faceToDir) override { PlaceAt(pos, dir, faceToDir); }
    void OnEventActived() { PlayAnimation(UnitAnimationState::active); }
    void OnEventFinished() { PlayAnimation(UnitAnimationState::finish); }
    void KeepIdle() { PlayAnimation(UnitAnimationState::idle); }
};

/// A monster kind of its own for map events, with no behaviour of its own.
class MapEventUnit final : public MonsterUnit {};

/// A trap of the map: it takes no damage, and does not walk.
class MapTrapUnit final : public MonsterUnit {
public:
    bool ignorHurt() const override { return true; }
    void UpdatePosition(Vector3 pos, Vector2 dir, bool faceToDir) override { PlaceAt(pos, dir, faceToDir); }
};

} // namespace TansyGame
