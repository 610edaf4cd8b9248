/*
 * Translates short texts by a CSV table whose header names the languages and whose first column is
 * the source text, used as the key. The table is built on the first look-up and kept in a service
 * while the application plays.
 */
#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "kit/base/data/CsvFileReader.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"

#include <algorithm>
#include <map>

namespace OrvenKit::ApplicationStreamingAssetsLoader::SimpleText {
namespace {

using Translations = std::map<Language, std::string>;
using SimpleTextTable = std::map<std::string, Translations, std::less<>>;

struct LoadedTexts {
    std::optional<SimpleTextTable> table;
};

std::vector<CsvRow> ReadRows()
{
    const StreamingAssetsLoader::FallbackToBuiltinResources fallback;
    std::vector<CsvRow> rows;
    for (const std::string& line : Text::SplitLines(StreamingAssetsLoader::LoadText(FileName))) {
        // Rows without fields are dropped, because `SimpleTextLoad` reads field 0 of each row
        // unchecked.
        if (CsvRow row; CsvFileReader::ReadRow(line, row) && row.size() > 0) {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

/// `NotSet` for a column that is to be ignored.
std::vector<Language> ReadColumns(const CsvRow& header)
{
    std::vector<Language> columns;
    for (const std::string& name : header) {
        // Ignored columns keep their place, so that an index means the same column in the header
        // and in the rows.
        columns.push_back(ParseEnum<Language>(name).value_or(Language::NotSet));
        if (columns.back() == Language::NotSet) {
            ULogFile::sharedInstance().LogError("Invalid language name '{0}' has been found in column {1}", name,
                                                columns.size());
        }
    }
    return columns;
}

SimpleTextTable SimpleTextLoad()
{
    const std::vector<CsvRow> rows = ReadRows();
    // A header without rows gives an empty table, as does one whose first column is not zh.
    if (rows.size() < 2 || rows[0][0] != EnumName(Language::zh)) {
        return {};
    }
    const std::vector<Language> columns = ReadColumns(rows[0]);
    SimpleTextTable table;
    for (const CsvRow& row : std::span(rows).subspan(1)) {
        Translations translations;
        // Rows may be shorter or longer than the header: with zh, en, ja and a row of two fields,
        // only en is read.
        for (size_t i = 1; i < std::min(row.size(), columns.size()); ++i) {
            if (columns[i] != Language::NotSet && !row[i].empty()) {
                translations[columns[i]] = row[i];
            }
        }
        // A repeated key replaces the whole earlier row.
        table[row[0]] = std::move(translations);
    }
    return table;
}

} // namespace

std::pair<Language, std::string> GetLocalizedText(std::string_view sourceAsKey, Language language)
{
    std::optional<SimpleTextTable>& table = Service<LoadedTexts>().table;
    // Outside play the file is read again at each call, so edits show at once.
    if (!table || !Application::profile().isPlaying) {
        // Filled before the load, so that `table->find` below has a table even if loading throws.
        table.emplace();
        Utils::PCall([&] { table = SimpleTextLoad(); });
    }
    const auto row = table->find(sourceAsKey);
    if (row != table->end() && row->second.contains(language)) {
        return {language, row->second.at(language)};
    }
    return {Language::NotSet, std::string(sourceAsKey)};
}

} // namespace OrvenKit::ApplicationStreamingAssetsLoader::SimpleText
