#pragma once

#include "kit/core/lua/state/NativeLuaState.h"

#include <optional>
#include <string>

/// Finds and compiles script files. A name is a path below a root, first on the file system and then in the launcher's
/// packages; one that would leave its root is never found. An empty root stands for the scripts' own.
namespace OrvenKit::LuaBinder {

std::string ROOT();
std::string LOCAL_ROOT();
std::string GetFullPath(std::string_view fileName, std::string_view root = {});
std::string GetLocalPath(std::string_view fileName, std::string_view root = {});

/// The name with the extension under which the file exists, or empty. Whatever extension it comes with, ".luac" is
/// tried before ".lua", and in debug mode after it; only a name that ends in ".luac" is taken as it is.
std::string FixSourceFileName(std::string_view fileName, std::string_view root, bool fileIsMandatory);
std::string FixSourcePackageFileName(std::string_view fileName, std::string_view root, bool fileIsMandatory);

/// A script that was found.
struct SourceFile {
    /// Below its root, with the extension that it has.
    std::string name;
    std::string path;
    bool isPackaged = false;

    /// Pushes the compiled chunk, or a message. The compiler runs under a `LuaMemoryBound`. Precompiled code is taken
    /// only from the packages and from the asset root, which holds nothing but the package's copy and verified patches.
    LuaStatus Load(NativeLuaState L) const;
};

std::optional<SourceFile> FindSource(std::string_view fileName, bool fileIsMandatory, std::string_view root = {},
                                     std::string_view localRoot = {});

/// For scripts: `LuaBinder.LoadFile(name, mode, environment)`, `LuaBinder.DoFile(name)` and the searcher of `require`.
int luaB_loadfile(lua_State* state);
int luaB_dofile(lua_State* state);
int loader_Luac(lua_State* state);

/// Appends a searcher to those of `require`. False without the package library; throws when it is there already.
bool AddLoader(NativeLuaState L, LuaCFunction loader);

} // namespace OrvenKit::LuaBinder

/// The compiled chunks of scripts on the file system. They are kept in the Lua machine, and end with it.
namespace OrvenKit::SourceCache {

/// Pushes one value: the chunk when the result is true. In debug mode a file is compiled anew each time, so that an
/// edit shows.
bool RawLoadFromFile(NativeLuaState L, std::string_view filePath, bool force = false);

} // namespace OrvenKit::SourceCache
