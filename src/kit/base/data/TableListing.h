#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace OrvenKit {

/// Throws std::length_error at a depth that only a table that contains itself would reach.
void CheckNestingLevel(int32_t level);

/// Builds the text form of a dataset or data table: a line for each entry, a nested table one tab further in.
class TableListing {
public:
    explicit TableListing(int32_t level);

    /// "[3]".
    static std::string LabelOf(size_t index);

    void BeginArray() { m_text += '\n'; }
    void Add(std::string_view label, std::string_view value);

    /// A table that is gone lists as empty.
    template <class Table>
    void AddNested(std::string_view label, const Table* table)
    {
        AddBlock(label, table ? table->ToString(m_level + 1) : "");
    }

    const std::string& text() const { return m_text; }

private:
    void AddBlock(std::string_view label, std::string_view block);

    int32_t m_level;
    std::string m_text;
};

} // namespace OrvenKit
