#pragma once

#include "pack/Sources.h"
#include "pack/script/Recipe.h"

#include <string>
#include <vector>

namespace Pack {

/// One call of a verb, such as `atlas("Common", {...})`.
struct Declaration {
    std::string verb;
    std::string name;
    Recipe recipe;
    std::string where;
};

/// Runs one content script, alone in a Lua state of its own, and gives what it declared. Throws ContentError.
///
/// A script cannot reach files, the clock or true chance, and `pairs` goes in sorted order: it declares the same every
/// time. Besides the verbs it has `require` and `use` for the modules in lib/, and `merge`, `map`, `times` and
/// `located`.
std::vector<Declaration> RunScript(const Sources& sources, const std::string& file,
                                   const std::vector<std::string>& verbs);

} // namespace Pack
