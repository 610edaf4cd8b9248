#pragma once

#include "game/battle/flow/FlowNode.h"

namespace TansyGame::Flow {

/// Where a flow begins: any impulse readies it, and its update fires "Out".
class EnterNode final : public NodeBase {
    FLOW_NODE(EnterNode, NodeBase);

public:
    void MarkDone() override;
    void DeactForEnd() override;
    void OnImpulse(std::string_view port, FlowContext& ctx) override;
    bool OnNodeUpdate(float dt, FlowContext& ctx) override;

private:
    bool m_ready = false;
};

/// Fans one impulse out: fires "1", "2", … up to `outPutCount`, in that order.
class ParallelNode final : public NodeBase {
    FLOW_NODE(ParallelNode, NodeBase);

public:
    static constexpr int32_t PORT_MIN = 2;
    static constexpr int32_t PORT_MAX = 3;

    void MarkDone() override;
    void DeactForEnd() override;
    void OnImpulse(std::string_view port, FlowContext& ctx) override;
    bool OnNodeUpdate(float dt, FlowContext& ctx) override;

    int32_t outPutCount = PORT_MIN;

private:
    bool m_ready = false;
};

/// Fires "Out" once impulses have come on both "1" and "2".
class AndNode final : public NodeBase {
    FLOW_NODE(AndNode, NodeBase);

public:
    void DeactForEnd() override;
    void OnImpulse(std::string_view port, FlowContext& ctx) override;
    bool OnNodeUpdate(float dt, FlowContext& ctx) override;

    bool condition1() const { return m_condition1; }
    bool condition2() const { return m_condition2; }

private:
    bool m_condition1 = false;
    bool m_condition2 = false;
};

/// Fires "Out" after the first impulse on "1" or "2"; only the first impulse counts. A first impulse on any other port
/// leaves it waiting for ever.
class OrNode final : public NodeBase {
    FLOW_NODE(OrNode, NodeBase);

public:
    void DeactForEnd() override;
    void OnImpulse(std::string_view port, FlowContext& ctx) override;
    bool OnNodeUpdate(float dt, FlowContext& ctx) override;

    bool condition1() const { return m_condition1; }
    bool condition2() const { return m_condition2; }

private:
    bool m_ready = false;
    bool m_condition1 = false;
    bool m_condition2 = false;
};

/// "r" is "c_1" and "c_2"; both are pulled.
class CheckAndNode final : public NodeBase {
    FLOW_NODE(CheckAndNode, NodeBase);

public:
    bool OnGetOutputDataBool(std::string_view port) override;
};

/// "r" is "c_1" or "c_2"; both are pulled.
class CheckOrNode final : public NodeBase {
    FLOW_NODE(CheckOrNode, NodeBase);

public:
    bool OnGetOutputDataBool(std::string_view port) override;
};

/// A value that the graph file stores, given on the data port "r" to a node that asks for its kind: `bool`, `int64_t`
/// or `double`. Any other port, or a question of another kind, gets the kind's zero. The text form adds the value as
/// "data", and the hash holds it as `HashedValue` gives it.
template <class Value>
class OutputNode : public NodeBase {
public:
    ENGINE_STRUCT(OutputNode, NodeBase);

    bool OnGetOutputDataBool(std::string_view port) override;
    int64_t OnGetOutputDataInt(std::string_view port) override;
    double OnGetOutputDataFloat(std::string_view port) override;
    Engine::Value ToJson() override;
    int64_t GetNodeHashCode() const override;

    /// The file's `m_result` of a flag, `m_number` of a number.
    Value m_value{};

private:
    template <class Asked>
    Asked Given(std::string_view port) const;
};

extern template class OutputNode<bool>;
extern template class OutputNode<int64_t>;
extern template class OutputNode<double>;

class OutputBoolNode final : public OutputNode<bool> {
    FLOW_NODE(OutputBoolNode, OutputNode<bool>);
};

class OutputIntNode final : public OutputNode<int64_t> {
    FLOW_NODE(OutputIntNode, OutputNode<int64_t>);
};

class OutputFloatNode final : public OutputNode<double> {
    FLOW_NODE(OutputFloatNode, OutputNode<double>);
};

} // namespace TansyGame::Flow
