/*
 * Runs the configured commands for a start-up moment, but lets them reach only static members that
 * other code has named to Allow. Run picks the list for a task and a moment, drops entries of the
 * wrong shape and hands the rest to Execute, which checks the shared Allowed set before it sets or
 * calls anything. Allow must therefore come before the Run whose commands need the member.
 */
#include "game/shell/startup/LoadingHooks.h"

#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/platform/Json.h"
#include "game/Game.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/types/Reflection.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"

#include <algorithm>
#include <set>

namespace TansyGame::LoadingHooks {

namespace {

enum CommandItem : size_t { Word, TypeName, MemberName, ModuleName, Argument, ItemCount };

struct Allowed {
    std::set<std::pair<std::string, std::string>> members;
};

// Exactly five items, the first four of them strings; the argument may be of any kind. Execute
// relies on this and reads the items unchecked.
bool IsWellFormed(const Value& command)
{
    return command.isList() && command.size() == ItemCount &&
           std::all_of(command.AsList().begin(), command.AsList().begin() + Argument, std::mem_fn(&Value::isString));
}

bool IsPlain(const Value& value)
{
    return value.isString() || value.isNumber() || value.isBool();
}

// A plain value becomes the single argument, a list one argument for each element. Nested elements
// turn into an empty Value, so that later ones keep their places: [1, [2], "a"] gives 1, empty,
// "a".
Value::List ArgumentsOf(const Value& value)
{
    if (IsPlain(value)) {
        return {value};
    }
    Value::List arguments;
    for (size_t i = 0; value.isList() && i < value.size(); ++i) {
        arguments.push_back(IsPlain(value[i]) ? value[i] : Value());
    }
    return arguments;
}

void Execute(const Value& command)
{
    const bool isSet = Text::EqualsIgnoreCase(command[Word].AsString(), "rflxset");
    if (!isSet && !Text::EqualsIgnoreCase(command[Word].AsString(), "rflxcall")) {
        return;
    }
    // Looked up first, so that the set is searched by the type's registered name and not by the
    // command's spelling.
    const Type* type = Utils::FindType(command[TypeName].AsString());
    const std::string& member = command[MemberName].AsString();
    if (type == nullptr || !Service<Allowed>().members.contains({type->name(), member})) {
        ULogFile::sharedInstance().LogError("A loading hook may not reach {0}.{1}", command[TypeName].AsString(),
                                            member);
        return;
    }

    const Value& value = command[Argument];
    if (isSet) {
        // Anything but a plain value or a list is refused before the setter runs.
        const bool isSettable = IsPlain(value) || value.isList();
        UDebug::Ensure(isSettable && Utils::RflxSetValue(type, member, value),
                       "Invalid lisp cmd: " + Json::Write(command));
    } else {
        Utils::RflxStaticCall(type, member, ArgumentsOf(value));
    }
}

} // namespace

void Allow(std::string_view typeName, std::string_view memberName)
{
    Service<Allowed>().members.emplace(typeName, memberName);
}

void Run(std::string_view taskName, std::string_view moment)
{
    // A copy, since a command may have the file read again.
    const Value commands = ApplicationStreamingAssetsLoader::Config::global()["loading_hooks"][taskName][moment];
    Utils::PCall([&commands] {
        for (size_t i = 0; commands.isList() && i < commands.size(); ++i) {
            if (IsWellFormed(commands[i])) {
                Execute(commands[i]);
            }
        }
    });
}

} // namespace TansyGame::LoadingHooks
