#include "journey/client/OpenBundles.h"

#include "engine/assets/Bundle.h"
#include "kit/core/assets/loading/AssetLoader.h"

#include <fmt/format.h>

namespace Journey {

using namespace Engine;
using namespace OrvenKit;

namespace {

HandleRef<AssetObject> LoadFromOpenBundles(std::string_view path, const Type* type, AssetLoadFlag /*flags*/)
{
    const std::string full = fmt::format("Assets/Resources/{}.prefab", path);
    for (const Ref<Bundle>& bundle : Bundle::All()) {
        if (bundle->Contains(full)) {
            const Ref<Object> found = bundle->Load(full, type ? *type : TypeOf<Object>());
            return found ? AssetObject::NewWithoutUnload(found, {.loadPath = path, .loadType = type}) : nullptr;
        }
    }
    return nullptr;
}

} // namespace

void LoadTemplatesFromOpenBundles()
{
    AssetLoader::hooks().LoadHookFunc = LoadFromOpenBundles;
}

} // namespace Journey
