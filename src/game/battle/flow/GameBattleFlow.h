#pragma once

#include "game/battle/flow/FlowBase.h"
#include "kit/base/runtime/refs/HandleRef.h"

#include <string_view>

namespace OrvenKit {
class AssetReference;
}

namespace TansyGame {

class BattleFlowScriptable;

/// The flow of a battle: it scripts the opening (the hero, the windows, the skills, the start of the monsters) from the
/// map's graph. The battle ticks it every 0.1 s, paused or not, and ends it with `MarkDone` when the battle unloads.
class GameBattleFlow final : public Flow::FlowBase {
public:
    /// The error of a graph that cannot be loaded, with its path and why.
    static constexpr std::string_view kNoGraphLine = "对白数据反序列化失败[{0}]： {1}";

    /// Loads the graph at `path`, keeping its asset in `handle`. Null, with the reason logged, when there is no such
    /// asset or it is not a graph that can be read.
    static Engine::Ref<BattleFlowScriptable> LoadGraph(std::string_view path,
                                                       OrvenKit::HandleRef<OrvenKit::AssetReference>& handle);
    /// A flow of the graph, started.
    static Engine::Shared<GameBattleFlow> Begin(const BattleFlowScriptable& graph);
};

} // namespace TansyGame
