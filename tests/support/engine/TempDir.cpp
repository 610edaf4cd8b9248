#include "support/engine/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Testing {

TempDir::TempDir() : m_path(std::filesystem::temp_directory_path() / "brightmoor-XXXXXX")
{
    if (!mkdtemp(m_path.data())) {
        throw std::runtime_error("Cannot make " + m_path);
    }
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::Write(std::string_view name, std::string_view content) const
{
    const std::filesystem::path file = *this / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

void Damage(const std::string& file, std::string_view how)
{
    if (how == "delete") {
        std::filesystem::remove(file);
        return;
    }
    std::ifstream input(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(input)), {});
    input.close();
    if (how == "flip") {
        for (size_t i = bytes.size() / 2; i < std::min(bytes.size(), bytes.size() / 2 + 4); ++i) {
            bytes[i] = static_cast<char>(~static_cast<unsigned char>(bytes[i]));
        }
    } else if (how == "half") {
        bytes.resize(bytes.size() / 2);
    } else {
        throw std::invalid_argument("no such damage: " + std::string(how));
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace Testing
