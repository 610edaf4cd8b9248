/*
 * Computes MD5 digests with OpenSSL: an object's one context takes the bytes in pieces, and
 * finishing reads the digest out and readies the context for the next.
 */
#include "engine/platform/Md5.h"

#include "engine/core/Text.h"
#include "engine/platform/Files.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace Engine {

Md5::Digest Md5::Of(ByteView bytes)
{
    Md5 md5;
    md5.Add(bytes);
    return md5.Finish();
}

std::string Md5::Hex(ByteView bytes)
{
    return Text::ToHex(AsText(Of(bytes)));
}

std::string Md5::HexOfFile(const std::filesystem::path& file)
{
    Md5 md5;
    // Where the pieces are cut does not change the digest.
    Files::Read(file, [&](ByteView piece) { md5.Add(piece); });
    return md5.FinishHex();
}

Md5::Md5() : m_context(EVP_MD_CTX_new(), EVP_MD_CTX_free)
{
    Start();
}

void Md5::Add(ByteView bytes)
{
    EVP_DigestUpdate(m_context.get(), bytes.data(), bytes.size());
}

Md5::Digest Md5::Finish()
{
    Digest digest{};
    EVP_DigestFinal_ex(m_context.get(), digest.data(), nullptr);
    // A finalised context takes no more bytes until it is initialised again.
    Start();
    return digest;
}

std::string Md5::FinishHex()
{
    return Text::ToHex(AsText(Finish()));
}

void Md5::Start()
{
    // The context is null when its allocation in the constructor failed.
    if (!m_context || !EVP_DigestInit_ex(m_context.get(), EVP_md5(), nullptr)) {
        throw std::runtime_error("MD5 is not available on this system");
    }
}

} // namespace Engine
