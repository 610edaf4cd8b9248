/*
 * Gets a battle flow running in two steps: `LoadGraph` fetches the graph asset and `Begin` builds
 * a started flow from it.
 */
#include "game/battle/flow/GameBattleFlow.h"

#include "game/battle/flow/BattleFlowScriptable.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/records/AssetReference.h"

namespace TansyGame {

Engine::Ref<BattleFlowScriptable> GameBattleFlow::LoadGraph(std::string_view path,
                                                            OrvenKit::HandleRef<OrvenKit::AssetReference>& handle)
{
    // Lets go of the asset from an earlier load before the handle is overwritten.
    OrvenKit::AssetLoader::ReleaseAssetHandle(handle);
    handle = OrvenKit::AssetLoader::LoadGeneric(path, &Engine::TypeOf<BattleFlowScriptable>());
    Engine::Ref<BattleFlowScriptable> graph = handle ? handle->As<BattleFlowScriptable>() : nullptr;
    // Covers both a failed load and an asset of another type; the handle is released so that a
    // failure keeps nothing loaded.
    if (!graph) {
        OrvenKit::ULogFile::sharedInstance().LogError(kNoGraphLine, path, "no flow graph could be loaded from it");
        OrvenKit::AssetLoader::ReleaseAssetHandle(handle);
    }
    return graph;
}

Engine::Shared<GameBattleFlow> GameBattleFlow::Begin(const BattleFlowScriptable& graph)
{
    Engine::Shared<GameBattleFlow> flow = Engine::MakeShared<GameBattleFlow>();
    // Must precede `Start`, which does nothing on an unprepared flow.
    flow->Init(graph.nodes(), graph.GetFlowHashCode());
    flow->Start();
    return flow;
}

} // namespace TansyGame
