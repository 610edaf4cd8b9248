#pragma once

#include "support/kit/KitTest.h"

#include <filesystem>

namespace Testing {

/// The sample content's package, as the build has packed it.
std::filesystem::path SamplePackage();

/// Starts a new run on that package with the whole asset system up, as after the boot: the package is unpacked, the
/// set-up has run, and each frame advances the loads.
void RestartWithAssets(TestRun& run, const std::filesystem::path& package = SamplePackage());
/// The same up to the set-up, which is left for the test to run.
void RestartWithUnpackedAssets(TestRun& run, const std::filesystem::path& package = SamplePackage());

/// A test that can load the sample game's templates, art and sounds through `AssetLoader`.
class AssetTest : public KitTest {
protected:
    AssetTest() { RestartWithAssets(*this); }

    /// Packs these files over the sample content, `{{"templates/test.lua", "template(...)"}}`, and starts again with
    /// the result. It takes about a second. The content is packed whole, by the classes that the program links, and it
    /// names the battle's and the windows': only a program of the windows or above may call it.
    void RestartWithContent(const std::map<std::string, std::string>& files);
    /// The same, packed by the packer program, which links the whole game, for a program that links less than the
    /// content names. The files may only add to the content or change it, since the packer also makes the package of
    /// a downloader build, which needs what a start needs. A refusal throws with what the packer wrote.
    void RestartWithContentPackedApart(const std::map<std::string, std::string>& files);
};

} // namespace Testing
