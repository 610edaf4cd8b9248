#include "kit/core/lua/database/DatabaseTool.h"

#include "kit/core/lua/state/LuaDiagnostics.h"
#include "kit/core/lua/state/LuaSandbox.h"

namespace OrvenKit::DatabaseTool {

namespace {

int DeserializeTable(NativeLuaState L)
{
    const std::string name = "=DeserializeTable";
    const std::string text = L.ToString(1);
    if (L.Load("return " + text, name) != LuaStatus::Ok && L.Load(text, name) != LuaStatus::Ok) {
        // Of the two attempts, the one that does not suit the text fails at its first word, and says little.
        const bool isChunk = text.find("return") < text.find('{');
        L.Pop(isChunk ? 0 : 1);
        return LuaBinder::ReportCompileError(L);
    }
    LuaSandbox::PushDataEnvironment(L);
    L.SetEnvironment(-2);
    if (LuaBinder::CallAndReport(L, 0, 1) != LuaStatus::Ok) {
        return 0;
    }
    if (!L.IsTable(-1)) {
        LuaBinder::LogError("DeserializeTable: the text gives {0}, not a table", L.Describe(-1));
        return 0;
    }
    return 1;
}

int DatabaseToolOpen(NativeLuaState L)
{
    static constexpr LuaLibraryEntry kFunctions[] = {{"DeserializeTable", LuaCallback<DeserializeTable>}};
    L.L_NewLib(kFunctions);
    return 1;
}

} // namespace

void Preload(NativeLuaState L)
{
    const LuaStackGuard guard(L);
    L.GetGlobal("package");
    L.GetField(-1, "preload");
    L.PushHostClosure(LuaCallback<DatabaseToolOpen>);
    L.RawSetField(-2, "DatabaseTool");
}

} // namespace OrvenKit::DatabaseTool
