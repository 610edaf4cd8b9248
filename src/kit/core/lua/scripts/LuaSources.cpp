/*
 * Turns a script's name into a compiled chunk on the Lua stack. FindSource settles the extension
 * and looks on the file system, then in the packages; SourceFile::Load reads the bytes, decides
 * whether precompiled code is acceptable and compiles. The script functions and the searcher of
 * `require` go through these two, while RawLoadFromFile looks on the file system alone and keeps
 * its chunks in a registry table. Load leaves one value on the stack, the chunk or a message, and
 * its callers rely on that.
 */
#include "kit/core/lua/scripts/LuaSources.h"

#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "kit/base/runtime/files/FileUtils.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/core/lua/state/LuaDiagnostics.h"
#include "kit/core/lua/state/LuaMemoryBound.h"
#include "kit/core/patch/InstalledFiles.h"

#include <fmt/format.h>
#include <lua.hpp>

namespace OrvenKit::LuaBinder {

namespace {

constexpr std::string_view kSourceExtension = ".lua";
constexpr std::string_view kCompiledExtension = ".luac";
constexpr std::array<uint8_t, 4> kCompiledSignature{0x1B, 'L', 'u', 'a'};

// An empty file name gives the root with one slash at its end, which Load uses as a prefix:
// "/data/assets/" does not match "/data/assets2/a.lua".
std::string Join(std::string_view root, std::string_view fileName)
{
    return Text::Replace(fmt::format("{}/{}", Text::TrimEnd(root, "/\\"), fileName), "\\", "/");
}

/// The two names to try, in order.
std::array<std::string, 2> Candidates(std::string_view fileName)
{
    const std::string stem(fileName.substr(0, fileName.rfind('.')));
    std::array names{stem + std::string(kCompiledExtension), stem + std::string(kSourceExtension)};
    if (UDebug::enabled()) {
        std::swap(names[0], names[1]);
    }
    return names;
}

template <class Exists>
std::string FirstThatExists(std::string_view fileName, Exists exists)
{
    if (!Files::IsSafeRelativeName(fileName)) {
        return {};
    }
    // Returned without asking `exists`, so a missing file shows when Load fails to read it.
    if (Text::EndsWithIgnoreCase(fileName, kCompiledExtension)) {
        return std::string(fileName);
    }
    const auto names = Candidates(fileName);
    const auto found = std::ranges::find_if(names, exists);
    return found == names.end() ? "" : *found;
}

bool IsPrecompiled(const Bytes& bytes)
{
    return bytes.size() >= kCompiledSignature.size() &&
           std::equal(kCompiledSignature.begin(), kCompiledSignature.end(), bytes.begin());
}

std::optional<Bytes> LuaSourcesReadPackaged(std::string_view path)
{
    Bytes bytes = StreamingAssetsLoader::ReadPackageFile(path);
    return bytes.empty() ? std::nullopt : std::optional(std::move(bytes));
}

std::optional<Bytes> ReadFile(const std::string& path)
{
    FileUtils::SendFileLoadEvent(path);
    return Files::TryRead(path);
}

LuaStatus LoadByName(NativeLuaState L, const std::string& name)
{
    const std::optional<SourceFile> source = FindSource(name, true);
    if (!source) {
        L.PushString("cannot find " + name);
        return LuaStatus::FileError;
    }
    return source->Load(L);
}

int LoadFile(NativeLuaState L)
{
    constexpr int32_t kEnvironmentArgument = 3;
    // Counted before the chunk is pushed, which would itself take slot 3 after a call with two
    // arguments. A nil passed explicitly counts as an environment.
    const bool hasEnvironment = L.GetTop() >= kEnvironmentArgument;
    if (LoadByName(L, L.ToString(1)) != LuaStatus::Ok) {
        L.PushNil();
        L.Insert(-2);
        return 2;
    }
    if (hasEnvironment) {
        L.PushValue(kEnvironmentArgument);
        L.SetEnvironment(-2);
    }
    return 1;
}

int CountResults(lua_State* state)
{
    return lua_gettop(state) - 1;
}

int DoFile(NativeLuaState L)
{
    // Leaves the name alone in slot 1, so that what lies above it after the call is the script's
    // results: a top of 4 means 3 results.
    L.SetTop(1);
    if (LoadByName(L, L.ToString(1)) != LuaStatus::Ok) {
        throw LuaError(L.ToString(-1));
    }
    // With a continuation, so that the script may yield.
    lua_callk(L, 0, LUA_MULTRET, 0, CountResults);
    return CountResults(L);
}

int SearchModule(NativeLuaState L)
{
    const std::string module = luaL_checkstring(L, 1);
    // The dots are replaced before the lookup, which would take the last part for an extension:
    // "ui.main" would be cut to "ui".
    const std::optional<SourceFile> source = FindSource(Text::Replace(module, ".", "/"), true);
    // No results let `require` ask the next searcher, whereas a script that is found but fails to
    // compile ends the search with an error.
    if (!source) {
        return 0;
    }
    if (source->Load(L) != LuaStatus::Ok) {
        throw LuaError(fmt::format("error loading module {} from {} {} :\n\t{}", module,
                                   source->isPackaged ? "buffer" : "file", source->name, L.ToStringView(-1)));
    }
    return 1;
}

} // namespace

std::string ROOT()
{
    return ProjectPath::LUAFILE_LUA_ROOT();
}

std::string LOCAL_ROOT()
{
    return ProjectPath::LUAFILE_LUA_LOCAL_ROOT();
}

std::string GetFullPath(std::string_view fileName, std::string_view root)
{
    return Join(root.empty() ? ROOT() : root, fileName);
}

std::string GetLocalPath(std::string_view fileName, std::string_view root)
{
    return Join(root.empty() ? LOCAL_ROOT() : root, fileName);
}

std::string FixSourceFileName(std::string_view fileName, std::string_view root, bool fileIsMandatory)
{
    const std::string found =
        FirstThatExists(fileName, [&](const std::string& name) { return Files::Exists(GetFullPath(name, root)); });
    // While a package is loaded the miss is not logged here, since FindSource goes on to look
    // there and logs a miss of its own.
    if (found.empty() && fileIsMandatory && !StreamingAssetsLoader::IsPackageLoaded()) {
        LogError("LuaBinder.FixSourceFileName( '{0}' ) failed.\nLua ROOT: '{1}'\nFull Path: '{2}'", fileName,
                 root.empty() ? ROOT() : root, GetFullPath(Candidates(fileName).back(), root));
    }
    return found;
}

std::string FixSourcePackageFileName(std::string_view fileName, std::string_view root, bool fileIsMandatory)
{
    const std::string found = FirstThatExists(fileName, [&](const std::string& name) {
        return StreamingAssetsLoader::PackageFileExists(GetLocalPath(name, root));
    });
    if (found.empty() && fileIsMandatory) {
        LogError("LuaBinder.FixSourcePackageFileName( '{0}' ) failed.\nLua LOCAL_ROOT: '{1}'\nFull Path: '{2}'",
                 fileName, root.empty() ? LOCAL_ROOT() : root, GetLocalPath(Candidates(fileName).back(), root));
    }
    return found;
}

LuaStatus SourceFile::Load(NativeLuaState L) const
{
    const std::optional<Bytes> bytes = isPackaged ? LuaSourcesReadPackaged(path) : ReadFile(path);
    if (!bytes) {
        L.PushString("cannot read " + path);
        return LuaStatus::FileError;
    }
    const bool isTrusted = isPackaged || path.starts_with(Join(ProjectPath::GetAssetRoot(), ""));
    // The transferred copy is checked as the game starts, but a file may have come there since.
    const std::string installed = Join(ProjectPath::persistentDataPath_StreamingAssets(), "");
    if (isTrusted && !isPackaged && IsPrecompiled(*bytes) && ProjectPath::hasAssetsTransferred() &&
        path.starts_with(installed) &&
        !InstalledFiles::Vouches(std::string_view(path).substr(installed.size()), *bytes)) {
        L.PushString(
            fmt::format("The precompiled chunk {} is not the one that was installed: it must be damaged", path));
        return LuaStatus::FileError;
    }
    const LuaMemoryBound bound(L);
    // Lua does not skip a byte order mark in a buffer. The "@" marks the chunk's name as a file
    // name for error messages and tracebacks. Mode "t" makes Lua refuse precompiled code; "bt"
    // takes both kinds.
    const LuaStatus status = L.Load(Text::WithoutByteOrderMark(AsText(*bytes)), "@" + path, isTrusted ? "bt" : "t");
    // A failure caused by the bound gets a clearer text. Lua's own message is popped first, so
    // that one value remains.
    if (status == LuaStatus::MemoryError && bound.wasReached()) {
        L.Pop();
        L.PushString(bound.Describe(fmt::format("The chunk of {} ({} bytes)", path, bytes->size())));
    }
    return status;
}

std::optional<SourceFile> FindSource(std::string_view fileName, bool fileIsMandatory, std::string_view root,
                                     std::string_view localRoot)
{
    // The first hit wins, so a file on the file system hides a packaged one of the same name, even
    // where their extensions differ.
    if (const std::string name = FixSourceFileName(fileName, root, fileIsMandatory); !name.empty()) {
        return SourceFile{name, GetFullPath(name, root), false};
    }
    if (const std::string name = FixSourcePackageFileName(fileName, localRoot, fileIsMandatory); !name.empty()) {
        return SourceFile{name, GetLocalPath(name, localRoot), true};
    }
    return std::nullopt;
}

int luaB_loadfile(lua_State* state)
{
    return LuaCallback<LoadFile>(state);
}

int luaB_dofile(lua_State* state)
{
    return LuaCallback<DoFile>(state);
}

int loader_Luac(lua_State* state)
{
    return LuaCallback<SearchModule>(state);
}

bool AddLoader(NativeLuaState L, LuaCFunction loader)
{
    const LuaStackGuard guard(L);
    L.GetGlobal("package");
    if (!L.IsTable(-1)) {
        return false;
    }
    L.GetField(-1, "searchers");
    if (!L.IsTable(-1)) {
        throw LuaError("package.searchers must be a table");
    }
    const int32_t count = L.RawLen(-1);
    for (int32_t position = 1; position <= count; ++position) {
        L.RawGetI(-1, position);
        if (L.ToCFunction(-1) == loader) {
            throw LuaError("loader has been alreadly loaded!");
        }
        L.Pop();
    }
    L.PushHostClosure(loader);
    // Lua asks the searchers in order of position, so the new one at count + 1 comes after those
    // already there.
    L.RawSetI(-2, count + 1);
    return true;
}

} // namespace OrvenKit::LuaBinder

namespace OrvenKit::SourceCache {

bool RawLoadFromFile(NativeLuaState L, std::string_view filePath, bool force)
{
    const std::string name = LuaBinder::FixSourceFileName(filePath, {}, true);
    if (name.empty()) {
        L.PushNil();
        return false;
    }
    L.GetSubTable(NativeLuaState::kRegistryIndex, "SourceCache");
    // The key is the name with its extension, so "ui/main" and "ui/main.lua" share an entry when
    // both resolve to the same file.
    L.RawGetField(-1, name);
    if (force || UDebug::enabled() || !L.IsFunction(-1)) {
        L.Pop();
        if (LuaBinder::SourceFile{name, LuaBinder::GetFullPath(name)}.Load(L) == LuaStatus::Ok) {
            // The copy goes into the cache table at -3, and the chunk itself stays as the result.
            // After a failure the message stays instead, and a chunk cached earlier is kept.
            L.PushValue(-1);
            L.RawSetField(-3, name);
        } else {
            LuaBinder::LogError("Load lua failed: {0}, {1}", name, filePath);
        }
    }
    // Takes the cache table from under the result, so that one value is left. A message is no
    // function and gives false.
    L.Remove(-2);
    return L.IsFunction(-1);
}

} // namespace OrvenKit::SourceCache
