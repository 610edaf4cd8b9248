/*
 * Carries control and values between linked nodes. Control is pushed: `ImpulseOutPort` runs the
 * peer's `OnImpulse` at once and lists the peer in the context, and its own work waits for
 * `UpdateNode`. Values are pulled: a `GetData` call asks the node behind a data input, which may
 * pull from its own inputs in turn. Both paths go from a port to its peer and on to that peer's
 * host, so `OnAfterDeserialize` has to set the hosts before a link leads to a node.
 */
#include "game/battle/flow/FlowNode.h"

#include "game/battle/flow/FlowBase.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>

namespace TansyGame::Flow {

using Engine::Shared;
using OrvenKit::ULogFile::sharedInstance;

NodePort::NodePort(std::string fieldName, PortType type, PortDataType dataType, Engine::Weak<NodeBase> node)
    : m_portType(type), m_name(std::move(fieldName)), m_dataType(dataType), m_host(std::move(node))
{}

Shared<NodeBase> NodePort::ConnNode()
{
    // The cached node is returned without a look at the peer port, so whatever changes
    // `m_connPort` must also reset `m_connNode`.
    if (Shared<NodeBase> cached = m_connNode.Lock()) {
        return cached;
    }
    Shared<NodePort> peer = m_connPort.Lock();
    if (!peer) {
        return nullptr;
    }
    Shared<NodeBase> host = peer->Host();
    m_connNode = host;
    return host;
}

// Sets this side of the link alone; the input learns of its peer through its own `LinkToOutput`. A
// refused port leaves the present link as it was.
void NodePort::LinkToInput(const Shared<NodePort>& inputPort)
{
    if (inputPort && inputPort->m_dataType == m_dataType && !inputPort->isOutput() &&
        inputPort->m_portType != m_portType) {
        m_connPort = inputPort;
        // Drops the node of the former peer, which `ConnNode` would otherwise go on returning.
        m_connNode.reset();
    }
}

void NodePort::LinkToOutput(const Shared<NodePort>& outputPort)
{
    if (outputPort && outputPort->m_dataType == m_dataType && outputPort->isOutput() &&
        outputPort->m_portType != m_portType) {
        m_connPort = outputPort;
        m_connNode.reset();
    }
}

// Clears this side alone; a link that the peer holds back to this port stays.
void NodePort::DisConnecte()
{
    m_connPort.reset();
    m_connNode.reset();
}

// Resolves the host through the peer port each time and leaves the cache untouched, which keeps it
// const.
int32_t NodePort::GetConnectionID() const
{
    Shared<NodePort> peer = m_connPort.Lock();
    Shared<NodeBase> host = peer ? peer->Host() : nullptr;
    return host ? host->ID() : 0;
}

void NodeBase::OnAfterDeserialize()
{
    for (PortList* ports : {&m_inputs, &m_outputs}) {
        for (const Shared<NodePort>& port : *ports) {
            // `weak_from_this` yields a usable reference only once a `Shared` owns the node, so
            // this cannot be done in a constructor.
            port->SetHost(weak_from_this());
        }
    }
}

// Clears the active flags of the ports. Links and `m_isLogicDone` stay; the latter is lowered by
// `PrepareForBegin` or `PrepareForReplay`.
void NodeBase::DeactForEnd()
{
    ResetPortState(m_inputs);
    ResetPortState(m_outputs);
}

void NodeBase::Impulse(std::string_view port, FlowContext& ctx)
{
    if (m_isLogicDone) {
        return;
    }
    try {
        OnImpulse(port, ctx);
        // Observers hear of the impulse after `OnImpulse` has returned, so one that throws is
        // logged and not announced. What an observer throws is caught here too.
        if (Shared<FlowBase> owner = m_flow.Lock()) {
            owner->NotifyNodeActive(*this);
        }
    } catch (const std::exception& error) {
        sharedInstance().LogError("{0} {1} could not take an impulse on \"{2}\": {3}", kindName(), m_id, port,
                                  error.what());
    }
}

void NodeBase::ImpulseOutPort(std::string_view name, FlowContext& ctx)
{
    Shared<NodePort> port = GetOutputPort(name, false);
    if (!port) {
        return;
    }
    // Marked before the peer is looked up, so an output that leads nowhere still shows that it
    // fired.
    port->SetActive(true);
    Shared<NodeBase> peer = port->ConnNode();
    if (!peer) {
        return;
    }
    Shared<NodePort> peerPort = port->ConnPort();
    // Set before the impulse, so that the peer finds its port active inside `OnImpulse`.
    peerPort->SetActive(true);
    peer->Impulse(peerPort->portName(), ctx);
    NodeList& active = ctx.activeNodes();
    // A peer reached twice in one step, say through inputs "1" and "2" of a joining node, takes
    // both impulses but is listed once. It is listed even if it was already done or its
    // `OnImpulse` threw, since `Impulse` reports neither.
    if (std::find(active.begin(), active.end(), peer) == active.end()) {
        active.push_back(peer);
    }
}

bool NodeBase::UpdateNode(float dt, FlowContext& ctx)
{
    try {
        // While this runs the node does not yet count as done, so an impulse that comes back to it
        // during its own update is still accepted.
        if (!OnNodeUpdate(dt, ctx)) {
            return false;
        }
        // Raised before the observers are told, so that they see the node as done and further
        // impulses are ignored.
        m_isLogicDone = true;
        if (Shared<FlowBase> owner = m_flow.Lock()) {
            owner->NotifyNodeDone(*this);
        }
    } catch (const std::exception& error) {
        sharedInstance().LogError("{0} {1} failed in its update: {2}", kindName(), m_id, error.what());
    }
    // Also reached after a throw, so that the caller stops updating a failing node.
    return true;
}

namespace {

// Name and kind must both match, so an impulse port and a data port may share a name. The first
// match in list order wins; null when there is none.
Shared<NodePort> FindPort(const PortList& ports, std::string_view name, bool isDataPort)
{
    for (const Shared<NodePort>& port : ports) {
        if (port->portName() == name && port->isDataPort() == isDataPort) {
            return port;
        }
    }
    return nullptr;
}

/// The peer of the data input `name` and its port's name, when the types agree.
template <class T, class Read>
T Pull(const NodeBase& node, std::string_view name, PortDataType type, Read read)
{
    // The type asked for must be exactly the port's: a Long input read through `GetDataFloat`
    // gives 0, with no conversion.
    Shared<NodePort> port = node.GetInputPort(name, true);
    if (!port || port->dataType() != type) {
        return T{};
    }
    Shared<NodeBase> peer = port->ConnNode();
    if (!peer) {
        return T{};
    }
    // Nothing is cached, so each call asks the peer again. A throw becomes the default value
    // without a log line, so a caller cannot tell it from a real false, 0 or empty string.
    try {
        return read(*peer, port->ConnPort()->portName());
    } catch (const std::exception&) {
        return T{};
    }
}

} // namespace

Shared<NodePort> NodeBase::GetOutputPort(std::string_view name, bool isDataPort) const
{
    return FindPort(m_outputs, name, isDataPort);
}

Shared<NodePort> NodeBase::GetInputPort(std::string_view name, bool isDataPort) const
{
    return FindPort(m_inputs, name, isDataPort);
}

bool NodeBase::GetDataBool(std::string_view name)
{
    return Pull<bool>(*this, name, PortDataType::Bool,
                      [](NodeBase& peer, std::string_view port) { return peer.OnGetOutputDataBool(port); });
}

int64_t NodeBase::GetDataInt(std::string_view name)
{
    return Pull<int64_t>(*this, name, PortDataType::Long,
                         [](NodeBase& peer, std::string_view port) { return peer.OnGetOutputDataInt(port); });
}

double NodeBase::GetDataFloat(std::string_view name)
{
    return Pull<double>(*this, name, PortDataType::Double,
                        [](NodeBase& peer, std::string_view port) { return peer.OnGetOutputDataFloat(port); });
}

std::string NodeBase::GetDataString(std::string_view name)
{
    return Pull<std::string>(*this, name, PortDataType::String,
                             [](NodeBase& peer, std::string_view port) { return peer.OnGetOutputDataString(port); });
}

PortList NodeBase::GetPorts(const PortList& ports, bool isDataPort)
{
    PortList found;
    for (const Shared<NodePort>& port : ports) {
        if (port->isDataPort() == isDataPort) {
            found.push_back(port);
        }
    }
    return found;
}

// Gives one id per port in list order. An unlinked port writes 0 and is not skipped, so positions
// still match the ports: links to node 7, to none and to node 9 give [7, 0, 9].
Engine::Value NodeBase::PortsToJson(const PortList& ports)
{
    Engine::Value::List ids;
    for (const Shared<NodePort>& port : ports) {
        ids.emplace_back(port->GetConnectionID());
    }
    return Engine::Value(std::move(ids));
}

void NodeBase::ResetPortState(const PortList& ports)
{
    for (const Shared<NodePort>& port : ports) {
        port->SetActive(false);
    }
}

// With the ports gone, `ImpulseOutPort` on this node finds nothing to fire and the `GetData` calls
// return defaults.
void NodeBase::MarkGlobal()
{
    m_inputs.clear();
    m_outputs.clear();
    m_isGlobalNode = true;
}

Engine::Value NodeBase::ToJson()
{
    Engine::Value json(Engine::Value::Map{});
    json.Set("version", m_version);
    json.Set("id", m_id);
    json.Set("nodeType", kindName());
    json.Set("inputs", PortsToJson(GetPorts(m_inputs, false)));
    json.Set("outputs", PortsToJson(GetPorts(m_outputs, false)));
    // The data lists appear only when the node has such ports, while "inputs" and "outputs" are
    // written even when empty.
    if (PortList data = GetPorts(m_inputs, true); !data.empty()) {
        json.Set("dataInputs", PortsToJson(data));
    }
    if (PortList data = GetPorts(m_outputs, true); !data.empty()) {
        json.Set("dataOutputs", PortsToJson(data));
    }
    return json;
}

int64_t NodeBase::GetNodeHashCode() const
{
    // Computed in 32 bits, then widened with its sign.
    const auto inputs = static_cast<uint32_t>(m_inputs.size());
    const auto outputs = static_cast<uint32_t>(m_outputs.size());
    // Added as unsigned, so that an overflow wraps and is not undefined.
    const uint32_t own = static_cast<uint32_t>(m_version) + static_cast<uint32_t>(m_id);
    // Version 1, id 7, one input and two outputs give 1 | 8 | 4 = 13, shifted to 52. Different
    // nodes may share a hash, as the parts overlap in the OR.
    return static_cast<int32_t>((inputs | own | (outputs << 1)) << 2);
}

} // namespace TansyGame::Flow
