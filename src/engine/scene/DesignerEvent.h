#pragma once

#include "engine/core/Event.h"
#include "engine/core/types/Codec.h"
#include "engine/core/types/Member.h"

#include <span>
#include <string>
#include <vector>

namespace Engine {

/// One authored call of a designer event: a registered method of an object, by name, given the event's own arguments
/// or one that was fixed when the call was authored.
///
/// `method` is "Name", searched on the target and then on the components of its object, or "Type.Name" for the method
/// of the first component of that type (or one derived from it) on the target's object.
struct DesignerCall {
    ENGINE_STRUCT(DesignerCall);

    Ref<Object> target;
    std::string method;
    /// Null: the event's arguments are passed. A method without parameters is called without any.
    Value argument;

    /// What the method returns, null for nothing. Throws ValueError when the method is not there or the arguments do
    /// not fit it.
    Value Call(std::span<const Value> arguments) const;
};

/// An event that designers bind in templates, with the listeners that code adds beside. The authored calls run first,
/// in their order, then the listeners; each in a Guard, so that one that fails is logged and the others still run.
/// A call whose target is gone is skipped. Copies take the authored calls and none of the listeners.
template <class... Args>
class DesignerEvent {
public:
    DesignerEvent() = default;
    DesignerEvent(const DesignerEvent& other) : calls(other.calls) {}
    DesignerEvent& operator=(const DesignerEvent& other)
    {
        calls = other.calls;
        return *this;
    }

    /// Whether anything was bound when it was authored.
    bool hasCalls() const { return !calls.empty(); }
    bool hasListeners() const { return static_cast<bool>(listeners); }

    void Invoke(Args... args) const
    {
        if (!calls.empty()) {
            const std::vector<DesignerCall> running = calls;
            const Value passed[] = {ToValue(args)..., Value()};
            for (const DesignerCall& call : running) {
                if (call.target) {
                    Guard([&] { call.Call(std::span(passed, sizeof...(Args))); });
                }
            }
        }
        listeners.Raise(args...);
    }

    std::vector<DesignerCall> calls;
    Event<Args...> listeners;
};

template <class... Args>
struct Codec<DesignerEvent<Args...>> {
    static constexpr Shape kShape{Shape::Kind::List, nullptr, &Codec<DesignerCall>::kShape};
    static Value Write(const DesignerEvent<Args...>& event) { return ToValue(event.calls); }
    static void Read(const Value& value, DesignerEvent<Args...>& event)
    {
        Codec<std::vector<DesignerCall>>::Read(value, event.calls);
    }
    static void Remap(DesignerEvent<Args...>& event, const CloneMap& map) { RemapReferences(event.calls, map); }
};

} // namespace Engine
