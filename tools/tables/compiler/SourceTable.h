#pragma once

#include "tables/compiler/TableSchema.h"

#include <map>
#include <string>
#include <vector>

namespace Pack {

/// What is wrong with the content, each as "file:line: reason".
using Faults = std::vector<std::string>;

struct Cell {
    /// Of a string or a text.
    std::string text;
    /// An int is one row of one number, and a list is one row.
    std::vector<std::vector<int32_t>> numbers;
};

struct SourceRow {
    /// "file:line".
    std::string where;
    /// One for each column of the table.
    std::vector<Cell> cells;
};

/// One of the two is set.
struct RowId {
    int32_t number = 0;
    std::string name;

    std::string ToString() const { return name.empty() ? std::to_string(number) : name; }
    auto operator<=>(const RowId&) const = default;
};

/// The rows of one table, gathered from its CSV files.
class SourceTable {
public:
    explicit SourceTable(const TableSchema& schema) : m_schema(&schema) {}

    const TableSchema& schema() const { return *m_schema; }
    const std::map<RowId, SourceRow>& rows() const { return m_rows; }
    std::map<RowId, SourceRow>& rows() { return m_rows; }

    /// The first line names the columns, "id" first. Blank lines and lines that begin with "#" are passed over. A line
    /// with a fault is left out.
    void ReadCsv(const std::string& file, std::string_view content, Faults& faults);

private:
    /// For each field of a line after the id, the position of its column.
    using Header = std::vector<size_t>;

    Header ReadHeader(const std::vector<std::string>& fields) const;
    void ReadRow(const std::string& where, const std::vector<std::string>& fields, const Header& header);
    RowId ReadId(std::string_view field) const;

    const TableSchema* m_schema;
    std::map<RowId, SourceRow> m_rows;
};

} // namespace Pack
