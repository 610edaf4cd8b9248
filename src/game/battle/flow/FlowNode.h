#pragma once

#include "engine/core/Shared.h"
#include "engine/core/Value.h"
#include "engine/core/types/Type.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TansyGame::Flow {

class FlowBase;
class FlowContext;
class NodeBase;

enum class PortType : int32_t { Input = 0, Output = 1 };

/// `None` is an impulse port, which carries no value.
enum class PortDataType : int32_t { None = 0, Bool = 1, Long = 2, Double = 3, String = 4 };

/// One port of a node. A port has at most one peer, in another node of the same graph; the graph's nodes own every
/// port, so the peer is held weakly.
class NodePort {
public:
    NodePort(std::string fieldName, PortType type, PortDataType dataType, Engine::Weak<NodeBase> node = {});

    bool isConnected() const { return !m_connPort.expired(); }
    bool isInput() const { return m_portType == PortType::Input; }
    bool isOutput() const { return m_portType == PortType::Output; }
    bool isDataPort() const { return m_dataType != PortDataType::None; }
    const std::string& portName() const { return m_name; }
    PortType portType() const { return m_portType; }
    PortDataType dataType() const { return m_dataType; }
    bool active() const { return m_active; }
    void SetActive(bool active) { m_active = active; }

    Engine::Shared<NodeBase> Host() const { return m_host.Lock(); }
    void SetHost(Engine::Weak<NodeBase> host) { m_host = std::move(host); }
    Engine::Shared<NodePort> ConnPort() const { return m_connPort.Lock(); }
    /// The peer port's node, cached on first use; null without a peer.
    Engine::Shared<NodeBase> ConnNode();

    /// Links to `inputPort` only when it is an input of the same data type and of the other kind than this port.
    void LinkToInput(const Engine::Shared<NodePort>& inputPort);
    /// Links to `outputPort` only when it is an output of the same data type and of the other kind than this port.
    void LinkToOutput(const Engine::Shared<NodePort>& outputPort);
    void DisConnecte();
    /// The id of the peer port's node; 0 without one.
    int32_t GetConnectionID() const;

private:
    PortType m_portType;
    std::string m_name;
    PortDataType m_dataType;
    Engine::Weak<NodePort> m_connPort;
    Engine::Weak<NodeBase> m_host;
    Engine::Weak<NodeBase> m_connNode;
    bool m_active = false;
};

using PortList = std::vector<Engine::Shared<NodePort>>;
using NodeList = std::vector<Engine::Shared<NodeBase>>;

/// What a node step gathers: the nodes that received an impulse during it.
class FlowContext {
public:
    explicit FlowContext(Engine::Weak<FlowBase> flow = {}) : m_flow(std::move(flow)) {}

    Engine::Shared<FlowBase> Flow() const { return m_flow.Lock(); }
    void SetFlow(Engine::Weak<FlowBase> flow) { m_flow = std::move(flow); }
    NodeList& activeNodes() { return m_activeNodes; }
    void Reset() { m_activeNodes.clear(); }

private:
    Engine::Weak<FlowBase> m_flow;
    NodeList m_activeNodes;
};

/// The first line of every node kind: `FLOW_NODE(BattleStartNode, NodeBase);`. A kind with stored fields lists them in
/// its source file with ENGINE_REGISTER, under the names that graph files give them; a graph file may name the kind
/// once its source file has `FLOW_NODE_KIND(BattleStartNode)` (FlowNodeKinds.h).
#define FLOW_NODE(Class, Base)                                                                                         \
public:                                                                                                                \
    ENGINE_STRUCT(Class, Base);                                                                                        \
    static constexpr std::string_view kKind = #Class;                                                                  \
    std::string_view kindName() const override                                                                         \
    {                                                                                                                  \
        return kKind;                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    static_assert(true)

/// A node of a flow graph. Control reaches a node as an impulse on one of its impulse ports; from then on the flow
/// updates it on every tick until its update reports that it has finished. Values are pulled through data ports when
/// they are asked for. Every kind listens on the impulse input "In" and fires the impulse output "Out".
class NodeBase : public std::enable_shared_from_this<NodeBase> {
public:
    ENGINE_STRUCT(NodeBase);

    static constexpr std::string_view IN = "In";
    static constexpr std::string_view OUT = "Out";

    NodeBase() = default;
    NodeBase(const NodeBase&) = delete;
    NodeBase& operator=(const NodeBase&) = delete;
    virtual ~NodeBase() = default;

    /// The kind's class name, as the graph file names it.
    virtual std::string_view kindName() const = 0;

    /// After loading: makes this node the host of all its ports.
    virtual void OnAfterDeserialize();
    virtual void MarkDone() { m_isLogicDone = true; }
    virtual void PrepareForBegin() { m_isLogicDone = false; }
    /// Kinds with flags of their own reset them here, and call this for the ports.
    virtual void DeactForEnd();
    virtual void PrepareForReplay() { m_isLogicDone = false; }
    virtual void OnImpulse(std::string_view /*port*/, FlowContext& /*ctx*/) {}
    /// True when the node has finished.
    virtual bool OnNodeUpdate(float /*dt*/, FlowContext& /*ctx*/) { return true; }
    virtual bool OnGetOutputDataBool(std::string_view /*port*/) { return false; }
    virtual int64_t OnGetOutputDataInt(std::string_view /*port*/) { return 0; }
    virtual std::string OnGetOutputDataString(std::string_view /*port*/) { return {}; }
    virtual double OnGetOutputDataFloat(std::string_view /*port*/) { return 0; }
    /// The node's text form: version, id, kind and where each port's link goes.
    virtual Engine::Value ToJson();
    virtual int64_t GetNodeHashCode() const;

    /// Ignored once the node has finished; what the node throws is logged.
    void Impulse(std::string_view port, FlowContext& ctx);
    /// Fires the impulse output `name` into its peer, which joins the context's active nodes.
    void ImpulseOutPort(std::string_view name, FlowContext& ctx);
    /// One update; true when the node has finished, or threw.
    bool UpdateNode(float dt, FlowContext& ctx);

    Engine::Shared<NodePort> GetOutputPort(std::string_view name, bool isDataPort) const;
    Engine::Shared<NodePort> GetInputPort(std::string_view name, bool isDataPort) const;
    /// Pulled through the data input `name`; the default when it is missing, of another type, unlinked, or throws.
    bool GetDataBool(std::string_view name);
    int64_t GetDataInt(std::string_view name);
    double GetDataFloat(std::string_view name);
    std::string GetDataString(std::string_view name);

    static PortList GetPorts(const PortList& ports, bool isDataPort);
    static Engine::Value PortsToJson(const PortList& ports);
    static void ResetPortState(const PortList& ports);

    /// Makes the node global: it runs beside the chain from the start of the flow, and has no ports.
    void MarkGlobal();

    int32_t ID() const { return m_id; }
    void SetID(int32_t id) { m_id = id; }
    int32_t version() const { return m_version; }
    void SetVersion(int32_t version) { m_version = version; }
    int32_t weightValue() const { return m_weightValue; }
    void SetWeightValue(int32_t weight) { m_weightValue = weight; }
    bool isGlobalNode() const { return m_isGlobalNode; }
    void SetGlobalNode(bool global) { m_isGlobalNode = global; }
    bool isLogicDone() const { return m_isLogicDone; }
    PortList& inputs() { return m_inputs; }
    PortList& outputs() { return m_outputs; }
    const PortList& inputs() const { return m_inputs; }
    const PortList& outputs() const { return m_outputs; }

    Engine::Shared<FlowBase> flow() const { return m_flow.Lock(); }
    void SetFlow(Engine::Weak<FlowBase> flow) { m_flow = std::move(flow); }

protected:
    int32_t m_version = 0;
    int32_t m_id = 0;
    PortList m_inputs;
    PortList m_outputs;
    int32_t m_weightValue = 0;
    bool m_isGlobalNode = false;
    bool m_isLogicDone = false;
    Engine::Weak<FlowBase> m_flow;
};

} // namespace TansyGame::Flow
