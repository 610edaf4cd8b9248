#pragma once

#include "engine/core/Bytes.h"
#include "engine/core/Object.h"
#include "engine/ui/text/TextLayout.h"

namespace Engine {

/// A typeface, and the fonts that supply the characters it lacks. The default font is the last of them.
class Font final : public Object {
    ENGINE_TYPE(Font, Object);

public:
    /// The built-in resource that labels without a font use.
    static constexpr std::string_view kDefaultPath = "Default/Fonts/Default";

    /// Reads a TrueType or OpenType file, or one face of a collection. Throws when it is damaged.
    static Ref<Font> FromBytes(ByteView bytes, int32_t faceIndex = 0);
    /// The same, from what `read` gives the first time that a text needs the font; `first` is only looked at. Throws
    /// when `first` is plainly no font.
    static Ref<Font> FromBytesWhenNeeded(ByteView first, FontFace::ReadBytes read, int32_t faceIndex = 0);
    /// The same, from a file read a piece at a time as its texts need them; its header is read at once.
    static Ref<Font> FromFileWhenNeeded(std::shared_ptr<ByteSource> file, int32_t faceIndex = 0);

    /// Null when the package has none and none was set.
    static Ref<Font> Default();
    static void SetDefault(Ref<Font> font);

    /// The faces to try for a label with this font, which may be null.
    static TextLayout::Faces FacesOf(Ref<Font> font);
    /// Into `faces`, whose room is kept.
    static void FacesOf(Ref<Font> font, TextLayout::Faces& faces);

    void SetFallbacks(std::vector<Ref<Font>> fallbacks) { m_fallbacks = std::move(fallbacks); }

    void OnClonedFrom(const Object& source) override;

private:
    void CollectFaces(TextLayout::Faces& faces) const;

    std::shared_ptr<const FontFace> m_face;
    std::vector<Ref<Font>> m_fallbacks;
};

} // namespace Engine
