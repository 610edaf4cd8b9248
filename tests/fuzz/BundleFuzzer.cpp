#include "engine/assets/format/BundleReader.h"

using namespace Engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const std::unique_ptr<BundleReader> reader = BundleReader::FromMemory({data, size});
        for (const BundleReader::Entry& entry : reader->entries()) {
            reader->Read(entry);
        }
    } catch (const BundleFormat::Damaged&) {
    }
    return 0;
}
