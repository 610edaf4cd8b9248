#pragma once

#include "engine/core/Bytes.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>

struct evp_md_ctx_st;

namespace Engine {

/// An MD5 digest, for telling files and texts apart. It is no defence against a forger.
class Md5 {
public:
    using Digest = std::array<uint8_t, 16>;

    static Digest Of(ByteView bytes);
    /// 32 lower-case hexadecimal digits.
    static std::string Hex(ByteView bytes);
    static std::string Hex(std::string_view text) { return Hex(AsBytes(text)); }
    /// Throws when the file cannot be read.
    static std::string HexOfFile(const std::filesystem::path& file);

    Md5();

    void Add(ByteView bytes);
    /// Both give the digest of all that was added, and start afresh.
    Digest Finish();
    std::string FinishHex();

private:
    void Start();

    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> m_context;
};

} // namespace Engine
