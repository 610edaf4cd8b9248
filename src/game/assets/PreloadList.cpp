/*
 * Loads a template just long enough to walk the asset list on it, handing each path to the caller
 * while the template is still held.
 */
#include "game/assets/PreloadList.h"

#include "engine/scene/SceneObject.h"
#include "kit/core/assets/caches/AssetManager.h"
#include "kit/core/assets/caches/IAssetHandle.h"
#include "objects/assets/GOU_AssetPathList.h"

namespace TansyGame::PreloadList {

using namespace Engine;
using namespace OrvenKit;

void ForEach(std::string_view templatePath, AssetLoadFlag flags,
             const std::function<void(const AssetReferencePath&)>& visit)
{
    // Declared before the two references below and so destroyed after them: neither still refers
    // to the template when its handle is freed.
    struct Held {
        ~Held() { AssetHandleHelper::Free(handle); }
        HandleRef<IAssetHandle> handle;
    } held{AssetManager::sharedInstance().Load(templatePath, &TypeOf<SceneObject>(), AssetTag::None, flags)};

    const Ref<SceneObject> holder = held.handle ? held.handle->As<SceneObject>() : nullptr;
    const Ref<GOUtility::GOU_AssetPathList> list =
        holder ? holder->GetComponent<GOUtility::GOU_AssetPathList>() : nullptr;
    if (list) {
        for (const GOUtility::GOU_AssetPathList::Item& item : list->pathList()) {
            visit(item.assetPath);
        }
    }
}

} // namespace TansyGame::PreloadList
