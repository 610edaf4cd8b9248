#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/Game.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Component;
}

namespace TansyGame {
class UIText;
}

/// What all texts share.
namespace TansyGame::UITextHelper {

/// The font file that stands in for another in one language. A subtype is the number of an OrvenKit::Language.
struct FontOverwrite {
    std::string fontName;
    int32_t subtype = 0;
};

using FontMapping = std::pair<std::string, std::vector<FontOverwrite>>;

/// That of the current language.
int32_t curFontSubtype();

/// Font file names are matched in any letter case. An empty list removes a font's replacements.
void AddFontOverwriteMapping(std::span<const FontMapping> fontFileNameMapping);
void ClearFontOverwriteMapping();
std::optional<std::string> FindOverwriteFont(std::string_view fontName, int32_t subtype);

/// Raised when a text comes out with nothing to see. A listener must not change the scene.
Engine::Event<UIText&>& onTextContentClipped();

/// Whether a text needs translating: it has a Chinese character, or begins with "[language_tag=xx:...]".
bool IsLocalizeString(std::string_view str);
/// The component's path, with "[#n]" behind it when an earlier sibling has the same name.
std::string GetGetHierarchyPathWithUniqueIndex(const Component& component);
void AppendNonBreakingSpace(std::string& text);

} // namespace TansyGame::UITextHelper
