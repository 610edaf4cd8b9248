/*
 * Keeps the table of node kinds, which static initializers fill while the program loads and graph
 * loading searches by name.
 */
#include "game/battle/flow/FlowNodeKinds.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace TansyGame::Flow::NodeKinds {

namespace {

std::vector<Kind>& All()
{
    // Built on first use, since initializers in other source files may call `Add` first.
    static std::vector<Kind> kinds;
    return kinds;
}

} // namespace

bool Add(const Kind& kind)
{
    if (Find(kind.name)) {
        throw std::logic_error("Two flow node kinds are named " + std::string(kind.name));
    }
    All().push_back(kind);
    return true;
}

const Kind* Find(std::string_view name)
{
    for (const Kind& kind : All()) {
        if (kind.name == name) {
            // Points into the vector, so a later `Add` may invalidate it.
            return &kind;
        }
    }
    return nullptr;
}

} // namespace TansyGame::Flow::NodeKinds
