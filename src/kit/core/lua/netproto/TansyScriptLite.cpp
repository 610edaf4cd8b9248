/*
 * Calls functions of a script's table by name from C++ and keeps a script's error from reaching
 * the caller. Both forms of Action hand Call a function that pushes the arguments; Call fetches
 * the table through its registry reference, runs the named function under a protected call and
 * logs what fails. The two hooks are shared by the handles and must be set before a call that
 * passes a scene object.
 */
#include "kit/core/lua/netproto/TansyScriptLite.h"

#include "engine/core/Service.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/text/StringUtils.h"

#include <lua.hpp>

namespace OrvenKit::TansyLua {

namespace {

struct Hooks {
    TansyScriptLite::PushObjectHook pushObject;
    TansyScriptLite::PushActionHook pushAction;
};

constexpr int32_t kTracebackLevel = 2;

} // namespace

TansyScriptLite::PushObjectHook& TansyScriptLite::fixPushObj_()
{
    return Service<Hooks>().pushObject;
}

TansyScriptLite::PushActionHook& TansyScriptLite::fixPushAction_()
{
    return Service<Hooks>().pushAction;
}

TansyScriptLite::TansyScriptLite(NativeLuaState env, int32_t reference) : env_(env), refs_(reference) {}

void TansyScriptLite::Action(std::string_view name)
{
    Call(name, [](NativeLuaState) { return 0; });
}

void TansyScriptLite::Action(std::string_view name, Ref<SceneObject> sceneObject, std::function<void()> action)
{
    Call(name, [&](NativeLuaState L) {
        const PushObjectHook pushObject = fixPushObj_();
        const PushActionHook pushAction = fixPushAction_();
        // Thrown inside Call's try block, so it ends in the log and the script's function is not
        // run.
        if (!pushObject || !pushAction) {
            throw LuaError("TansyScriptLite: nothing pushes host objects");
        }
        pushObject(L, sceneObject);
        pushAction(L, std::move(action));
        return 2;
    });
}

void TansyScriptLite::Call(std::string_view name, const std::function<int32_t(NativeLuaState)>& pushArguments)
{
    if (refs_ <= 0 || !env_ || name.empty()) {
        return;
    }
    const NativeLuaState L = env_;
    const LuaStackGuard guard(L);
    const int32_t top = L.GetTop();
    try {
        // Pushed below the table, the function and its arguments, so the index stays valid until
        // PCall needs it.
        const int32_t handler = PushErrFunc(L);
        L.RawGetI(NativeLuaState::kRegistryIndex, refs_);
        if (!L.IsTable(-1)) {
            return;
        }
        L.GetField(-1, name);
        if (!L.IsFunction(-1)) {
            return;
        }
        const int32_t arguments = pushArguments(L);
        if (L.PCall(arguments, 0, handler) != LuaStatus::Ok) {
            ThrowErr(L, {}, top);
        }
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogError(error.what());
    }
}

void TansyScriptLite::Dispose()
{
    if (refs_ > 0 && env_) {
        env_.L_Unref(NativeLuaState::kRegistryIndex, refs_);
    }
    // With 0 here a second Dispose releases nothing and a later call returns at once, so the
    // destructor may follow an explicit Dispose.
    refs_ = 0;
    env_ = nullptr;
}

int TansyScriptLite::Stub_WhenErr(lua_State* state)
{
    const NativeLuaState L(state);
    // Level 0 would be this handler and level 1 the function that raised the error.
    luaL_traceback(state, state, L.Describe(-1).c_str(), kTracebackLevel);
    return 1;
}

int32_t TansyScriptLite::PushErrFunc(NativeLuaState L)
{
    L.PushHostClosure(&Stub_WhenErr);
    return L.GetTop();
}

void TansyScriptLite::ThrowErr(NativeLuaState L, std::string_view text, int32_t size)
{
    // Read before the stack is cut back, which drops the value.
    const std::string error = L.GetTop() > size ? L.Describe(-1) : std::string();
    L.SetTop(size);
    throw LuaError(StringUtils::Format("{1}\n{0}", error, text));
}

} // namespace OrvenKit::TansyLua
