/*
 * Registers a decoder that copies the payload unchanged into a TextAsset; a byte-order mark is
 * skipped only when the text is read, so bytes() still shows it.
 */
#include "engine/assets/TextAsset.h"

#include "engine/assets/AssetDecoder.h"
#include "engine/core/Text.h"
#include "engine/core/types/Register.h"

namespace Engine {
namespace {

const bool kIsRegistered = AssetDecoders::Register(
    TypeOf<TextAsset>(), [](const AssetSource& source) -> Ref<Object> { return Create<TextAsset>(source.payload); });

} // namespace

ENGINE_REGISTER(TextAsset)
{
    type.Property("text", &TextAsset::text);
}

std::string_view TextAsset::text() const
{
    return Text::WithoutByteOrderMark(AsText(m_bytes));
}

} // namespace Engine
