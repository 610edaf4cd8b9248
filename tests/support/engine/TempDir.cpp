#include "support/engine/TempDir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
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
/// whatever is left in it. What a program that it starts left there, as a death test's crash does, goes unsaid; one of
/// its own folders still there, whose owner was never destroyed or into which a thread wrote after it went, fails the
/// program, named.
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
        if (m_owner != getpid()) {
            return;
        }
        // Every folder that the program made and that is still there is one of those: a static one went before this.
        const std::vector<std::string> left = Left(true);
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
        if (!left.empty()) {
            std::fprintf(stderr, "The test left these behind in %s after their owners:\n", m_path.c_str());
            for (const std::string& path : left) {
                std::fprintf(stderr, "  %s\n", path.c_str());
            }
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
    }

    std::string MakeFolder()
    {
        std::string folder = MadeFolder(m_path + "/XXXXXX");
        const std::lock_guard lock(m_mutex);
        m_live.insert(std::filesystem::path(folder).filename());
        return folder;
    }

    void Forget(const std::string& folder)
    {
        const std::string name = std::filesystem::path(folder).filename();
        const std::lock_guard lock(m_mutex);
        m_live.erase(name);
        m_gone.insert(name);
    }

    /// What is there of the folders whose owners went, and, at the end, of those whose owners never did.
    std::vector<std::string> Left(bool atTheEnd) const
    {
        constexpr int kDepthShown = 2;
        std::vector<std::string> left;
        const std::lock_guard lock(m_mutex);
        std::error_code ignored;
        for (auto entry = std::filesystem::recursive_directory_iterator(m_path, ignored);
             entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored)) {
            const std::filesystem::path relative = entry->path().lexically_relative(m_path);
            const std::string folder = relative.begin()->string();
            if (!m_gone.contains(folder) && !(atTheEnd && m_live.contains(folder))) {
                entry.disable_recursion_pending();
            } else if (entry.depth() <= kDepthShown) {
                left.push_back(relative);
            }
        }
        std::ranges::sort(left);
        return left;
    }

private:
    std::string m_path;
    pid_t m_owner = 0;
    mutable std::mutex m_mutex;
    /// The names of the folders that this program made, by whether their owners are still there.
    std::set<std::string, std::less<>> m_live;
    std::set<std::string, std::less<>> m_gone;
};

ScratchRoot& Root()
{
    static ScratchRoot root;
    return root;
}

} // namespace

TempDir::TempDir() : m_path(Root().MakeFolder()) {}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
    Root().Forget(m_path);
}

std::string TempDir::Write(std::string_view name, std::string_view content) const
{
    const std::filesystem::path file = *this / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

std::vector<std::string> ScratchLeftBehind()
{
    return Root().Left(false);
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
