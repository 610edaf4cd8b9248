#pragma once

#include "engine/core/types/Member.h"
#include "engine/core/types/Register.h"
#include "game/battle/flow/FlowNode.h"

#include <span>

/// Lets graph files name a node kind. It stands in the kind's source file, inside its namespace.
#define FLOW_NODE_KIND(Class)                                                                                          \
    [[maybe_unused]] static const bool ENGINE_JOIN(kFlowNodeKind, __COUNTER__) =                                       \
        ::TansyGame::Flow::NodeKinds::Register<Class>()

namespace TansyGame::Flow {

/// The node kinds that a graph file may name: nothing else is ever made from a file.
namespace NodeKinds {

struct Kind {
    std::string_view name;
    /// A node of the kind with the stored fields that `fields` names; throws Engine::ValueError on a field that the
    /// kind lacks or a value that does not fit.
    Engine::Shared<NodeBase> (*make)(const Engine::Value& fields);
};

/// To be called while the program loads. A second kind of one name throws.
bool Add(const Kind& kind);

template <class T>
bool Register()
{
    return Add({T::kKind, [](const Engine::Value& fields) -> Engine::Shared<NodeBase> {
                    Engine::Shared<T> node = Engine::MakeShared<T>();
                    if (!fields.isNull()) {
                        Engine::WriteFields(Engine::Instance(Engine::TypeOf<T>(), node.get()), fields);
                    }
                    return node;
                }});
}

/// Null for a kind that no source file has registered.
const Kind* Find(std::string_view name);

} // namespace NodeKinds

} // namespace TansyGame::Flow
