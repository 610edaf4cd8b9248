#include "tables/compiler/Texts.h"

#include "engine/core/Text.h"
#include "kit/base/runtime/text/StringUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

namespace Pack {

using namespace Engine;
using namespace OrvenKit;

namespace {

enum TextColumn : size_t { kEnglish, kChinese, kThai, kHongKong, kTaiwan };

constexpr ColumnSchema kColumns[] = {
    {"en", CellKind::String}, {"zh", CellKind::String}, {"th", CellKind::String},
    {"hk", CellKind::String}, {"tw", CellKind::String},
};
constexpr TableSchema kSchema = {"A file of texts", "", 0, false, kColumns};

struct Translation {
    std::string_view languageColumn;
    TextColumn source;
    TextColumn fallback;
};

constexpr Translation kTranslations[] = {
    {"eng", kEnglish, kChinese}, {"cn", kChinese, kEnglish}, {"tha", kThai, kEnglish},
    {"hk", kHongKong, kChinese}, {"tw", kTaiwan, kChinese},
};

/// The bank has a block of this many entries for each language. English comes first, so its entries have the texts'
/// ids.
constexpr int32_t kEntriesPerLanguage = 100'000'000;

const std::string& TextOf(const SourceRow& row, const Translation& translation)
{
    for (const TextColumn column : {translation.source, translation.fallback}) {
        if (!row.cells[column].text.empty()) {
            return row.cells[column].text;
        }
    }
    return row.cells[kEnglish].text;
}

/// Where the braces of a text are not those of a format, and why; none when they are.
std::optional<std::string> BraceFault(std::string_view text)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if ((c == '{' || c == '}') && at + 1 < text.size() && text[at + 1] == c) {
            ++at;
            continue;
        }
        if (c == '}') {
            return fmt::format("the '}}' at byte {} closes no placeholder; a brace of the text itself is written twice",
                               at);
        }
        if (c != '{') {
            continue;
        }
        size_t end = at + 1;
        const size_t digits = end;
        while (end < text.size() && isDigit(text[end])) {
            ++end;
        }
        bool isPlaceholder = end > digits;
        if (isPlaceholder && end < text.size() && text[end] == ',') {
            end += end + 1 < text.size() && text[end + 1] == '-' ? 2 : 1;
            const size_t width = end;
            while (end < text.size() && isDigit(text[end])) {
                ++end;
            }
            isPlaceholder = end > width;
        }
        if (isPlaceholder && end < text.size() && text[end] == ':') {
            end = std::min(text.find_first_of("{}", end), text.size());
        }
        if (!isPlaceholder || end == text.size() || text[end] != '}') {
            return fmt::format("the '{{' at byte {} opens no placeholder such as {{0}}; a brace of the text itself is "
                               "written twice",
                               at);
        }
        at = end;
    }
    return std::nullopt;
}

std::string BankLine(int32_t entry, std::string_view text)
{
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
        for (const TextColumn column : {kEnglish, kChinese}) {
            if (row.cells[column].text.empty()) {
                faults.push_back(fmt::format("{}: {}: the text is empty", row.where, kColumns[column].key));
            }
        }
        for (size_t column = 0; column < row.cells.size(); ++column) {
            if (const std::optional<std::string> fault = BraceFault(row.cells[column].text)) {
                faults.push_back(fmt::format("{}: {}: {}", row.where, kColumns[column].key, *fault));
            }
        }
    }
}

std::string Texts::MakeBank(SourceTable& language, Faults& faults) const
{
    std::string bank = "id,text\n";
    for (const auto& [id, text] : m_texts.rows()) {
        if (id.number >= kEntriesPerLanguage) {
            faults.push_back(fmt::format("{}: a text's id must be below {}", text.where, kEntriesPerLanguage));
            continue;
        }
        SourceRow row{text.where};
        for (const ColumnSchema& column : language.schema().columns) {
            const auto* translation = std::ranges::find(kTranslations, column.key, &Translation::languageColumn);
            if (translation == std::end(kTranslations)) {
                throw std::logic_error(fmt::format("no texts are known for the column '{}' of Language", column.key));
            }
            const int32_t entry = id.number + static_cast<int32_t>(translation - kTranslations) * kEntriesPerLanguage;
            bank += BankLine(entry, TextOf(text, *translation));
            row.cells.push_back({fmt::format("@{}", entry)});
        }
        if (const auto [earlier, isNew] = language.rows().emplace(id, std::move(row)); !isNew) {
            faults.push_back(
                fmt::format("{}: the id {} is already used at {}", text.where, id.number, earlier->second.where));
        }
    }
    return bank;
}

} // namespace Pack
