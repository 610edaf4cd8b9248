#include "support/engine/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

} // namespace Testing
