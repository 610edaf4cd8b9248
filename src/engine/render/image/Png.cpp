#include "engine/render/image/Png.h"

#include <fmt/format.h>
#include <png.h>

#include <fstream>
#include <stdexcept>

namespace Engine {
namespace {

static_assert(sizeof(Color32) == 4, "Pixels are handed to the codec as they lie in memory.");

struct Codec : png_image {
    Codec() : png_image{} { version = PNG_IMAGE_VERSION; }
    Codec(const Codec&) = delete;
    ~Codec() { png_image_free(this); }

    void Check(int succeeded) const
    {
        if (!succeeded) {
            throw std::runtime_error(fmt::format("Bad PNG image: {}", message));
        }
    }
};

} // namespace

Bitmap DecodePng(std::span<const uint8_t> bytes)
{
    if (bytes.empty()) {
        throw std::runtime_error("Bad PNG image: it is empty");
    }
    Codec codec;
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
    Codec codec;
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
    const std::vector<uint8_t> bytes = EncodePng(image);
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    std::ofstream stream(file, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!stream.flush()) {
        throw std::runtime_error(fmt::format("Cannot write {}", file.string()));
    }
}

} // namespace Engine
