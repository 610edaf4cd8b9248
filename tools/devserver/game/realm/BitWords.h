#pragma once

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <vector>

/// Flags that travel as the bits of integers: flag 0 is the lowest bit of the first word, and a word holds as many
/// flags as it has bits, so that flag n lies in word n / width at bit n % width. A flag past the words is clear.
namespace DevServer::BitWords {

template <std::integral Word>
constexpr int32_t kWidth = static_cast<int32_t>(sizeof(Word) * 8);

/// Whether flag `n` of a single word is set; false for one outside it.
template <std::integral Word>
constexpr bool Has(Word word, int32_t n)
{
    return n >= 0 && n < kWidth<Word> && ((static_cast<uint64_t>(word) >> n) & 1U) != 0;
}

/// Whether flags 0 to `count` - 1 of a single word are all set, whatever follows them; false where they pass its end.
template <std::integral Word>
constexpr bool HasFirst(Word word, int32_t count)
{
    for (int32_t n = 0; n < count; ++n) {
        if (!Has(word, n)) {
            return false;
        }
    }
    return true;
}

/// The word with flag `n` set. Throws std::out_of_range for a flag outside it.
template <std::integral Word>
constexpr Word With(Word word, int32_t n)
{
    if (n < 0 || n >= kWidth<Word>) {
        throw std::out_of_range("A flag lies outside its word");
    }
    return static_cast<Word>(static_cast<uint64_t>(word) | (uint64_t{1} << n));
}

/// Whether flag `n` is set; false for one before the first or past the words.
template <std::integral Word>
bool Has(const std::vector<Word>& words, int32_t n)
{
    return n >= 0 && static_cast<size_t>(n / kWidth<Word>) < words.size() &&
           Has(words[static_cast<size_t>(n / kWidth<Word>)], n % kWidth<Word>);
}

/// Sets flag `n`, adding the words up to its own. Throws std::out_of_range for a negative one.
template <std::integral Word>
void Set(std::vector<Word>& words, int32_t n)
{
    if (n < 0) {
        throw std::out_of_range("A flag before the first");
    }
    const auto word = static_cast<size_t>(n / kWidth<Word>);
    if (words.size() <= word) {
        words.resize(word + 1);
    }
    words[word] = With(words[word], n % kWidth<Word>);
}

} // namespace DevServer::BitWords
