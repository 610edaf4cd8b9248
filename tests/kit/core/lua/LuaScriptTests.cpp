#include "engine/platform/Md5.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/lua/LuaStartup.h"
#include "kit/core/lua/database/LuaDatabase.h"
#include "kit/core/lua/scripts/LuaSources.h"
#include "kit/core/lua/state/LuaDiagnostics.h"
#include "kit/core/patch/AssetsVersionManifest.h"
#include "kit/core/patch/InstalledFiles.h"
#include "kit/core/services/GamePlayerLoop.h"
#include "support/kit/LuaTest.h"

#include <gmock/gmock.h>
#include <lua.hpp>

#include <filesystem>
#include <string>
#include <utility>

namespace OrvenKit {
namespace {

using LuaScripts = Testing::LuaTest;
using LuaTasker::ResultCode;
using testing::HasSubstr;

std::string Compiled(NativeLuaState L, std::string_view source)
{
    const LuaStackGuard guard(L);
    std::string compiled;
    L.Load(source, "=compiled");
    const auto append = [](lua_State*, const void* bytes, size_t size, void* output) {
        static_cast<std::string*>(output)->append(static_cast<const char*>(bytes), size);
        return 0;
    };
    lua_dump(L, append, &compiled);
    return compiled;
}

TEST_F(LuaScripts, ReachNothingOutsideTheMachine)
{
    for (const char* name : {"io", "os", "dofile", "loadfile", "loadstring", "package.loadlib", "package.searchpath",
                             "package.loaded.io", "string.dump", "debug.getregistry", "package.loaded.debug.sethook"}) {
        EXPECT_EQ(Run(std::string("return ") + name), "nil") << name;
    }
    WriteAsset("secret.lua", "return 'secret'");
    EXPECT_EQ(Run("return LuaBinder.LoadFile('../secret')"), "nil");
    EXPECT_THAT(Run("package.path = '" + ProjectPath::GetAssetRoot() + "/?.lua' return require 'secret'"),
                HasSubstr("module 'secret' not found"));
    log.Take("FixSourcePackageFileName");
    EXPECT_THAT(Run("setmetatable({}, {__gc = error})"), HasSubstr("scripts cannot set __gc"));
}

TEST_F(LuaScripts, PrintWritesItsArgumentsOnOneLineBetweenTabs)
{
    Run("print('<', 1, nil, true)");
    EXPECT_EQ(log.Count("\t<"), 0) << "nothing comes before the first";
    EXPECT_EQ(log.Take("<\t1\tnil\ttrue"), 1);
}

TEST_F(LuaScripts, PrecompiledCodeIsTakenOnlyFromTheAssetRootAndThePackage)
{
    const std::string chunk = Compiled(L, "return {5}");
    L.PushString(chunk);
    L.SetGlobal("chunk");
    EXPECT_THAT(Run("return select(2, load(chunk, 'c', 'b'))"), HasSubstr("attempt to load a binary chunk"));
    EXPECT_EQ(Run("return load('return x', 'c', 'b', {x = 4})() + load('return math.floor(1.5)')()"), "5");

    WriteAsset("LuaRoot/patched.luac", chunk);
    packaged["LuaRoot/shipped.luac"] = chunk;
    EXPECT_EQ(Run("return require('patched')[1] + require('shipped')[1]"), "10");

    folder.Write("elsewhere/foreign.luac", chunk);
    LuaDatabase::SetROOT(folder / "elsewhere");
    EXPECT_FALSE(LuaDatabase::sharedInstance()->Load("foreign"));
    EXPECT_GT(log.Take("attempt to load a binary chunk"), 0);
}

TEST_F(LuaScripts, PrecompiledCodeInTheAssetRootRunsOnlyAsItWasInstalled)
{
    const std::string chunk = Compiled(L, "return {5}");
    WriteAsset("LuaRoot/installed.luac", chunk);
    std::string flipped = chunk;
    flipped.back() ^= 1;
    struct Case {
        std::string module, content;
    };
    // One that came without a record, one changed since it was recorded, and source text, which is never trusted more.
    for (const Case& c : {Case{"dropped", chunk}, Case{"installed", flipped}, Case{"plain", "return {5}"}}) {
        SCOPED_TRACE(c.module);
        Files::WriteText(ProjectPath::GetAssetRoot() + "/LuaRoot/" + c.module + ".luac", c.content);
        const std::string result = Run(fmt::format("return require('{}')[1]", c.module));
        EXPECT_EQ(result.ends_with("is not the one that was installed: it must be damaged") ? "refused" : result,
                  c.module == "plain" ? "5" : "refused");
    }
    Files::WriteText(ProjectPath::GetAssetRoot() + "/LuaRoot/installed.luac", chunk);
    EXPECT_EQ(Run("package.loaded.installed = nil return require('installed')[1]"), "5");

    // One that a patch put in place before it could record what it installed: the patch's own list vouches for it.
    AssetsVersionManifest pending;
    pending.UpdateAssetInfo("LuaRoot/pending.luac", Md5::Hex(chunk), static_cast<int32_t>(chunk.size()));
    InstalledFiles::RecordPending(pending.ToJson());
    Files::WriteText(ProjectPath::GetAssetRoot() + "/LuaRoot/pending.luac", chunk);
    EXPECT_EQ(Run("return require('pending')[1]"), "5");
}

TEST_F(LuaScripts, AFileComesBeforeThePackageAndDebugModePrefersSource)
{
    packaged["LuaRoot/a/b.lua"] = "return 'package'";
    EXPECT_EQ(Run("return require 'a.b'"), "package");
    WriteAsset("LuaRoot/a/b.lua", "\xEF\xBB\xBFreturn 'source', x");
    WriteAsset("LuaRoot/a/b.luac", Compiled(L, "return 'compiled'"));
    EXPECT_EQ(Run("return LuaBinder.DoFile 'a/b.lua'"), "compiled");
    WriteAsset("LuaRoot/a/SHOUT.LUAC", Compiled(L, "return 'capitals'"));
    EXPECT_EQ(Run("return LuaBinder.DoFile 'a/SHOUT.LUAC'"), "capitals") << "a precompiled name in capitals is its own";
    UDebug::SetEnable(true);
    EXPECT_EQ(Run("return LuaBinder.DoFile 'a/b.txt'"), "source");
    EXPECT_EQ(Run("return select(2, LuaBinder.LoadFile('a/b', '', {x = 3})())"), "3");
}

TEST_F(LuaScripts, ErrorsKeepTheirTextWhateverItHolds)
{
    WriteAsset("LuaRoot/100%s%n.lua", "return return");
    EXPECT_THAT(Run("require '100%s%n'"), HasSubstr("error loading module 100%s%n from file 100%s%n.lua :\n\t"));
    EXPECT_EQ(Run("LuaBinder.DoFile 'absent'"), "cannot find absent");
    EXPECT_EQ(log.Take("LuaBinder.FixSourcePackageFileName( 'absent' ) failed."), 1);

    L.PushHostClosure(LuaCallback<+[](NativeLuaState) -> int { throw std::out_of_range("50% 错"); }>);
    L.SetGlobal("fail");
    const int32_t callsIn = GamePlayerLoop::lastFrameCS2LuaCallCount();
    const int32_t callsOut = GamePlayerLoop::lastFrameLua2CSCallCount();
    EXPECT_EQ(Run("return select(2, pcall(fail))"), "host exception: 50% 错");
    EXPECT_EQ(GamePlayerLoop::lastFrameCS2LuaCallCount(), callsIn + 1);
    EXPECT_EQ(GamePlayerLoop::lastFrameLua2CSCallCount(), callsOut + 1);
    EXPECT_THROW(LuaBinder::AddLoader(L, LuaBinder::loader_Luac), LuaError);
}

TEST_F(LuaScripts, TheStartUpScriptRunsAfterTheHookAndItsErrorIsLogged)
{
    packaged["LuaRoot/Startup.lua"] =
        "seen = hooked .. type(DatabaseTool) .. type(DBLib); print(1, nil, '二'); error({})";
    LuaInitHook::SetOnLuaInit([](NativeLuaState state) {
        EXPECT_FALSE(LuaDatabase::sharedInstance());
        state.PushString("hook ");
        state.SetGlobal("hooked");
        throw std::runtime_error("the hook fails");
    });
    Reopen();
    EXPECT_EQ(Run("return seen"), "hook tabletable");
    EXPECT_TRUE(log.Contains("1\tnil\t二"));
    EXPECT_EQ(log.Take("the hook fails"), 1);
    EXPECT_EQ(log.Take("stack traceback"), 1);
    EXPECT_TRUE(log.Contains("NativeLua.LuaStartup DoBuffer result: "));
    EXPECT_EQ(L.GetTop(), 0);

    LuaInitHook::SetOnLuaInit({});
    packaged.clear();
    LuaStartup::Ensure();
    EXPECT_EQ(Run("return seen"), "hook tabletable");
    LuaDatabase::Close();
    LuaStartup::Ensure();
    L = LuaTasker::GetLuaMainThread();
    EXPECT_EQ(Run("return seen"), "nil");
    LuaStartup::Uninitialize();
    EXPECT_EQ(LuaTasker::RunFileOnMainThreadEx("any"), ResultCode::Failed);
}

TEST_F(LuaScripts, WhatTheStartUpScriptReturnsIsNotLeftOnTheStack)
{
    packaged["LuaRoot/Startup.lua"] = "return 1, 2, 3";
    Reopen();
    EXPECT_EQ(L.GetTop(), 0);
    EXPECT_TRUE(log.Contains("LuaStartup end, stack size = 3")) << "what it left is told";
}

TEST_F(LuaScripts, AStartUpScriptThatDoesNotCompileIsReportedAndTheMachineGoesOn)
{
    packaged["LuaRoot/Startup.lua"] = "return )";
    Reopen();
    EXPECT_EQ(log.Take("Compile error: "), 1);
    EXPECT_TRUE(log.Contains("NativeLua.LuaStartup LoadBuffer result: "));
    EXPECT_EQ(L.GetTop(), 0);
    EXPECT_EQ(Run("return 1 + 1"), "2");
}

TEST_F(LuaScripts, TheStartUpScriptIsToldAsComingFromThePackageOrFromAFile)
{
    const auto told = [this](std::string_view origin) {
        return log.Count(StringUtils::Format(LuaStartup::kRunsStartupScriptLine, origin, ""));
    };
    packaged["LuaRoot/Startup.lua"] = "shipped = true";
    Reopen();
    EXPECT_EQ(std::pair(told("Buffer"), told("File")), std::pair(1, 0));
    WriteAsset("LuaRoot/Startup.lua", "patched = true");
    Reopen();
    EXPECT_EQ(std::pair(told("Buffer"), told("File")), std::pair(1, 1));
    EXPECT_EQ(Run("return patched"), "true");
}

TEST_F(LuaScripts, AMissingStartUpScriptIsToldInDebugModeOfTheMainProjectAlone)
{
    const std::string line = StringUtils::Format(LuaStartup::kNoStartupScriptLine, "Startup.lua");
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug mode" : "not in debug mode");
        UDebug::SetEnable(debug, false);
        Reopen();
        EXPECT_EQ(log.Take(line), debug ? 1 : 0);
    }

    // The editor's build project, a sibling of the main one, keeps quiet.
    options.application.profile.isEditor = true;
    Restart();
    UDebug::SetEnable(true, false);
    struct InFolder {
        explicit InFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
        ~InFolder() { std::filesystem::current_path(before); }
        std::filesystem::path before = std::filesystem::current_path();
    };
    std::filesystem::create_directory(folder / "game_build");
    {
        const InFolder inBuildProject(folder / "game_build");
        ASSERT_FALSE(ProjectPath::IsMainProject());
        Reopen();
    }
    EXPECT_EQ(log.Take(line), 0);
}

TEST_F(LuaScripts, AnEnvironmentDecidesWhatAScriptSeesAndWrites)
{
    struct Case {
        EnvType type;
        std::string_view read, written, global;
    };
    WriteAsset("LuaRoot/script.lua", "written = 'mine'; return shared, written");
    for (const Case& c :
         {Case{EnvType::Default, "1", "mine", "nil"}, Case{EnvType::Read | EnvType::Write, "nil", "mine", "nil"},
          Case{EnvType::DisableWrite, "1", "nil", "nil"}, Case{EnvType::None, "1", "mine", "mine"}}) {
        Run("shared = 1");
        L.SetTop(0);
        EXPECT_EQ(LuaTasker::RunFileOnMainThreadEx("script", {}, c.type), ResultCode::OK);
        EXPECT_EQ(L.Describe(1), c.read);
        EXPECT_EQ(L.Describe(2), c.written);
        EXPECT_EQ(Run("return written"), c.global);
    }
    EXPECT_EQ(log.Take("[\"written\"] = mine"), 1);

    // What is given in place of a table leaves the script a fresh environment.
    L.SetTop(0);
    L.PushInteger(5);
    EXPECT_EQ(LuaTasker::RunFileOnMainThreadEx("script", {}, EnvType::Default, -1), ResultCode::OK);
    EXPECT_EQ(L.GetTop(), 3);
    EXPECT_EQ(L.Describe(2) + L.Describe(3), "1mine");
}

TEST_F(LuaScripts, RunningAFileReportsBothKindsOfError)
{
    WriteAsset("LuaRoot/broken.lua", "if");
    EXPECT_EQ(LuaTasker::RunFileOnMainThreadEx("broken"), ResultCode::CompileError);
    EXPECT_EQ(log.Take("Load lua failed: broken.lua, broken"), 1);
    EXPECT_EQ(log.Take("Compile error: "), 1);

    WriteAsset("LuaRoot/failing.lua", "early = 1; error('late')");
    for (const LuaCFunction handler : {LuaCFunction(), LuaBinder::traceback}) {
        L.NewTable();
        EXPECT_EQ(LuaTasker::RunFileOnMainThreadEx("failing", {}, EnvType::Default, -1, nullptr, handler),
                  ResultCode::OK);
        EXPECT_EQ(LuaBinder::Table(L, -1).Get<int32_t>("early"), 1);
        EXPECT_EQ(log.Take("failing.lua:1: late\nstack traceback"), 1);
    }
}

TEST_F(LuaScripts, TheSourceCacheCompilesOnceUnlessForced)
{
    const auto result = [this](bool force) {
        EXPECT_TRUE(SourceCache::RawLoadFromFile(L, "cached", force));
        L.Call(0, 1);
        return LuaBinder::Pop<int32_t>(L);
    };
    WriteAsset("LuaRoot/cached.lua", "return 1");
    EXPECT_EQ(result(false), 1);
    WriteAsset("LuaRoot/cached.lua", "return 2");
    EXPECT_EQ(result(false), 1);
    EXPECT_EQ(result(true), 2);
    EXPECT_FALSE(SourceCache::RawLoadFromFile(L, "absent"));
    L.PushBoolean(true);
    L.PushNumber(2.5);
    EXPECT_EQ(LuaBinder::DumpStack(L), "[3] = Number: 2.5\n[2] = Boolean: True\n[1] = nil\n");
}

} // namespace
} // namespace OrvenKit
