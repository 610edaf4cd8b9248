#include "tables/compiler/Flags.h"

#include <fmt/format.h>

namespace Pack {

namespace {

constexpr std::string_view kPlace = "place";

struct Flag {
    int32_t number;
    /// "index 9", "place 3 among the rows" or "place 3 among the rows with group_id 5".
    std::string name;
};

/// Gives each row, in the order of the ids, the flag that one entry of its table's `flags` names.
class FlagSource {
public:
    /// `flag` is a piece of the schema's `flags`, and outlives this.
    FlagSource(const TableSchema& schema, std::string_view flag)
    {
        const size_t colon = flag.find(':');
        m_isPlace = flag.substr(0, colon) == kPlace;
        const std::string_view key = colon != std::string_view::npos ? flag.substr(colon + 1) : m_isPlace ? "" : flag;
        m_key = key == "id" ? "" : key;
        m_column = std::ranges::find(schema.columns, m_key, &ColumnSchema::key) - schema.columns.begin();
    }

    Flag Next(const RowId& id, const SourceRow& row)
    {
        const int32_t value = m_key.empty() ? id.number : row.cells.at(m_column).numbers.at(0).at(0);
        if (!m_isPlace) {
            return {value, fmt::format("{} {}", m_key.empty() ? "id" : m_key, value)};
        }
        const int32_t place = ++m_places[m_key.empty() ? 0 : value];
        return {place, m_key.empty() ? fmt::format("place {} among the rows", place)
                                     : fmt::format("place {} among the rows with {} {}", place, m_key, value)};
    }

private:
    bool m_isPlace = false;
    /// Empty for the id, or for a place among all the rows.
    std::string_view m_key;
    size_t m_column = 0;
    /// The rows met so far, by the value of the column whose rows share a word.
    std::map<int32_t, int32_t> m_places;
};

/// The pieces of a comma-separated list, as views of it.
std::vector<std::string_view> FlagList(std::string_view flags)
{
    std::vector<std::string_view> pieces;
    while (!flags.empty()) {
        const size_t comma = std::min(flags.find(','), flags.size());
        pieces.push_back(flags.substr(0, comma));
        flags.remove_prefix(std::min(comma + 1, flags.size()));
    }
    return pieces;
}

void CheckTableFlags(const SourceTable& table, Faults& faults)
{
    const TableSchema& schema = table.schema();
    const int32_t bits = schema.flagBits;
    std::vector<FlagSource> sources;
    for (const std::string_view flag : FlagList(schema.flags)) {
        sources.emplace_back(schema, flag);
    }
    for (const auto& [id, row] : table.rows()) {
        const std::string shown = fmt::format("{}: {} {}", row.where, schema.name, id.ToString());
        std::vector<Flag> flags;
        bool isInside = true;
        for (FlagSource& source : sources) {
            const Flag& flag = flags.emplace_back(source.Next(id, row));
            if (flag.number >= 1 && (bits == 0 || flag.number <= bits)) {
                continue;
            }
            isInside = false;
            faults.push_back(bits == 0 ? fmt::format("{}: {} names no flag, as flags run from 1", shown, flag.name)
                                       : fmt::format("{}: {} names a flag outside its word of {} bits, which holds "
                                                     "flags 1 to {}",
                                                     shown, flag.name, bits, bits));
        }
        // The game reads the row's one flag in each of these ways.
        for (size_t other = 1; isInside && other < flags.size(); ++other) {
            if (flags[other].number != flags[0].number) {
                faults.push_back(fmt::format("{}: {} and {} differ, and the game takes either for its flag", shown,
                                             flags[0].name, flags[other].name));
            }
        }
    }
}

} // namespace

void CheckFlags(const SourceTables& tables, Faults& faults)
{
    for (const auto& [name, table] : tables) {
        CheckTableFlags(table, faults);
    }
}

} // namespace Pack
