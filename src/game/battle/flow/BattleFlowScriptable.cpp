/*
 * Turns the stored description of a flow graph into linked nodes, and prints the result as JSON.
 * Reading takes two passes: the first makes each node with its ports and queues the links its
 * outputs name, the second connects them, so an output may point to a node further down the list.
 * A fault in the description ends the reading with a FlowGraphError that names the node where it
 * can. The nodes are built in local lists and reach the asset once the whole graph has been
 * accepted.
 */
#include "game/battle/flow/BattleFlowScriptable.h"

#include "engine/core/types/Register.h"
#include "engine/platform/Json.h"
#include "game/battle/flow/FlowNodeKinds.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

namespace TansyGame {

using namespace Flow;
using Engine::Shared;
using Engine::Value;

ENGINE_REGISTER(BattleFlowScriptable)
{
    type.Property("nodes", &BattleFlowScriptable::description, &BattleFlowScriptable::SetDescription);
}

namespace {

// What every node may give besides its kind's stored fields.
constexpr std::array kNodeKeys{"kind", "id", "version", "weight", "global", "inputs", "outputs"};

// Names must match exactly, case included. `None` has no name here, because an impulse port is
// written by leaving `type` out.
constexpr std::array<std::pair<std::string_view, PortDataType>, 4> kDataTypes{{
    {"bool", PortDataType::Bool},
    {"long", PortDataType::Long},
    {"double", PortDataType::Double},
    {"string", PortDataType::String},
}};

// Being noreturn, it can end a function that must return a value, and code after a failed check
// needs no else branch. The arguments are formatted before the throw, so the error owns its text.
template <class... Args>
[[noreturn]] void Refuse(fmt::format_string<Args...> format, Args&&... args)
{
    throw FlowGraphError(fmt::format(format, std::forward<Args>(args)...));
}

/// An output's link, waiting until every node exists.
struct Link {
    Shared<NodeBase> from;
    Shared<NodePort> port;
    // Kept at 64 bits so that a huge id stays unknown: cut to 32 bits, 4294967297 would become 1
    // and link to the wrong node.
    int64_t toNode;
    std::string toPort;
};

PortDataType DataTypeOf(const Value& port, int32_t node)
{
    const Value* type = port.Find("type");
    if (!type) {
        return PortDataType::None;
    }
    for (const auto& [name, dataType] : kDataTypes) {
        if (type->isString() && type->AsString() == name) {
            return dataType;
        }
    }
    // Reached by an unknown name and by a type that is no string at all; its text form goes into
    // the message.
    Refuse("node {0}: a port's type is bool, long, double or string, not {1}", node, type->ToString());
}

/// A port is its name alone, which makes an impulse port, or a table of `name`, `type` and, on an output, `to`.
void ReadPorts(const Shared<NodeBase>& node, const Value* ports, PortType side, std::vector<Link>& links)
{
    // Null means that the node's table leaves this side out, which is allowed and adds nothing.
    if (!ports) {
        return;
    }
    if (!ports->isList()) {
        Refuse("node {0}: its ports are a list", node->ID());
    }
    PortList& list = side == PortType::Input ? node->inputs() : node->outputs();
    for (const Value& entry : ports->AsList()) {
        const Value& name = entry.isString() ? entry : entry["name"];
        if (!name.isString() || name.AsString().empty()) {
            Refuse("node {0}: a port needs a name", node->ID());
        }
        // A bare name has no fields to look in, so it is an impulse port without asking for a
        // type.
        const PortDataType type = entry.isString() ? PortDataType::None : DataTypeOf(entry, node->ID());
        Shared<NodePort> port = Engine::MakeShared<NodePort>(name.AsString(), side, type);
        list.push_back(port);
        const Value* to = entry.isMap() ? entry.Find("to") : nullptr;
        if (!to) {
            continue;
        }
        if (side == PortType::Input) {
            Refuse("node {0}: links are given on outputs, not on the input \"{1}\"", node->ID(), name.AsString());
        }
        // The size is tested before the two elements are read. A link of 3 and "In" leads to the
        // input "In" of node 3; whether that exists is checked later, in `Connect`.
        if (!to->isList() || to->size() != 2 || !(*to)[0].isNumber() || !(*to)[1].isString()) {
            Refuse("node {0}: the output \"{1}\" links to {{node id, port name}}", node->ID(), name.AsString());
        }
        links.push_back({node, port, (*to)[0].AsInteger(), (*to)[1].AsString()});
    }
}

Shared<NodeBase> ReadNode(const Value& entry, std::vector<Link>& links)
{
    if (!entry.isMap()) {
        Refuse("a node is a table of fields, not {0}", entry.ToString());
    }
    const Value& id = entry["id"];
    // The range is checked on the 64-bit value, before the cast to int32_t below could change it.
    if (!id.isNumber() || id.AsInteger() < 1 || id.AsInteger() > INT32_MAX) {
        Refuse("a node needs an id of 1 or more, not {0}", id.ToString());
    }
    const Value& kindName = entry["kind"];
    const NodeKinds::Kind* kind = kindName.isString() ? NodeKinds::Find(kindName.AsString()) : nullptr;
    if (!kind) {
        Refuse("node {0}: there is no node kind \"{1}\"", id.AsInteger(),
               kindName.isString() ? kindName.AsString() : kindName.ToString());
    }
    // What is left after the common keys belongs to the kind. For a MapExpInitNode with `id` 3 and
    // `m_expCount` 20, just `m_expCount` is handed to the maker.
    Value fields = Value::Map();
    for (const Value::Entry& member : entry.AsMap()) {
        if (std::find(kNodeKeys.begin(), kNodeKeys.end(), member.key) == kNodeKeys.end()) {
            fields.Set(member.key, member.value);
        }
    }
    Shared<NodeBase> node;
    // Errors from the kind's fields and from the common values know nothing of the graph, so they
    // are turned into a FlowGraphError with the node's id and kind.
    try {
        node = kind->make(fields);
        node->SetID(static_cast<int32_t>(id.AsInteger()));
        node->SetVersion(static_cast<int32_t>(entry["version"].IntegerOr(0)));
        node->SetWeightValue(static_cast<int32_t>(entry["weight"].IntegerOr(0)));
        node->SetGlobalNode(entry["global"].BoolOr(false));
    } catch (const Engine::ValueError& error) {
        Refuse("node {0} ({1}): {2}", id.AsInteger(), kind->name, error.what());
    }
    // The id has to be set by now, since the messages of `ReadPorts` take it from the node. The
    // call stands outside the try block because its own refusals already name the node.
    ReadPorts(node, entry.Find("inputs"), PortType::Input, links);
    ReadPorts(node, entry.Find("outputs"), PortType::Output, links);
    return node;
}

void Connect(const NodeList& nodes, const Link& link)
{
    const auto target = std::find_if(nodes.begin(), nodes.end(),
                                     [&](const Shared<NodeBase>& node) { return node->ID() == link.toNode; });
    if (target == nodes.end()) {
        Refuse("node {0}: the output \"{1}\" links to node {2}, which does not exist", link.from->ID(),
               link.port->portName(), link.toNode);
    }
    // The lookup takes the output's nature along with the name, so a data output asks for a data
    // input and an impulse output for an impulse input.
    Shared<NodePort> input = (*target)->GetInputPort(link.toPort, link.port->isDataPort());
    if (!input) {
        Refuse("node {0}: the output \"{1}\" links to node {2}, which has no such input \"{3}\"", link.from->ID(),
               link.port->portName(), link.toNode, link.toPort);
    }
    // Impulses from several outputs may meet at one input, but a value comes from one place.
    if (input->isConnected() && input->isDataPort()) {
        Refuse("node {0}: the data input \"{1}\" takes one link only", link.toNode, link.toPort);
    }
    link.port->LinkToInput(input);
    // An impulse input shared by several outputs keeps the back link it already has; each output
    // still has its own link to the input.
    if (!input->isConnected()) {
        input->LinkToOutput(link.port);
    }
    // The link calls return nothing that is used here, so a refused pairing shows up as a port
    // that is still unconnected.
    if (!link.port->isConnected() || !input->isConnected()) {
        Refuse("node {0}: the output \"{1}\" and the input \"{2}\" of node {3} carry different types", link.from->ID(),
               link.port->portName(), link.toPort, link.toNode);
    }
}

} // namespace

NodeList BattleFlowScriptable::ReadNodes(const Value& description)
{
    if (!description.isList()) {
        Refuse("a flow graph is a list of nodes");
    }
    NodeList nodes;
    std::vector<Link> links;
    for (const Value& entry : description.AsList()) {
        Shared<NodeBase> node = ReadNode(entry, links);
        // Ids must be unique because `Connect` takes the first node that matches.
        for (const Shared<NodeBase>& other : nodes) {
            if (other->ID() == node->ID()) {
                Refuse("two nodes have the id {0}", node->ID());
            }
        }
        nodes.push_back(node);
        // At this point the node has its fields and ports, but no links yet, not even to nodes
        // read before it.
        node->OnAfterDeserialize();
    }
    for (const Link& link : links) {
        Connect(nodes, link);
    }
    return nodes;
}

void BattleFlowScriptable::SetDescription(const Value& description)
{
    // The reading may throw, so it comes first: until it succeeds, both the old nodes and the old
    // description stay, and the two keep matching.
    m_nodes = ReadNodes(description);
    m_byteData = description;
}

int64_t BattleFlowScriptable::GetFlowHashCode() const
{
    int64_t hash = 0;
    for (const Shared<NodeBase>& node : m_nodes) {
        // The order of the nodes has no effect, and different graphs can share a hash: 5 and 6
        // give 7, and a further node with 3 leaves it at 7.
        hash |= node->GetNodeHashCode();
    }
    return hash;
}

std::string BattleFlowScriptable::Print() const
{
    Value nodes = Value::List();
    for (const Shared<NodeBase>& node : m_nodes) {
        // Printed from the built nodes and not from the stored description, so it shows what was
        // understood from it.
        nodes.Add(node->ToJson());
    }
    Value printed = Value::Map();
    printed.Set("nodes", std::move(nodes));
    printed.Set("hashCode", GetFlowHashCode());
    return Engine::Json::Write(printed);
}

} // namespace TansyGame
