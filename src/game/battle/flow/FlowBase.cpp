/*
 * Runs a graph of nodes. Init walks the graph from its start node and prepares what it finds,
 * Start sends the first impulses, and Tick updates the nodes on two work lists: the main chain,
 * which grows as nodes activate others through the context, and the global nodes beside it.
 * Restart replays a prepared flow; MarkDone ends it, and Start then does nothing until Init has
 * run again. Preparing and ending are guarded, so an exception from one node is logged and the
 * others still get their turn.
 */
#include "game/battle/flow/FlowBase.h"

#include "game/battle/flow/LogicNodes.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>

namespace TansyGame::Flow {

using Engine::Shared;
using OrvenKit::ULogFile::sharedInstance;

namespace {

bool Holds(const NodeList& nodes, const Shared<NodeBase>& node)
{
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

/// Runs one step of a node, logging what it throws as the node's own failure.
template <class Step>
void Guarded(NodeBase& node, std::string_view what, Step step)
{
    try {
        step();
    } catch (const std::exception& error) {
        sharedInstance().LogError("{0} {1} failed to {2}: {3}", node.kindName(), node.ID(), what, error.what());
    }
}

} // namespace

// Not work for a constructor: `weak_from_this` has nothing to give until a shared pointer owns the
// flow.
void FlowBase::BindContexts()
{
    m_context.SetFlow(weak_from_this());
    m_globalContext.SetFlow(weak_from_this());
}

void FlowBase::Init(const NodeList& nodes, int64_t identity)
{
    Clear();
    BindContexts();
    m_beginNode = GetStartNode(nodes);
    if (m_beginNode) {
        NodeList path;
        GetLinkedNode(m_beginNode, path);
    }
    m_globalList.clear();
    for (const Shared<NodeBase>& node : nodes) {
        if (node->isGlobalNode()) {
            m_globalList.push_back(node);
        }
        // Sums the whole graph, including nodes that the start node cannot reach. `Clear` has set
        // the total to 0, so a second Init does not add to the first.
        m_totalWeight += node->weightValue();
    }
    PrepareForNodes(m_nodesInChain);
    PrepareForNodes(m_globalList);
    m_prepared = true;
    m_identity = identity;
}

// Walks depth first along impulse links, with `path` holding the nodes from the start to this one.
// If A leads to B and C, and both lead to D, the chain becomes A, B, D, C, D, so D is also
// prepared twice.
void FlowBase::GetLinkedNode(const Shared<NodeBase>& from, NodeList& path)
{
    m_nodesInChain.push_back(from);
    path.push_back(from);
    for (const Shared<NodePort>& port : from->outputs()) {
        if (port->isDataPort()) {
            continue;
        }
        Shared<NodeBase> next = port->ConnNode();
        if (!next) {
            continue;
        }
        // A node reached along two paths is listed once per path, but a link back into the path itself would be
        // followed for ever.
        if (Holds(path, next)) {
            sharedInstance().LogError("The flow's link from {0} {1} \"{2}\" loops back to {3} {4}; it is not followed",
                                      from->kindName(), from->ID(), port->portName(), next->kindName(), next->ID());
            continue;
        }
        GetLinkedNode(next, path);
    }
    // The node leaves the path once its branches are done; otherwise D, reached again through C,
    // would be mistaken for a loop.
    path.pop_back();
}

Shared<NodeBase> FlowBase::GetStartNode(const NodeList& nodes)
{
    return GetSpecNode<EnterNode>(nodes);
}

void FlowBase::PrepareForNodes(const NodeList& nodes)
{
    for (const Shared<NodeBase>& node : nodes) {
        node->SetFlow(weak_from_this());
        Guarded(*node, "prepare", [&] { node->PrepareForBegin(); });
    }
}

void FlowBase::Start()
{
    // A running flow is not started twice, and one that was never prepared, or has been ended, is
    // not started at all.
    if (m_begin || !m_prepared) {
        return;
    }
    m_begin = true;
    if (m_beginNode) {
        m_tickList.clear();
        m_tickList.push_back(m_beginNode);
        m_context.Reset();
        Shared<NodeBase> entry = m_beginNode;
        entry->Impulse("", m_context);
    }
    m_tickDone = false;
    // Walked by index with a copied pointer, because an impulse may add a global node and so move
    // the list's storage.
    for (size_t i = 0; i < m_globalList.size(); ++i) {
        Shared<NodeBase> node = m_globalList[i];
        node->Impulse("", m_globalContext);
    }
}

void FlowBase::Tick(float dt)
{
    TickMainChain(dt);
    TickGlobal(dt);
}

void FlowBase::TickMainChain(float dt)
{
    if (m_tickList.empty()) {
        return;
    }
    m_nextTurn.clear();
    size_t index = 0;
    while (index < m_tickList.size()) {
        Shared<NodeBase> node = m_tickList[index];
        m_context.Reset();
        bool finished = false;
        // A node out of the player's view stays on the list without being updated, unless its
        // logic is already done.
        if (IsInPlayerView(*node) || node->isLogicDone()) {
            finished = node->UpdateNode(dt, m_context);
        }
        if (finished) {
            // The last node fills the gap and the index stays put, so that node is updated next.
            // When A of A, B, C finishes, the list becomes C, B, and C has its turn at index 0.
            m_tickList[index] = m_tickList.back();
            m_tickList.pop_back();
        } else {
            ++index;
        }
        MoveContent(m_nextTurn, m_context.activeNodes());
    }
    // Nodes activated in this tick join after the loop, so their first update comes with the next
    // tick. The test keeps a node activated by two others, or still running, from being listed
    // twice.
    for (const Shared<NodeBase>& node : m_nextTurn) {
        if (!Holds(m_tickList, node)) {
            m_tickList.push_back(node);
        }
    }
    // Reported in the tick that empties the list, and once per start, as `Start` lowers the flag
    // again.
    if (m_tickList.empty() && !m_tickDone) {
        m_tickDone = true;
        OnTickDone();
    }
}

void FlowBase::TickGlobal(float dt)
{
    size_t index = 0;
    while (index < m_globalList.size()) {
        // The copy keeps the node alive through its own update, even if that update changes the
        // list.
        Shared<NodeBase> node = m_globalList[index];
        m_globalContext.Reset();
        bool finished = false;
        if (IsInPlayerView(*node) || node->isLogicDone()) {
            finished = node->UpdateNode(dt, m_globalContext);
        }
        if (finished) {
            m_globalList[index] = m_globalList.back();
            m_globalList.pop_back();
        } else {
            ++index;
        }
    }
}

void FlowBase::MarkDone()
{
    // Lowered first, so that a node which calls `Start` or `Restart` while being ended has no
    // effect.
    m_prepared = false;
    for (const NodeList* nodes : {&m_nodesInChain, &m_globalList}) {
        for (const Shared<NodeBase>& node : *nodes) {
            Guarded(*node, "end", [&] { node->DeactForEnd(); });
        }
    }
    Clear();
}

void FlowBase::Restart()
{
    if (!m_prepared) {
        return;
    }
    // Lowers `m_begin`, without which `Start` would return at once, but keeps the chain and the
    // start node for the replay.
    Reset();
    for (const Shared<NodeBase>& node : m_nodesInChain) {
        Guarded(*node, "prepare for a replay", [&] { node->PrepareForReplay(); });
    }
    Start();
}

void FlowBase::AddGlobalNode(const Shared<NodeBase>& node)
{
    // The flow may take a global node before any Init, so the contexts are bound here as well.
    BindContexts();
    node->SetFlow(weak_from_this());
    Guarded(*node, "prepare for a replay", [&] { node->PrepareForReplay(); });
    node->Impulse("", m_globalContext);
    m_globalList.push_back(node);
}

void FlowBase::MarkNodesDone(const NodeList& nodes, const std::vector<int32_t>& finished)
{
    for (const Shared<NodeBase>& node : nodes) {
        if (std::find(finished.begin(), finished.end(), node->ID()) != finished.end()) {
            node->MarkDone();
        }
    }
}

// Marks the nodes whose ids are in `finished`; the active ids have no influence. Ids that match no
// node are passed over.
void FlowBase::ResetNodesState(const std::vector<int32_t>& finished, const std::vector<int32_t>& /*active*/)
{
    MarkNodesDone(m_nodesInChain, finished);
    MarkNodesDone(m_globalList, finished);
}

void FlowBase::Reset()
{
    m_tickList.clear();
    m_nextTurn.clear();
    m_globalList.clear();
    m_begin = false;
}

// Unlike `Reset`, it also forgets the graph itself, so a replay is no longer possible without
// Init.
void FlowBase::Clear()
{
    Reset();
    m_nodesInChain.clear();
    m_beginNode = nullptr;
    m_identity = 0;
    m_totalWeight = 0;
}

void FlowBase::MoveContent(NodeList& to, const NodeList& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

int32_t FlowBase::AddNotifyWhenNodeActive(FunNotifyFlowNode observer)
{
    // Both observer lists draw on one counter, so an id never stands for an observer in each of
    // them.
    m_notifyWhenNodeActive.push_back({++m_lastObserverId, std::move(observer)});
    return m_lastObserverId;
}

int32_t FlowBase::AddNotifyWhenNodeDone(FunNotifyFlowNode observer)
{
    m_notifyWhenNodeDone.push_back({++m_lastObserverId, std::move(observer)});
    return m_lastObserverId;
}

void FlowBase::Notify(std::vector<Observer>& observers, NodeBase& node)
{
    // An observer may remove itself or another while it is told.
    for (size_t i = 0; i < observers.size(); ++i) {
        // The call is copied out first, since removing or adding an observer during it could
        // destroy or move the stored one.
        FunNotifyFlowNode call = observers[i].call;
        call(*this, node);
    }
}

} // namespace TansyGame::Flow
