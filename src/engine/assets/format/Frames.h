#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::BundleFormat {

/// Appends the format's numbers, texts and blocks to a buffer.
class FrameWriter {
public:
    void Number(size_t value);
    void Text(std::string_view text);
    void Block(std::span<const uint8_t> block);
    void Raw(std::span<const uint8_t> raw);

    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    std::vector<uint8_t> Compress() const;

private:
    std::vector<uint8_t> m_bytes;
};

/// Reads what a FrameWriter wrote. Throws Damaged rather than read past the end.
class FrameReader {
public:
    explicit FrameReader(std::span<const uint8_t> bytes) : m_rest(bytes) {}

    uint32_t Number();
    std::string Text();
    std::span<const uint8_t> Block() { return Raw(Number()); }
    std::span<const uint8_t> Raw(size_t size);

    bool isAtEnd() const { return m_rest.empty(); }
    size_t bytesLeft() const { return m_rest.size(); }

private:
    std::span<const uint8_t> m_rest;
};

/// A compressed frame of the bytes, with the checksum of its content at its end.
std::vector<uint8_t> Compress(std::span<const uint8_t> bytes, int level);

/// Throws Damaged unless the frame is whole and matches its checksum.
std::vector<uint8_t> Decompress(std::span<const uint8_t> frame);

/// The same, into `into`, which the frame's content must fill exactly.
void DecompressInto(std::span<const uint8_t> frame, std::span<uint8_t> into);

} // namespace Engine::BundleFormat
