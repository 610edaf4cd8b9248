#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Value.h"
#include "game/battle/flow/FlowNode.h"

#include <stdexcept>

namespace TansyGame {

/// A graph file that cannot be read: an unknown node kind, a field the kind lacks, or a link that goes nowhere.
class FlowGraphError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

/// A flow graph as an asset: its stored field `nodes` describes every node, and setting it builds them. The packer sets
/// it too, so a graph that cannot be read is refused before it ships. docs/content.md describes the description.
class BattleFlowScriptable final : public Engine::DataAsset {
    ENGINE_TYPE(BattleFlowScriptable, Engine::DataAsset);

public:
    /// The description as it was stored.
    const Engine::Value& description() const { return m_byteData; }
    /// Builds the nodes, linked and hosting their ports. Throws FlowGraphError, leaving the graph as it was.
    void SetDescription(const Engine::Value& description);

    const Flow::NodeList& nodes() const { return m_nodes; }
    /// The bitwise or of every node's hash; 0 for an empty graph.
    int64_t GetFlowHashCode() const;
    /// Every node's text form and the graph's hash, as compact JSON.
    std::string Print() const;

    /// Builds the nodes that a description names. Throws FlowGraphError.
    static Flow::NodeList ReadNodes(const Engine::Value& description);

private:
    Engine::Value m_byteData;
    Flow::NodeList m_nodes;
};

} // namespace TansyGame
