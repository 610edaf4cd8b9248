/*
 * Copies a table text, chosen by a serialized id, into the label beside it.
 */
#include "game/ui/widgets/TextHelper.h"

#include "engine/core/types/Fields.h"
#include "engine/ui/text/Label.h"
#include "game/tables/Language.h"

namespace TansyGame {

ENGINE_REGISTER(TextHelper)
{
    ENGINE_FIELDS(m_LanguageId);
}

void TextHelper::OnCreate()
{
    Refresh();
}

void TextHelper::Refresh()
{
    const std::string text = m_LanguageId > 0 ? DBConfig::Language::GetString(m_LanguageId) : "";
    // An id of 0 or an empty text leaves the label as it is.
    if (!text.empty()) {
        GetComponent<Label>()->SetText(text);
    }
}

} // namespace TansyGame
