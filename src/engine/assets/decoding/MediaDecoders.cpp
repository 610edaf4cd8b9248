#include "engine/assets/AssetDecoder.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/types/Member.h"
#include "engine/render/image/Png.h"
#include "engine/render/textures/Texture.h"

// The decoders of the engine's own types that are stored as files of a common format.

namespace Engine {
namespace {

Ref<Object> DecodeClip(const AssetSource& source)
{
    return Create<AudioClip>(SoundData::Decode(source.payload));
}

Ref<Object> DecodeTexture(const AssetSource& source)
{
    const Ref<Texture> texture = Texture::FromBitmap(DecodePng(source.payload));
    try {
        WriteFields(*texture, source.fields);
    } catch (const ValueError&) {
        DestroyNow(texture);
        throw;
    }
    return texture;
}

const bool kHasTextures = AssetDecoders::Register(TypeOf<Texture>(), DecodeTexture);
const bool kHasClips = AssetDecoders::Register(TypeOf<AudioClip>(), DecodeClip);

} // namespace
} // namespace Engine
