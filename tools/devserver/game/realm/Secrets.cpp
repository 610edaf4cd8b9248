/*
 * Draws random bytes and turns secrets into SHA-256 digests, both written out as hex where text is
 * needed.
 */
#include "devserver/game/realm/Secrets.h"

#include "engine/core/Text.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>

namespace DevServer::Secrets {

using namespace Engine;

Bytes RandomBytes(size_t count)
{
    Bytes bytes(count);
    // Only 1 means success; going on otherwise would hand out the zeros of a fresh buffer.
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        throw std::runtime_error("The system has no randomness to give");
    }
    return bytes;
}

std::string RandomText()
{
    constexpr size_t kBytes = 16;
    // 16 bytes make 32 hex digits.
    return Text::ToHex(AsText(RandomBytes(kBytes)));
}

std::string Digest(std::string_view secret)
{
    std::array<uint8_t, SHA256_DIGEST_LENGTH> digest;
    SHA256(AsBytes(secret).data(), secret.size(), digest.data());
    return Text::ToHex(AsText(digest));
}

} // namespace DevServer::Secrets
