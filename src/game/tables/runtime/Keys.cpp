/*
 * Packs ids into one byte buffer at a fixed width, chosen from the whole list, so that an index
 * finds its key by multiplication.
 */
#include "game/tables/runtime/Keys.h"

#include "kit/base/logging/UDebug.h"

namespace DBConfig {

namespace {

int32_t WidthFor(TArrayView<int32_t> keys)
{
    int32_t largest = 0;
    for (const int32_t key : keys) {
        OrvenKit::UDebug::Ensure(key >= 0);
        // One such key widens the whole list; a negative key needs all four bytes to come back
        // with its sign.
        if (key < 0 || key > IKeys::MaxValue24) {
            return sizeof(int32_t);
        }
        largest = std::max(largest, key);
    }
    if (largest <= UINT8_MAX) {
        return 1;
    }
    return largest <= UINT16_MAX ? 2 : 3;
}

} // namespace

IKeys::IKeys(TArrayView<int32_t> raw) : m_count(raw.Length()), m_width(WidthFor(raw))
{
    std::vector<uint8_t> bytes;
    bytes.reserve(raw.size() * m_width);
    for (const int32_t key : raw) {
        for (int32_t byte = 0; byte < m_width; ++byte) {
            // Lowest byte first: 300 at width 2 is stored as 44, then 1.
            bytes.push_back(static_cast<uint8_t>(key >> (8 * byte)));
        }
    }
    m_bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

int32_t IKeys::operator[](int64_t index) const
{
    OrvenKit::CollectionErrors::CheckIndex(index, m_count);
    uint32_t key = 0;
    for (int32_t byte = 0; byte < m_width; ++byte) {
        // Widened to unsigned before the shift, so that the top byte of a four-byte key does not
        // shift into a sign bit.
        key |= uint32_t{(*m_bytes)[index * m_width + byte]} << (8 * byte);
    }
    return static_cast<int32_t>(key);
}

List<int32_t> IKeys::ToList() const
{
    List<int32_t> keys;
    for (const int32_t key : *this) {
        keys.Add(key);
    }
    return keys;
}

} // namespace DBConfig
