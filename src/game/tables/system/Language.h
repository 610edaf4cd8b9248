#pragma once

#include "game/tables/columns/LanguageColumns.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/locale/Language.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DBConfig {

class Language final : public LanguageColumns {
public:
    static OrvenKit::Language current();
    /// Changes the game's language, stores the choice and announces it.
    static void SetCurrent(OrvenKit::Language language);

    /// The text in the current language; empty when there is none.
    static std::string GetString(int32_t id);
    /// The same as the table holds it; none without a row for the id.
    static std::optional<std::string_view> Find(int32_t id);

    /// The text with its "{0}", "{1}"... filled in; empty when they do not fit. Without a text, the arguments joined.
    static std::string GetStringFormat(int32_t id, const auto&... args)
    {
        return Fill(id, {OrvenKit::FormatArg(args)...});
    }
    static std::string GetStringFormat(int32_t id) { return GetString(id); }
    /// For arguments that are only known at run time. A text that they do not fit is logged, and gives an empty one.
    static std::string GetStringFormat(int32_t id, const std::vector<std::string>& args);

private:
    static std::string Fill(int32_t id, OrvenKit::FormatArgs args);
};

} // namespace DBConfig
