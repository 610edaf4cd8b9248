#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector.h"
#include "support/engine/Stage.h"
#include "support/engine/TestRun.h"
#include "support/game/CrowdedStage.h"

#include <cstdint>
#include <optional>

namespace TansyGame {
class BattleScene;
class WindowsManager;
} // namespace TansyGame

namespace Testing {

/// The real battle of the last stage on the sample content, entered as the world state enters it and under way, with
/// nothing hurting the hero: the battle that the allocation tests count and the battle benchmark times, so that the
/// two measure the same thing.
class LastStageBattle {
public:
    /// Six active skills, each at its top level, beside the weapon's.
    static constexpr int32_t kSkills[] = {1002, 1003, 1004, 1005, 1007, 1008};
    static constexpr int32_t kTopLevel = 5;
    /// The crowd that the ring keeps up: sturdy enough to take a few hits of the hero's whole total, so that some live
    /// to reach the skills that strike close by, weak enough to land few.
    static constexpr float kMonsterHp = 1000;
    static constexpr float kMonsterAtk = 10;

    /// Waits for the hero to be loaded and the battle's clock to run, closing the stage's opening windows. The battle
    /// has its effects' manager from the start, as the game makes it at start-up; without `withEffects` no effect
    /// plays until something makes it (a chest's or a level's window, as it first plays an effect of its own).
    explicit LastStageBattle(bool withEffects = true);
    ~LastStageBattle();
    LastStageBattle(const LastStageBattle&) = delete;
    LastStageBattle& operator=(const LastStageBattle&) = delete;

    bool started() const;
    Engine::Vector2 hero() const;

    /// Gives the hero the six skills at their top level.
    void LearnTheSkills();
    /// The debug switch of the constructor spares the hero only where debugging is on, which a release build leaves
    /// off; this makes the hero's own health refuse hurt everywhere.
    void SpareTheHeroInEveryBuild();
    /// Gives the crowd's tables and sheets the room of a crowd of `size`, beyond the stage's that the battle's start
    /// gives them, before its frames.
    void MakeRoomForTheCrowd(int32_t size);
    /// Spawns the monsters that the crowd is short of `size`, on a ring just outside the view; false when none were.
    bool KeepUpTheCrowd(int32_t size);

    /// The stage's opening windows wait for the player, and so do those of a level's skills and of a chest's. A
    /// battle that must not be held by one closes them as they come.
    void CloseTheFlowsWindows() const;

    TestRun run;
    Engine::Ref<TansyGame::WindowsManager> windows;
    Engine::Ref<TansyGame::BattleScene> scene;
    std::optional<Stage> stage;

private:
    /// The game's scene ticks the effects' manager at every frame, which ends the effects that have played out and
    /// gives them back to their pools; the battle has no such scene, so this does it.
    Engine::Subscription m_effectsTick;
    MonsterRing m_ring{{kLastStagesMonsters, kRingOutsideTheView, kMonsterHp, kMonsterAtk, 0}};
};

} // namespace Testing
