/*
 * Gives labels their fonts, sizes and character spacing. Fonts come from one cache shared by all
 * texts, keyed by file name after any replacement for the language; a change of language empties
 * it through ResetFontCache. Setting a text may then resize the node. While the mesh is built,
 * SpaceCharacters works out a shift per glyph that GlyphShift hands out, and link underlines are
 * added last.
 */
#include "game/ui/widgets/UIText.h"

#include "engine/core/Service.h"
#include "engine/core/types/Fields.h"
#include "engine/ui/text/Font.h"
#include "game/tables/Language.h"
#include "game/ui/widgets/HyperlinkText.h"
#include "game/ui/widgets/UITextHelper.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/locale/Locale.h"

#include <map>

namespace TansyGame {

namespace {

/// Each font file is loaded once, also when that fails.
struct FontCache {
    std::map<std::string, GlobalAssetHandle, std::less<>> fonts;
};

std::string LocalizedFontPath(std::string_view fileName)
{
    return fmt::format("Assets/Resources/{}/UI/Font/TextFonts/{}", Locale::localizeVariant(), fileName);
}

GlobalAssetHandle LoadFontAt(std::string_view path)
{
    // Has to be a named local: it lasts until the return, so that the load runs within its scope.
    const AssetReference::DisableStrongRef weakly;
    return AssetLoader::LoadGlobalAsset(path, &TypeOf<Font>());
}

// Tries the font folder of the current locale first and falls back to the shared one, both when
// the localized file is absent and when it fails to load. The warning is for an absent file only.
GlobalAssetHandle LoadFont(std::string_view fileName)
{
    if (Locale::isLocalizedEnv()) {
        const std::string path = LocalizedFontPath(fileName);
        if (AssetLoader::Exists(path, &TypeOf<Font>())) {
            if (GlobalAssetHandle localized = LoadFontAt(path); localized.asset) {
                return localized;
            }
        } else if (Locale::curRegion() != DistributionRegion::Universal && UDebug::enabled()) {
            ULogFile::sharedInstance().LogWarning("Load localized font asset failed: '{0}'", path);
        }
    }
    return LoadFontAt(fmt::format("Assets/Resources/UI/Font/TextFonts/{}", fileName));
}

void ResetFontCache(OrvenKit::Language /*language*/)
{
    auto& fonts = Service<FontCache>().fonts;
    // The map is emptied before the handles are released, so no released handle can be found in
    // it. Texts are not touched here; one that exists already takes up a new font through
    // ReloadFontAsset.
    for (auto& [name, handle] : std::exchange(fonts, {})) {
        AssetLoader::ReleaseGlobalAsset(handle);
    }
    if (const std::string path = LocalizedFontPath("DefaultSDF.otf"); AssetLoader::Exists(path, &TypeOf<Font>())) {
        // The key has no extension, unlike the file. A request for "DefaultSDF" therefore finds
        // this entry and does not look for a file of that bare name.
        fonts.emplace("DefaultSDF", LoadFontAt(path));
    }
}

} // namespace

ENGINE_REGISTER(UIText)
{
    ENGINE_FIELDS(m_FontPath, m_HorizontalFitter, m_VerticalFitter, m_CharSpacing, m_DisableFontOverwrite, m_TextID,
                  m_AutoRectSizeMode);
}

void UIText::InitLocalizedAssets()
{
    // Removed before it is added, so that a second call does not leave two subscriptions.
    Locale::onLanguageChanged() -= &ResetFontCache;
    Locale::onLanguageChanged() += &ResetFontCache;
    ResetFontCache(Locale::curLanguage());
}

// The replacement is looked up once and not followed further. Since the cache key is the resulting
// name, two fonts with the same replacement share one entry. An empty name gets an empty handle,
// and so a null font.
Ref<Font> UIText::LoadFontAsset(std::string_view fontAssetName, bool disableFontOverwrite)
{
    std::string name(fontAssetName);
    if (!disableFontOverwrite) {
        name = UITextHelper::FindOverwriteFont(name, UITextHelper::curFontSubtype()).value_or(name);
    }
    auto& fonts = Service<FontCache>().fonts;
    if (!fonts.contains(name)) {
        fonts.emplace(name, name.empty() ? GlobalAssetHandle{} : LoadFont(name));
    }
    return fonts.at(name).asset.As<Font>();
}

void UIText::OnCreate()
{
    Label::OnCreate();
    if (const std::string fontName = GetFontName(); !fontName.empty()) {
        SetFont(LoadFontAsset(fontName, false));
    }
}

std::string UIText::GetFontName() const
{
    // "Fonts/Title.otf" gives "Title.otf". Without a slash, rfind returns npos, which wraps to 0
    // when 1 is added, and the whole path is returned.
    return m_FontPath.substr(m_FontPath.rfind('/') + 1);
}

std::string UIText::GetOverwriteFontName(int32_t subtype) const
{
    return UITextHelper::FindOverwriteFont(GetFontName(), subtype).value_or(GetFontName());
}

bool UIText::HasOverwriteFont(int32_t subtype) const
{
    return UITextHelper::FindOverwriteFont(GetFontName(), subtype).has_value();
}

bool UIText::ReloadFontAsset()
{
    const Ref<Font> before = font();
    SetFont(LoadFontAsset(GetFontName(), m_DisableFontOverwrite));
    return font() != before;
}

void UIText::SetText(std::string_view text)
{
    Label::SetText(text);
    SetRichText(true);
    // With both fitters on, neither side is set here and AutoRectSize is skipped too.
    if (m_HorizontalFitter && m_VerticalFitter) {
        return;
    }
    if (m_HorizontalFitter) {
        rectTransform()->SetWidth(preferredWidth());
    } else if (m_VerticalFitter) {
        rectTransform()->SetHeight(preferredHeight());
    }
    AutoRectSize();
}

void UIText::SetTextById(int32_t textId)
{
    // Read in place: a copy of a text longer than a string holds in place took from the heap, as a warning's did.
    SetText(DBConfig::Language::Find(textId).value_or(std::string_view()));
}

void UIText::AutoRectSize()
{
    using enum RectChangeMode;
    // The width goes first, so that the preferred height is asked of a node that already has its
    // new width.
    if (m_AutoRectSizeMode == WidthOnly || m_AutoRectSizeMode == Both) {
        rectTransform()->SetWidth(preferredWidth());
    }
    if (m_AutoRectSizeMode == HeightOnly || m_AutoRectSizeMode == Both) {
        rectTransform()->SetHeight(preferredHeight());
    }
}

std::string_view UIText::ShownText() const
{
    // Its own text as it stands: copied, a text longer than a string holds in place took from the heap at each shaping.
    HyperlinkText* links = FindEnabled<HyperlinkText>(*this);
    return links ? links->GetOutputText(text()) : std::string_view(text());
}

float UIText::GlyphShift(size_t index) const
{
    // The shifts stay empty until a spacing has been applied, and an index beyond them counts as
    // unshifted.
    return index < m_glyphShifts.size() ? m_glyphShifts[index] : 0;
}

// Spreads each line's glyphs by their index within the line. For four glyphs and a spacing of 2, a
// side of 0 gives shifts of 0, 2, 4 and 6; a side of 0.5 makes fixed 1.5 and gives -3, -1, 1 and
// 3; a side of 1 gives -6, -4, -2 and 0.
void UIText::SpaceCharacters()
{
    const TextLayout& placed = layout();
    const float side = LeadingShare(alignment()).x;
    m_glyphShifts.assign(placed.glyphs().size(), 0);
    for (const TextLayout::Line& line : placed.lines()) {
        // The end of the line that it is aligned to, or its middle, stays where it is.
        const float fixed = side * (static_cast<float>(line.end - line.begin) - 1);
        for (size_t index = line.begin; index < line.end; ++index) {
            m_glyphShifts[index] = (static_cast<float>(index - line.begin) - fixed) * m_CharSpacing;
        }
    }
}

void UIText::BuildMesh(QuadMesh& mesh, Rect rect, float pixelsPerUnit)
{
    // Comes before the base builds the quads, so that GlyphShift already answers for the current
    // layout.
    if (m_CharSpacing != 0) {
        SpaceCharacters();
    }
    Label::BuildMesh(mesh, rect, pixelsPerUnit);
    if (mesh.quads().empty()) {
        // An empty text has no quads either, but nothing was lost, so it is not reported.
        if (!text().empty()) {
            UITextHelper::onTextContentClipped().Raise(*this);
        }
    } else if (const HyperlinkText* links = FindEnabled<HyperlinkText>(*this)) {
        links->AddUnderlines(mesh);
    }
}

} // namespace TansyGame
