#include "engine/assets/format/BundleFormat.h"
#include "kit/core/native/DLLAPI.h"

#include <algorithm>
#include <atomic>

namespace OrvenKit::NativeCore {

int32_t DLLAPI::AB_Decompress(const char* inputFilePath, const char* /*outputFilePath*/, int32_t& fileSize,
                              int32_t /*usage*/, void* /*context*/, ABInfo& abInfo)
{
    std::array<uint8_t, BundleFormat::kHeaderSize> header{};
    if (OrvenKit_IO_ReadFileBytesEx(inputFilePath, header, 0, fileSize) < 0) {
        return kBundleInputError;
    }
    if (!std::ranges::equal(BundleFormat::kSignature, std::span(header).first(BundleFormat::kSignature.size()))) {
        return kBundleNotHandled;
    }
    int64_t declaredSize = 0;
    for (const uint8_t byte : std::span(header).last(sizeof(uint32_t))) {
        declaredSize = declaredSize << 8 | byte;
    }
    if (fileSize < std::max<int64_t>(declaredSize, std::ssize(header))) {
        return kBundleInvalid;
    }
    abInfo = {.format = BundleFormat::kVersion, .offset = 0};
    return kBundleUsableInPlace;
}

int32_t DLLAPI::AB_SetDecompressMask(int32_t mask)
{
    static std::atomic<int32_t> current = 0;
    return current.exchange(mask);
}

int32_t DLLAPI::AB_GetHeadOffset(const char* path, int32_t& fileSize)
{
    fileSize = 0;
    return OrvenKit_IO_IsFile(path) == 1 ? 0 : kBundleInputError;
}

} // namespace OrvenKit::NativeCore
