#include "engine/platform/Zip.h"

#include <istream>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Engine;
    try {
        const auto archive = std::make_shared<const ZipReader>(Bytes(data, data + size));
        for (const ZipEntry& entry : archive->entries()) {
            archive->Read(entry);
            if (!entry.isStored) {
                continue;
            }
            // A stored entry read in place, through and then from its middle, as assets read it.
            const std::unique_ptr<std::istream> stream = ZipReader::OpenStored(archive, entry);
            std::vector<char> bytes(4096);
            while (stream->read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
            }
            stream->clear();
            stream->seekg(static_cast<std::streamoff>(entry.size / 2));
            stream->read(bytes.data(), 100);
            stream->get();
        }
    } catch (const ZipError&) {
        // Refusing is a sound answer.
    }
    return 0;
}
