/*
 * Decodes the input as a PNG; an exception other than std::runtime_error escapes and ends the run.
 */
#include "engine/render/image/Png.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        Engine::DecodePng({data, size});
    } catch (const std::runtime_error&) {
        // Refusing is a sound answer.
    }
    return 0;
}
