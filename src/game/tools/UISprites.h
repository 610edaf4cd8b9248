#pragma once

#include "engine/core/Ref.h"
#include "game/Game.h"

#include <string_view>

namespace Engine {
class Image;
class Object;
} // namespace Engine

/// Gives images their pictures by name. What is loaded for them stays until a sweep finds it unused.
namespace TansyGame::UISprites {

/// The atlases that several windows and widgets take sprites from.
constexpr std::string_view kPetAtlas = "@Pet";
constexpr std::string_view kCollectionAtlas = "@Collection";
constexpr std::string_view kCompetitionAtlas = "@Competition";

/// `SetSprite(image, "@Common", "ItemQuality_30")`; the "@" may be left out. A sprite that does not exist is reported,
/// and leaves the image as it is.
void SetSprite(Ref<Image> image, std::string_view atlas, std::string_view sprite);
/// A picture of its own, such as "UI/Texture/page.png".
void SetTexture(Ref<Image> image, std::string_view path);

/// Loads a picture that an image will be given later and keeps it for `owner` through every sweep, until `LetGo` or
/// the owner's end: a picture that no image shows yet goes at the next sweep. An owner may keep several, and keeping
/// one again changes nothing. False, with the error logged, when there is no such picture.
bool KeepSprite(Ref<Engine::Object> owner, std::string_view atlas, std::string_view sprite);
/// What `owner` kept goes at the next sweep unless an image shows it.
void LetGo(Ref<Engine::Object> owner);

/// Unless forced, it does nothing for a while after the last sweep.
void Sweep(bool force);

} // namespace TansyGame::UISprites
