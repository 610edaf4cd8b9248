/*
 * Parses CSV files into rows of typed cells, keyed by id. In ReadCsv the first line that is
 * neither blank nor a remark becomes the header, which maps fields to schema columns; each later
 * one goes through SplitFields and ReadRow, which has ParseCell make the cells. A refused line
 * raises a LineError, which ReadCsv turns into a fault with its place, so one bad row does not
 * hide the next. Several files may be read into one table, and their ids must not repeat.
 */
#include "tables/compiler/SourceTable.h"

#include "engine/core/Text.h"
#include "kit/base/data/CsvFileReader.h"
#include "kit/base/runtime/text/StringUtils.h"

#include <fmt/format.h>

namespace Pack {

using namespace Engine;
using namespace OrvenKit;

namespace {

/// The reason why a line is refused.
class LineError : public std::runtime_error {
public:
    template <class... Args>
    explicit LineError(fmt::format_string<Args...> format, Args&&... args)
        : runtime_error(fmt::format(format, std::forward<Args>(args)...))
    {}
};

std::vector<std::string> SplitFields(std::string_view line)
{
    if (!Text::IsValidUtf8(line)) {
        throw LineError("the line is not UTF-8");
    }
    // A quote inside a cell is doubled, so a well-formed line has an even count. Lines are split
    // before cells are, so a quoted cell cannot run on to the next line.
    if (std::ranges::count(line, '"') % 2 != 0) {
        throw LineError("a quote is not closed; a cell with a quote is written in quotes, with \"\" for it");
    }
    CsvRow row;
    CsvFileReader::ReadRow(line, row);
    std::vector<std::string> fields(row.begin(), row.end());
    // The reader ends at the last comma; with the quotes closed, one there is followed by an empty cell.
    if (line.ends_with(',')) {
        fields.emplace_back();
    }
    return fields;
}

std::vector<int32_t> ParseNumbers(const ColumnSchema& column, std::string_view text)
{
    std::vector<int32_t> numbers;
    for (const std::string& word : Text::Split(text, ' ', Text::EmptyPieces::Drop)) {
        const std::optional<int32_t> number = Text::ParseInt32(word);
        if (!number) {
            throw LineError("{}: '{}' is not a whole number of 32 bits", column.key, word);
        }
        numbers.push_back(*number);
    }
    return numbers;
}

Cell ParseCell(const ColumnSchema& column, std::string_view text)
{
    // Only a cell with nothing in it takes the default; one of spaces does not.
    if (text.empty()) {
        text = column.defaultCell;
    }
    Cell cell;
    switch (column.kind) {
    case CellKind::String:
    case CellKind::Text:
        cell.text = StringUtils::DecodeEscape(text);
        break;
    case CellKind::Int:
        // A blank becomes 0, so an int cell has exactly one number, and the checks can read
        // `numbers[0][0]` without asking.
        cell.numbers = {ParseNumbers(column, Text::IsBlank(text) ? "0" : text)};
        if (cell.numbers[0].size() != 1) {
            throw LineError("{}: '{}' is a list, and the column holds one number", column.key, text);
        }
        break;
    case CellKind::IntArray:
        // An empty list is still one row, with no numbers in it.
        cell.numbers = {ParseNumbers(column, text)};
        break;
    case CellKind::IntArray2d:
        // "1 2;3" gives the rows {1, 2} and {3}; a closing ";" adds none.
        for (const std::string& row : Text::Split(Text::Trim(text), ';', Text::EmptyPieces::Drop)) {
            cell.numbers.push_back(ParseNumbers(column, row));
        }
        break;
    }
    return cell;
}

} // namespace

void SourceTable::ReadCsv(const std::string& file, std::string_view content, Faults& faults)
{
    std::optional<Header> header;
    int32_t number = 0;
    for (const std::string& line : Text::SplitLines(Text::WithoutByteOrderMark(content))) {
        // Counted before any line is passed over, so the number matches the line in the file.
        const std::string where = fmt::format("{}:{}", file, ++number);
        if (Text::IsBlank(line) || Text::TrimStart(line).starts_with('#')) {
            continue;
        }
        try {
            if (header) {
                ReadRow(where, SplitFields(line), *header);
            } else {
                header = ReadHeader(SplitFields(line));
            }
        } catch (const LineError& error) {
            faults.push_back(where + ": " + error.what());
            // Without a header no field can be given a column, so the rest of the file is dropped.
            // A bad row loses only itself.
            if (!header) {
                return;
            }
        }
    }
}

SourceTable::Header SourceTable::ReadHeader(const std::vector<std::string>& fields) const
{
    if (Text::Trim(fields.at(0)) != "id") {
        throw LineError("the first line must name the columns, beginning with 'id'");
    }
    Header header;
    for (const std::string& field : std::span(fields).subspan(1)) {
        const std::string_view key = Text::Trim(field);
        const size_t position =
            std::ranges::find(m_schema->columns, key, &ColumnSchema::key) - m_schema->columns.begin();
        if (position == m_schema->columns.size()) {
            throw LineError("{} has no column '{}'", m_schema->name, key);
        }
        // In ReadRow the later of two such fields would silently replace the earlier.
        if (std::ranges::count(header, position) > 0) {
            throw LineError("the column '{}' is named twice", key);
        }
        header.push_back(position);
    }
    return header;
}

RowId SourceTable::ReadId(std::string_view field) const
{
    const std::string_view text = Text::Trim(field);
    if (m_schema->hasStringKey) {
        // RowId tells a name from a number by the name not being empty, so an empty one would pass
        // for the number 0.
        if (text.empty() || text.starts_with("__")) {
            throw LineError("the id '{}' is empty or begins with '__'", text);
        }
        return {0, std::string(text)};
    }
    const std::optional<int32_t> id = Text::ParseInt32(text);
    if (!id || *id < 0) {
        throw LineError("the id '{}' is not a whole number from 0 up", text);
    }
    return {*id};
}

void SourceTable::ReadRow(const std::string& where, const std::vector<std::string>& fields, const Header& header)
{
    if (fields.size() > header.size() + 1) {
        throw LineError("{} cells for {} columns; a cell with a comma is written in quotes", fields.size(),
                        header.size() + 1);
    }
    if (fields.size() < header.size() + 1) {
        throw LineError("{} cells for {} columns; a row has a cell for each column, left empty for its default",
                        fields.size(), header.size() + 1);
    }
    const RowId id = ReadId(fields.at(0));
    // `m_rows` also holds the rows of files read earlier, so this finds repeats across files. The
    // first row stays.
    if (const auto earlier = m_rows.find(id); earlier != m_rows.end()) {
        throw LineError("the id {} is already used at {}", id.ToString(), earlier->second.where);
    }
    // A column that the header leaves out keeps an empty view here, and ParseCell gives it the
    // default.
    std::vector<std::string_view> texts(m_schema->columns.size());
    for (size_t i = 1; i < fields.size(); ++i) {
        // For columns a, b, c and the line "id,c,a" the header is {2, 0}: field 1 goes to c and
        // field 2 to a.
        texts[header[i - 1]] = fields[i];
    }
    SourceRow row{where};
    for (size_t i = 0; i < texts.size(); ++i) {
        row.cells.push_back(ParseCell(m_schema->columns[i], texts[i]));
    }
    // Reached only when every cell has parsed, so a refused row leaves nothing behind.
    m_rows.emplace(id, std::move(row));
}

} // namespace Pack
