#pragma once

#include "game/Game.h"
#include "game/features/stages/BattleResult.h"
#include "game/tables/runtime/Row.h"
#include "game/tools/BattleType.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace DBConfig {
class Equip;
}

namespace TansyGame {

/// What a battle fights, as the lobby learns it when the game server accepts the start: the kind of battle, the stage
/// and map, the hero and its weapons, the map's effects and the flow graph that runs it, and where its result goes.
/// Made once per battle and handed to the battle scene before the level's objects load.
class BattleArgs {
public:
    using Type = BattleType;

    static constexpr const char* BATTLE_FLOW_BASE_PATH = "Assets/Resources/BattleFlow/battle_flow_base";
    /// What the arguments of a main stage without a row log, with its id; they then name no map.
    static constexpr std::string_view kNoMainStageLine = "主线关卡不存在:{0}";

    /// Empty arguments, for a battle put together by hand.
    BattleArgs() = default;
    /// Fills the arguments from the logged-in player and the stage's rows. A missing row leaves its fields unset.
    BattleArgs(Type type, int32_t cfgId);

    Type type = Type::Main;
    int32_t playerId = 0;
    /// 0 when no leader fights beside the hero.
    int32_t leaderId = 0;
    int32_t mapId = 0;
    /// The id in the table of the battle's type; also the one reported with the result.
    int32_t cfgId = 0;
    int32_t mainWeaponId = 0;
    std::string mapName;
    std::vector<int32_t> mapEffect;
    std::vector<Row<DBConfig::Equip>> weaponList;
    std::string battleFlowPath = BATTLE_FLOW_BASE_PATH;
    Shared<BattleResult> result = BattleResult::Lobby();
};

} // namespace TansyGame
