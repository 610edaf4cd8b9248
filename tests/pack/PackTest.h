#pragma once

#include "engine/assets/Bundle.h"
#include "engine/platform/Json.h"
#include "engine/platform/Zip.h"
#include "pack/Packer.h"
#include "support/engine/EngineTest.h"
#include "tables/compiler/ContentError.h"

#include <filesystem>

namespace Testing {

/// Packs a few scripts of its own, with the game's Lua library, and opens what comes out.
class PackTest : public EngineTest {
protected:
    PackTest()
    {
        Write("package.lua", R"(
            application("Test", {version = "1.2.0", resourceVersion = 7, platform = "Android",
                                 contentUrl = "http://host/", regions = {"Universal"}, languages = {"zh", "en"}})
            bundle("built-in", {builtIn = true, "Default/"})
            bundle("first", {default = true, "First/"}))");
        std::filesystem::copy(BRIGHTMOOR_SOURCE_DIR "/content/lib", folder / "content/lib");
        packing = {.content = {folder / "content"}, .output = folder / "out"};
    }

    void Write(const std::string& name, std::string_view text) { folder.Write("content/" + name, text); }

    /// What the packer says about one script.
    std::string FaultsOf(std::string_view script)
    {
        Write("data/a.lua", script);
        try {
            Pack::Run(packing);
        } catch (const Pack::ContentError& faults) {
            return faults.what();
        }
        return "";
    }

    /// Starts the engine anew on the package, and opens all its bundles.
    void Install(const std::filesystem::path& package)
    {
        options.application.packagePath = package;
        Restart();
        const Engine::ZipReader archive(package);
        for (const Engine::ZipEntry& entry : archive.entries()) {
            if (entry.name.ends_with(".ab")) {
                Engine::Bundle::OpenMemory(archive.Read(entry));
            }
        }
    }

    template <class T>
    std::vector<Engine::Ref<T>> LoadAll(const std::string& path)
    {
        std::vector<Engine::Ref<T>> found;
        for (const Engine::Ref<Engine::Bundle> bundle : Engine::Bundle::All()) {
            for (const auto object : bundle->LoadWithSubAssets("Assets/Resources/" + path, Engine::TypeOf<T>())) {
                found.push_back(object.template As<T>());
            }
        }
        return found;
    }

    /// Packs one script, and loads one of its assets.
    template <class T>
    Engine::Ref<T> PackAndLoad(std::string_view script, const std::string& path)
    {
        Write("data/a.lua", script);
        Install(Pack::Run(packing).package);
        return LoadAll<T>(path).at(0);
    }

    Pack::Options packing;
};

} // namespace Testing
