// A keyed file is: the icon, the scrambled content, the digest of key and content, and the content's size in decimal.

#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/native/DLLAPI.h"
#include "kit/core/native/library/Common.h"

namespace OrvenKit::NativeCore {
namespace {

using namespace Library;

constexpr size_t kDigestLength = 32;
constexpr size_t kSizeLength = 10;
constexpr size_t kTrailerLength = kDigestLength + kSizeLength;

/// Its own inverse.
Bytes Scrambled(Bytes content, std::string_view key)
{
    Md5::Digest pad{};
    for (size_t i = 0; i < content.size(); ++i) {
        if (i % pad.size() == 0) {
            pad = Md5::Of(AsBytes(StringUtils::Format("{0}:{1}", i, key)));
        }
        content[i] ^= pad[i % pad.size()];
    }
    return content;
}

std::string Trailer(ByteView content, std::string_view key)
{
    Md5 digest;
    digest.Add(AsBytes(key));
    digest.Add(content);
    return StringUtils::Format("{0}{1,10}", digest.FinishHex(), CheckedSize(content.size()));
}

} // namespace

int32_t DLLAPI::BinFile_Create(const char* inFile, const char* iconFile, const char* outFile, std::string_view key)
{
    return Attempt(kFailed, [&] {
        const Bytes content = Files::Read(inFile);
        Bytes file = *iconFile != '\0' ? Files::Read(iconFile) : Bytes();
        const ByteSink append = AppendingTo(file);
        append(Scrambled(content, key));
        append(AsBytes(Trailer(content, key)));
        Files::WriteAtomically(outFile, file);
        return 0;
    });
}

std::optional<Bytes> DLLAPI::BinFile_Read(const char* path, std::string_view key)
{
    return Attempt(std::optional<Bytes>(), [&] {
        const Bytes file = Files::Read(path);
        if (file.size() < kTrailerLength) {
            Fail(std::errc::bad_message);
        }
        const ByteView body = ByteView(file).first(file.size() - kTrailerLength);
        const std::string_view trailer = AsText(ByteView(file).last(kTrailerLength));
        const auto size = Text::ParseInteger<size_t>(trailer.substr(kDigestLength));
        if (!size || *size > body.size()) {
            Fail(std::errc::bad_message);
        }
        Bytes content = Scrambled(ToBytes(AsText(body.last(*size))), key);
        if (Trailer(content, key) != trailer) {
            Fail(std::errc::bad_message);
        }
        return content;
    });
}

} // namespace OrvenKit::NativeCore
