/*
 * Decodes the input as sound data; std::runtime_error is a refusal, any other exception escapes.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Engine;
    try {
        SoundData::Decode({data, size});
    } catch (const std::runtime_error&) {
        // Refusing is a sound answer.
    }
    return 0;
}
