/*
 * Provides the nodes that steer control and supply values in a graph. The control nodes split
 * their work: `OnImpulse` just records what arrived, and a later `OnNodeUpdate` fires the outputs
 * and reports the node finished. The check nodes hold no result and compute it from their data
 * inputs when asked, while the output nodes hand out a stored value. `DeactForEnd` clears the
 * recorded flags, so a kind that gains a flag must clear it there as well.
 */
#include "game/battle/flow/LogicNodes.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/types/Register.h"
#include "game/battle/flow/FlowNodeKinds.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include <fmt/format.h>

namespace TansyGame::Flow {

namespace {

constexpr std::string_view kResult = "r";
constexpr std::string_view kFirst = "1";
constexpr std::string_view kSecond = "2";

// Shifts as unsigned, so that a negative value or lost high bits are no signed overflow. A base of
// 52 with value 1 gives 53 << 2 = 212.
int64_t WithValue(int64_t base, int64_t value)
{
    return static_cast<int64_t>(static_cast<uint64_t>(base | value) << 2);
}

} // namespace

FLOW_NODE_KIND(EnterNode);
FLOW_NODE_KIND(ParallelNode);
FLOW_NODE_KIND(AndNode);
FLOW_NODE_KIND(OrNode);
FLOW_NODE_KIND(CheckAndNode);
FLOW_NODE_KIND(CheckOrNode);
FLOW_NODE_KIND(OutputBoolNode);
FLOW_NODE_KIND(OutputIntNode);
FLOW_NODE_KIND(OutputFloatNode);

// Leaves the node looking as if its impulse had come; `DeactForEnd` takes that back.
void EnterNode::MarkDone()
{
    NodeBase::MarkDone();
    m_ready = true;
}

void EnterNode::DeactForEnd()
{
    NodeBase::DeactForEnd();
    m_ready = false;
}

// An impulse on any port will do, unlike in `ParallelNode`, which listens to "In" alone.
void EnterNode::OnImpulse(std::string_view /*port*/, FlowContext& /*ctx*/)
{
    m_ready = true;
}

bool EnterNode::OnNodeUpdate(float /*dt*/, FlowContext& ctx)
{
    // Returning false keeps the node unfinished, so that it is asked again on a later update.
    if (!m_ready) {
        return false;
    }
    ImpulseOutPort(OUT, ctx);
    return true;
}

ENGINE_REGISTER(ParallelNode)
{
    type.Field("outPutCount", &ParallelNode::outPutCount);
}

void ParallelNode::MarkDone()
{
    NodeBase::MarkDone();
    m_ready = true;
}

void ParallelNode::DeactForEnd()
{
    NodeBase::DeactForEnd();
    m_ready = false;
}

void ParallelNode::OnImpulse(std::string_view port, FlowContext& /*ctx*/)
{
    if (port == IN) {
        m_ready = true;
    }
}

bool ParallelNode::OnNodeUpdate(float /*dt*/, FlowContext& ctx)
{
    if (!m_ready) {
        return false;
    }
    // Outputs are named by number from 1: a count of 3 fires "1", "2" and "3" in that order, each
    // peer taking its impulse before the next is fired. A number without a port is passed over,
    // and a count of 0 fires nothing but still finishes the node.
    for (int32_t output = 1; output <= outPutCount; ++output) {
        ImpulseOutPort(fmt::format("{0}", output), ctx);
    }
    return true;
}

void AndNode::DeactForEnd()
{
    NodeBase::DeactForEnd();
    m_condition1 = false;
    m_condition2 = false;
}

// The two impulses may come in either order and in different ticks, as each flag stays set. A
// second impulse on "1" does not stand in for "2".
void AndNode::OnImpulse(std::string_view port, FlowContext& /*ctx*/)
{
    if (port == kFirst) {
        m_condition1 = true;
    } else if (port == kSecond) {
        m_condition2 = true;
    }
}

bool AndNode::OnNodeUpdate(float /*dt*/, FlowContext& ctx)
{
    if (!m_condition1 || !m_condition2) {
        return false;
    }
    ImpulseOutPort(OUT, ctx);
    return true;
}

void OrNode::DeactForEnd()
{
    NodeBase::DeactForEnd();
    m_ready = false;
    m_condition1 = false;
    m_condition2 = false;
}

void OrNode::OnImpulse(std::string_view port, FlowContext& /*ctx*/)
{
    // The first impulse decides; later ones are dropped, so the flags keep showing which input
    // came first.
    if (m_ready) {
        return;
    }
    m_ready = true;
    m_condition1 = port == kFirst;
    m_condition2 = port == kSecond;
}

bool OrNode::OnNodeUpdate(float /*dt*/, FlowContext& ctx)
{
    if (!m_ready || !(m_condition1 || m_condition2)) {
        return false;
    }
    ImpulseOutPort(OUT, ctx);
    return true;
}

bool CheckAndNode::OnGetOutputDataBool(std::string_view port)
{
    if (port != kResult) {
        return false;
    }
    // Both inputs are pulled before they are combined, so the second peer is asked even when the
    // first gives false. An unlinked input reads as false and makes the result false.
    const bool first = GetDataBool("c_1");
    const bool second = GetDataBool("c_2");
    return first && second;
}

bool CheckOrNode::OnGetOutputDataBool(std::string_view port)
{
    if (port != kResult) {
        return false;
    }
    // Both peers are asked here too; with one input unlinked the result is the other's value.
    const bool first = GetDataBool("c_1");
    const bool second = GetDataBool("c_2");
    return first || second;
}

namespace {

/// What a node's hash holds of its stored value.
int64_t HashedValue(bool value)
{
    // False is 2 and not 0, because a 0 would leave the base unchanged in the OR. On a base of 52,
    // true gives 212 and false 216.
    return value ? 1 : 2;
}

int64_t HashedValue(int64_t value)
{
    return value;
}

// Narrowing to float comes first, so 16777217.0 hashes like 16777216.0.
int64_t HashedValue(double value)
{
    // Positive infinity hashes as the lowest whole number, and every other value as its floor, within 32 bits.
    const auto single = static_cast<float>(value);
    // The floor of -0.5 is -1, whose bits are all set: `WithValue` then returns -4 whatever the
    // base.
    return single == std::numeric_limits<float>::infinity() ? std::numeric_limits<int32_t>::min()
                                                            : Engine::FloorToInt(single);
}

} // namespace

template <class Value>
template <class Asked>
Asked OutputNode<Value>::Given(std::string_view port) const
{
    // Answers only in the node's own type. A whole-number node asked for a double gives 0, not its
    // number converted.
    if constexpr (std::is_same_v<Asked, Value>) {
        return port == kResult ? m_value : Asked{};
    } else {
        return Asked{};
    }
}

template <class Value>
bool OutputNode<Value>::OnGetOutputDataBool(std::string_view port)
{
    return Given<bool>(port);
}

template <class Value>
int64_t OutputNode<Value>::OnGetOutputDataInt(std::string_view port)
{
    return Given<int64_t>(port);
}

template <class Value>
double OutputNode<Value>::OnGetOutputDataFloat(std::string_view port)
{
    return Given<double>(port);
}

template <class Value>
Engine::Value OutputNode<Value>::ToJson()
{
    Engine::Value json = NodeBase::ToJson();
    // The text form calls the value "data", whereas graph files store it under the field names
    // registered below.
    json.Set("data", m_value);
    return json;
}

template <class Value>
int64_t OutputNode<Value>::GetNodeHashCode() const
{
    return WithValue(NodeBase::GetNodeHashCode(), HashedValue(m_value));
}

// The member bodies live in this source file, so each value type has to be instantiated here. A
// new one also needs a `HashedValue` that takes it.
template class OutputNode<bool>;
template class OutputNode<int64_t>;
template class OutputNode<double>;

ENGINE_REGISTER(OutputBoolNode)
{
    // The bool is stored as "m_result", the two number kinds as "m_number"; renaming one breaks
    // graph files that use it.
    type.Field("m_result", &OutputBoolNode::m_value);
}

ENGINE_REGISTER(OutputIntNode)
{
    type.Field("m_number", &OutputIntNode::m_value);
}

ENGINE_REGISTER(OutputFloatNode)
{
    type.Field("m_number", &OutputFloatNode::m_value);
}

} // namespace TansyGame::Flow
