#pragma once

#include "engine/core/Delegate.h"
#include "game/net/messages/BaseMessage.h"

#include <vector>

namespace TansyGame {

using NetMessageHandler = Engine::Delegate<const Engine::Shared<BaseMessage>&>;

/// Holds handlers of the server's messages, and unregisters them when it is disposed or destroyed. Main thread only.
///
///     void NetMail::OnInitialize() { m_Reg.Bind(this, &NetMail::OnPlayerAllMail, &NetMail::OnReadMailResult); }
///     void NetMail::OnPlayerAllMail(const Msg::G2U_PlayerAllMail& msg);
///
/// A manager's handler is named after its message, `On` and the message's name without `G2U_`, so that no two of its
/// handlers share a name and the next message finds its handler by name.
///
/// A handler's parameter says which message it is for: `const T&`, `T&`, or `Shared<T>` to keep the message. All the
/// handlers of a message get the same object. A handler may send, disconnect, or dispose of its own registration.
class NetMessageReg {
public:
    NetMessageReg() = default;
    NetMessageReg(const NetMessageReg&) = delete;
    NetMessageReg& operator=(const NetMessageReg&) = delete;
    ~NetMessageReg() { Dispose(); }

    /// Methods of a singleton, an engine object or any other `EventTarget`.
    template <class Target, class... Classes, class... Parameters>
        requires(sizeof...(Parameters) > 0)
    void Bind(Target* target, void (Classes::*... methods)(Parameters))
    {
        (Add<Parameters>(target, [target, methods](Parameters msg) { (target->*methods)(msg); }), ...);
    }

    /// A function or a lambda.
    template <class Function>
    void Bind(Function function)
    {
        Add<decltype(ParameterOf(std::function(function)))>({}, std::move(function));
    }

    /// Takes a message and does nothing, so that it does not hold up the queue.
    template <class Message>
    void BindDummy()
    {
        Bind([](const Message&) {});
    }

    void Bind(MessageType type, const NetMessageHandler& handler);

    /// Unregisters all. It can be bound again afterwards.
    void Dispose();
    /// Leaves all registered for the rest of the run.
    void Dismiss() { m_handles.clear(); }

private:
    template <class Result, class Parameter>
    static Parameter ParameterOf(std::function<Result(Parameter)>);

    template <class Parameter, class Function>
    void Add(Engine::DelegateTarget owner, Function function)
    {
        using Taken = std::remove_cvref_t<Parameter>;
        using Received = const Engine::Shared<BaseMessage>&;
        if constexpr (std::derived_from<Taken, BaseMessage>) {
            Bind(IdOf<Taken>(), {owner, [function](Received msg) { function(static_cast<Taken&>(*msg)); }});
        } else {
            using Message = typename Taken::element_type;
            Bind(IdOf<Message>(),
                 {owner, [function](Received msg) { function(std::static_pointer_cast<Message>(msg)); }});
        }
    }

    template <class Message>
    static constexpr MessageType IdOf()
    {
        static_assert(requires { &Message::Create; }, "Only messages of the server can be handled.");
        return Message::ID;
    }

    std::vector<std::pair<MessageType, NetMessageHandler>> m_handles;
};

} // namespace TansyGame
