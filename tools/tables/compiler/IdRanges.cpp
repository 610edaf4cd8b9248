/*
 * Compares each row's number with the inclusive id bounds of its table's schema and adds a fault
 * for each one outside them, leaving the tables as they are.
 */
#include "tables/compiler/IdRanges.h"

#include <fmt/format.h>

namespace Pack {

void CheckIdRanges(const SourceTables& tables, Faults& faults)
{
    for (const auto& [name, table] : tables) {
        const TableSchema& schema = table.schema();
        // The highest id decides alone: at 0 the table has no bounds.
        if (schema.highestId == 0) {
            continue;
        }
        for (const auto& [id, row] : table.rows()) {
            if (id.number < schema.lowestId || id.number > schema.highestId) {
                faults.push_back(
                    fmt::format("{}: {} {}: the id lies outside {} to {}, which the messages that name it can carry",
                                row.where, name, id.number, schema.lowestId, schema.highestId));
            }
        }
    }
}

} // namespace Pack
