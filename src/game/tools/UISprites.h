#pragma once

#include "engine/core/Ref.h"
#include "game/Game.h"

#include <string_view>

namespace Engine {
class Image;
}

/// Gives images their pictures by name. What is loaded for them stays until a sweep finds it unused.
namespace TansyGame::UISprites {

/// `SetSprite(image, "@Common", "ItemQuality_30")`; the "@" may be left out. A sprite that does not exist is reported,
/// and leaves the image as it is.
void SetSprite(Ref<Image> image, std::string_view atlas, std::string_view sprite);
/// A picture of its own, such as "UI/Texture/page.png".
void SetTexture(Ref<Image> image, std::string_view path);

/// Unless forced, it does nothing for a while after the last sweep.
void Sweep(bool force);

} // namespace TansyGame::UISprites
