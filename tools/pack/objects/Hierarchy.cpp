/*
 * Flattens the nested recipes of a template or scene into one vector of nodes that refer to each
 * other by index, and searches it. The constructor fills it through Add, and the other public
 * methods only read it. ReferenceTo puts these indices into stored references, so the order in
 * which Add numbers nodes and parts is part of the stored data. Find and FindBelow share the
 * forgiving search of FindNearest, while Leads compares names exactly.
 */
#include "pack/objects/Hierarchy.h"

#include "engine/assets/format/ObjectFormat.h"
#include "engine/core/Text.h"
#include "engine/scene/Transform.h"

#include <algorithm>

#include <fmt/format.h>

namespace Pack {

using namespace Engine;

namespace {

// "m_closeButton" and "Close_Button" both become "closebutton". The prefix has to go before the
// underscores do, or its "m" would stay.
std::string Plain(std::string_view name)
{
    return Text::ToLower(Text::Replace(name.substr(name.starts_with("m_") ? 2 : 0), "_", ""));
}

} // namespace

const Type& ReadType(const Recipe& name)
{
    const Type* type = Types::Find(name.Text());
    if (!type) {
        name.Fail(fmt::format("there is no registered type '{}', or more than one", name.Text()));
    }
    if (!type->canCreate()) {
        name.Fail(fmt::format("a {} cannot be made from its fields", name.Text()));
    }
    return *type;
}

Hierarchy::Hierarchy(const Asset& asset)
{
    // The first object's recipe holds the whole tree: for a template the root itself, for a scene
    // the list of roots.
    const Recipe& recipe = *asset.objects.front().authored;
    if (asset.kind == AssetKind::Template) {
        Add(recipe, std::nullopt);
        return;
    }
    if (!recipe.members().empty()) {
        recipe.Fail("a scene is a list of nodes");
    }
    for (const Recipe* root : recipe.FlatItems()) {
        Add(*root, std::nullopt);
    }
}

std::optional<size_t> Hierarchy::FindBelow(size_t from, std::string_view name, const Type& type,
                                           const Recipe& asker) const
{
    return FindNearest({from}, name, type, asker);
}

std::optional<size_t> Hierarchy::Find(size_t from, std::string_view path, const Type& type, const Recipe& asker) const
{
    if (path == ".") {
        return ReferenceTo(from, type).isNull() ? std::nullopt : std::optional(from);
    }
    // Splits at the last slash. For "Panel/Row/Title", "Panel/Row" is found first, as a node of
    // any kind, and then Title below it. Each step may pass over levels in between, but a step
    // once found is not tried again elsewhere.
    if (const size_t slash = path.rfind('/'); slash != std::string_view::npos) {
        const std::optional<size_t> above = Find(from, path.substr(0, slash), TypeOf<SceneObject>(), asker);
        return above ? FindNearest(m_nodes[*above].children, path.substr(slash + 1), type, asker) : std::nullopt;
    }
    // Climbs one parent at a time and searches everything below it, so a match in the closest
    // enclosing branch wins over one farther away.
    for (std::optional<size_t> top = from; top; top = m_nodes[*top].parent) {
        if (const std::optional<size_t> found = FindBelow(*top, path, type, asker)) {
            return found;
        }
    }
    return FindNearest(m_roots, path, type, asker);
}

bool Hierarchy::Leads(size_t from, std::string_view path) const
{
    if (path.empty()) {
        return true;
    }
    const std::string_view first = path.substr(0, path.find('/'));
    // "Arm/Hand" gives "Arm" and "Hand"; the last name leaves an empty rest, which ends the
    // recursion with success.
    const std::string_view rest = path.substr(std::min(first.size() + 1, path.size()));
    if (first == "..") {
        return m_nodes[from].parent && Leads(*m_nodes[from].parent, rest);
    }
    // Siblings may share a name, so each of that name is tried with the rest of the path.
    return std::ranges::any_of(m_nodes[from].children,
                               [&](size_t child) { return m_nodes[child].name == first && Leads(child, rest); });
}

Value Hierarchy::ReferenceTo(size_t node, const Type& type) const
{
    Value reference;
    reference.Set(ObjectFormat::kNode, node);
    if (TypeOf<SceneObject>().IsA(type)) {
        return reference;
    }
    const std::vector<Part>& parts = m_nodes[node].parts;
    // The first fitting part is taken, and its position in the list is what gets stored; the
    // transform is 0.
    const auto part = std::ranges::find_if(parts, [&](const Part& each) { return each.type->IsA(type); });
    if (part == parts.end()) {
        return {};
    }
    reference.Set(ObjectFormat::kComponent, part - parts.begin());
    return reference;
}

void Hierarchy::Add(const Recipe& recipe, std::optional<size_t> parent)
{
    recipe.Allow({"name", "active", "layer", "tag"});
    // Kept as an index because the recursion below grows m_nodes, which may move its elements. For
    // the same reason `parts` is fetched anew for each component.
    const size_t index = m_nodes.size();
    // Each node starts with a plain Transform without a recipe, which holds the first place until
    // an authored one takes it.
    m_nodes.push_back({&recipe, recipe["name"].Text(), parent, {}, {{&TypeOf<Transform>(), nullptr}}});
    (parent ? m_nodes[*parent].children : m_roots).push_back(index);

    for (const Recipe* item : recipe.FlatItems()) {
        // An item with a type is a component of this node; one without is a child node.
        if (!item->Find("type")) {
            Add(*item, index);
            continue;
        }
        const Type& type = ReadType((*item)["type"]);
        std::vector<Part>& parts = m_nodes[index].parts;
        if (!type.IsA(TypeOf<Component>())) {
            item->Fail("a " + type.name() + " is not a component");
        } else if (!type.IsA(TypeOf<Transform>())) {
            parts.push_back({&type, item});
        } else if (!parts.front().recipe) {
            // An authored transform replaces the placeholder, wherever it stands among the items.
            // A second one finds a recipe in place and fails.
            parts.front() = {&type, item};
        } else {
            item->Fail("the node '" + m_nodes[index].name + "' has a transform already");
        }
    }
}

std::optional<size_t> Hierarchy::FindNearest(std::vector<size_t> level, std::string_view name, const Type& type,
                                             const Recipe& asker) const
{
    const std::string wanted = Plain(name);
    while (!level.empty()) {
        std::optional<size_t> found;
        std::vector<size_t> below;
        for (const size_t index : level) {
            const Node& node = m_nodes[index];
            // A node of the right name that lacks the type is passed over, and so makes no name
            // ambiguous.
            if (Plain(node.name) == wanted && !ReferenceTo(index, type).isNull()) {
                if (found) {
                    asker.Fail(
                        fmt::format("'{}' could be the node of {} or that of {}; give a path such as \"Parent/{}\"",
                                    name, m_nodes[*found].recipe->where(), node.recipe->where(), node.name));
                }
                found = index;
            }
            below.insert(below.end(), node.children.begin(), node.children.end());
        }
        // The level is finished before the answer is given, so that a second match at the same
        // depth is noticed. One deeper down is never reached and does not matter.
        if (found) {
            return found;
        }
        level = std::move(below);
    }
    return std::nullopt;
}

} // namespace Pack
