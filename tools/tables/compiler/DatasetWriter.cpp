/*
 * Writes a table as Lua source, and compiles Lua source to bytecode. The constructor renders each
 * cell as a Lua expression and then picks each column's default by comparing those expressions;
 * Write puts the text together. Rendering an array also adds it to a shared `lists` table, where
 * equal arrays are kept once, so all rendering must be over before Write puts that table at the
 * top. A masked dataset leaves out values equal to their defaults and records which columns it
 * kept.
 */
#include "tables/compiler/DatasetWriter.h"

#include "engine/core/Text.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <lua.hpp>

namespace Pack {

namespace {

constexpr std::string_view kMaskDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// One of 64 digits carries six bits, one for each column, so this and the digits above belong
// together.
constexpr size_t kColumnsPerDigit = 6;

std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    for (const char character : text) {
        const auto code = static_cast<uint8_t>(character);
        // Always three digits, because Lua reads up to three after a backslash: a newline before a
        // `5` becomes `\0105`, where `\105` would be the letter `i`. Bytes from 128 up pass
        // unchanged, which keeps UTF-8 text whole.
        if (code < ' ' || character == '"' || character == '\\') {
            quoted += fmt::format("\\{:03}", code);
        } else {
            quoted += character;
        }
    }
    return quoted + '"';
}

std::string ListOf(const std::vector<int32_t>& numbers)
{
    return fmt::format("{{{}}}", fmt::join(numbers, ","));
}

class DatasetWriter {
public:
    DatasetWriter(const SourceTable& table, bool masked)
        : m_table(table), m_columns(table.schema().columns), m_masked(masked)
    {
        for (const auto& [id, row] : table.rows()) {
            std::vector<std::string>& values = m_rows.emplace_back();
            for (size_t column = 0; column < m_columns.size(); ++column) {
                values.push_back(Expression(m_columns[column].kind, row.cells[column]));
            }
        }
        // Has to follow the loop over the rows, since defaults are chosen by counting their
        // expressions.
        for (size_t column = 0; column < m_columns.size(); ++column) {
            m_defaults.push_back(DefaultOf(column));
        }
    }

    std::string Write() const
    {
        std::string text = fmt::format("local lists = {{\n{}}}\nreturn setmetatable({{\n", m_listSource);
        // The constructor filled m_rows in the order of the table's rows, so both can be walked in
        // step.
        auto values = m_rows.begin();
        for (const auto& [id, row] : m_table.rows()) {
            const std::string key = id.name.empty() ? std::to_string(id.number) : Quoted(id.name);
            text += fmt::format("[{}]={},\n", key, RowSource(*values++, m_masked));
        }
        // The defaults are written without a mask, since each of them equals itself and would be
        // left out.
        return text + fmt::format("}}, {{__default={}, __masked={}, __hash={:#x}}})\n", RowSource(m_defaults, false),
                                  m_masked, m_table.schema().hash);
    }

private:
    std::string Expression(CellKind kind, const Cell& cell)
    {
        switch (kind) {
        case CellKind::Int:
            return std::to_string(cell.numbers[0][0]);
        case CellKind::IntArray:
            return SharedList(ListOf(cell.numbers[0]));
        case CellKind::IntArray2d: {
            std::vector<std::string> rows;
            std::ranges::transform(cell.numbers, std::back_inserter(rows), ListOf);
            return SharedList(fmt::format("{{{}}}", fmt::join(rows, ",")));
        }
        default:
            return Quoted(cell.text);
        }
    }

    std::string SharedList(const std::string& source)
    {
        // The size is taken before the insertion, so positions start at 1, as Lua counts.
        // Rendering `{1,2}`, `{3}` and `{1,2}` gives `lists[1]`, `lists[2]` and `lists[1]`.
        const auto [entry, isNew] = m_listPositions.try_emplace(source, m_listPositions.size() + 1);
        if (isNew) {
            m_listSource += source + ",\n";
        }
        return fmt::format("lists[{}]", entry->second);
    }

    /// A text's default is always the empty one, since the start-up reads texts without regard to masks.
    std::string DefaultOf(size_t column)
    {
        if (m_rows.empty() || m_columns[column].kind == CellKind::Text) {
            const bool isInt = m_columns[column].kind == CellKind::Int;
            const bool isText = m_columns[column].kind == CellKind::String || m_columns[column].kind == CellKind::Text;
            return isInt ? "0" : isText ? Quoted("") : SharedList("{}");
        }
        // The most frequent expression wins, which lets a masked dataset leave out the most cells.
        // The map is sorted and the first maximum is taken, so ties go to the smaller text: 5, 5,
        // 7, 7 gives 5. The keys are views into m_rows, which must not change meanwhile.
        std::map<std::string_view, size_t> counts;
        for (const std::vector<std::string>& values : m_rows) {
            ++counts[values[column]];
        }
        return std::string(std::ranges::max_element(counts, {}, [](const auto& count) { return count.second; })->first);
    }

    std::string RowSource(const std::vector<std::string>& values, bool masked) const
    {
        std::string fields;
        // Rounded up: 7 columns need (7 + 5) / 6 = 2 digits.
        std::vector<uint8_t> mask((m_columns.size() + kColumnsPerDigit - 1) / kColumnsPerDigit);
        for (size_t column = 0; column < m_columns.size(); ++column) {
            if (!masked || values[column] != m_defaults[column]) {
                // In brackets, since a column may be called like one of Lua's keywords.
                fields += fmt::format("[\"{}\"]={},", m_columns[column].key, values[column]);
                // A set bit means the value is written out. Counting from 0, column 8 is bit 2 of
                // the second digit; if it is the only one there, that digit is 4, an `E`.
                mask[column / kColumnsPerDigit] |= 1U << (column % kColumnsPerDigit);
            }
        }
        if (masked) {
            std::string digits;
            std::ranges::transform(mask, std::back_inserter(digits), [](uint8_t bits) { return kMaskDigits[bits]; });
            fields += "__mask=" + Quoted(digits);
        }
        return "{" + fields + "}";
    }

    // Not owned: the table must outlive the writer.
    const SourceTable& m_table;
    std::span<const ColumnSchema> m_columns;
    bool m_masked;
    /// Each cell as a Lua expression.
    std::vector<std::vector<std::string>> m_rows;
    std::vector<std::string> m_defaults;
    std::map<std::string, size_t> m_listPositions;
    std::string m_listSource;
};

// lua_dump delivers the bytecode in pieces, and returning 0 tells it to go on.
int Append(lua_State*, const void* bytes, size_t size, void* output)
{
    static_cast<std::string*>(output)->append(static_cast<const char*>(bytes), size);
    return 0;
}

} // namespace

std::string WriteDataset(const SourceTable& table, bool masked)
{
    return DatasetWriter(table, masked).Write();
}

std::string Precompile(std::string_view source, std::string_view name)
{
    const std::unique_ptr<lua_State, void (*)(lua_State*)> state(luaL_newstate(), lua_close);
    // The `=` makes Lua show the name as it stands in messages, and "t" accepts source text only,
    // not bytecode.
    if (luaL_loadbufferx(state.get(), source.data(), source.size(), fmt::format("={}", name).c_str(), "t") != LUA_OK) {
        // The exception copies the message before the state that owns it is closed.
        throw std::logic_error(lua_tostring(state.get(), -1));
    }
    std::string compiled;
    lua_dump(state.get(), Append, &compiled);
    return compiled;
}

} // namespace Pack
