/*
 * Looks up the numbers of referring columns among the ids or column values that they point to, and
 * adds a fault for each one without a match. CheckReferences picks the columns and CheckColumn
 * walks their cells, while one Targets shared by all columns keeps each set once gathered. A kept
 * set is not refreshed, so the tables must stay unchanged during the check.
 */
#include "tables/compiler/References.h"

#include "engine/core/Text.h"

#include <fmt/format.h>
#include <unordered_set>

namespace Pack {

namespace {

constexpr std::string_view kFree = "_";

/// The numbers that each kind of reference may have, gathered when first asked for.
class Targets {
public:
    explicit Targets(const SourceTables& tables) : m_tables(tables) {}

    bool Has(const std::string& reference, int32_t number)
    {
        auto [entry, isNew] = m_numbers.try_emplace(reference);
        if (isNew) {
            entry->second = Gather(reference);
        }
        return entry->second.contains(number);
    }

private:
    std::unordered_set<int32_t> Gather(const std::string& reference) const
    {
        const std::vector<std::string> parts = Engine::Text::Split(reference, '.');
        // `at` throws for a table that is not among the schemas, so a wrong schema ends the run
        // instead of becoming a fault.
        const SourceTable& table = m_tables.at(parts[0]);
        const std::span<const ColumnSchema> columns = table.schema().columns;
        const size_t column = std::ranges::find(columns, parts.back(), &ColumnSchema::key) - columns.begin();
        std::unordered_set<int32_t> numbers;
        for (const auto& [id, row] : table.rows()) {
            // "Item" gathers the ids of Item, and "Skill.group_id" the first number of that column
            // in each row of Skill.
            numbers.insert(parts.size() == 1 ? id.number : row.cells.at(column).numbers[0][0]);
        }
        return numbers;
    }

    const SourceTables& m_tables;
    std::map<std::string, std::unordered_set<int32_t>> m_numbers;
};

void CheckColumn(const SourceTable& table, size_t column, Targets& targets, Faults& faults)
{
    const ColumnSchema& schema = table.schema().columns[column];
    const std::vector<std::string> references = Engine::Text::Split(schema.references, ',');
    const bool isByPosition = references.size() > 1;
    for (const auto& [id, row] : table.rows()) {
        for (const std::vector<int32_t>& numbers : row.cells[column].numbers) {
            // With "Item,_" the first number of a list is looked up in Item, the second is free,
            // and a third has no reference and is left alone. A single reference covers the whole
            // list.
            const size_t checked = isByPosition ? std::min(numbers.size(), references.size()) : numbers.size();
            for (size_t i = 0; i < checked; ++i) {
                const std::string& reference = references[isByPosition ? i : 0];
                // `kFree` must be ruled out before `Has` is asked, as it names no table.
                if (numbers[i] > 0 && reference != kFree && !targets.Has(reference, numbers[i])) {
                    const std::string_view target = reference == "Language" ? "text" : std::string_view(reference);
                    faults.push_back(
                        fmt::format("{}: {}: there is no {} {}", row.where, schema.key, target, numbers[i]));
                }
            }
        }
    }
}

} // namespace

void CheckReferences(const SourceTables& tables, Faults& faults)
{
    Targets targets(tables);
    for (const auto& [name, table] : tables) {
        for (size_t column = 0; column < table.schema().columns.size(); ++column) {
            const ColumnSchema& schema = table.schema().columns[column];
            // A string names an asset, which the packer looks for.
            if (schema.kind != CellKind::String && !schema.references.empty()) {
                CheckColumn(table, column, targets, faults);
            }
        }
    }
}

} // namespace Pack
