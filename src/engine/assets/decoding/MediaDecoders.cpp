#include "engine/assets/AssetDecoder.h"
#include "engine/audio/AudioClip.h"

// The decoders of the engine's own types that are stored as files of a common format.

namespace Engine {
namespace {

Ref<Object> DecodeClip(const AssetSource& source)
{
    return Create<AudioClip>(SoundData::Decode(source.payload));
}

const bool kHasClips = AssetDecoders::Register(TypeOf<AudioClip>(), DecodeClip);

} // namespace
} // namespace Engine
