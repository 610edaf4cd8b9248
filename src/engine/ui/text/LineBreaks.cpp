/*
 * Marks where wrapped lines may begin, in two passes. The first judges each pair of neighbouring
 * characters; the second asks a dictionary about each run of Thai letters and only adds marks to
 * those of the first.
 */
#include "engine/ui/text/LineBreaks.h"

#include <thai/thwbrk.h>

#include <algorithm>
#include <memory>

namespace Engine {
namespace {

constexpr std::u32string_view kNeverFirst = U" !%),.:;?]}…’”、。〉》」』】！％），．：；？～ー·";
constexpr std::u32string_view kNeverLast = U"([{‘“〈《「『【（";
constexpr char32_t kZeroWidthSpace = U'\u200B';
/// Joins the characters on either side of it into one word, as a no-break space does without its width.
constexpr char32_t kWordJoiner = U'\u2060';

bool IsThai(char32_t code)
{
    return code >= U'\u0E01' && code <= U'\u0E5B';
}

bool MayBreakBetween(char32_t before, char32_t after)
{
    // Tested before the rules that allow a break, since full-width punctuation also counts as
    // ideographic. A space is never first, so after two spaces the break comes behind the second.
    if (before == kWordJoiner || after == kWordJoiner || kNeverFirst.find(after) != std::u32string_view::npos ||
        kNeverLast.find(before) != std::u32string_view::npos) {
        return false;
    }
    // No break before a digit, which keeps "-5" and "10-20" whole.
    const bool isHyphen = before == U'-' && (after < U'0' || after > U'9');
    return before == U' ' || before == kZeroWidthSpace || isHyphen || IsIdeographic(before) || IsIdeographic(after);
}

void MarkThaiWords(std::u32string_view text, size_t begin, size_t end, std::vector<bool>& breaks)
{
    // Opened at the first Thai run and kept for all later ones. Without a dictionary, the run gets
    // no breaks inside it.
    static const std::unique_ptr<ThBrk, decltype(&th_brk_delete)> dictionary(th_brk_new(nullptr), th_brk_delete);
    if (!dictionary) {
        return;
    }
    // Thai letters take one wchar_t each whatever its width, so a position in the run plus `begin`
    // is an index into the text.
    const std::wstring run(text.begin() + begin, text.begin() + end);
    std::vector<int> positions(run.size());
    positions.resize(th_brk_wc_find_breaks(dictionary.get(), run.c_str(), positions.data(), positions.size()));
    for (const int position : positions) {
        // A position at the run's end belongs to the character after it, which the pair rule has
        // judged.
        if (begin + position < end) {
            breaks[begin + position] = true;
        }
    }
}

} // namespace

bool IsIdeographic(char32_t code)
{
    return (code >= U'\u2E80' && code <= U'\u9FFF') || (code >= U'\uF900' && code <= U'\uFAFF') ||
           (code >= U'\uFF00' && code <= U'\uFFEF') || code >= U'\U00020000';
}

void FindLineBreaks(std::u32string_view text, std::vector<bool>& breaks)
{
    breaks.assign(text.size(), false);
    for (size_t index = 1; index < text.size(); ++index) {
        breaks[index] = MayBreakBetween(text[index - 1], text[index]);
    }
    for (auto run = std::ranges::find_if(text, IsThai); run != text.end();) {
        const auto runEnd = std::find_if_not(run, text.end(), IsThai);
        MarkThaiWords(text, run - text.begin(), runEnd - text.begin(), breaks);
        run = std::find_if(runEnd, text.end(), IsThai);
    }
}

} // namespace Engine
