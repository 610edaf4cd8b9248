#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace OrvenKit {

/// The fields of one line. Reuse one row from line to line, and its strings keep their storage.
class CsvRow {
public:
    CsvRow() = default;
    explicit CsvRow(size_t capacity) { m_fields.reserve(capacity); }

    /// The line that the row was last given.
    const std::string& LineText() const { return m_lineText; }

    size_t size() const { return m_fields.size(); }
    auto begin() const { return m_fields.begin(); }
    auto end() const { return m_fields.end(); }

    /// Throws std::out_of_range for a field that the line did not have.
    const std::string& operator[](size_t index) const { return m_fields.at(index); }

private:
    friend class CsvFileReader;

    std::vector<std::string> m_fields;
    std::string m_lineText;
};

/// Reads comma-separated text line by line. A field may be quoted, with "" for a quote, but cannot span lines.
class CsvFileReader {
public:
    /// Takes the bytes of a file: UTF-8, or whatever a byte-order mark announces.
    explicit CsvFileReader(std::string_view content);

    /// False at the end of the text, and also for an empty line.
    bool ReadRow(CsvRow& row);

    /// False for an empty line, which leaves the row's fields as they were. A comma at the very end adds no field.
    static bool ReadRow(std::string_view line, CsvRow& row);

private:
    std::string_view ReadLine();

    std::string m_text;
    size_t m_position = 0;
};

} // namespace OrvenKit
