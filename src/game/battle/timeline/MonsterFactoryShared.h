#pragma once

// What the monster factory's sources share: the layouts of a row, the boss's warning, a row's crowd and the spawn
// points.

#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/tables/MapsTimeline.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>

namespace TansyGame::MonsterFactoryShared {

/// The layouts of a row's `Summon`.
enum Layout : int32_t { kBoss = 0, kRing = 1, kCircle = 2, kAtPoint = 3 };

inline constexpr std::string_view kBossWarningVfx = "boss_warn";

/// How many of a row's monsters a battle may hold at once, the dying among them: all that the row spawns in its window
/// (its count at each tick at the multiplier it has now, ticks of 100 ms), and a quarter more, up to a power of two and
/// at most the stage's crowd. A row that spawns a few now and then takes room for its few, not for the whole crowd.
inline int32_t RowsCrowd(const DBConfig::MapsTimeline& row, int32_t multiplier)
{
    constexpr int64_t kTick = 100;
    const int64_t window = std::max<int64_t>(int64_t{row.TimeEnd} - row.TimeStart, 0);
    const int64_t step = row.TimeCut == -1 ? kTick : row.TimeCut;
    const int64_t spawns = step <= 0 || window == 0 ? 1 : window / step + 1;
    const int64_t most = int64_t{std::max(row.MonsterNum, 0)} * std::max(multiplier, 1) * spawns;
    const auto room = static_cast<int64_t>(MonsterFactory::CrowdRoom());
    const auto withDying = std::min(most + most / 4, room);
    return static_cast<int32_t>(std::min(static_cast<int64_t>(std::bit_ceil(static_cast<uint64_t>(withDying))), room));
}

inline bool TryGetSpawnPoint(int32_t id, Vector2& point)
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    Vector3 found;
    const bool known = battle && battle->TryGetSpawnPoint(id, found);
    point = {found.x, found.y};
    return known;
}

} // namespace TansyGame::MonsterFactoryShared
