#include "engine/render/image/Png.h"

#include "engine/core/Processor.h"
#include "engine/platform/Files.h"

#include <fmt/format.h>
#include <libdeflate.h>
#include <png.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>

namespace Engine {
namespace {

static_assert(sizeof(Color32) == 4, "Pixels are handed to the codec as they lie in memory.");

struct PngCodec : png_image {
    PngCodec() : png_image{} { version = PNG_IMAGE_VERSION; }
    PngCodec(const PngCodec&) = delete;
    ~PngCodec() { png_image_free(this); }

    void Check(int succeeded) const
    {
        if (!succeeded) {
            throw std::runtime_error(fmt::format("Bad PNG image: {}", message));
        }
    }
};

constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChannels = 4;
enum Filter : uint8_t { None, Sub, Up, Average, Paeth };

uint32_t ReadBigEndian(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

#if ENGINE_SSE2

/// A pixel's four channels, widened to 16 bits each.
__m128i LoadPixel(const uint8_t* bytes)
{
    int32_t word = 0;
    std::memcpy(&word, bytes, sizeof(word));
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(word), _mm_setzero_si128());
}

void StorePixel(__m128i pixel, uint8_t* bytes)
{
    const int32_t word = _mm_cvtsi128_si32(_mm_packus_epi16(pixel, pixel));
    std::memcpy(bytes, &word, sizeof(word));
}

__m128i Absolute(__m128i value)
{
    return _mm_max_epi16(value, _mm_sub_epi16(_mm_setzero_si128(), value));
}

/// Which of left, above and above left the Paeth filter predicts, for each channel at once.
__m128i PaethPredictor(__m128i left, __m128i above, __m128i aboveLeft)
{
    // The guess is left + above - aboveLeft; these are its distances from each of the three.
    const __m128i towardAbove = _mm_sub_epi16(above, aboveLeft);
    const __m128i towardLeft = _mm_sub_epi16(left, aboveLeft);
    const __m128i toLeft = Absolute(towardAbove);
    const __m128i toAbove = Absolute(towardLeft);
    const __m128i toAboveLeft = Absolute(_mm_add_epi16(towardAbove, towardLeft));
    const __m128i notLeft = _mm_or_si128(_mm_cmpgt_epi16(toLeft, toAbove), _mm_cmpgt_epi16(toLeft, toAboveLeft));
    const __m128i notAbove = _mm_cmpgt_epi16(toAbove, toAboveLeft);
    const __m128i aboveOrCorner = _mm_or_si128(_mm_andnot_si128(notAbove, above), _mm_and_si128(notAbove, aboveLeft));
    return _mm_or_si128(_mm_andnot_si128(notLeft, left), _mm_and_si128(notLeft, aboveOrCorner));
}

/// The filters that take the pixel to the left undo one pixel at a time, its four channels together.
template <class Predict>
void UnfilterByPixel(std::span<const uint8_t> filtered, const uint8_t* above, uint8_t* row, Predict predict)
{
    const __m128i lowBytes = _mm_set1_epi16(0xFF);
    __m128i left = _mm_setzero_si128();
    __m128i aboveLeft = _mm_setzero_si128();
    for (size_t x = 0; x < filtered.size(); x += kChannels) {
        const __m128i up = LoadPixel(above + x);
        left = _mm_and_si128(_mm_add_epi16(LoadPixel(&filtered[x]), predict(left, up, aboveLeft)), lowBytes);
        StorePixel(left, row + x);
        aboveLeft = up;
    }
}

void UnfilterSub(std::span<const uint8_t> filtered, const uint8_t* above, uint8_t* row)
{
    UnfilterByPixel(filtered, above, row, [](__m128i left, __m128i, __m128i) { return left; });
}

void UnfilterAverage(std::span<const uint8_t> filtered, const uint8_t* above, uint8_t* row)
{
    UnfilterByPixel(filtered, above, row,
                    [](__m128i left, __m128i up, __m128i) { return _mm_srli_epi16(_mm_add_epi16(left, up), 1); });
}

void UnfilterPaeth(std::span<const uint8_t> filtered, const uint8_t* above, uint8_t* row)
{
    UnfilterByPixel(filtered, above, row,
                    [](__m128i left, __m128i up, __m128i aboveLeft) { return PaethPredictor(left, up, aboveLeft); });
}

#else

uint8_t PaethPredictor(int32_t left, int32_t above, int32_t aboveLeft)
{
    const int32_t guess = left + above - aboveLeft;
    const int32_t toLeft = std::abs(guess - left);
    const int32_t toAbove = std::abs(guess - above);
    const int32_t toAboveLeft = std::abs(guess - aboveLeft);
    if (toLeft <= toAbove && toLeft <= toAboveLeft) {
        return static_cast<uint8_t>(left);
    }
    return static_cast<uint8_t>(toAbove <= toAboveLeft ? above : aboveLeft);
}

void UnfilterSub(std::span<const uint8_t> filtered, const uint8_t*, uint8_t* row)
{
    for (size_t i = 0; i < filtered.size(); ++i) {
        row[i] = static_cast<uint8_t>(filtered[i] + (i >= kChannels ? row[i - kChannels] : 0));
    }
}

void UnfilterAverage(std::span<const uint8_t> filtered, const uint8_t* above, uint8_t* row)
{
    for (size_t i = 0; i < filtered.size(); ++i) {
        const int32_t left = i >= kChannels ? row[i - kChannels] : 0;
        row[i] = static_cast<uint8_t>(filtered[i] + (left + above[i]) / 2);
    }
}

void UnfilterPaeth(std::span<const uint8_t> filtered, const uint8_t* above, uint8_t* row)
{
    for (size_t i = 0; i < filtered.size(); ++i) {
        const bool hasLeft = i >= kChannels;
        row[i] = static_cast<uint8_t>(filtered[i] + PaethPredictor(hasLeft ? row[i - kChannels] : 0, above[i],
                                                                   hasLeft ? above[i - kChannels] : 0));
    }
}

#endif

/// Undoes a row's filter into `row`, given the row above as it was decoded (zeros above the first). False for a filter
/// that does not exist.
bool Unfilter(uint8_t filter, std::span<const uint8_t> filtered, const uint8_t* above, uint8_t* row)
{
    switch (filter) {
    case None:
        std::memcpy(row, filtered.data(), filtered.size());
        return true;
    case Sub:
        UnfilterSub(filtered, above, row);
        return true;
    case Up:
        for (size_t i = 0; i < filtered.size(); ++i) {
            row[i] = static_cast<uint8_t>(filtered[i] + above[i]);
        }
        return true;
    case Average:
        UnfilterAverage(filtered, above, row);
        return true;
    case Paeth:
        UnfilterPaeth(filtered, above, row);
        return true;
    default:
        return false;
    }
}

struct FreeDecompressor {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

/// The pictures that the packer writes, eight bits to each of red, green, blue and alpha, neither interlaced nor with
/// a colour space of their own, are read here at once: their pixels inflated whole, and their rows' filters undone in
/// place. That takes about half of libpng's time. Gives nothing for any other PNG, and for one that is damaged, so that
/// libpng reads it or says what is wrong with it.
std::optional<Bitmap> DecodePlainRgba(std::span<const uint8_t> bytes)
{
    constexpr size_t kChunkFrame = 12;
    constexpr size_t kHeaderSize = 13;
    if (bytes.size() < kSignature.size() + kChunkFrame + kHeaderSize ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
        return std::nullopt;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> compressed;
    bool hasColourSpace = false;
    bool isSrgb = false;
    bool hasEnded = false;
    for (size_t at = kSignature.size(); !hasEnded;) {
        if (bytes.size() - at < kChunkFrame) {
            return std::nullopt;
        }
        const uint32_t length = ReadBigEndian(&bytes[at]);
        if (length > bytes.size() - at - kChunkFrame) {
            return std::nullopt;
        }
        const uint8_t* type = &bytes[at + 4];
        const uint8_t* data = &bytes[at + 8];
        if (libdeflate_crc32(0, type, length + 4) != ReadBigEndian(data + length)) {
            return std::nullopt;
        }
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        if (at == kSignature.size()) {
            // Eight bits a channel, red, green, blue and alpha, the only compression and filtering, not interlaced.
            constexpr std::array<uint8_t, 5> kPlainRgba{8, 6, 0, 0, 0};
            if (name != "IHDR" || length != kHeaderSize ||
                !std::equal(kPlainRgba.begin(), kPlainRgba.end(), data + 8)) {
                return std::nullopt;
            }
            width = ReadBigEndian(data);
            height = ReadBigEndian(data + 4);
            if (width == 0 || height == 0 || width > Bitmap::kMaxSide || height > Bitmap::kMaxSide) {
                return std::nullopt;
            }
        } else if (name == "IDAT") {
            compressed.insert(compressed.end(), data, data + length);
        } else if (name == "IEND") {
            hasEnded = true;
        } else if (name == "tRNS" || (std::isupper(type[0]) != 0 && name != "PLTE")) {
            // A second header, a chunk that the reader must know and does not, or another kind of transparency.
            return std::nullopt;
        } else {
            // libpng would turn the pixels of another gamma or profile into those of sRGB.
            isSrgb = isSrgb || name == "sRGB";
            hasColourSpace = hasColourSpace || name == "gAMA" || name == "iCCP" || name == "cHRM";
        }
        at += kChunkFrame + length;
    }
    if (hasColourSpace && !isSrgb) {
        return std::nullopt;
    }

    const size_t rowSize = size_t{width} * kChannels;
    // Deflate makes at most 1,032 bytes of each one; a header that asks for more is not believed here.
    constexpr size_t kMostInflation = 1032;
    if ((rowSize + 1) * height / kMostInflation > compressed.size()) {
        return std::nullopt;
    }
    std::vector<uint8_t> filtered((rowSize + 1) * height);
    thread_local const std::unique_ptr<libdeflate_decompressor, FreeDecompressor> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor || libdeflate_zlib_decompress(decompressor.get(), compressed.data(), compressed.size(),
                                                    filtered.data(), filtered.size(), nullptr) != LIBDEFLATE_SUCCESS) {
        return std::nullopt;
    }
    Bitmap image(static_cast<int32_t>(width), static_cast<int32_t>(height));
    auto* pixels = reinterpret_cast<uint8_t*>(image.pixels().data());
    const std::vector<uint8_t> zeros(rowSize);
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* line = &filtered[y * (rowSize + 1)];
        uint8_t* row = pixels + y * rowSize;
        if (!Unfilter(line[0], {line + 1, rowSize}, y == 0 ? zeros.data() : row - rowSize, row)) {
            return std::nullopt;
        }
    }
    return image;
}

} // namespace

Bitmap DecodePng(std::span<const uint8_t> bytes)
{
    if (bytes.empty()) {
        throw std::runtime_error("Bad PNG image: it is empty");
    }
    if (std::optional<Bitmap> plain = DecodePlainRgba(bytes)) {
        return std::move(*plain);
    }
    PngCodec codec;
    codec.Check(png_image_begin_read_from_memory(&codec, bytes.data(), bytes.size()));
    if (codec.width > Bitmap::kMaxSide || codec.height > Bitmap::kMaxSide) {
        throw std::runtime_error(fmt::format("Bad PNG image: {}x{} pixels is too large", codec.width, codec.height));
    }
    codec.format = PNG_FORMAT_RGBA;
    Bitmap image(static_cast<int32_t>(codec.width), static_cast<int32_t>(codec.height));
    codec.Check(png_image_finish_read(&codec, nullptr, image.pixels().data(), 0, nullptr));
    return image;
}

std::vector<uint8_t> EncodePng(const Bitmap& image)
{
    if (image.empty()) {
        throw std::invalid_argument("An empty image has no PNG form.");
    }
    PngCodec codec;
    codec.width = static_cast<png_uint_32>(image.width());
    codec.height = static_cast<png_uint_32>(image.height());
    codec.format = PNG_FORMAT_RGBA;

    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(codec);
    std::vector<uint8_t> bytes(size);
    codec.Check(png_image_write_to_memory(&codec, bytes.data(), &size, 0, image.pixels().data(), 0, nullptr));
    bytes.resize(size);
    bytes.shrink_to_fit();
    return bytes;
}

void SavePng(const Bitmap& image, const std::filesystem::path& file)
{
    Files::WriteAtomically(file, EncodePng(image));
}

} // namespace Engine
