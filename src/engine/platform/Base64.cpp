/*
 * Wraps OpenSSL's block coder and adds the sizing, the removal of white space and the padding
 * checks around it.
 */
#include "engine/platform/Base64.h"

#include "engine/core/Text.h"

#include <openssl/evp.h>

namespace Engine::Base64 {

std::string Encode(ByteView bytes)
{
    // Each group of up to 3 bytes takes 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8. The null
    // that the encoder adds lands on the string's own terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(reinterpret_cast<uint8_t*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    return text;
}

std::string Encode(std::string_view text)
{
    return Encode(AsBytes(text));
}

std::optional<Bytes> Decode(std::string_view text)
{
    const std::string packed = Text::Join(Text::SplitAny(text, " \t\r\n"), "");
    const std::string_view digits = Text::TrimEnd(packed, "=");
    const size_t padding = packed.size() - digits.size();
    // The library would read either of these as a digit or as the end.
    if (packed.size() % 4 != 0 || padding > 2 || digits.find_first_of("=-") != std::string_view::npos) {
        return std::nullopt;
    }
    Bytes bytes(packed.size() / 4 * 3);
    if (EVP_DecodeBlock(bytes.data(), AsBytes(packed).data(), static_cast<int>(packed.size())) < 0) {
        return std::nullopt;
    }
    // The library decodes padding as zero bytes: "QQ==" fills 3 bytes, and 3 - 2 = 1 is kept.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

} // namespace Engine::Base64
