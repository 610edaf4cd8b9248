/*
 * Gives a loaded chunk its own table of globals, whose metatable decides what happens to names
 * that the table lacks: reads may fall through to the real globals, and new names may be refused.
 */
#include "kit/core/lua/scripts/LuaEnvironment.h"

#include "kit/core/lua/state/LuaDiagnostics.h"

namespace OrvenKit::LuaTasker {

namespace {

bool LuaEnvironmentHas(EnvType flags, EnvType flag)
{
    return (flags | flag) == flags;
}

int ReadGlobal(NativeLuaState L)
{
    L.PushGlobals();
    L.PushValue(2);
    L.RawGet(-2);
    return 1;
}

// Lua calls this just for a key that the table lacks, so names already there can still be changed.
// The script runs on after a refusal.
int RefuseWrite(NativeLuaState L)
{
    LuaBinder::LogError("EnvMetaSet_Disable: {0}[\"{1}\"] = {2}", L.Describe(1), L.Describe(2), L.Describe(3));
    return 0;
}

} // namespace

bool PushEnvTable(NativeLuaState L, EnvType envType, int32_t envIndex)
{
    if (envType == EnvType::None || !L.IsFunction(-1)) {
        return false;
    }
    if (envIndex != 0 && L.IsTable(envIndex)) {
        L.PushValue(envIndex);
    } else {
        L.NewTable();
    }
    // Without a metamethod Lua reads and writes the table itself, which is all that the other flags ask.
    L.NewTable();
    // Default is 1 | 8 = 9, which holds neither 4 nor 2, so it gets the fallback; GRead | Read = 3
    // does not.
    if (!LuaEnvironmentHas(envType, EnvType::DisableRead) && !LuaEnvironmentHas(envType, EnvType::Read)) {
        L.PushHostClosure(LuaCallback<ReadGlobal>);
        L.RawSetField(-2, "__index");
    }
    if (LuaEnvironmentHas(envType, EnvType::DisableWrite)) {
        L.PushHostClosure(LuaCallback<RefuseWrite>);
        L.RawSetField(-2, "__newindex");
    }
    L.SetMetaTable(-2);
    L.SetEnvironment(-2);
    return true;
}

} // namespace OrvenKit::LuaTasker
