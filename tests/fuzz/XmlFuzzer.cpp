/*
 * Parses the input as XML text; XmlError is a refusal, any other exception escapes.
 */
#include "engine/core/Bytes.h"
#include "engine/platform/Xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Engine;
    try {
        Xml::Parse(AsText({data, size}));
    } catch (const XmlError&) {
        // Refusing is a sound answer.
    }
    return 0;
}
