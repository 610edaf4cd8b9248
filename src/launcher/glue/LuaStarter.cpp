#include "launcher/glue/LuaStarter.h"

#include "kit/base/runtime/types/Reflection.h"
#include "kit/core/lua/LuaStartup.h"
#include "kit/core/lua/LuaTasker.h"

namespace Launcher::LuaStarter {

namespace {

constexpr std::string_view kNetProtocol = "LuaNetProto";
constexpr std::string_view kScriptRunner = "TansyLua.ScriptRunner";

void CallIfPresent(std::string_view typeName, std::string_view method)
{
    if (const Type* type = Utils::FindType(typeName)) {
        Utils::RflxStaticCall(type, method);
    }
}

} // namespace

void ResetHooks()
{
    LuaInitHook::SetOnLuaInit([](NativeLuaState) {
        CallIfPresent(kNetProtocol, "Initialize");
        CallIfPresent(kScriptRunner, "Initialize");
    });
    LuaInitHook::SetOnLuaUninit([](NativeLuaState) {
        CallIfPresent(kScriptRunner, "Uninitialize");
        CallIfPresent(kNetProtocol, "Uninitialize");
    });
}

void Ensure()
{
    ResetHooks();
    LuaStartup::Ensure();
}

void ReInitialize()
{
    ResetHooks();
    LuaStartup::ReInitialize();
}

} // namespace Launcher::LuaStarter
