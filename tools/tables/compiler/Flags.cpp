#include "tables/compiler/Flags.h"

#include <charconv>
#include <fmt/format.h>

namespace Pack {

namespace {

constexpr std::string_view kPlace = "place";
constexpr std::string_view kId = "id";
/// Followed by a number N: the id's remainder by N, as the last digit of an id that counts in tens.
constexpr std::string_view kIdRemainder = "id%";

/// The pieces of a list, as views of it.
std::vector<std::string_view> PiecesOf(std::string_view list, char separator)
{
    std::vector<std::string_view> pieces;
    while (!list.empty()) {
        const size_t end = std::min(list.find(separator), list.size());
        pieces.push_back(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return pieces;
}

struct Flag {
    int32_t number;
    /// "index 9", "id 10012 modulo 10 (2)", "place 3 among the rows" or "place 3 among the rows with track 5".
    std::string name;
    /// The row met before in the same word with the same flag, if there is one: "Step 4 among the rows with type 0".
    std::string sharedWith;
};

/// Gives each row, in the order of the ids, the flag that one entry of its table's `flags` names: "id", "id%" and a
/// number, "place" or a column, alone or followed by ":" and the columns, joined by "+", whose values the rows of one
/// word share.
class FlagSource {
public:
    /// `flag` is a piece of the schema's `flags`, and outlives this.
    FlagSource(const TableSchema& schema, std::string_view flag) : m_schema(schema)
    {
        const size_t colon = flag.find(':');
        m_key = flag.substr(0, colon);
        if (m_key.starts_with(kIdRemainder)) {
            const std::string_view modulus = m_key.substr(kIdRemainder.size());
            std::from_chars(modulus.data(), modulus.data() + modulus.size(), m_modulus);
        }
        m_column = ColumnOf(m_key);
        if (colon != std::string_view::npos) {
            for (const std::string_view key : PiecesOf(flag.substr(colon + 1), '+')) {
                m_word.push_back({key, ColumnOf(key)});
            }
        }
    }

    Flag Next(const RowId& id, const SourceRow& row)
    {
        std::vector<int32_t> word;
        std::string wordName;
        for (const auto& [key, column] : m_word) {
            word.push_back(ValueOf(row, column));
            wordName += fmt::format("{} {} {}", wordName.empty() ? " with" : " and", key, word.back());
        }
        if (m_key == kPlace) {
            const int32_t place = ++m_places[word];
            return {place, fmt::format("place {} among the rows{}", place, wordName), ""};
        }
        const int32_t number = m_modulus != 0 ? id.number % m_modulus
                               : m_key == kId ? id.number
                                              : ValueOf(row, m_column);
        Flag flag{number,
                  m_modulus != 0 ? fmt::format("id {} modulo {} ({})", id.number, m_modulus, number)
                                 : fmt::format("{} {}", m_key, number),
                  ""};
        const auto [owner, isFirst] = m_owners.try_emplace({word, number}, id.ToString());
        if (!isFirst) {
            flag.sharedWith = fmt::format("{} {}{}{}", m_schema.name, owner->second,
                                          wordName.empty() ? "" : " among the rows", wordName);
        }
        return flag;
    }

private:
    size_t ColumnOf(std::string_view key) const
    {
        return std::ranges::find(m_schema.columns, key, &ColumnSchema::key) - m_schema.columns.begin();
    }

    static int32_t ValueOf(const SourceRow& row, size_t column) { return row.cells.at(column).numbers.at(0).at(0); }

    const TableSchema& m_schema;
    /// "id", "id%" and the modulus, "place" or a column's.
    std::string_view m_key;
    /// The N of "id%N"; 0 for any other key.
    int32_t m_modulus = 0;
    size_t m_column = 0;
    /// The columns whose values the rows of one word share, and their positions.
    std::vector<std::pair<std::string_view, size_t>> m_word;
    /// The rows met so far in each word.
    std::map<std::vector<int32_t>, int32_t> m_places;
    /// The first row met with each flag of each word.
    std::map<std::pair<std::vector<int32_t>, int32_t>, std::string> m_owners;
};

void CheckTableFlags(const SourceTable& table, Faults& faults)
{
    const TableSchema& schema = table.schema();
    const int32_t bits = schema.flagBits;
    std::vector<FlagSource> sources;
    for (const std::string_view flag : PiecesOf(schema.flags, ',')) {
        sources.emplace_back(schema, flag);
    }
    for (const auto& [id, row] : table.rows()) {
        const std::string shown = fmt::format("{}: {} {}", row.where, schema.name, id.ToString());
        std::vector<Flag> flags;
        bool isInside = true;
        for (FlagSource& source : sources) {
            const Flag& flag = flags.emplace_back(source.Next(id, row));
            if (flag.number < 1 || (bits != 0 && flag.number > bits)) {
                isInside = false;
                faults.push_back(bits == 0 ? fmt::format("{}: {} names no flag, as flags run from 1", shown, flag.name)
                                           : fmt::format("{}: {} names a flag outside its word of {} bits, which "
                                                         "holds flags 1 to {}",
                                                         shown, flag.name, bits, bits));
            } else if (!flag.sharedWith.empty()) {
                faults.push_back(fmt::format("{}: {} is also the flag of {}, so the game cannot tell the two apart",
                                             shown, flag.name, flag.sharedWith));
            }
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
