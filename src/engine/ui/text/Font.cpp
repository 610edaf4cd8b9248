#include "engine/ui/text/Font.h"

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/Resources.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"

#include <algorithm>

namespace Engine {
namespace {

struct DefaultFont {
    Ref<Font> font;
};

/// The payload is the font file; the fields are "faceIndex" and "fallbacks", both optional. A font whose payload can
/// be read again from its bundle reads it when a text first needs it, rather than keep it from the start: the
/// fallbacks of the default font (Thai, and every common Chinese character) are most of the font files' bytes, and a
/// text in Latin letters never needs them. One that its bundle keeps in blocks reads, even then, only the blocks of
/// the tables and glyphs that its texts use.
Ref<Object> FontDecode(const AssetSource& source)
{
    const auto faceIndex = static_cast<int32_t>(source.fields["faceIndex"].IntegerOr(0));
    Ref<Font> font;
    if (source.blocks) {
        font = Font::FromFileWhenNeeded(source.blocks, faceIndex);
    } else if (source.readLater) {
        font = Font::FromBytesWhenNeeded(source.payload, source.readLater(), faceIndex);
    } else {
        font = Font::FromBytes(source.payload, faceIndex);
    }
    WriteFields(*font, source.fields, true);
    return font;
}

const bool kHasDecoder = AssetDecoders::Register(TypeOf<Font>(), FontDecode, true);

} // namespace

ENGINE_REGISTER(Font)
{
    type.Field("fallbacks", &Font::m_fallbacks).Optional();
}

Ref<Font> Font::FromBytes(ByteView bytes, int32_t faceIndex)
{
    std::shared_ptr<const FontFace> face = FontFace::Open(bytes, faceIndex);
    if (!face) {
        throw std::runtime_error("not a TrueType or OpenType font");
    }
    const Ref<Font> font = Create<Font>();
    font->m_face = std::move(face);
    return font;
}

Ref<Font> Font::FromBytesWhenNeeded(ByteView first, FontFace::ReadBytes read, int32_t faceIndex)
{
    std::shared_ptr<const FontFace> face = FontFace::OpenWhenNeeded(first, std::move(read), faceIndex);
    if (!face) {
        throw std::runtime_error("not a TrueType or OpenType font");
    }
    const Ref<Font> font = Create<Font>();
    font->m_face = std::move(face);
    return font;
}

Ref<Font> Font::FromFileWhenNeeded(std::shared_ptr<ByteSource> file, int32_t faceIndex)
{
    std::shared_ptr<const FontFace> face = FontFace::OpenWhenNeeded(std::move(file), faceIndex);
    if (!face) {
        throw std::runtime_error("not a TrueType or OpenType font");
    }
    const Ref<Font> font = Create<Font>();
    font->m_face = std::move(face);
    return font;
}

Ref<Font> Font::Default()
{
    Ref<Font>& font = Service<DefaultFont>().font;
    if (!font) {
        font = Resources::Load<Font>(kDefaultPath);
    }
    return font;
}

void Font::SetDefault(Ref<Font> font)
{
    Service<DefaultFont>().font = font;
}

TextLayout::Faces Font::FacesOf(Ref<Font> font)
{
    TextLayout::Faces faces;
    FacesOf(font, faces);
    return faces;
}

void Font::FacesOf(Ref<Font> font, TextLayout::Faces& faces)
{
    faces.clear();
    for (const Ref<Font> candidate : {font, Default()}) {
        if (candidate) {
            candidate->CollectFaces(faces);
        }
    }
}

void Font::OnClonedFrom(const Object& source)
{
    m_face = static_cast<const Font&>(source).m_face;
}

void Font::CollectFaces(TextLayout::Faces& faces) const
{
    if (!m_face || std::ranges::find(faces, m_face) != faces.end()) {
        return;
    }
    faces.push_back(m_face);
    for (const Ref<Font> fallback : m_fallbacks) {
        if (fallback) {
            fallback->CollectFaces(faces);
        }
    }
}

} // namespace Engine
