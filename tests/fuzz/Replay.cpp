// Stands in for libFuzzer's main() in ordinary builds: feeds a fuzzer each file of its corpus, whole and cut short.
// A file named *.hex holds its bytes as hexadecimal digits, which keeps binary files out of the repository.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr size_t kCutsPerFile = 16;

std::vector<uint8_t> ReadSeed(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (path.extension() != ".hex") {
        return {std::istreambuf_iterator<char>(file), {}};
    }
    std::vector<uint8_t> bytes;
    for (char high = 0, low = 0; file >> high >> low;) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string{high, low}, nullptr, 16)));
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || !std::filesystem::is_directory(argv[1])) {
        std::cerr << "usage: " << argv[0] << " CORPUS_FOLDER\n";
        return 2;
    }
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        std::cout << entry.path().filename().string() << std::endl;
        const std::vector<uint8_t> seed = ReadSeed(entry.path());
        for (size_t cut = 0; cut <= kCutsPerFile; ++cut) {
            const std::vector<uint8_t> input(seed.begin(), seed.begin() + seed.size() * cut / kCutsPerFile);
            LLVMFuzzerTestOneInput(input.data(), input.size());
        }
    }
    return 0;
}
