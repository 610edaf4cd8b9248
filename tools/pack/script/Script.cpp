/*
 * Runs a content script in its own Lua state and collects what it declares. OpenSandbox turns each
 * verb into a global that calls Declare, which copies the Lua value into a Recipe through
 * ReadValue and ReadTable and appends it to the ScriptRun. Every C function given to Lua finds
 * that ScriptRun in its first upvalue. Errors travel as Lua errors to PlaceError, and RunScript
 * rethrows them as ContentError.
 */
#include "pack/script/Script.h"

#include "engine/core/Random.h"
#include "tables/compiler/ContentError.h"

#include <memory>

#include <fmt/format.h>
#include <lua.hpp>

namespace Pack {
namespace {

constexpr std::string_view kLibraryFolder = "lib/";
constexpr const char* kPlacesKey = "places";
constexpr int kMaxDepth = 100;
constexpr int kStackPerLevel = 8;
constexpr int kMaxInstructions = 200'000'000;
// Fixed, and each run has its own generator, so a script draws the same numbers every time.
constexpr uint64_t kSeed = 1;

/// Runs before each script, with the functions below as its arguments.
constexpr std::string_view kPrelude = R"lua(
local loadModule, nextRandom = ...
dofile, loadfile, load = nil

function pairs(t)
    local keys, position = {}, 0
    for key in next, t do keys[#keys + 1] = key end
    table.sort(keys, function(a, b)
        if type(a) ~= type(b) then return type(a) < type(b) end
        return a < b
    end)
    return function()
        position = position + 1
        return keys[position], t[keys[position]]
    end
end

function math.random(low, high)
    if not low then return nextRandom() end
    if not high then low, high = 1, low end
    return low + math.floor(nextRandom() * (high - low + 1))
end
math.randomseed = nil

local modules = {}
function require(name)
    modules[name] = modules[name] or loadModule(name)() or true
    return modules[name]
end

-- Makes everything in a module global.
function use(name)
    for key, value in pairs(require(name)) do _G[key] = value end
end

-- A new table: the lists joined, and a later member in place of an earlier one.
function merge(...)
    local merged = {}
    for index = 1, select("#", ...) do
        for key, value in pairs(select(index, ...) or {}) do
            merged[type(key) == "number" and #merged + 1 or key] = value
        end
    end
    return merged
end

function times(count, make)
    local list = {}
    for index = 1, count do list[index] = make(index) end
    return list
end

function map(list, make)
    return times(#list, function(index) return make(list[index], index) end)
end

setmetatable(_G, {__index = function(_, name) error(("'%s' is not defined"):format(name), 2) end})
)lua";

struct ScriptRun {
    const Sources& sources;
    std::string file;
    Engine::Random random{kSeed};
    std::vector<Declaration> declarations;
};

// Works just inside functions made by PushFunction, which stores the run as upvalue 1.
ScriptRun& RunOf(lua_State* lua)
{
    return *static_cast<ScriptRun*>(lua_touserdata(lua, lua_upvalueindex(1)));
}

/// The innermost running line that is not in a library: the one its author would want to look at.
std::string CurrentPlace(lua_State* lua)
{
    lua_Debug frame{};
    for (int level = 0; lua_getstack(lua, level, &frame) && lua_getinfo(lua, "Sl", &frame); ++level) {
        const std::string_view source = frame.source;
        // Chunks loaded from a file are named with a leading '@'. The prelude is named "=prelude"
        // and C functions "=[C]", so both are passed over, as is "@lib/ui.lua".
        if (source.starts_with('@') && !source.substr(1).starts_with(kLibraryFolder)) {
            return fmt::format("{}:{}", source.substr(1), frame.currentline);
        }
    }
    // No script line is on the stack, for instance because a tail call replaced its frame, so the
    // file has to do.
    return RunOf(lua).file;
}

// Looks up what Locate noted for this very table. The index must be absolute, as the pushes here
// would shift a relative one; the stack is left as it was.
std::string PlaceOfTable(lua_State* lua, int table, const std::string& fallback)
{
    lua_getfield(lua, LUA_REGISTRYINDEX, kPlacesKey);
    lua_pushvalue(lua, table);
    lua_rawget(lua, -2);
    std::string place = lua_isstring(lua, -1) ? lua_tostring(lua, -1) : fallback;
    lua_pop(lua, 2);
    return place;
}

Recipe ReadValue(lua_State* lua, int index, Recipe::Origin origin, int depth);

Recipe ReadTable(lua_State* lua, int table, Recipe::Origin origin, int depth)
{
    luaL_checkstack(lua, kStackPerLevel, nullptr);
    // Cycles are not detected as such: nesting beyond the limit is taken for one. The check also
    // bounds the C++ recursion between ReadTable and ReadValue.
    if (depth > kMaxDepth) {
        luaL_error(lua, "'%s' contains itself", origin.key.c_str());
    }
    // A located table replaces the inherited place, and the values inside it then inherit the new
    // one.
    origin.where = PlaceOfTable(lua, table, origin.where);

    // lua_next gives keys in no set order, so the map sorts the numbered ones. Gaps close up: keys
    // 1, 2 and 4 become items 0, 1 and 2.
    std::map<double, Recipe> numbered;
    Recipe::Members members;
    // lua_next needs the previous key on top of the stack, so each round pops the value alone.
    for (lua_pushnil(lua); lua_next(lua, table); lua_pop(lua, 1)) {
        // Number keys must not reach luaL_checkstring, which would turn the key into a string in
        // place and confuse lua_next.
        if (lua_type(lua, -2) == LUA_TNUMBER) {
            numbered[lua_tonumber(lua, -2)] = ReadValue(lua, lua_gettop(lua), origin, depth + 1);
        } else {
            const std::string key = luaL_checkstring(lua, -2);
            members[key] = ReadValue(lua, lua_gettop(lua), {origin.where, key}, depth + 1);
        }
    }
    std::vector<Recipe> items;
    for (auto& [position, item] : numbered) {
        items.push_back(std::move(item));
    }
    return {std::move(origin), std::move(items), std::move(members)};
}

Recipe ReadValue(lua_State* lua, int index, Recipe::Origin origin, int depth)
{
    switch (lua_type(lua, index)) {
    case LUA_TBOOLEAN:
        return {std::move(origin), lua_toboolean(lua, index) != 0};
    case LUA_TNUMBER:
        return {std::move(origin), lua_tonumber(lua, index)};
    case LUA_TSTRING:
        // Read with its length, so a text may contain zero bytes.
        return {std::move(origin), std::string(lua_tostring(lua, index), lua_rawlen(lua, index))};
    case LUA_TTABLE:
        return ReadTable(lua, index, std::move(origin), depth);
    case LUA_TFUNCTION:
        // Lua's formatting knows % codes and not braces, so the {} appears in the message as
        // written.
        luaL_error(lua, "%s: '%s' holds a function; is a {} missing?", origin.where.c_str(), origin.key.c_str());
        break;
    default:
        // Also reached when a verb is called without a second argument.
        luaL_error(lua, "%s: '%s' has no value", origin.where.c_str(), origin.key.c_str());
    }
    // luaL_error does not return; this satisfies the compiler.
    return {};
}

/// verb(name, value). The verb's name is the second upvalue.
int Declare(lua_State* lua)
{
    const std::string name = luaL_checkstring(lua, 1);
    const std::string where = CurrentPlace(lua);
    // The declaration's name serves as the key of its outermost value, so an error there reads
    // like "'Common' must be a table".
    Recipe recipe = ReadValue(lua, 2, {where, name}, 0);
    RunOf(lua).declarations.push_back({lua_tostring(lua, lua_upvalueindex(2)), name, std::move(recipe), where});
    return 0;
}

/// located(table) notes the line that made the table, for errors found later, and returns the table.
int Locate(lua_State* lua)
{
    luaL_checktype(lua, 1, LUA_TTABLE);
    lua_getfield(lua, LUA_REGISTRYINDEX, kPlacesKey);
    lua_pushvalue(lua, 1);
    lua_pushstring(lua, CurrentPlace(lua).c_str());
    // The table itself is the key, so locating it again replaces the earlier place. The registry
    // keeps it alive until the state closes.
    lua_rawset(lua, -3);
    lua_settop(lua, 1);
    return 1;
}

int LoadChunk(lua_State* lua, std::string_view source, const std::string& name)
{
    // Mode "t" accepts source text and refuses precompiled chunks. Success leaves the compiled
    // function on the stack, failure the error message.
    return luaL_loadbufferx(lua, source.data(), source.size(), name.c_str(), "t");
}

// Returns the module's chunk without running it; the prelude's require calls it and keeps the
// result, so a module runs once per script.
int LoadModule(lua_State* lua)
{
    const std::string file = fmt::format("{}{}.lua", kLibraryFolder, luaL_checkstring(lua, 1));
    const Sources& sources = RunOf(lua).sources;
    if (!sources.Has(file)) {
        return luaL_error(lua, "there is no %s", file.c_str());
    }
    return LoadChunk(lua, sources.ReadText(file), "@" + file) == LUA_OK ? 1 : lua_error(lua);
}

int NextRandom(lua_State* lua)
{
    lua_pushnumber(lua, RunOf(lua).random.NextDouble());
    return 1;
}

/// Puts the script's own line in front of an error that was raised inside a library.
int PlaceError(lua_State* lua)
{
    const std::string message = luaL_tolstring(lua, 1, nullptr);
    // Being the message handler, this runs before the stack unwinds, so CurrentPlace still sees
    // the script's frames. For the script ui.lua, "ui.lua:12: bad" stays, while "lib/x.lua:3: bad"
    // becomes "ui.lua:7: lib/x.lua:3: bad".
    const bool isPlaced = message.starts_with(RunOf(lua).file + ":");
    lua_pushstring(lua, (isPlaced ? message : CurrentPlace(lua) + ": " + message).c_str());
    return 1;
}

void PushFunction(lua_State* lua, ScriptRun& run, lua_CFunction function, const std::string& name = {})
{
    lua_pushlightuserdata(lua, &run);
    lua_pushstring(lua, name.c_str());
    lua_pushcclosure(lua, function, 2);
}

void OpenSandbox(lua_State* lua, ScriptRun& run, const std::vector<std::string>& verbs)
{
    luaL_requiref(lua, "_G", luaopen_base, 1);
    luaL_requiref(lua, "math", luaopen_math, 1);
    luaL_requiref(lua, "string", luaopen_string, 1);
    luaL_requiref(lua, "table", luaopen_table, 1);
    // luaL_requiref leaves each library on the stack. It has to be empty at the end, because
    // RunScript counts on PlaceError landing at index 1.
    lua_settop(lua, 0);
    lua_newtable(lua);
    lua_setfield(lua, LUA_REGISTRYINDEX, kPlacesKey);

    for (const std::string& verb : verbs) {
        PushFunction(lua, run, Declare, verb);
        lua_setglobal(lua, verb.c_str());
    }
    PushFunction(lua, run, Locate);
    lua_setglobal(lua, "located");

    // Comes after the libraries, since it replaces some of their functions and uses others. The
    // two functions pushed next must keep the order in which its first line takes them.
    LoadChunk(lua, kPrelude, "=prelude");
    PushFunction(lua, run, LoadModule);
    PushFunction(lua, run, NextRandom);
    lua_call(lua, 2, 0);

    const lua_Hook giveUp = [](lua_State* state, lua_Debug*) { luaL_error(state, "the script does not end"); };
    // Set after the prelude, so the count starts with the script's own work, modules included.
    lua_sethook(lua, giveUp, LUA_MASKCOUNT, kMaxInstructions);
}

} // namespace

std::vector<Declaration> RunScript(const Sources& sources, const std::string& file,
                                   const std::vector<std::string>& verbs)
{
    // Declared before the Lua state and so destroyed after it: finalizers that run while the state
    // closes may still call functions that point to the run.
    ScriptRun run{sources, file};
    const std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), lua_close);
    lua_State* lua = state.get();
    OpenSandbox(lua, run, verbs);

    PushFunction(lua, run, PlaceError);
    // A chunk that fails to load is not called. Either way the message is on top of the stack,
    // already with its place in front.
    if (LoadChunk(lua, sources.ReadText(file), "@" + file) != LUA_OK || lua_pcall(lua, 0, 0, 1) != LUA_OK) {
        throw ContentError(lua_tostring(lua, -1));
    }
    return std::move(run.declarations);
}

} // namespace Pack
