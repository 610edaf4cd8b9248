#include "game/ui/framework/UIEffects.h"

#include "engine/core/Service.h"
#include "game/ui/framework/UIWindow.h"
#include "objects/vfx/GOU_VFXPlayer.h"

namespace TansyGame {

namespace {

/// The text that a request's path is written into, which keeps its room from one play to the next: a path longer than
/// a short text took the heap at every play. A play started while another is being asked for writes its own.
struct KeptPath {
    std::string text;
    bool inUse = false;
};

/// Longer than the paths of the interface's effects.
constexpr size_t kPathRoom = 64;

} // namespace

void MakeRoomForUIEffects()
{
    KeptPath& kept = Service<KeptPath>();
    if (!kept.inUse) {
        kept.text.reserve(kPathRoom);
    }
}

void MakeRoomForAUIEffectUnder(Ref<Transform> parent)
{
    if (parent) {
        parent->ReserveChildren(parent->childCount() + 1);
    }
}

int32_t PlayUIEffect(Ref<GOUtility::GOU_VFXPlayer> player, std::string_view path, Ref<Transform> parent,
                     OrvenKit::VFXPlayAtArgs args)
{
    if (!player || !parent) {
        return 0;
    }
    args.parent = parent;
    KeptPath& kept = Service<KeptPath>();
    const bool own = std::exchange(kept.inUse, true);
    std::string text = own ? std::string() : std::move(kept.text);
    text.assign(path);
    OrvenKit::VFXPlayAtParams request(std::move(text), std::move(args));
    const int32_t id = player->Play(request, true);
    if (!own) {
        kept.text = std::move(request.prefabPath);
        kept.inUse = false;
    }
    return id;
}

Ref<GOUtility::GOU_VFXPlayer> WindowEffectPlayer(const Component& widget)
{
    const Ref<UIWindow> window = widget.GetComponentInParent<UIWindow>(Inactive::Include);
    return window ? window->vfxPlayer() : nullptr;
}

void StopUIEffect(Ref<GOUtility::GOU_VFXPlayer> player, int32_t& id)
{
    const int32_t playing = std::exchange(id, 0);
    if (player && playing != 0) {
        player->Stop(playing);
    }
}

} // namespace TansyGame
