/*
 * Parses the input as shader source and asks for its fragment code with every bit set; only
 * std::runtime_error counts as a refusal.
 */
#include "engine/core/Bytes.h"
#include "engine/render/materials/ShaderSource.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Engine;
    try {
        ShaderSource::Parse(AsText(ByteView(data, size))).FragmentCode(~0U);
    } catch (const std::runtime_error&) {
        // Refusing is a sound answer.
    }
    return 0;
}
