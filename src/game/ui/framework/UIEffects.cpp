#include "game/ui/framework/UIEffects.h"

#include "game/ui/framework/UIWindow.h"
#include "objects/vfx/GOU_VFXPlayer.h"

namespace TansyGame {

int32_t PlayUIEffect(Ref<GOUtility::GOU_VFXPlayer> player, std::string_view path, Ref<Transform> parent,
                     OrvenKit::VFXPlayAtArgs args)
{
    if (!player || !parent) {
        return 0;
    }
    args.parent = parent;
    return player->Play(OrvenKit::VFXPlayAtParams(std::string(path), std::move(args)), true);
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
