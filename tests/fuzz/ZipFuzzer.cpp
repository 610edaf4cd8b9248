#include "engine/platform/Zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Engine;
    try {
        const ZipReader archive(Bytes(data, data + size));
        for (const ZipEntry& entry : archive.entries()) {
            archive.Read(entry);
        }
    } catch (const ZipError&) {
        // Refusing is a sound answer.
    }
    return 0;
}
