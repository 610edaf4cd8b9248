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

class OutputBoolNode final : public NodeBase {
    FLOW_NODE(OutputBoolNode, NodeBase);

public:
    bool OnGetOutputDataBool(std::string_view port) override;
    Engine::Value ToJson() override;
    int64_t GetNodeHashCode() const override;

    bool m_result = false;
};

class OutputIntNode final : public NodeBase {
    FLOW_NODE(OutputIntNode, NodeBase);

public:
    int64_t OnGetOutputDataInt(std::string_view port) override;
    Engine::Value ToJson() override;
    int64_t GetNodeHashCode() const override;

    int64_t m_number = 0;
};

class OutputFloatNode final : public NodeBase {
    FLOW_NODE(OutputFloatNode, NodeBase);

public:
    double OnGetOutputDataFloat(std::string_view port) override;
    Engine::Value ToJson() override;
    int64_t GetNodeHashCode() const override;

    double m_number = 0;
};

} // namespace TansyGame::Flow
