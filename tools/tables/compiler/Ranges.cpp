/*
 * Holds ids and numeric cells to the inclusive bounds of the schemas, and gathers a fault for each
 * number outside them instead of stopping at the first. CheckRanges walks the rows and tests the
 * id, then hands the row to CheckCells.
 */
#include "tables/compiler/Ranges.h"

#include <fmt/format.h>

namespace Pack {

namespace {

void CheckCells(const SourceTable& table, const RowId& id, const SourceRow& row, Faults& faults)
{
    const std::span<const ColumnSchema> columns = table.schema().columns;
    for (size_t column = 0; column < columns.size(); ++column) {
        const ColumnSchema& schema = columns[column];
        // Both bounds default to 0, so without this test an unbounded column would have every
        // number but 0 refused.
        if (!schema.isBounded) {
            continue;
        }
        // One loop serves all kinds: an int is one list of one number, and a string or text has no
        // lists to check.
        for (const std::vector<int32_t>& numbers : row.cells.at(column).numbers) {
            for (const int32_t number : numbers) {
                if (number < schema.lowest || number > schema.highest) {
                    faults.push_back(fmt::format("{}: {} {}: {} {} lies outside {} to {}, which the messages that "
                                                 "carry it can hold",
                                                 row.where, table.schema().name, id.ToString(), schema.key, number,
                                                 schema.lowest, schema.highest));
                }
            }
        }
    }
}

} // namespace

void CheckRanges(const SourceTables& tables, Faults& faults)
{
    for (const auto& [name, table] : tables) {
        const TableSchema& schema = table.schema();
        for (const auto& [id, row] : table.rows()) {
            if (schema.highestId != 0 && (id.number < schema.lowestId || id.number > schema.highestId)) {
                faults.push_back(fmt::format("{}: {} {}: the id lies outside {} to {}, which the messages that name it "
                                             "can carry",
                                             row.where, name, id.number, schema.lowestId, schema.highestId));
            }
            CheckCells(table, id, row, faults);
        }
    }
}

} // namespace Pack
