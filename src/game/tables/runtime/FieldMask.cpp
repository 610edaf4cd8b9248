/*
 * Stores the column flags six to a byte, so that one base64 character decodes into one element.
 * Column 8, for example, is bit 2 of digit 1.
 */
#include "game/tables/runtime/FieldMask.h"

#include <array>

namespace DBConfig {

namespace {

constexpr size_t kColumnsPerDigit = 6;

constexpr auto kBase64Code = [] {
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::array<uint8_t, 128> codes{};
    for (size_t value = 0; value < alphabet.size(); ++value) {
        codes[alphabet[value]] = static_cast<uint8_t>(value);
    }
    return codes;
}();

uint8_t BitOf(int32_t column)
{
    return 1U << (column % kColumnsPerDigit);
}

} // namespace

bool FieldMask::operator[](int32_t column)
{
    lastVisitIndex = column;
    const size_t digit = column / kColumnsPerDigit;
    return digit >= m_bytes.size() || (m_bytes[digit] & BitOf(column)) != 0;
}

void FieldMask::Set(int32_t column, bool isHeld)
{
    const size_t digit = column / kColumnsPerDigit;
    // New digits start at 0, so growth turns the columns they cover from held to not held: setting
    // column 8 in an empty mask leaves 0 to 7 and 9 to 11 not held.
    if (digit >= m_bytes.size()) {
        m_bytes.resize(digit + 1);
    }
    m_bytes[digit] = isHeld ? m_bytes[digit] | BitOf(column) : m_bytes[digit] & ~BitOf(column);
}

void FieldMask::Decode(std::string_view text)
{
    m_bytes.clear();
    for (const char digit : text) {
        m_bytes.push_back(kBase64Code.at(static_cast<uint8_t>(digit)));
    }
}

} // namespace DBConfig
