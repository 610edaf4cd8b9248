#pragma once

#include "engine/ui/text/Label.h"
#include "game/Game.h"

namespace TansyGame {

class HyperlinkText;

enum class RectChangeMode : int32_t { None, WidthOnly, HeightOnly, Both };
ENGINE_ENUM(RectChangeMode, None, WidthOnly, HeightOnly, Both);

/// The game's label. It finds its font by file name and language, can size its node to the text, space its characters
/// and show links (see HyperlinkText).
class UIText : public Label {
    ENGINE_TYPE(UIText, Label);

public:
    /// Has the fonts loaded anew after each change of language. Called once, at start-up.
    static void InitLocalizedAssets();
    /// The font of that file name, or of its replacement in the current language. Null when there is none.
    static Ref<Font> LoadFontAsset(std::string_view fontAssetName, bool disableFontOverwrite);

    void SetText(std::string_view text) override;
    /// Shows a text of the text table.
    void SetTextById(int32_t textId);
    /// Only kept; it does not change what is shown.
    int32_t textID() const { return m_TextID; }
    void SetTextID(int32_t id) { m_TextID = id; }
    void AutoRectSize();

    /// The file name of the authored font; empty for the default font.
    std::string GetFontName() const;
    bool enableFontOverwrite() const { return !m_DisableFontOverwrite; }
    void SetEnableFontOverwrite(bool enable) { m_DisableFontOverwrite = !enable; }
    /// The replacement of this text's font in a language, or else the font's own name.
    std::string GetOverwriteFontName(int32_t subtype) const;
    bool HasOverwriteFont(int32_t subtype) const;
    /// Returns whether the font has changed.
    bool ReloadFontAsset();

protected:
    void OnCreate() override;
    std::string_view ShownText() const override;
    float GlyphShift(size_t index) const override;
    void BuildMesh(QuadMesh& mesh, Rect rect, float pixelsPerUnit) override;

private:
    friend class HyperlinkText;

    void SpaceCharacters();

    std::string m_FontPath;
    bool m_HorizontalFitter = false;
    bool m_VerticalFitter = false;
    float m_CharSpacing = 0;
    bool m_DisableFontOverwrite = false;
    int32_t m_TextID = -1;
    RectChangeMode m_AutoRectSizeMode = RectChangeMode::None;

    /// For each glyph, while there is a spacing.
    std::vector<float> m_glyphShifts;
};

} // namespace TansyGame
