// A manifest that is accepted names only files inside the asset root, and is written back as it was read.

#include "engine/core/Bytes.h"
#include "kit/core/patch/AssetsVersionManifest.h"

#include <cstdlib>
#include <filesystem>

using OrvenKit::AssetsVersionManifest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AssetsVersionManifest manifest;
    try {
        manifest = AssetsVersionManifest::FromJson(Engine::AsText({data, size}));
    } catch (const std::exception&) {
        return 0;
    }
    for (const AssetsVersionManifest::Asset& asset : manifest.assets()) {
        for (const std::string& name : {asset.plainPath(), asset.ToString()}) {
            if ((std::filesystem::path("/assets") / name).lexically_normal().string() != "/assets/" + name) {
                std::abort();
            }
        }
    }
    if (AssetsVersionManifest::FromJson(manifest.ToJson()).ToJson() != manifest.ToJson()) {
        std::abort();
    }
    return 0;
}
