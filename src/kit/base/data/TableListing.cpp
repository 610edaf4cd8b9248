/*
 * Builds indented text entry by entry, with the nesting level as the number of leading tabs, and
 * refuses excessive depth.
 */
#include "kit/base/data/TableListing.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

namespace OrvenKit {

void CheckNestingLevel(int32_t level)
{
    constexpr int32_t kMaxLevel = 512;
    if (level > kMaxLevel) {
        throw std::length_error("The table is nested too deeply: it probably contains itself.");
    }
}

// A negative level counts as 0.
TableListing::TableListing(int32_t level) : m_level(std::max(level, 0))
{
    CheckNestingLevel(level);
}

std::string TableListing::LabelOf(size_t index)
{
    return fmt::format("[{}]", index);
}

void TableListing::Add(std::string_view label, std::string_view value)
{
    m_text.append(m_level, '\t');
    m_text += fmt::format("{} = {}\n", label, value);
}

void TableListing::AddBlock(std::string_view label, std::string_view block)
{
    // Only the label is indented here: the nested table was listed one level deeper and brings its
    // own tabs.
    m_text.append(m_level, '\t');
    m_text += fmt::format("{}:\n{}\n", label, block);
}

} // namespace OrvenKit
