/*
 * Matches authored fields with the registered members of a type and builds the map that is stored.
 * Link takes the members in order: a given field is converted by its shape, an absent one may be
 * bound to a node by its name, and each value is tried on the specimen before it is kept.
 * References end in the Hierarchy, as nodes or components, or in the asset table, which also
 * records the dependency in m_asset. The checks rely on Recipe::Fail not returning.
 */
#include "pack/objects/FieldLinker.h"

#include "engine/animation/Sequencer.h"
#include "engine/assets/format/ObjectFormat.h"
#include "engine/scene/Component.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace Pack {

using namespace Engine;

namespace {

/// Beyond this a Lua number is no longer exact.
constexpr double kLargestWholeNumber = 0x1p53;

bool IsSettable(const Member& member)
{
    return member.canWrite() && !member.isStatic;
}

/// In the order of registration, bases first, which is the order that a class expects its fields to be set in.
std::vector<const Member*> SettableMembers(const Type& type)
{
    std::vector<const Member*> members;
    for (const Type* level : type.lineage()) {
        for (const Member& member : level->members()) {
            // A member counts only if its name, looked up on the whole type, leads back to it. A
            // name that two levels of the lineage share is thus listed once at most.
            if (IsSettable(member) && type.FindMember(member.name) == &member) {
                members.push_back(&member);
            }
        }
    }
    return members;
}

// Link and ConvertStruct look up only the names they know, so without this check a misspelt field
// would be ignored in silence.
void CheckNames(const Recipe& fields, const Type& type)
{
    if (!fields.Items().empty()) {
        fields.Fail(fmt::format("the fields of a {} need their names", type.name()));
    }
    std::vector<std::string_view> names;
    std::ranges::transform(SettableMembers(type), std::back_inserter(names), &Member::name);
    for (const auto& [name, value] : fields.members()) {
        if (std::ranges::find(names, name) == names.end()) {
            fields.Fail(fmt::format("{} has no field '{}'; it has: {}", type.name(), name, Text::Join(names, ", ")));
        }
    }
}

/// Whether a text field names a node by its path from the component's own node, which the component follows only as it
/// plays: a path that leads nowhere would be found out by a player, not by the build.
bool IsNodePath(const Type& owner, std::string_view field)
{
    // Types are compared by address, so this holds for SequenceStep itself and not for a type
    // derived from it.
    return &owner == &TypeOf<SequenceStep>() && field == "target";
}

// Narrower than the test in LinkReference: a field of a base type of SceneObject may be given a
// node, but is not bound to one by name.
bool RefersToNodes(const Engine::Shape& shape)
{
    return shape.kind == Engine::Shape::Kind::Reference &&
           (shape.type() == TypeOf<SceneObject>() || shape.type().IsA(TypeOf<Component>()));
}

Value ConvertScalar(const Recipe& recipe)
{
    if (const double* number = std::get_if<double>(&recipe.scalar())) {
        recipe.Number(); // Refuses what is not finite.
        // Lua's 3.0 is stored as the integer 3, while 0.5 and whole numbers beyond 2^53 stay
        // floating.
        const bool isWhole = *number == std::floor(*number) && std::abs(*number) <= kLargestWholeNumber;
        return isWhole ? Value(static_cast<int64_t>(*number)) : Value(*number);
    }
    return recipe.isText() ? Value(recipe.Text()) : Value(recipe.Flag());
}

// Makes the copy that is tried on the specimen, for which no asset or node is loaded. References
// become null and are not removed, so a list of two references still has two items. The value that
// is stored keeps them.
Value WithoutReferences(Value value)
{
    if (value.Find(ObjectFormat::kAsset) || value.Find(ObjectFormat::kNode)) {
        return {};
    }
    if (value.isList()) {
        for (Value& item : value.AsList()) {
            item = WithoutReferences(std::move(item));
        }
    } else if (value.isMap()) {
        for (Value::Entry& member : value.AsMap()) {
            member.value = WithoutReferences(std::move(member.value));
        }
    }
    return value;
}

/// The exact type of the object that a reference would load, or null. Unlike a base class, it is sure to be registered.
const Type* TypeOffered(const Asset& asset, const Type& wanted, std::string_view name)
{
    // The first fitting object wins when no name is given. The objects of a scene are not on
    // offer.
    for (const Asset::Object& object : asset.objects) {
        if (asset.kind != AssetKind::Scene && object.type->IsA(wanted) && (name.empty() || object.name == name)) {
            return object.type;
        }
    }
    if (asset.kind == AssetKind::Template && name.empty()) {
        const Hierarchy hierarchy(asset);
        // A template also offers the parts of its root, which is the first node, so a field that
        // wants a component can take a whole template. The type returned belongs to the registry
        // and outlives this hierarchy.
        for (const Hierarchy::Part& part : hierarchy.nodes().front().parts) {
            if (part.type->IsA(wanted)) {
                return part.type;
            }
        }
    }
    return nullptr;
}

} // namespace

Value FieldLinker::Link(const Recipe& fields, Object& specimen)
{
    CheckNames(fields, specimen.GetType());
    Value::Map linked;
    for (const Member* member : SettableMembers(specimen.GetType())) {
        const Recipe* given = fields.Find(member->name);
        // Only an absent field is bound by name. One written as `false` counts as given and
        // converts to null, which is how an author refuses the binding.
        Value value = given ? Convert(*given, *member->shape) : BindByName(*member, fields);
        // Null values are left out of the stored map, and the specimen is not touched for them.
        if (value.isNull()) {
            continue;
        }
        try {
            // A setter may refuse a value by throwing. That is reported again at the recipe, so
            // that the author sees where it was written.
            member->Set(specimen, WithoutReferences(value));
        } catch (const std::exception& refusal) {
            fields.Fail(refusal.what());
        }
        linked.push_back({std::string(member->name), std::move(value)});
    }
    return linked;
}

Value FieldLinker::Convert(const Recipe& recipe, const Engine::Shape& shape)
{
    // References and structs come first because the plain conversion below would keep a reference
    // as mere text and a struct without checking its names.
    if (shape.kind == Engine::Shape::Kind::Reference) {
        return LinkReference(recipe, shape.type());
    }
    if (shape.kind == Engine::Shape::Kind::Struct) {
        return ConvertStruct(recipe, shape.type());
    }
    if (!recipe.isTable()) {
        return ConvertScalar(recipe);
    }
    if (!recipe.Items().empty() && !recipe.members().empty()) {
        recipe.Fail("a value is either a list or a table of names, not both");
    }
    const Engine::Shape element = shape.element ? *shape.element : Engine::Shape{};
    // A table without names becomes a list, so an empty one does too.
    Value converted = recipe.members().empty() ? Value(Value::List()) : Value(Value::Map());
    for (const Recipe& item : recipe.Items()) {
        converted.Add(Convert(item, element));
    }
    for (const auto& [key, member] : recipe.members()) {
        converted.Set(key, Convert(member, element));
    }
    return converted;
}

Value FieldLinker::ConvertStruct(const Recipe& recipe, const Type& type)
{
    CheckNames(recipe, type);
    Value converted = Value::Map();
    for (const Member* member : SettableMembers(type)) {
        // Members of a struct that are not given are simply left out; binding by name happens in
        // Link alone.
        if (const Recipe* given = recipe.Find(member->name)) {
            converted.Set(member->name, Convert(*given, *member->shape));
            if (IsNodePath(type, member->name)) {
                // The path stays stored as text. It is only checked, not turned into a reference.
                CheckPath(*given);
            }
        }
    }
    return converted;
}

void FieldLinker::CheckPath(const Recipe& path) const
{
    // Uses Leads and not Find, since the exact spelling matters here: "body" would not pass for a
    // child named "Body". An object that is no component has no node to start from and is not
    // checked.
    if (m_place && !m_place->hierarchy.Leads(m_place->node, path.Text())) {
        path.Fail(fmt::format("no node lies at '{}' from the node '{}'", path.Text(),
                              m_place->hierarchy.nodes()[m_place->node].name));
    }
}

Value FieldLinker::LinkReference(const Recipe& reference, const Type& type)
{
    if (reference.scalar() == Recipe::Scalar(false)) {
        return {};
    }
    const std::string& text = reference.Text();
    // Two directions are meant: the field takes any SceneObject, or it wants some kind of
    // component.
    const bool mayBeNode = TypeOf<SceneObject>().IsA(type) || type.IsA(TypeOf<Component>());
    // "icons/door.png" and "@Icons/door" name assets and "Door" a node. By the same rule a node
    // called "Door.old" cannot be named here, as ".old" counts as an extension; "." has none and
    // stays a node path.
    const bool namesAsset = text.starts_with('@') || std::filesystem::path(text).has_extension();
    if (!m_place || !mayBeNode || namesAsset) {
        return LinkAsset(reference, type);
    }
    // "Node#Type": the component of that type on the node, for a field that takes a wider one.
    const size_t hash = text.find('#');
    const Type* wanted = &type;
    // For "Door#Button" the hash is at 4, the type is Button and the path "Door". The named type
    // must fit the field, so it can only narrow the search.
    if (hash != std::string::npos) {
        wanted = Types::Find(std::string_view(text).substr(hash + 1));
        if (wanted == nullptr || !wanted->IsA(type)) {
            reference.Fail(fmt::format("'{}' is no registered {}", text.substr(hash + 1), type.name()));
        }
    }
    const std::string path = text.substr(0, hash);
    const std::optional<size_t> node = m_place->hierarchy.Find(m_place->node, path, *wanted, reference);
    if (!node) {
        reference.Fail(fmt::format("there is no node '{}' with a {}", path, wanted->name()));
    }
    return m_place->hierarchy.ReferenceTo(*node, *wanted);
}

Value FieldLinker::LinkAsset(const Recipe& reference, const Type& type)
{
    const std::string& text = reference.Text();
    const bool isInAtlas = text.starts_with('@');
    // "ui/hero.png#idle" splits at 11 into "ui/hero.png" and "idle", and "@Icons/sword" at 6 into
    // the atlas "Icons" and "sword". With no separator the split is the length of the text and the
    // name is empty; the second min below keeps substr within the text.
    const size_t split = std::min(text.find(isInAtlas ? '/' : '#'), text.size());
    const std::string path = isInAtlas ? AtlasPath(text.substr(1, split - 1)) : FullPath(text.substr(0, split));
    const std::string name = text.substr(std::min(split + 1, text.size()));

    const auto target = m_assets.find(path);
    if (target == m_assets.end()) {
        reference.Fail(fmt::format("there is no asset '{}'", path));
    }
    const Type* offered = TypeOffered(target->second, type, name);
    if (!offered) {
        reference.Fail(fmt::format("'{}' holds no {}{}", path, type.name(), name.empty() ? "" : " '" + name + "'"));
    }
    // An asset that refers to an object of its own does not depend on itself.
    if (&target->second != &m_asset) {
        m_asset.references.insert(target->first);
    }
    return AssetReference(target->first, *offered, name);
}

Value FieldLinker::BindByName(const Member& field, const Recipe& fields) const
{
    const bool isList = field.shape->kind == Engine::Shape::Kind::List;
    const Engine::Shape& shape = isList ? *field.shape->element : *field.shape;
    // Null here means that there is nothing to bind, and Link then skips the field.
    if (!m_place || field.kind != Member::Kind::Field || !RefersToNodes(shape)) {
        return {};
    }
    const Hierarchy& hierarchy = m_place->hierarchy;
    // The node that stands for a list need not have the element's type; only its children are
    // asked for that.
    const Type& wanted = isList ? TypeOf<SceneObject>() : shape.type();
    // Searches at and below the component's own node only. A node higher up has to be named by the
    // author.
    const std::optional<size_t> node = hierarchy.FindBelow(m_place->node, field.name, wanted, fields);
    if (!node) {
        if (!field.isOptional) {
            fields.Fail(fmt::format(
                "{}.{} is unbound: no node of that name has a {}. Add one, name another, or write `{} = {}`",
                field.owner->name(), field.name, wanted.name(), field.name, isList ? "{}" : "false"));
        }
        return {};
    }
    if (!isList) {
        return hierarchy.ReferenceTo(*node, wanted);
    }
    // A list takes the children of the node of its name.
    Value::List references;
    for (const size_t child : hierarchy.nodes()[*node].children) {
        references.push_back(hierarchy.ReferenceTo(child, shape.type()));
    }
    // Children without the wanted type gave null and are dropped. If Slots has children A, B and C
    // and only B lacks a Button, a list of Buttons gets A and C, in that order.
    std::erase(references, Value());
    return references;
}

} // namespace Pack
