/*
 * Runs a journey in a Lua state of its own and carries values between Lua and the engine. Each
 * verb becomes a Lua function that goes through CallVerb: its first argument is read into a Value,
 * the verb runs, and its result is pushed back. C++ exceptions turn into Lua errors there, gather
 * the journey's lines in AddSteps, and leave RunScript as exceptions again. The verbs file runs
 * first, because it defines what the journey calls.
 */
#include "journey/runner/Script.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"

#include <fmt/format.h>
#include <lua.hpp>

namespace Journey {

using namespace Engine;

namespace {

constexpr int kStackPerLevel = 4;
constexpr int kDeepestTable = 32;

Value ReadValue(lua_State* lua, int index, int depth = 0);

/// A table with a first item is a list, and any other a map.
Value ReadTable(lua_State* lua, int table, int depth)
{
    // Depths 0 to 32 pass and 33 throws, which ends the recursion that a table holding itself
    // would cause.
    if (depth > kDeepestTable || !lua_checkstack(lua, kStackPerLevel)) {
        throw std::invalid_argument("a table contains itself");
    }
    Value result = Value::Map{};
    // {5, 6} becomes a list of two. {5, x = 1} has a length of 1 and becomes the list of 5,
    // without x, and an empty table becomes an empty map.
    if (const auto count = static_cast<int>(lua_rawlen(lua, table)); count > 0) {
        result = Value::List{};
        for (int item = 1; item <= count; ++item, lua_pop(lua, 1)) {
            lua_rawgeti(lua, table, item);
            result.Add(ReadValue(lua, lua_gettop(lua), depth + 1));
        }
        return result;
    }
    // lua_next needs the previous key on top of the stack, so each round pops just the value.
    for (lua_pushnil(lua); lua_next(lua, table); lua_pop(lua, 1)) {
        result.Set(ReadValue(lua, -2).AsString(), ReadValue(lua, lua_gettop(lua), depth + 1));
    }
    return result;
}

Value ReadValue(lua_State* lua, int index, int depth)
{
    switch (lua_type(lua, index)) {
    case LUA_TBOOLEAN:
        return lua_toboolean(lua, index) != 0;
    case LUA_TNUMBER: {
        const double number = lua_tonumber(lua, index);
        // Whole numbers become integers, so 3.0 arrives as 3 while 2.5 stays real.
        return static_cast<double>(ToInt64(number)) == number ? Value(ToInt64(number)) : Value(number);
    }
    case LUA_TSTRING:
        // The length is passed along, so a string with zero bytes inside arrives whole.
        return std::string(lua_tostring(lua, index), lua_rawlen(lua, index));
    case LUA_TTABLE:
        return ReadTable(lua, lua_absindex(lua, index), depth);
    default:
        // Covers nil, functions and a missing argument, so a verb called with nothing gets null.
        return {};
    }
}

void PushValue(lua_State* lua, const Value& value)
{
    luaL_checkstack(lua, kStackPerLevel, nullptr);
    if (value.isBool()) {
        lua_pushboolean(lua, value.AsBool());
    } else if (value.isNumber()) {
        lua_pushnumber(lua, value.AsReal());
    } else if (value.isString()) {
        lua_pushlstring(lua, value.AsString().data(), value.AsString().size());
    } else if (value.isList()) {
        lua_newtable(lua);
        for (size_t index = 0; index < value.size(); ++index) {
            PushValue(lua, value[index]);
            // Lua counts from 1: item 0 of the list becomes index 1.
            lua_rawseti(lua, -2, static_cast<int>(index + 1));
        }
    } else if (value.isMap()) {
        lua_newtable(lua);
        for (const Value::Entry& entry : value.AsMap()) {
            PushValue(lua, entry.value);
            lua_setfield(lua, -2, entry.key.c_str());
        }
    } else {
        lua_pushnil(lua);
    }
}

int CallVerb(lua_State* lua)
{
    try {
        PushValue(lua, (*static_cast<const Verb*>(lua_touserdata(lua, lua_upvalueindex(1))))(ReadValue(lua, 1)));
        return 1;
    } catch (const std::exception& error) {
        lua_pushstring(lua, error.what());
    }
    // lua_error does not return and may jump past destructors, so it stands outside the handler,
    // where the exception has already been destroyed.
    return lua_error(lua);
}

void PushVerbs(lua_State* lua, const Verbs& verbs)
{
    lua_newtable(lua);
    for (const auto& [name, verb] : verbs) {
        // Lua gets a bare pointer into the map, not a copy, so the verbs must outlive the state
        // and stay unchanged while it runs.
        lua_pushlightuserdata(lua, const_cast<Verb*>(&verb));
        lua_pushcclosure(lua, CallVerb, 1);
        lua_setfield(lua, -2, name.c_str());
    }
}

/// Puts the running lines of the journey in front of an error, the outermost first.
int AddSteps(lua_State* lua)
{
    const std::string_view verbsFile = lua_tostring(lua, lua_upvalueindex(1));
    std::string report = luaL_tolstring(lua, 1, nullptr);
    lua_Debug frame{};
    for (int level = 0; lua_getstack(lua, level, &frame) && lua_getinfo(lua, "Sl", &frame); ++level) {
        // Sources that come from files begin with '@', which leaves out C functions, this handler
        // among them. Frames of the verbs file are skipped, and each frame further out goes in
        // front of the report so far.
        if (frame.source[0] == '@' && frame.source + 1 != verbsFile) {
            const std::vector<std::string> lines = Text::SplitLines(Files::ReadText(frame.source + 1));
            const auto index = static_cast<size_t>(frame.currentline - 1);
            // A line that is not there, such as when the file has become shorter, is shown as
            // empty.
            report = fmt::format("{}:{}: {}\n  {}", frame.source + 1, frame.currentline,
                                 index < lines.size() ? Text::Trim(lines[index]) : "", report);
        }
    }
    lua_pushstring(lua, report.c_str());
    return 1;
}

} // namespace

void RunScript(const std::filesystem::path& journey, const std::filesystem::path& verbsFile, const Verbs& host,
               const Verbs& server)
{
    const std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), lua_close);
    lua_State* lua = state.get();
    const auto check = [lua](int status) {
        if (status != LUA_OK) {
            // The exception copies the message before the state that owns it is closed.
            throw std::runtime_error(lua_tostring(lua, -1));
        }
    };
    luaL_openlibs(lua);
    PushVerbs(lua, server);
    lua_setglobal(lua, "server");

    lua_pushstring(lua, verbsFile.c_str());
    lua_pushcclosure(lua, AddSteps, 1);
    // An absolute index, which stays right while the functions and arguments are pushed above the
    // handler.
    const int handler = lua_gettop(lua);

    check(luaL_loadfile(lua, verbsFile.c_str()));
    PushVerbs(lua, host);
    // The second argument of the verbs file is the journey's own folder, as an absolute path.
    lua_pushstring(lua, std::filesystem::absolute(journey).parent_path().c_str());
    check(lua_pcall(lua, 2, 0, handler));

    check(luaL_loadfile(lua, journey.c_str()));
    check(lua_pcall(lua, 0, 0, handler));
}

} // namespace Journey
