#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Testing {

/// A fresh folder that is removed, with all that is in it, at the end of the scope. Every one of a test program lies in
/// a folder of the program's, which goes when the program ends; a program that the test starts, as a death test's,
/// makes its own there too, so that even its crash leaves nothing behind. One of the program's own that is still there
/// as it ends fails it, named (`ScratchLeftBehind`).
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::string& path() const { return m_path; }
    std::string operator/(std::string_view name) const { return m_path + '/' + std::string(name); }

    /// Writes a file and the folders above it, and returns its path.
    std::string Write(std::string_view name, std::string_view content) const;

private:
    std::string m_path;
};

/// What is there of this program's folders whose owners have gone, as a thread that writes after its owner leaves
/// it: each path relative to the program's folder, down to two levels below the folder that it names. As the program
/// ends, what it holds and what is there of the folders whose owners were never destroyed fail the program, named.
std::vector<std::string> ScratchLeftBehind();

/// Damages a file as bad luck would: `flip` turns four bytes in its middle, `half` keeps its first half, and `delete`
/// removes it.
void Damage(const std::string& file, std::string_view how);

} // namespace Testing
