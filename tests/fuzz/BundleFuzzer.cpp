#include "engine/assets/format/BundleReader.h"

using namespace Engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const std::unique_ptr<BundleReader> reader = BundleReader::FromMemory({data, size});
        for (const BundleReader::Entry& entry : reader->entries()) {
            for (const BundleFormat::StoredObject& object : reader->Read(entry)) {
                if (object.blocks) {
                    // Its last byte first, as a font reads a table at its end, then the whole of it.
                    const size_t payloadSize = object.blocks->size();
                    if (payloadSize > 0) {
                        object.blocks->Read(payloadSize - 1, 1);
                    }
                    object.blocks->Read(0, payloadSize);
                }
            }
        }
    } catch (const BundleFormat::Damaged&) {
    }
    return 0;
}
