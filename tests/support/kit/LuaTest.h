#pragma once

#include "engine/platform/Files.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/core/lua/LuaStartup.h"
#include "kit/core/lua/LuaTasker.h"
#include "kit/core/patch/InstalledFiles.h"
#include "support/kit/KitTest.h"

#include <sstream>

namespace Testing {

/// A running Lua machine, with an asset root on the file system and a launcher's package to put files into.
class LuaTest : public KitTest {
protected:
    LuaTest()
    {
        using namespace OrvenKit;
        Files::WriteText(ProjectPath::assetsTransferredTagFilePath(), "{}");
        StreamingAssetsLoader::SetPackageInstallChecker([] { return true; });
        StreamingAssetsLoader::SetPackageFileSizeHook([this](std::string_view path) {
            const auto found = packaged.find(path);
            return found == packaged.end() ? -1 : std::ssize(found->second);
        });
        StreamingAssetsLoader::SetFindPackageFileHook([this](std::string_view path) {
            StreamingAssetsLoader::PackageFile file;
            if (const auto found = packaged.find(path); found != packaged.end()) {
                file.stream = std::make_shared<std::istringstream>(found->second);
            }
            return file;
        });
        Reopen();
    }

    void Reopen()
    {
        OrvenKit::LuaStartup::ReInitialize();
        L = OrvenKit::LuaTasker::GetLuaMainThread();
    }

    /// Installs a file in the asset root, as a patch would.
    static void WriteAsset(const std::string& name, std::string_view content)
    {
        Engine::Files::WriteText(OrvenKit::ProjectPath::GetAssetRoot() + "/" + name, content);
        OrvenKit::InstalledFiles::Record({name});
    }

    /// The chunk's first result as text, or its error.
    std::string Run(std::string_view chunk) const
    {
        const OrvenKit::LuaStackGuard guard(L);
        if (L.Load(chunk, "=test") == OrvenKit::LuaStatus::Ok) {
            L.PCall(0, 1);
        }
        return L.Describe(-1);
    }

    std::map<std::string, std::string, std::less<>> packaged;
    OrvenKit::NativeLuaState L;
};

} // namespace Testing
