// Reads the input as what a player types into a chat, a guild's notice or a name, and masks it with a sound list of
// forbidden words. A text of valid UTF-8 stays so, keeps its length in 16-bit units, changes only where a word was
// found, and has nothing left to mask afterwards.

#include "engine/core/Text.h"
#include "kit/base/data/BinaryWordFilter.h"

#include <cstdlib>

using OrvenKit::BinaryWordFilter;

namespace {

const BinaryWordFilter& Filter()
{
    static const BinaryWordFilter filter = [] {
        const std::string words[] = {"ab", "abc", "abcd", "b", "bad", "Xyz", "zz", "eviL"};
        BinaryWordFilter made;
        if (!made.LoadBytes(BinaryWordFilter::Build(words))) {
            std::abort();
        }
        return made;
    }();
    return filter;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const BinaryWordFilter& filter = Filter();
    std::vector<int32_t> indexes;
    const int32_t count = filter.CountOfMaskedWords(text, &indexes);
    bool exists = false;
    const std::string masked = filter.MaskWords(text, exists);
    if (exists != (count > 0) || (filter.CountOfMaskedWords(text) > 0) != exists) {
        std::abort();
    }
    if (!Engine::Text::IsValidUtf8(text)) {
        return 0;
    }
    const std::u16string before = Engine::Text::ToUtf16(text);
    const std::u16string after = Engine::Text::ToUtf16(masked);
    if (!Engine::Text::IsValidUtf8(masked) || after.size() != before.size() || (!exists && masked != text)) {
        std::abort();
    }
    for (size_t i = 0, next = 0; i < after.size(); ++i) {
        const bool isMasked = next < indexes.size() && std::cmp_equal(indexes[next], i);
        next += isMasked ? 1 : 0;
        if (isMasked ? after[i] != BinaryWordFilter::MaskChar : after[i] != before[i]) {
            std::abort();
        }
    }
    bool again = true;
    filter.MaskWords(masked, again);
    if (again) {
        std::abort();
    }
    return 0;
}
