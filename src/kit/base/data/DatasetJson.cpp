/*
 * Turns JSON nodes into pooled cells and datasets, and datasets back into JSON nodes. Reading
 * recurses from JSONToValue through TableOf and ArrayOf, which build a dataset of the matching
 * type and hand each cell over to it. Writing recurses between ToJSON and ValueToJSON, with a
 * level that grows by one per nested dataset. The two are not exact inverses: reading keeps a
 * place for a null, while writing drops it.
 */
#include <utility>

#include <fmt/format.h>

#include "engine/core/Text.h"
#include "engine/core/Value.h"
#include "engine/platform/Json.h"
#include "kit/base/data/Dataset.h"
#include "kit/base/data/TableListing.h"

namespace OrvenKit {
namespace {

using Node = Engine::Value;

constexpr std::string_view kArrayPartName = "__arraypart";

Shared<DatasetValue> CellOf(const auto& value)
{
    Shared<DatasetValue> cell = DatasetValue::FromPool();
    cell->Set(value);
    return cell;
}

/// A node without a cell form still takes its place.
Shared<DatasetValue> CellOrPlaceholder(const Node& node)
{
    const Shared<DatasetValue> cell = Dataset::JSONToValue(node);
    return cell ? cell : DatasetValue::FromPool();
}

Shared<Dataset> TableOf(const Node::Map& members)
{
    Shared<Dataset> table = Dataset::FromPool(Dataset::Type::HashTable);
    for (const auto& [name, node] : members) {
        // Skipped before a cell is taken from the pool: RawSet refuses an empty name and would
        // leave the cell in our hands.
        if (!name.empty()) {
            Shared<DatasetValue> cell = CellOrPlaceholder(node);
            table->RawSet(name, cell);
        }
    }
    return table;
}

Shared<Dataset> ArrayOf(const Node::List& elements)
{
    Shared<Dataset> array = Dataset::FromPool(Dataset::Type::Array);
    for (const Node& node : elements) {
        Shared<DatasetValue> cell = CellOrPlaceholder(node);
        array->RawAdd(cell);
    }
    return array;
}

/// The double with the float's shortest digits, so that 0.1f is written as 0.1.
double WidenByDigits(float value)
{
    // A plain cast of 0.1f gives 0.10000000149..., whereas its text "0.1" parses to the double
    // nearest 0.1.
    return Text::ParseDouble(fmt::to_string(value)).value_or(static_cast<double>(value));
}

} // namespace

Shared<Dataset::Value> Dataset::JSONToValue(const Node& node)
{
    switch (node.kind()) {
    case Node::Kind::Null:
        return Value::FromPool();
    case Node::Kind::Bool:
        return CellOf(node.AsBool());
    case Node::Kind::Integer: {
        const int64_t number = node.AsInteger();
        // Uses the narrow kind where it fits: 5 becomes a 32-bit cell, 3000000000 a 64-bit one.
        return std::in_range<int32_t>(number) ? CellOf(static_cast<int32_t>(number)) : CellOf(number);
    }
    case Node::Kind::Real:
        // Reals are kept as floats, so digits beyond a float's precision are lost on reading.
        return CellOf(static_cast<float>(node.AsReal()));
    case Node::Kind::String:
        return CellOf(node.AsString());
    case Node::Kind::List:
        return CellOf(ArrayOf(node.AsList()));
    case Node::Kind::Map:
        return CellOf(TableOf(node.AsMap()));
    default:
        return nullptr;
    }
}

std::optional<Node> Dataset::ValueToJSON(const Value& value)
{
    return ValueToJSON(value, 0);
}

std::optional<Node> Dataset::ValueToJSON(const Value& value, int32_t level)
{
    const ValueKind kind = value.Type();
    // Relies on the order of ValueKind: whatever lies from Char to Color32 is written as an
    // integer. A kind inserted in that range would be too.
    if (kind >= ValueKind::Char && kind <= ValueKind::Color32) {
        return value.GetInt64();
    }
    switch (kind) {
    case ValueKind::Boolean:
        return value.GetBoolean();
    case ValueKind::Single:
    case ValueKind::Double:
        return WidenByDigits(value.GetSingle());
    case ValueKind::String:
        return value.Get<std::string>();
    case ValueKind::Dataset: {
        const Shared<Dataset> nested = value.Get<Shared<Dataset>>();
        // The growing level is what ends the recursion for a dataset that contains itself, through
        // the check at the top of ToJSON.
        return nested ? nested->ToJSON(level + 1) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<Node> Dataset::ToJSON() const
{
    return ToJSON(0);
}

std::optional<Node> Dataset::ToJSON(int32_t level) const
{
    CheckNestingLevel(level);
    Node::Map members;
    for (const auto& [name, cell] : m_table) {
        if (std::optional<Node> node = ValueToJSON(*cell, level)) {
            members.push_back({name, std::move(*node)});
        }
    }
    Node::List elements;
    for (const Shared<Value>& cell : m_array) {
        // Empty slots and cells without a JSON form vanish, and later elements move up: with slots
        // 0 and 2 filled and 1 empty, the list has two elements. Indices therefore may not survive
        // a round trip.
        if (std::optional<Node> node = cell ? ValueToJSON(*cell, level) : std::nullopt) {
            elements.push_back(std::move(*node));
        }
    }
    // Tests the stored parts, not what could be converted. A table whose cells all lack a JSON
    // form still gives an empty object; only a dataset with both parts empty gives nothing.
    if (m_table.empty()) {
        return m_array.empty() ? std::nullopt : std::optional<Node>(std::move(elements));
    }
    Node object = std::move(members);
    if (!m_array.empty()) {
        object.Set(kArrayPartName, std::move(elements));
    }
    return object;
}

std::string Dataset::ToJSONString(bool pretty) const
{
    // An empty dataset has no node of its own, so its type decides the text: an empty list for
    // Array, an empty object otherwise.
    const Node empty = m_type == Type::Array ? Node(Node::List()) : Node(Node::Map());
    return Json::Write(ToJSON().value_or(empty), pretty ? Json::Style::Indented : Json::Style::Compact);
}

} // namespace OrvenKit
