#pragma once

#include "engine/scene/DesignerEvent.h"

#include <array>
#include <cstdint>
#include <string>

namespace GOUtility {

// The events that designers bind on the kit's components, by their arguments.
using EngineEvent_Single = Engine::DesignerEvent<float>;
using EngineEvent_Object_Single = Engine::DesignerEvent<Engine::Ref<Engine::Object>, float>;
using EngineEvent_Boolean = Engine::DesignerEvent<bool>;
using EngineEvent_Object = Engine::DesignerEvent<Engine::Ref<Engine::Object>>;
using EngineEvent_IntPtr = Engine::DesignerEvent<intptr_t>;
using EngineEvent_String = Engine::DesignerEvent<std::string>;

/// A call's arguments and its result: the arguments first, the result's type last.
template <class... Types>
struct EngineFuncArgs;

template <class TReturn>
struct EngineFuncArgs<TReturn> {
    std::array<Engine::Value, 0> arguments() const { return {}; }
    void Clear() { *this = {}; }

    TReturn ret{};
};

template <class T, class TReturn>
struct EngineFuncArgs<T, TReturn> {
    std::array<Engine::Value, 1> arguments() const { return {Engine::ToValue(arg0)}; }
    void Clear() { *this = {}; }

    T arg0{};
    TReturn ret{};
};

template <class T0, class T1, class TReturn>
struct EngineFuncArgs<T0, T1, TReturn> {
    std::array<Engine::Value, 2> arguments() const { return {Engine::ToValue(arg0), Engine::ToValue(arg1)}; }
    void Clear() { *this = {}; }

    T0 arg0{};
    T1 arg1{};
    TReturn ret{};
};

template <class T0, class T1, class T2, class TReturn>
struct EngineFuncArgs<T0, T1, T2, TReturn> {
    std::array<Engine::Value, 3> arguments() const
    {
        return {Engine::ToValue(arg0), Engine::ToValue(arg1), Engine::ToValue(arg2)};
    }
    void Clear() { *this = {}; }

    T0 arg0{};
    T1 arg1{};
    T2 arg2{};
    TReturn ret{};
};

template <class T0, class T1, class T2, class T3, class TReturn>
struct EngineFuncArgs<T0, T1, T2, T3, TReturn> {
    std::array<Engine::Value, 4> arguments() const
    {
        return {Engine::ToValue(arg0), Engine::ToValue(arg1), Engine::ToValue(arg2), Engine::ToValue(arg3)};
    }
    void Clear() { *this = {}; }

    T0 arg0{};
    T1 arg1{};
    T2 arg2{};
    T3 arg3{};
    TReturn ret{};
};

/// A designer event that asks for a result. Each authored call is given the record's arguments, or the argument fixed
/// when it was authored, and what it returns becomes the record's `ret`; then the listeners get the record itself
/// and may change it. So the last one that answers has the word. A call that fails is logged and leaves `ret` as it
/// was.
template <class... Types>
class EngineFunc {
public:
    using Args = EngineFuncArgs<Types...>;

    EngineFunc() = default;
    EngineFunc(const EngineFunc& other) : calls(other.calls) {}
    EngineFunc& operator=(const EngineFunc& other)
    {
        calls = other.calls;
        return *this;
    }

    bool hasCalls() const { return !calls.empty(); }

    void Invoke(Args& args) const
    {
        if (!calls.empty()) {
            const std::vector<Engine::DesignerCall> running = calls;
            for (const Engine::DesignerCall& call : running) {
                if (call.target) {
                    Engine::Guard([&] {
                        const auto passed = args.arguments();
                        const Engine::Value result = call.Call(passed);
                        if (!result.isNull()) {
                            Engine::Codec<decltype(args.ret)>::Read(result, args.ret);
                        }
                    });
                }
            }
        }
        listeners.Raise(args);
    }

    std::vector<Engine::DesignerCall> calls;
    Engine::Event<Args&> listeners;
};

using EngineFunc_String = EngineFunc<std::string>;
using EngineFunc_String_String = EngineFunc<std::string, std::string>;

} // namespace GOUtility

namespace Engine {

template <class... Types>
struct Codec<GOUtility::EngineFunc<Types...>> {
    static constexpr Shape kShape{Shape::Kind::List, nullptr, &Codec<DesignerCall>::kShape};
    static Value Write(const GOUtility::EngineFunc<Types...>& event) { return ToValue(event.calls); }
    static void Read(const Value& value, GOUtility::EngineFunc<Types...>& event)
    {
        Codec<std::vector<DesignerCall>>::Read(value, event.calls);
    }
    static void Remap(GOUtility::EngineFunc<Types...>& event, const CloneMap& map)
    {
        RemapReferences(event.calls, map);
    }
};

} // namespace Engine
