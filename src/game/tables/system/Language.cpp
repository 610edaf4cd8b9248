/*
 * Picks the table column for the game's current language and fills in arguments. GetString and
 * both formatting paths read through TextOf, which turns a missing row into an empty text; Find
 * keeps the two apart.
 */
#include "game/tables/system/Language.h"

#include "kit/base/logging/LogFile.h"
#include "kit/core/locale/Locale.h"

namespace DBConfig {

using OrvenKit::FormatArg;
namespace Locale = OrvenKit::Locale;
namespace StringUtils = OrvenKit::StringUtils;

namespace {

std::string_view TextOf(int32_t id)
{
    return Language::Find(id).value_or(std::string_view());
}

} // namespace

std::optional<std::string_view> Language::Find(int32_t id)
{
    const Row<Language> row = Language::Get(id);
    if (!row) {
        return std::nullopt;
    }
    switch (Language::current()) {
    case OrvenKit::Language::th:
        return row->Tha;
    case OrvenKit::Language::en:
        return row->Eng;
    case OrvenKit::Language::zh_HK:
        return row->Hk;
    case OrvenKit::Language::zh_TW:
        return row->Tw;
    // Any language without a case of its own reads the Cn column.
    default:
        return row->Cn;
    }
}

OrvenKit::Language Language::current()
{
    return Locale::curLanguage();
}

void Language::SetCurrent(OrvenKit::Language language)
{
    if (language == current()) {
        return;
    }
    // The language is set before listeners are notified, so those that call current() see the new
    // one.
    Locale::SetCurLanguage(language);
    Locale::Save();
    Locale::NotifyLanguageChanged();
}

std::string Language::GetString(int32_t id)
{
    return std::string(TextOf(id));
}

std::string Language::GetStringFormat(int32_t id, const std::vector<std::string>& args)
{
    const std::string_view format = TextOf(id);
    const std::vector<FormatArg> borrowed(args.begin(), args.end());
    // The text comes from the table and may not fit the arguments, so the exception stops here and
    // the caller gets an empty string.
    try {
        return StringUtils::FormatList(format, borrowed);
    } catch (const std::exception& error) {
        OrvenKit::LogFile& log = OrvenKit::ULogFile::sharedInstance();
        log.LogException(error);
        log.LogError("Language formatting text error: id = {0}, format = '{1}'", id, format);
        return {};
    }
}

// Without a text the arguments still show, joined with no separator: 3 and "x" give "3x".
std::string Language::Fill(int32_t id, OrvenKit::FormatArgs args)
{
    const std::string_view format = TextOf(id);
    if (!format.empty()) {
        return StringUtils::FormatFastList(format, args);
    }
    std::string joined;
    for (const FormatArg& arg : args) {
        arg.AppendTo(joined);
    }
    return joined;
}

} // namespace DBConfig
