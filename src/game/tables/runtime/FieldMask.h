#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace DBConfig {

/// Which columns a row holds itself; the others are those of its dataset's default row. A column beyond the mask's end
/// counts as held, so the empty mask holds them all.
class FieldMask {
public:
    /// Also notes the column in `lastVisitIndex`.
    bool operator[](int32_t column);
    void Set(int32_t column, bool isHeld);

    /// Reads a row's "__mask": a base64 digit for each six columns, lowest bit first. Any other ASCII character counts
    /// as 0, and a byte above 127 throws std::out_of_range.
    void Decode(std::string_view text);

    /// While a row is being read, this is the column that is.
    int32_t lastVisitIndex = -1;

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace DBConfig
