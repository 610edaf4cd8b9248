/*
 * Encodes and decodes the basic values of the format, and wraps zstd for its compressed frames.
 * Numbers take 32 bits, and a text or a block is its length followed by its bytes. The reader
 * holds only a view that shrinks from the front, and the bounds check in its raw read covers the
 * other reads, which are built on it. Sizes that compressed data states are checked before room is
 * made for them.
 */
#include "engine/assets/format/Frames.h"

#include "engine/assets/format/BundleFormat.h"

#include <limits>
#include <memory>

#include <zstd.h>

namespace Engine::BundleFormat {
namespace {

// For frames that a FrameWriter compresses; other callers of Compress choose their own level.
constexpr int kCompressionLevel = 5;

/// The best the compressor can do: four bytes for a block of 128 KiB. A frame that claims more is lying.
constexpr size_t kMaxCompressionRatio = 32768;

} // namespace

void FrameWriter::Number(size_t value)
{
    if (value > std::numeric_limits<uint32_t>::max()) {
        throw std::length_error("A bundle cannot pass 4 GiB.");
    }
    // The highest byte goes first, whatever the machine's own order: 258 is written as 0, 0, 1, 2.
    for (const int shift : {24, 16, 8, 0}) {
        m_bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void FrameWriter::Text(std::string_view text)
{
    Number(text.size());
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
}

void FrameWriter::Block(std::span<const uint8_t> block)
{
    Number(block.size());
    Raw(block);
}

void FrameWriter::Raw(std::span<const uint8_t> raw)
{
    m_bytes.insert(m_bytes.end(), raw.begin(), raw.end());
}

std::vector<uint8_t> FrameWriter::Compress() const
{
    return BundleFormat::Compress(m_bytes, kCompressionLevel);
}

uint32_t FrameReader::Number()
{
    uint32_t value = 0;
    // Each step makes room for the next lower byte, so 0, 0, 1, 2 gives 1 * 256 + 2 = 258.
    for (const uint8_t byte : Raw(sizeof(value))) {
        value = value << 8 | byte;
    }
    return value;
}

std::string FrameReader::Text()
{
    const std::span<const uint8_t> text = Block();
    return {text.begin(), text.end()};
}

// The span points into the buffer that the reader was made with, and is valid only as long as that
// is.
std::span<const uint8_t> FrameReader::Raw(size_t size)
{
    if (size > m_rest.size()) {
        throw Damaged("it ends too early");
    }
    const std::span<const uint8_t> raw = m_rest.first(size);
    m_rest = m_rest.subspan(size);
    return raw;
}

std::vector<uint8_t> Compress(std::span<const uint8_t> bytes, int level)
{
    // Decompress refuses content above the same limit, so a larger frame could not be read back.
    if (bytes.size() > kMaxFrameSize) {
        throw std::length_error("An asset cannot pass 256 MiB.");
    }
    const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), ZSTD_freeCCtx);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, level);
    // Makes zstd end the frame with a checksum of its content, which the bundle's directory and
    // block lists copy from there.
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1);

    // Room for the worst case, as data that does not compress comes out slightly larger; the
    // excess is cut off below.
    std::vector<uint8_t> frame(ZSTD_compressBound(bytes.size()));
    const size_t size = ZSTD_compress2(context.get(), frame.data(), frame.size(), bytes.data(), bytes.size());
    if (ZSTD_isError(size)) {
        throw std::runtime_error(ZSTD_getErrorName(size));
    }
    frame.resize(size);
    return frame;
}

std::vector<uint8_t> Decompress(std::span<const uint8_t> frame)
{
    // The answers for "unknown" and "not a frame" are huge, and so fail here too.
    const unsigned long long size = ZSTD_getFrameContentSize(frame.data(), frame.size());
    // Keeps a small damaged frame from asking for a huge buffer: one of 10 bytes may claim at most
    // 327680.
    if (size > kMaxFrameSize || size > frame.size() * kMaxCompressionRatio) {
        throw Damaged("its compressed data has no valid size");
    }
    std::vector<uint8_t> bytes(size);
    // Errors come back as very large sizes, so this one comparison catches them as well as content
    // that is too short.
    if (ZSTD_decompress(bytes.data(), bytes.size(), frame.data(), frame.size()) != size) {
        throw Damaged("its compressed data is corrupt");
    }
    return bytes;
}

void DecompressInto(std::span<const uint8_t> frame, std::span<uint8_t> into)
{
    if (ZSTD_getFrameContentSize(frame.data(), frame.size()) != into.size()) {
        throw Damaged("its compressed data has no valid size");
    }
    // The frame must end where its stored size does, so that nothing rides along after it unchecked.
    if (ZSTD_findFrameCompressedSize(frame.data(), frame.size()) != frame.size() ||
        ZSTD_decompress(into.data(), into.size(), frame.data(), frame.size()) != into.size()) {
        throw Damaged("its compressed data is corrupt");
    }
}

} // namespace Engine::BundleFormat
