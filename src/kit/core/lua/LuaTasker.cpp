/*
 * Owns the one Lua state, together with its binder and the host's callbacks, in the `LuaContext`
 * service. `Initialize` creates the state, opens the libraries and runs the host's callback, and
 * `Uninitialize` undoes this in reverse. Other code reaches the state through a weak pointer or a
 * raw one that is null without a machine. `RunFileOnMainThreadEx` compiles and runs a script on it
 * under an error handler.
 */
#include "kit/core/lua/LuaTasker.h"

#include "engine/core/Service.h"
#include "kit/core/lua/binding/LuaBinder.h"
#include "kit/core/lua/scripts/LuaSources.h"
#include "kit/core/lua/state/LuaDiagnostics.h"
#include "kit/core/lua/state/LuaSandbox.h"
#include "kit/core/lua/threads/LuaThread.h"

#include <lua.hpp>

namespace OrvenKit {

namespace {

struct LuaContext {
    LuaInitHook::Callback onLuaInit;
    LuaInitHook::Callback onLuaUninit;
    // Shared so that `machine()` can hand out weak pointers and a running script can hold the
    // state open.
    std::shared_ptr<lua_State> mainThread;
    std::unique_ptr<LuaBinder::Context> binder;
};

void OpenLibraries(NativeLuaState L, LuaBinder::Context& binder)
{
    binder.Initialize(L);
    L.PushBoolean(true);
    L.SetGlobal("USE_NATIVE_LUA");

    ULogFile::sharedInstance().Log("LuaTasker.OpenLibs");
    LuaSandbox::OpenLibs(L);
    // Set after `OpenLibs`, so that these definitions are the ones that remain.
    L.PushHostClosure(LuaBinder::luaB_print);
    L.SetGlobal("print");
    L.PushHostClosure(LuaBinder::luaB_createtable);
    L.SetGlobal("createtable");
    LuaBinder::AddLoader(L, LuaBinder::loader_Luac);
    LuaThread::OpenLib(L);
    LuaThread::RegisterGlobalApi(L);
}

bool RawLoadFromFile(NativeLuaState L, std::string_view filePath)
{
    const std::optional<LuaBinder::SourceFile> source = LuaBinder::FindSource(filePath, true);
    if (source && source->Load(L) == LuaStatus::Ok) {
        return true;
    }
    LuaBinder::LogError("Load lua failed: {0}, {1}", source ? source->name : "", filePath);
    return false;
}

} // namespace

void LuaInitHook::SetOnLuaInit(Callback callback)
{
    // Callbacks outlast the machine: closing it resets only the state and the binder, so one
    // registration serves each restart.
    Service<LuaContext>().onLuaInit = std::move(callback);
}

void LuaInitHook::SetOnLuaUninit(Callback callback)
{
    Service<LuaContext>().onLuaUninit = std::move(callback);
}

bool LuaTasker::Initialize()
{
    LuaContext& context = Service<LuaContext>();
    if (context.mainThread) {
        return false;
    }
    const NativeLuaState L = luaL_newstate();
    if (!L) {
        throw std::bad_alloc();
    }
    // With `lua_close` as deleter, the state closes when its last shared pointer goes.
    context.mainThread.reset(L.L, lua_close);
    context.binder = std::make_unique<LuaBinder::Context>();
    ULogFile::sharedInstance().Log("lua_State: 0x{0:x}", reinterpret_cast<uintptr_t>(L.L));
    lua_atpanic(L, LuaBinder::panic);
    OpenLibraries(L, *context.binder);
    // Runs a copy, so a callback that registers another one does not destroy itself while running.
    Utils::PCall(LuaInitHook::Callback(context.onLuaInit), L);
    LuaBinder::PrintLuaStackTop(L);
    L.SetTop(0);
    return true;
}

void LuaTasker::Uninitialize()
{
    LuaContext& context = Service<LuaContext>();
    Utils::PCall(LuaInitHook::Callback(context.onLuaUninit), GetLuaMainThread());
    // The address is noted now because the pointer is gone by the time it is printed.
    if (const auto address = reinterpret_cast<uintptr_t>(context.mainThread.get())) {
        // The binder lets go while the state is still open, and is destroyed only after the reset,
        // since `lua_close` runs the finalizers of what is left.
        context.binder->Close(context.mainThread.get());
        context.mainThread.reset();
        context.binder.reset();
        const UDebug::SetColor magenta(ColorIndex::Magenta);
        LuaBinder::Print("lua state closed: 0x{0:x16}", address);
    }
}

bool LuaTasker::hasInitialized()
{
    return GetLuaMainThread() != nullptr;
}

NativeLuaState LuaTasker::GetLuaMainThread()
{
    // The lock ends with this statement, so the raw state returned keeps nothing alive.
    return machine().lock().get();
}

LuaBinder::Context* LuaTasker::binder()
{
    const LuaContext* context = FindService<LuaContext>();
    return context && context->mainThread ? context->binder.get() : nullptr;
}

std::weak_ptr<lua_State> LuaTasker::machine()
{
    const LuaContext* context = FindService<LuaContext>();
    return context ? context->mainThread : nullptr;
}

LuaTasker::ResultCode LuaTasker::RunFileOnMainThreadEx(std::string_view filePath, const RawSourceLoaderFunc& loader,
                                                       EnvType envType, int32_t envIndex,
                                                       LuaCFunction compileErrorCallback,
                                                       LuaCFunction runtimeErrorCallback)
{
    // Keeps the state open to the end of this call, even if the script shuts the machine down.
    const std::shared_ptr<lua_State> held = machine().lock();
    const NativeLuaState L = held.get();
    if (!L || L.Status() == LuaStatus::Yield) {
        return ResultCode::Failed;
    }
    // A negative index would shift with the pushes below. With five values on the stack, -1
    // becomes 5 and still names that slot once the handler lies at 6. Zero is kept as it is.
    envIndex = envIndex == 0 ? 0 : L.AbsIndex(envIndex);
    L.PushHostClosure(runtimeErrorCallback ? runtimeErrorCallback : LuaBinder::ReportRunTimeError);
    const int32_t handler = L.GetTop();

    if (!(loader ? loader(L, filePath) : RawLoadFromFile(L, filePath))) {
        (compileErrorCallback ? compileErrorCallback : LuaBinder::ReportCompileError)(L);
        // Drops the handler and whatever the failed load left above it.
        L.SetTop(handler - 1);
        return ResultCode::CompileError;
    }
    PushEnvTable(L, envType, envIndex);
    if (L.PCall(0, NativeLuaState::kAllResults, handler) != LuaStatus::Ok) {
        // A handler that hands the error on, as `traceback` does, has not reported it.
        if (!L.IsNil(-1)) {
            LuaBinder::LogError(L.Describe(-1));
        }
        L.Pop();
    }
    // The results lie above the handler and move down by one: with the handler at 6, two results
    // go from 7 and 8 to 6 and 7.
    L.Remove(handler);
    return ResultCode::OK;
}

} // namespace OrvenKit
