#include "engine/assets/format/Frames.h"

#include "engine/assets/format/BundleFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <memory>

#include <zstd.h>

namespace Engine::BundleFormat {
namespace {

constexpr int kCompressionLevel = 5;

/// The best the compressor can do: four bytes for a block of 128 KiB. A frame that claims more is lying.
constexpr size_t kMaxCompressionRatio = 32768;

/// The largest block a frame may hold.
constexpr size_t kMaxBlockSize = size_t{128} << 10;

/// How FrameWriter::Store begins a frame: the magic number, then a descriptor that gives the content's size in eight
/// bytes, one segment, so no window size, and the content's checksum at the end.
constexpr uint32_t kMagic = 0xFD2FB528;
constexpr uint8_t kDescriptor = 0b1110'0100;
constexpr size_t kStoredHeaderSize = 4 + 1 + 8;
constexpr size_t kBlockHeaderSize = 3;
constexpr size_t kChecksumSize = 4;

uint64_t LittleEndianAt(const uint8_t* bytes, size_t length)
{
    uint64_t number = 0;
    for (size_t index = length; index > 0; --index) {
        number = number << 8 | bytes[index - 1];
    }
    return number;
}

void AppendLittleEndian(std::vector<uint8_t>& bytes, uint64_t number, size_t length)
{
    for (size_t index = 0; index < length; ++index) {
        bytes.push_back(static_cast<uint8_t>(number >> (8 * index)));
    }
}

/// The 64-bit hash whose low half a frame carries as the checksum of its content.
uint64_t ContentHash(std::span<const uint8_t> bytes)
{
    constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87;
    constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4F;
    constexpr uint64_t kPrime3 = 0x165667B19E3779F9;
    constexpr uint64_t kPrime4 = 0x85EBCA77C2B2AE63;
    constexpr uint64_t kPrime5 = 0x27D4EB2F165667C5;
    const auto round = [](uint64_t sum, uint64_t input) { return std::rotl(sum + input * kPrime2, 31) * kPrime1; };
    const auto merge = [&](uint64_t hash, uint64_t sum) { return (hash ^ round(0, sum)) * kPrime1 + kPrime4; };

    const uint8_t* at = bytes.data();
    const uint8_t* const end = at + bytes.size();
    uint64_t hash = kPrime5;
    if (bytes.size() >= 32) {
        std::array<uint64_t, 4> sums = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
        for (; end - at >= 32; at += 32) {
            for (size_t lane = 0; lane < sums.size(); ++lane) {
                sums[lane] = round(sums[lane], LittleEndianAt(at + 8 * lane, 8));
            }
        }
        hash = std::rotl(sums[0], 1) + std::rotl(sums[1], 7) + std::rotl(sums[2], 12) + std::rotl(sums[3], 18);
        for (const uint64_t sum : sums) {
            hash = merge(hash, sum);
        }
    }
    hash += bytes.size();
    for (; end - at >= 8; at += 8) {
        hash = std::rotl(hash ^ round(0, LittleEndianAt(at, 8)), 27) * kPrime1 + kPrime4;
    }
    if (end - at >= 4) {
        hash = std::rotl(hash ^ LittleEndianAt(at, 4) * kPrime1, 23) * kPrime2 + kPrime3;
        at += 4;
    }
    for (; at < end; ++at) {
        hash = std::rotl(hash ^ *at * kPrime5, 11) * kPrime1;
    }
    hash = (hash ^ hash >> 33) * kPrime2;
    hash = (hash ^ hash >> 29) * kPrime3;
    return hash ^ hash >> 32;
}

} // namespace

void FrameWriter::Number(size_t value)
{
    if (value > std::numeric_limits<uint32_t>::max()) {
        throw std::length_error("A bundle cannot pass 4 GiB.");
    }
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
    if (m_bytes.size() > kMaxFrameSize) {
        throw std::length_error("An asset cannot pass 256 MiB.");
    }
    const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), ZSTD_freeCCtx);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, kCompressionLevel);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1);

    std::vector<uint8_t> frame(ZSTD_compressBound(m_bytes.size()));
    const size_t size = ZSTD_compress2(context.get(), frame.data(), frame.size(), m_bytes.data(), m_bytes.size());
    if (ZSTD_isError(size)) {
        throw std::runtime_error(ZSTD_getErrorName(size));
    }
    frame.resize(size);
    return frame;
}

std::vector<uint8_t> FrameWriter::Store() const
{
    if (m_bytes.size() > kMaxFrameSize) {
        throw std::length_error("An asset cannot pass 256 MiB.");
    }
    std::vector<uint8_t> frame;
    const size_t blocks = std::max<size_t>(1, (m_bytes.size() + kMaxBlockSize - 1) / kMaxBlockSize);
    frame.reserve(kStoredHeaderSize + blocks * kBlockHeaderSize + m_bytes.size() + kChecksumSize);
    AppendLittleEndian(frame, kMagic, 4);
    frame.push_back(kDescriptor);
    AppendLittleEndian(frame, m_bytes.size(), 8);
    size_t done = 0;
    do {
        const size_t size = std::min(kMaxBlockSize, m_bytes.size() - done);
        const bool isLast = done + size == m_bytes.size();
        // The block's size, its kind (0, kept as it is) and whether it is the last.
        AppendLittleEndian(frame, size << 3 | (isLast ? 1 : 0), kBlockHeaderSize);
        frame.insert(frame.end(), m_bytes.begin() + static_cast<ptrdiff_t>(done),
                     m_bytes.begin() + static_cast<ptrdiff_t>(done + size));
        done += size;
    } while (done < m_bytes.size());
    AppendLittleEndian(frame, ContentHash(m_bytes), kChecksumSize);
    return frame;
}

uint32_t FrameReader::Number()
{
    uint32_t value = 0;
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

std::span<const uint8_t> FrameReader::Raw(size_t size)
{
    if (size > m_rest.size()) {
        throw Damaged("it ends too early");
    }
    const std::span<const uint8_t> raw = m_rest.first(size);
    m_rest = m_rest.subspan(size);
    return raw;
}

std::vector<uint8_t> Decompress(std::span<const uint8_t> frame)
{
    // The answers for "unknown" and "not a frame" are huge, and so fail here too.
    const unsigned long long size = ZSTD_getFrameContentSize(frame.data(), frame.size());
    if (size > kMaxFrameSize || size > frame.size() * kMaxCompressionRatio) {
        throw Damaged("its compressed data has no valid size");
    }
    std::vector<uint8_t> bytes(size);
    if (ZSTD_decompress(bytes.data(), bytes.size(), frame.data(), frame.size()) != size) {
        throw Damaged("its compressed data is corrupt");
    }
    return bytes;
}

} // namespace Engine::BundleFormat

namespace Engine::BundleFormat {

std::vector<uint8_t> Decompress(std::vector<uint8_t>&& frame)
{
    const auto isStored = [&] {
        return frame.size() >= kStoredHeaderSize + kBlockHeaderSize + kChecksumSize &&
               LittleEndianAt(frame.data(), 4) == kMagic && frame[4] == kDescriptor;
    };
    if (!isStored()) {
        return Decompress(std::span<const uint8_t>(frame));
    }
    const uint64_t size = LittleEndianAt(frame.data() + 5, 8);
    // Each block's bytes move down over the headers before them; the first ones move by the frame's header alone.
    size_t from = kStoredHeaderSize;
    size_t to = 0;
    for (bool isLast = false; !isLast;) {
        if (frame.size() - from < kBlockHeaderSize + kChecksumSize) {
            throw Damaged("it ends too early");
        }
        const uint64_t header = LittleEndianAt(frame.data() + from, kBlockHeaderSize);
        isLast = (header & 1) != 0;
        const size_t blockSize = header >> 3;
        from += kBlockHeaderSize;
        if ((header >> 1 & 3) != 0) {
            // Written by the compressor after all: decompressed as any other.
            return Decompress(std::span<const uint8_t>(frame));
        }
        if (blockSize > kMaxBlockSize || blockSize > frame.size() - from - kChecksumSize || to + blockSize > size) {
            throw Damaged("its compressed data is corrupt");
        }
        std::copy(frame.begin() + static_cast<ptrdiff_t>(from),
                  frame.begin() + static_cast<ptrdiff_t>(from + blockSize), frame.begin() + static_cast<ptrdiff_t>(to));
        from += blockSize;
        to += blockSize;
    }
    if (to != size || frame.size() - from != kChecksumSize ||
        LittleEndianAt(frame.data() + from, kChecksumSize) != (ContentHash(std::span(frame).first(to)) & 0xFFFFFFFF)) {
        throw Damaged("its compressed data is corrupt");
    }
    frame.resize(to);
    return std::move(frame);
}

} // namespace Engine::BundleFormat
