#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Value.h"
#include "kit/base/Kit.h"
#include "kit/base/data/Dataset.h"

#include <optional>
#include <string>

namespace OrvenKit {

/// The members of the JSON texts that pass between the game and a plug-in.
namespace NativeKeys {

inline constexpr std::string_view JKey_ID = "id";
inline constexpr std::string_view JKey_Done = "done";
inline constexpr std::string_view JKey_ErrorCode = "errorCode";
inline constexpr std::string_view JKey_CallType = "callType";
inline constexpr std::string_view JKey_JSONValue = "jsonValue";
inline constexpr std::string_view JKey_StringValue = "stringValue";
inline constexpr std::string_view JKey_RVal = "rval";
inline constexpr std::string_view JKey_Module = "module";
inline constexpr std::string_view JKey_Context = "context";
inline constexpr std::string_view JKey_MethodName = "methodName";
inline constexpr std::string_view JKey_Args = "args";

} // namespace NativeKeys

/// One call to a plug-in, from `NativePluginsCentral::CreateRequest` until it is answered or has timed out.
class NativeCallRequest {
public:
    using Callback = Delegate<NativeCallRequest&>;

    /// The plain members of an answer.
    struct RValRaw {
        static RValRaw From(const Value& json);

        int32_t errorCode = 0;
        std::string callType;
        std::optional<Value> jsonValue;
        std::string stringValue;
    };

    /// The arguments go either by position or by name. The new number of them; -1 when they go by name.
    template <class T>
    int32_t PushArg(const T& value)
    {
        return ArgsAs(Dataset::Type::Array) ? m_args->Add(value).GetArrayCount() : -1;
    }

    /// True when it added an argument: not when it replaced one, nor when they go by position.
    template <class T>
    bool SetArg(std::string_view name, const T& value)
    {
        const int32_t before = argCount();
        return ArgsAs(Dataset::Type::HashTable) && m_args->Add(name, value).GetTableCount() > before;
    }

    /// The first by position.
    template <class T>
    T GetArg(T defaultValue) const
    {
        if (m_args) {
            m_args->Get(0, defaultValue);
        }
        return defaultValue;
    }

    template <class T>
    bool TryGetArg(int32_t index, T& value) const
    {
        value = ZeroValue<T>();
        return m_args && m_args->Get(index, value);
    }

    /// The first result by position, if there is one; else that of the name.
    template <class T>
    bool TryGetRVal(std::string_view name, T& value) const
    {
        value = ZeroValue<T>();
        return rval && (rval->Get(0, value) || rval->Get(name, value));
    }

    int32_t argCount() const { return CountOf(m_args); }
    bool hasArgs() const { return argCount() > 0; }
    int32_t rvalCount() const { return CountOf(rval); }
    bool hasRval() const { return rvalCount() > 0; }

    bool isOutdated() const { return m_outdated; }
    bool isCanceled() const { return m_canceled; }
    void MarkToCancel() { m_canceled = true; }

    /// Writes `callArgsJSON`.
    void MakeCallArgsJSON();

    int32_t id = 0;
    /// The static method to call, by its class's type or name. Without either, the call is echoed.
    const Type* methodOwnerType = nullptr;
    std::string className;
    std::string methodName;
    /// The type name of the module that is handed the answered request.
    std::string module;
    std::string debugName;
    /// The caller's own. Only the number is sent.
    SValue contextObject;
    int32_t context = 0;
    /// Counts down.
    int32_t timeoutSec = 0;
    std::string callArgsJSON;
    Callback onFinish;
    Callback onTimeout;

    /// False only while it is being posted.
    bool async = false;
    bool done = false;
    RValRaw rvalRaw;
    Shared<Dataset> rval;

private:
    friend class NativePluginsCentral;

    static int32_t CountOf(const Shared<Dataset>& values);
    /// Makes the arguments if there are none. False when they are of the other kind.
    bool ArgsAs(Dataset::Type type);

    Shared<Dataset> m_args;
    bool m_canceled = false;
    bool m_outdated = false;
};

/// A call that a plug-in makes into the game.
struct NativeCallParams {
    int32_t errorCode = 0;
    std::string module;
    int32_t context = 0;
    std::string type;
    std::optional<Value> json;
    std::string text;
};

} // namespace OrvenKit
