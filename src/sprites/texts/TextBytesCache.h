#pragma once

#include "engine/core/Shared.h"
#include "kit/base/Kit.h"
#include "kit/base/pools/DataCacheAge.h"

#include <array>
#include <string_view>

namespace GOUtility {

using namespace OrvenKit;

/// Up to 29 bytes of text, in place.
class FixedText32 {
public:
    FixedText32() = default;

    /// What does not fit is cut off.
    FixedText32(std::string_view text) : m_length(static_cast<uint16_t>(text.copy(m_bytes.data(), m_bytes.size()))) {}

    std::string_view view() const { return {m_bytes.data(), m_length}; }

private:
    std::array<char, 29> m_bytes{};
    uint16_t m_length = 0;
};

/// Keeps the texts that a battle shows over and over, under keys of the battle's choosing, so that a hit formats
/// nothing. A floating text takes a copy, so an entry may go at any time.
namespace TextBytesCache {

/// A hit counts as a use, and with `sweep` gives the timed sweep its chance.
bool TryGet(int32_t key, FixedText32& text, bool sweep = false);

/// False, and keeps the older text, when the key is present.
bool Add(int32_t key, FixedText32 text);

/// Makes room for that many texts at once, entries and all, so that a battle's new numbers take nothing from the
/// heap until more than that are held. The room stays until `Clear`.
void MakeRoom(int32_t entries);

/// Returns how many entries went. At the default level it works once in 600 frames.
int32_t Sweep(DataCacheSweepLevel level = DataCacheSweepLevel::Default);

void Clear();

} // namespace TextBytesCache

} // namespace GOUtility
