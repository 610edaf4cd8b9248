#pragma once

#include "game/battle/flow/FlowNode.h"

#include <functional>

namespace TansyGame::Flow {

/// Told of a node: after it accepted an impulse, or when it finished.
using FunNotifyFlowNode = std::function<void(FlowBase& flow, NodeBase& node)>;

/// One running graph. The chain is every node that impulse links reach from the entry node; the flow updates the nodes
/// that have been impulsed on each tick, until each reports that it has finished. Global nodes run beside the chain
/// from the start. Held by a `Shared`, since its nodes refer back to it. Main thread only.
///
/// Nodes may impulse others from inside their own impulse or update: the lists being walked change only by removing
/// the current element, and by what is appended after the walk.
class FlowBase : public std::enable_shared_from_this<FlowBase> {
public:
    FlowBase() = default;
    FlowBase(const FlowBase&) = delete;
    FlowBase& operator=(const FlowBase&) = delete;
    virtual ~FlowBase() = default;

    /// Builds the chain from the entry node and prepares every node of it and every global node. A link that leads
    /// back into the path that reached it is logged and not followed, so that a loop in the graph ends.
    void Init(const NodeList& nodes, int64_t identity);
    /// Impulses the entry node and the global nodes; nothing unless prepared and not yet begun.
    void Start();
    /// The chain, then the global nodes.
    void Tick(float dt);
    /// Deactivates every node and forgets the graph.
    void MarkDone();
    void Restart();
    void AddGlobalNode(const Engine::Shared<NodeBase>& node);
    /// Marks done the nodes whose ids are in `finished`; `active` is not consulted.
    void ResetNodesState(const std::vector<int32_t>& finished, const std::vector<int32_t>& active);
    void Reset();
    void Clear();

    int32_t totalWeight() const { return m_totalWeight; }
    int64_t identity() const { return m_identity; }
    bool prepared() const { return m_prepared; }
    bool begun() const { return m_begin; }
    bool tickDone() const { return m_tickDone; }
    const NodeList& tickList() const { return m_tickList; }
    const NodeList& nodesInChain() const { return m_nodesInChain; }
    const NodeList& globalList() const { return m_globalList; }
    FlowContext& context() { return m_context; }
    FlowContext& globalContext() { return m_globalContext; }

    int32_t AddNotifyWhenNodeActive(FunNotifyFlowNode observer);
    int32_t AddNotifyWhenNodeDone(FunNotifyFlowNode observer);
    void NotifyNodeActive(NodeBase& node) { Notify(m_notifyWhenNodeActive, node); }
    void NotifyNodeDone(NodeBase& node) { Notify(m_notifyWhenNodeDone, node); }

    /// The first node of type T; null when none.
    template <class T>
    static Engine::Shared<T> GetSpecNode(const NodeList& nodes)
    {
        for (const Engine::Shared<NodeBase>& node : nodes) {
            if (Engine::Shared<T> found = node.As<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    static void MarkNodesDone(const NodeList& nodes, const std::vector<int32_t>& finished);
    static void MoveContent(NodeList& to, const NodeList& from);

protected:
    /// The first entry node; null when none.
    virtual Engine::Shared<NodeBase> GetStartNode(const NodeList& nodes);
    virtual void PrepareForNodes(const NodeList& nodes);
    virtual void OnTickDone() {}
    virtual bool IsInPlayerView(const NodeBase& /*node*/) { return true; }

private:
    struct Observer {
        int32_t id;
        FunNotifyFlowNode call;
    };

    void GetLinkedNode(const Engine::Shared<NodeBase>& from, NodeList& path);
    void TickMainChain(float dt);
    void TickGlobal(float dt);
    void Notify(std::vector<Observer>& observers, NodeBase& node);
    void BindContexts();

    FlowContext m_context;
    Engine::Shared<NodeBase> m_beginNode;
    NodeList m_tickList;
    NodeList m_nextTurn;
    NodeList m_nodesInChain;
    NodeList m_globalList;
    FlowContext m_globalContext;
    bool m_tickDone = false;
    bool m_begin = false;
    bool m_prepared = false;
    int64_t m_identity = 0;
    int32_t m_totalWeight = 0;
    std::vector<Observer> m_notifyWhenNodeActive;
    std::vector<Observer> m_notifyWhenNodeDone;
    int32_t m_lastObserverId = 0;
};

} // namespace TansyGame::Flow
