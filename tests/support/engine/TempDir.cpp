#include "support/engine/TempDir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Testing {

namespace {

/// Names the folder of the test program that started this one, to a program that it starts.
constexpr const char* kScratchVariable = "BRIGHTMOOR_TEST_SCRATCH";

std::string MadeFolder(std::string pattern)
{
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("Cannot make " + pattern);
    }
    return pattern;
}

/// The folder that holds every scratch folder of the program. The program that made it removes it as it ends, with
/// whatever is left in it: a folder whose owner was never destroyed, or whose last file a thread wrote after it went.
/// A program that it starts, as a death test's, makes its own inside it, where a crash leaves no litter of its own.
class ScratchRoot {
public:
    ScratchRoot()
    {
        if (const char* inherited = std::getenv(kScratchVariable);
            inherited && std::filesystem::is_directory(inherited)) {
            m_path = inherited;
            return;
        }
        m_path = MadeFolder(std::filesystem::temp_directory_path() / "brightmoor-XXXXXX");
        m_owner = getpid();
        setenv(kScratchVariable, m_path.c_str(), 1);
    }
    ScratchRoot(const ScratchRoot&) = delete;
    ScratchRoot& operator=(const ScratchRoot&) = delete;
    ~ScratchRoot()
    {
        // A forked child that ends leaves its parent's folder alone.
        if (m_owner == getpid()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    pid_t m_owner = 0;
};

const std::string& ScratchPath()
{
    static const ScratchRoot root;
    return root.path();
}

} // namespace

TempDir::TempDir() : m_path(MadeFolder(ScratchPath() + "/XXXXXX")) {}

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
