/*
 * Brings the Lua layer up and down in a fixed order. `Startup` makes the machine, opens the store,
 * then runs the prelude and the optional script; `Close` ends the behaviours and the store before
 * the machine they work with. `ReInitialize` does both and reloads the behaviours afterwards, and
 * `Ensure` goes that way only if the machine or the store is missing.
 */
#include "kit/core/lua/LuaStartup.h"

#include "engine/core/Log.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/core/lua/LuaTasker.h"
#include "kit/core/lua/behaviour/LuaBehaviour.h"
#include "kit/core/lua/database/DatabaseTool.h"
#include "kit/core/lua/database/LuaDatabase.h"
#include "kit/core/lua/scripts/LuaSources.h"
#include "kit/core/lua/state/LuaDiagnostics.h"
#include "kit/core/lua/values/LuaValues.h"

namespace OrvenKit::LuaStartup {

namespace {

constexpr std::string_view kStartupScript = "Startup.lua";
// The root goes in front of the existing `package.path`, so its modules are found first. That has
// to precede the `require`.
constexpr std::string_view kPrelude = "\r\n"
                                      "package.path = '{0}/?.lua;'..package.path\r\n"
                                      "print( 'LUA_VERSION = ' .. _VERSION )\r\n"
                                      "print( 'package.path = ' .. package.path:gsub( ';', '\\n' ) .. '\\n' )\r\n"
                                      "DatabaseTool = require 'DatabaseTool'\r\n"
                                      "assert( DatabaseTool, 'DatabaseTool load failed!' )";

void RunPrelude(NativeLuaState L)
{
    // The root lands inside a quoted Lua string, where a backslash in a path would be read as an
    // escape.
    const std::string prelude = StringUtils::Format(kPrelude, StringUtils::EncodeEscape(LuaBinder::ROOT()));
    LuaBinder::Print("NativeLua.LuaStartup DoString: {0}", prelude);
    // Lua shows a chunk name that begins with "=" without decoration. The text opens with a line
    // break, so an error in the `package.path` line reads "prelude:2:".
    if (L.Load(prelude, "=prelude") != LuaStatus::Ok) {
        LuaBinder::ReportCompileError(L);
        return;
    }
    LuaBinder::CallAndReport(L, 0, NativeLuaState::kAllResults);
}

void RunStartupScript(NativeLuaState L)
{
    const std::optional<LuaBinder::SourceFile> source = LuaBinder::FindSource(kStartupScript, false);
    // The script is optional, so its absence is no error.
    if (!source) {
        if (ProjectPath::IsMainProject() && UDebug::enabled()) {
            ULogFile::sharedInstance().Log(kNoStartupScriptLine, kStartupScript);
        }
        return;
    }
    const std::string_view origin = source->isPackaged ? "Buffer" : "File";
    LuaBinder::Print(kRunsStartupScriptLine, origin, source->path);
    if (const LuaStatus status = source->Load(L); status != LuaStatus::Ok) {
        LuaBinder::ReportCompileError(L);
        LuaBinder::Print("NativeLua.LuaStartup Load{0} result: {1}", origin, status);
        return;
    }
    if (const LuaStatus status = LuaBinder::CallAndReport(L, 0, NativeLuaState::kAllResults); status != LuaStatus::Ok) {
        LuaBinder::Print("NativeLua.LuaStartup Do{0} result: {1}", origin, status);
    }
}

void Startup()
{
    Log::Info("NativeLua.LuaStartup");
    LuaTasker::Initialize();
    LuaDatabase::Open();
    LuaBinder::hooks().FP_ReadObject = {LuaBinder::ReadDictionary};

    const NativeLuaState L = LuaTasker::GetLuaMainThread();
    // An exception ends the remaining steps but not `Startup`, so the stack is still logged and
    // cleared below.
    Utils::PCall([L] {
        DatabaseTool::Preload(L);
        RunPrelude(L);
        RunStartupScript(L);
    });
    ULogFile::sharedInstance().Log(LuaBinder::DumpStack(L));
    ULogFile::sharedInstance().Log("LuaStartup end, stack size = {0}", L.GetTop());
    // Both chunks keep all their results, which would otherwise stay at the bottom of the main
    // stack.
    L.SetTop(0);
}

void Close()
{
    LuaBehaviour::CloseAll();
    LuaDatabase::Close();
    LuaTasker::Uninitialize();
}

} // namespace

void Ensure()
{
    if (!LuaTasker::hasInitialized() || !LuaDatabase::sharedInstance()) {
        ReInitialize();
    }
}

void ReInitialize()
{
    // Also runs when nothing is open; the host's closing callback then gets a null state.
    Close();
    Startup();
    LuaBehaviour::ReloadAll();
}

void Uninitialize()
{
    if (LuaTasker::hasInitialized()) {
        Close();
    }
}

} // namespace OrvenKit::LuaStartup
