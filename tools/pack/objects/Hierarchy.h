#pragma once

#include "engine/core/Value.h"
#include "engine/core/types/Type.h"
#include "pack/Asset.h"

#include <optional>
#include <string>
#include <vector>

namespace Pack {

/// The registered type that a recipe names, which must be one that can be made.
const Engine::Type& ReadType(const Recipe& name);

/// The nodes of a template or scene, parents before their children, and the search among them by name.
class Hierarchy {
public:
    struct Part {
        const Engine::Type* type;
        const Recipe* recipe; ///< Null for the transform of a node that names none.
    };

    struct Node {
        const Recipe* recipe;
        std::string name;
        std::optional<size_t> parent;
        std::vector<size_t> children;
        std::vector<Part> parts; ///< The transform first.
    };

    explicit Hierarchy(const Asset& asset);

    const std::vector<Node>& nodes() const { return m_nodes; }

    /// The nearest node at or below `from` that goes by the name and is, or has, a `type`. Names are compared without
    /// a leading "m_", underscores and letter case. Fails at `asker` when two are equally near.
    std::optional<size_t> FindBelow(size_t from, std::string_view name, const Engine::Type& type,
                                    const Recipe& asker) const;

    /// A name, names joined by "/", or "." for the node itself. It is looked for below `from`, then below each node
    /// above it, then in a scene's other roots.
    std::optional<size_t> Find(size_t from, std::string_view path, const Engine::Type& type, const Recipe& asker) const;

    /// Whether a path leads from `from` to a node as the engine follows one at run time: names of children one by one,
    /// exactly as written, ".." for the parent, and nothing for the node itself.
    bool Leads(size_t from, std::string_view path) const;

    /// The stored reference to the node or to its component of that type; null when it has none.
    Engine::Value ReferenceTo(size_t node, const Engine::Type& type) const;

private:
    void Add(const Recipe& recipe, std::optional<size_t> parent);
    std::optional<size_t> FindNearest(std::vector<size_t> level, std::string_view name, const Engine::Type& type,
                                      const Recipe& asker) const;

    std::vector<Node> m_nodes;
    std::vector<size_t> m_roots;
};

} // namespace Pack
