#pragma once

#include "engine/core/Ref.h"
#include "kit/base/Kit.h"
#include "kit/core/lua/state/NativeLuaState.h"

#include <functional>
#include <string_view>

namespace Engine {
class SceneObject;
}

namespace OrvenKit::TansyLua {

/// A light handle on a script's table, kept in the registry, that calls the table's functions by name. A script's
/// error is logged with its traceback and goes no further. Main thread only.
class TansyScriptLite {
public:
    /// Push a host value onto a Lua state. Unset, a call that needs them fails as a script error would.
    using PushObjectHook = std::function<void(NativeLuaState, Ref<SceneObject>)>;
    using PushActionHook = std::function<void(NativeLuaState, std::function<void()>)>;
    static PushObjectHook& fixPushObj_();
    static PushActionHook& fixPushAction_();

    /// Takes over the registry reference.
    TansyScriptLite(NativeLuaState env, int32_t reference);
    TansyScriptLite(const TansyScriptLite&) = delete;
    TansyScriptLite& operator=(const TansyScriptLite&) = delete;
    ~TansyScriptLite() { Dispose(); }

    /// Calls the table's function of that name, if it has one.
    void Action(std::string_view name);
    /// The same, with the scene object and the callable as its two arguments.
    void Action(std::string_view name, Ref<SceneObject> sceneObject, std::function<void()> action);
    void Dispose();

    /// The error handler: the message and a traceback from level 2.
    static int Stub_WhenErr(lua_State* state);
    /// Pushes the handler and returns its index.
    static int32_t PushErrFunc(NativeLuaState L);
    /// Sets the top back to `size` and throws "{text}\n{error}", the error being the value on top.
    [[noreturn]] static void ThrowErr(NativeLuaState L, std::string_view text, int32_t size);

private:
    void Call(std::string_view name, const std::function<int32_t(NativeLuaState)>& pushArguments);

    NativeLuaState env_;
    int32_t refs_ = 0;
};

} // namespace OrvenKit::TansyLua
