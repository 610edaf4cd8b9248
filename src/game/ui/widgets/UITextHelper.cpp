/*
 * Keeps the font replacements and the clipped-text event that texts share, in one State service,
 * and offers a few string and path helpers. Replacements are stored per font name, as a list with
 * an entry per language; FindOverwriteFont reads what AddFontOverwriteMapping has put there. The
 * remaining helpers keep no state of their own, apart from a pattern compiled once.
 */
#include "game/ui/widgets/UITextHelper.h"

#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/scene/Transform.h"
#include "kit/core/locale/Locale.h"

#include <algorithm>
#include <map>
#include <regex>

namespace TansyGame::UITextHelper {

namespace {

struct State {
    std::map<std::string, std::vector<FontOverwrite>, Text::CaseBlindLess> fontOverwriteMapping;
    Engine::Event<UIText&> onTextContentClipped;
};

bool IsChinese(char32_t character)
{
    return character >= U'\u4E00' && character <= U'\u9FA5';
}

} // namespace

int32_t curFontSubtype()
{
    return static_cast<int32_t>(Locale::curLanguage());
}

// Merges into what is there: a font named in the span has its whole list replaced, and fonts it
// does not name keep theirs. An entry with replacements but no font name is skipped.
void AddFontOverwriteMapping(std::span<const FontMapping> fontFileNameMapping)
{
    auto& mapping = Service<State>().fontOverwriteMapping;
    for (const auto& [fontName, replacements] : fontFileNameMapping) {
        if (replacements.empty()) {
            mapping.erase(fontName);
        } else if (!fontName.empty()) {
            mapping[fontName] = replacements;
        }
    }
}

void ClearFontOverwriteMapping()
{
    Service<State>().fontOverwriteMapping.clear();
}

std::optional<std::string> FindOverwriteFont(std::string_view fontName, int32_t subtype)
{
    const auto& mapping = Service<State>().fontOverwriteMapping;
    const auto font = mapping.find(fontName);
    if (font == mapping.end()) {
        return std::nullopt;
    }
    // If a language is listed twice for a font, the first entry wins.
    const auto found = std::ranges::find(font->second, subtype, &FontOverwrite::subtype);
    return found != font->second.end() ? std::optional(found->fontName) : std::nullopt;
}

Engine::Event<UIText&>& onTextContentClipped()
{
    return Service<State>().onTextContentClipped;
}

bool IsLocalizeString(std::string_view str)
{
    // Something must follow the closing bracket: "[language_tag=en:a]Hi" matches,
    // "[language_tag=en:a]" alone does not.
    static const std::regex tag(R"(^\[\s*language_tag\s*=\s*[a-z-]+\s*:.+\].)", std::regex::icase);
    return std::regex_search(str.begin(), str.end(), tag) || std::ranges::any_of(Text::Decode(str), IsChinese);
}

std::string GetGetHierarchyPathWithUniqueIndex(const Component& component)
{
    const Ref<Transform> node = component.transform();
    const Ref<Transform> parent = node->parent();
    // Find gives the first child of that name, so the first one keeps its plain path.
    if (!parent || parent->Find(node->name()) == node) {
        return node->path();
    }
    // Counts from 1 and takes in only earlier siblings that share the name and also have this type
    // of component. The third of three such "Row" nodes ends in "[#3]"; if the first two lack the
    // component, it ends in "[#1]".
    int32_t position = 1;
    for (int32_t i = 0; i < node->siblingIndex(); ++i) {
        const Ref<SceneObject> sibling = parent->child(i)->sceneObject();
        position += sibling->name() == node->name() && sibling->FindComponent(component.GetType()) ? 1 : 0;
    }
    return fmt::format("{}[#{}]", node->path(), position);
}

void AppendNonBreakingSpace(std::string& text)
{
    Text::Append(text, U'\u00A0');
}

} // namespace TansyGame::UITextHelper
