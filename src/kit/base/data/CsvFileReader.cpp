/*
 * Cuts comma-separated text into rows. The constructor converts the bytes once, ReadLine moves a
 * position through the result, and the static ReadRow peels fields off the front of a single line.
 */
#include "kit/base/data/CsvFileReader.h"

#include <algorithm>

#include "engine/core/Text.h"

namespace OrvenKit {
namespace {

/// Takes everything before the delimiter off the front of the text, and the delimiter too.
std::string_view TakeUntil(std::string_view& text, char delimiter)
{
    // Without a delimiter the whole text is taken, and the minimum keeps remove_prefix from
    // running past its end.
    const std::string_view taken = text.substr(0, text.find(delimiter));
    text.remove_prefix(std::min(taken.size() + 1, text.size()));
    return taken;
}

void TakeField(std::string_view& rest, std::string& field)
{
    if (!rest.starts_with('"')) {
        field = TakeUntil(rest, ',');
        return;
    }
    rest.remove_prefix(1);
    field = TakeUntil(rest, '"');
    // A quote right after the closing one stands for a quote in the field: "a""b" gives a, then a
    // quote, then b.
    while (rest.starts_with('"')) {
        rest.remove_prefix(1);
        field += '"';
        field += TakeUntil(rest, '"');
    }
    TakeUntil(rest, ',');
}

} // namespace

CsvFileReader::CsvFileReader(std::string_view content) : m_text(Engine::Text::FromFileBytes(content)) {}

bool CsvFileReader::ReadRow(CsvRow& row)
{
    return ReadRow(ReadLine(), row);
}

bool CsvFileReader::ReadRow(std::string_view line, CsvRow& row)
{
    row.m_lineText = line;
    std::string_view rest = row.m_lineText;
    if (rest.empty()) {
        return false;
    }
    size_t count = 0;
    // Strings from the last row are overwritten before new ones are added; the resize below drops
    // any surplus.
    for (; !rest.empty(); ++count) {
        TakeField(rest, count < row.size() ? row.m_fields[count] : row.m_fields.emplace_back());
    }
    row.m_fields.resize(count);
    return true;
}

std::string_view CsvFileReader::ReadLine()
{
    const std::string_view rest = std::string_view(m_text).substr(m_position);
    const std::string_view line = rest.substr(0, rest.find_first_of("\r\n"));
    const size_t lineBreak = rest.substr(line.size()).starts_with("\r\n") ? 2 : 1;
    m_position = std::min(m_position + line.size() + lineBreak, m_text.size());
    return line;
}

} // namespace OrvenKit
