#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "game/battle/timeline/MonsterEntityInfo.h"

#include <cstdint>
#include <span>
#include <vector>

namespace TansyGame {
class BattleScene;
}

namespace Testing {

/// A campaign stage as the lobby starts it: the stage, its map, the leader who plays it and the one weapon.
struct StageEntry {
    int32_t stage;
    int32_t map;
    int32_t role;
    int32_t weapon;
};

/// The campaign's last stage, with its first leader and the weapon of a hero who has none.
inline constexpr StageEntry kLastStage{.stage = 1005, .map = 10005, .role = 101, .weapon = 10101};
/// The last stage's common monsters.
inline constexpr int32_t kLastStagesMonsters[] = {101, 103, 104, 106, 107, 108};
/// The client's window on a desktop of 1080 lines.
inline constexpr int32_t kWindowWidth = 458;
inline constexpr int32_t kWindowHeight = 993;
/// A ring about the hero just outside the view of that window: monsters that come on it walk in.
inline constexpr float kRingOutsideTheView = 9;

/// Enters the stage's battle, whose level is loaded already, as the world state does: with the stick, and a follow
/// camera that trails it.
void EnterAsTheWorldStateDoes(TansyGame::BattleScene& scene, const StageEntry& entry);

/// Keeps a crowd of monsters alive about the hero. Newcomers take the kinds in turn and come on a ring round the hero,
/// facing in, spread evenly whatever their number.
class MonsterRing {
public:
    struct Kind {
        std::span<const int32_t> monsters;
        float radius;
        float hp;
        float atk;
        /// The time-line row that the monsters belong to, for their drops and their score; 0 for none.
        int32_t timeLine;
    };

    explicit MonsterRing(const Kind& kind) : m_kind(kind) { m_firsts.reserve(1); }

    /// Loads the models of the kinds into the battle's cache of assets, as a time line loads those of its rows as the
    /// battle begins, so that the first of each does not load and decode its model in the frame it comes in.
    void LoadTheKinds() const;

    /// Gives the table that the ring's monsters share, the tables of the states that much of a crowd is in, and each
    /// kind's sheet the room of a crowd of `size` (at least the stage's, `MonsterFactory::CrowdRoom`) as the battle
    /// begins, as a time line's row makes its kind's tables: the first monsters, in the battle's first frame, took it
    /// there, and a crowd beyond the stage's grew the table by steps in the frames after. The physics' pairs take the
    /// room of the `size` newcomers that come at once onto the ring, whose boxes meet far more than eight a body.
    void MakeRoomAhead(int32_t size);

    /// Spawns as many as the living fall short of `size`, about the hero at `hero`; how many it spawned.
    int32_t KeepUp(int32_t size, Engine::Vector2 hero);

private:
    Kind m_kind;
    int32_t m_spawned = 0;
    /// How many of the kinds have had their sheets' room made.
    int32_t m_kindsWithRoom = 0;
    /// The first of each kind, as it comes.
    std::vector<Engine::Entity> m_firsts;
    /// Written over for each newcomer, so that keeping the crowd up allocates nothing of its own.
    TansyGame::MonsterEntityInfo m_record;
};

} // namespace Testing
