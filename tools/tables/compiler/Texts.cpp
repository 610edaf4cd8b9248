/*
 * Reads texts in five languages, checks them and builds the bank, in which a text has an entry for
 * each column of Language. A SourceTable with a schema of its own does the parsing, so a file of
 * texts obeys the same rules as a table. CheckComplete reports missing texts, misplaced word
 * joiners and placeholders that are malformed or differ between languages. MakeBank works without
 * that check, filling gaps from another language, and adds a row to Language for each text.
 */
#include "tables/compiler/Texts.h"

#include "engine/core/Text.h"
#include "engine/ui/text/LineBreaks.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/base/runtime/text/StringUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <set>

namespace Pack {

using namespace Engine;
using namespace OrvenKit;

namespace {

// These index both `kColumns` and the cells of a row, so the order here and there must stay the
// same.
enum TextColumn : size_t { kEnglish, kChinese, kThai, kHongKong, kTaiwan };

constexpr ColumnSchema kColumns[] = {
    {"en", CellKind::String}, {"zh", CellKind::String}, {"th", CellKind::String},
    {"hk", CellKind::String}, {"tw", CellKind::String},
};
// The name is written to open a fault about the header: "A file of texts has no column 'fr'".
constexpr TableSchema kSchema = {"A file of texts", "", 0, false, kColumns};

struct Translation {
    std::string_view languageColumn;
    TextColumn source;
    TextColumn fallback;
};

// An entry's position here picks its block in the bank, so moving one renumbers that language's
// entries.
constexpr Translation kTranslations[] = {
    {"eng", kEnglish, kChinese}, {"cn", kChinese, kEnglish}, {"tha", kThai, kEnglish},
    {"hk", kHongKong, kChinese}, {"tw", kTaiwan, kChinese},
};

/// The bank has a block of this many entries for each language. English comes first, so its entries have the texts'
/// ids.
constexpr int32_t kEntriesPerLanguage = 100'000'000;

// An empty "hk" text falls back to Chinese and then to English. The result is empty only when all
// the texts tried are.
const std::string& TextOf(const SourceRow& row, const Translation& translation)
{
    for (const TextColumn column : {translation.source, translation.fallback}) {
        if (!row.cells[column].text.empty()) {
            return row.cells[column].text;
        }
    }
    return row.cells[kEnglish].text;
}

/// What a text asks of the format that fills it: the arguments that its placeholders name, or why it is no format.
struct FormatScan {
    // As a set it ignores order and repeats: "{1} {0}" and "{0} {1} {0}" ask for the same
    // arguments.
    std::set<uint64_t> indexes;
    std::optional<std::string> fault;
};

/// Reads the digits at `at`, saturated past the formatter's limit, and moves behind them.
uint64_t TakeNumber(std::string_view text, size_t& at)
{
    uint64_t number = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Clamping at each digit keeps a long run of digits from wrapping round to a small number
        // that would pass ScanFormat's limit.
        number =
            std::min<uint64_t>(number * 10 + static_cast<uint64_t>(text[at] - '0'), StringUtils::kFormatNumberLimit);
    }
    return number;
}

// Reads the text once from left to right and stops at the first fault, so `indexes` is complete
// only when `fault` is unset.
FormatScan ScanFormat(std::string_view text)
{
    FormatScan scan;
    const auto fail = [&scan](std::string reason) {
        scan.fault = std::move(reason);
        return scan;
    };
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return fail(fmt::format("the text holds a NUL byte at byte {}, which would end it there", nul));
    }
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // Pairs are taken before placeholders, so "{{{0}}}" reads as a brace, the placeholder {0}
        // and a brace.
        if ((c == '{' || c == '}') && at + 1 < text.size() && text[at + 1] == c) {
            ++at;
            continue;
        }
        if (c == '}') {
            return fail(fmt::format(
                "the '}}' at byte {} closes no placeholder; a brace of the text itself is written twice", at));
        }
        if (c != '{') {
            continue;
        }
        size_t end = at + 1;
        const size_t digits = end;
        const uint64_t index = TakeNumber(text, end);
        // TakeNumber also returns 0 when there are no digits; only the moved position tells "{}"
        // from "{0}".
        bool isPlaceholder = end > digits;
        uint64_t width = 0;
        if (isPlaceholder && end < text.size() && text[end] == ',') {
            // In "{0,-5:F1}" this passes over the comma and the minus, so the width is read as 5
            // and the sign does not matter to the limit.
            end += end + 1 < text.size() && text[end + 1] == '-' ? 2 : 1;
            const size_t widthDigits = end;
            width = TakeNumber(text, end);
            isPlaceholder = end > widthDigits;
        }
        if (isPlaceholder && end < text.size() && text[end] == ':') {
            // What follows the colon is not examined. The search stops at either brace, so a "{"
            // in there fails the test below, and so does the end of the text.
            end = std::min(text.find_first_of("{}", end), text.size());
        }
        if (!isPlaceholder || end == text.size() || text[end] != '}') {
            return fail(fmt::format("the '{{' at byte {} opens no placeholder such as {{0}}; a brace of the text "
                                    "itself is written twice",
                                    at));
        }
        if (index >= StringUtils::kFormatNumberLimit || width >= StringUtils::kFormatNumberLimit) {
            return fail(fmt::format("the placeholder {} at byte {} has a number past {}, the most that a placeholder "
                                    "takes",
                                    text.substr(at, end + 1 - at), at, StringUtils::kFormatNumberLimit - 1));
        }
        scan.indexes.insert(index);
        // Leaves `at` on the closing brace, which the loop then steps past; otherwise it would be
        // met again as a stray one.
        at = end;
    }
    return scan;
}

/// Where a word joiner holds an ideograph to what stands beside it. The scripts of ideographs set no spaces, so the
/// joined character goes to the next line with its neighbour, and the wrap falls inside the word that the character
/// ends ("宁静草 / 地（1/1）"). None is needed there: a line never breaks after an opening bracket, nor before a
/// closing mark.
std::optional<std::string> JoinerFault(std::string_view text)
{
    constexpr char32_t kWordJoiner = U'\u2060';
    // 0 stands for no neighbour, at the start of the text as at its end.
    char32_t before = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        const char32_t character = Text::DecodeNext(text, at);
        if (character == kWordJoiner) {
            // Looks ahead with a copy of the position, so the loop still visits the next
            // character, which may be a joiner too.
            size_t next = at;
            const char32_t after = next < text.size() ? Text::DecodeNext(text, next) : 0;
            if (IsIdeographic(before) || IsIdeographic(after)) {
                return fmt::format("the word joiner at byte {} holds an ideograph to its neighbour, so that a wrap "
                                   "falls inside the word before it",
                                   start);
            }
        }
        before = character;
    }
    return std::nullopt;
}

/// "{0} {2}", or "none".
std::string Listed(const std::set<uint64_t>& indexes)
{
    std::string listed;
    for (const uint64_t index : indexes) {
        listed += fmt::format("{}{{{}}}", listed.empty() ? "" : " ", index);
    }
    return listed.empty() ? "none" : listed;
}

std::string BankLine(int32_t entry, std::string_view text)
{
    // A quote that remains after the escaping is doubled, as a single one would end the quoted CSV
    // field early.
    return fmt::format("{},\"{}\"\n", entry, Text::Replace(StringUtils::EncodeEscape(text), "\"", "\"\""));
}

} // namespace

Texts::Texts() : m_texts(kSchema) {}

void Texts::ReadCsv(const std::string& file, std::string_view content, Faults& faults)
{
    m_texts.ReadCsv(file, content, faults);
}

void Texts::CheckComplete(Faults& faults) const
{
    for (const auto& [id, row] : m_texts.rows()) {
        // Just these two are required, because TextOf fills the other languages from one of them.
        for (const TextColumn column : {kEnglish, kChinese}) {
            if (row.cells[column].text.empty()) {
                faults.push_back(fmt::format("{}: {}: the text is empty", row.where, kColumns[column].key));
            }
        }
        // Every language is filled with the same arguments, so each must ask for the same ones as English does.
        std::optional<std::set<uint64_t>> english;
        // English is column 0, so it is scanned before the languages compared with it. If its own
        // format has a fault, `english` stays unset and the comparison is skipped, so one bad text
        // does not raise a fault in every language.
        for (size_t column = 0; column < row.cells.size(); ++column) {
            const std::string& text = row.cells[column].text;
            if (const std::optional<std::string> joined = JoinerFault(text)) {
                faults.push_back(fmt::format("{}: {}: {}", row.where, kColumns[column].key, *joined));
            }
            const FormatScan scan = ScanFormat(text);
            if (scan.fault) {
                faults.push_back(fmt::format("{}: {}: {}", row.where, kColumns[column].key, *scan.fault));
            } else if (column == kEnglish) {
                english = scan.indexes;
            } else if (english && !text.empty() && scan.indexes != *english) {
                faults.push_back(fmt::format("{}: {}: the placeholders {} differ from English's {}, and both are "
                                             "filled alike",
                                             row.where, kColumns[column].key, Listed(scan.indexes), Listed(*english)));
            }
        }
    }
}

std::string Texts::MakeBank(SourceTable& language, Faults& faults) const
{
    std::string bank = "id,text\n";
    for (const auto& [id, text] : m_texts.rows()) {
        // A higher id would land in the next language's block. Below the limit, the largest entry
        // is 499,999,999, which fits in 32 bits.
        if (id.number >= kEntriesPerLanguage) {
            faults.push_back(fmt::format("{}: a text's id must be below {}", text.where, kEntriesPerLanguage));
            continue;
        }
        SourceRow row{text.where};
        for (const ColumnSchema& column : language.schema().columns) {
            const auto* translation = std::ranges::find(kTranslations, column.key, &Translation::languageColumn);
            if (translation == std::end(kTranslations)) {
                // A column without a translation is a mistake in the schema, not in the content,
                // so it is thrown and not listed among the faults.
                throw std::logic_error(fmt::format("no texts are known for the column '{}' of Language", column.key));
            }
            // The text 7 has entry 7 for "eng" and, as "tha" is at position 2, entry 200,000,007
            // for Thai.
            const int32_t entry = id.number + static_cast<int32_t>(translation - kTranslations) * kEntriesPerLanguage;
            bank += BankLine(entry, TextOf(text, *translation));
            // The row holds only "@" and the entry's number; the words themselves are in the bank.
            row.cells.push_back({fmt::format("@{}", entry)});
        }
        // Ids are unique among the texts, so a clash comes from a row that Language already had.
        // `emplace` keeps that row, which lets the fault name its place.
        if (const auto [earlier, isNew] = language.rows().emplace(id, std::move(row)); !isNew) {
            faults.push_back(
                fmt::format("{}: the id {} is already used at {}", text.where, id.number, earlier->second.where));
        }
    }
    return bank;
}

} // namespace Pack
