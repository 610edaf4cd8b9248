#pragma once

#include "engine/core/Value.h"

#include <functional>
#include <map>
#include <string>

namespace Journey {

/// Things that can be asked for by name. Each takes one value and gives one, or throws with the reason why it cannot.
using Verb = std::function<Engine::Value(const Engine::Value& argument)>;
using Verbs = std::map<std::string, Verb, std::less<>>;

/// A verb that gives nothing.
inline Verb Action(std::function<void(const Engine::Value&)> action)
{
    return [action = std::move(action)](const Engine::Value& argument) {
        action(argument);
        return Engine::Value();
    };
}

} // namespace Journey
