#pragma once

#include "engine/core/Shared.h"
#include "engine/entities/Entity.h"
#include "sprites/sheets/RenderInformation.h"
#include "sprites/sheets/SpriteSheetCache.h"

#include <functional>

namespace Engine {
class EntityCommands;
class EntityWorld;
} // namespace Engine

/// Makes entities into sprites and releases them. Whoever owns the world sets it here, and when it ends unsets it and
/// clears SpriteSheetCache and DynamicBufferManager.
namespace SSR::SpriteSheetManager {

void SetWorld(Shared<EntityWorld> world);

/// The world that was set, or else the default one. Throws when there is neither.
EntityWorld& EntityManager();

/// Gives the entity the components of a sprite and records the sheet, unless just this sheet is recorded already.
/// `fill` then sets their values. Without `bind` the entity is not drawn: it is there to be cloned.
Entity Instantiate(Entity entity, SheetFrames sprites, const std::function<void(EntityWorld&, Entity)>& fill,
                   const std::string& name, int32_t sortingOrder, bool bind);

/// Gives the sheet its material, container and render record.
void RecordSpriteSheet(SheetFrames sprites, const std::string& name, int32_t sortingOrder, int32_t slotCount);

/// Gives a sprite, such as a clone of an unbound one, a slot of its sheet.
void Bind(Entity entity);

/// Frees the sprite's slot. The entity may live on for a while: it no longer writes to the slot, and a second call does
/// nothing. This is no structural change.
void DestroyEntityBuffer(Entity entity);

/// Frees the slot now, and destroys the entity now or through the commands.
void DestroyEntity(Entity entity);
void DestroyEntity(EntityCommands& commands, Entity entity);

/// In the order of recording.
std::vector<RenderInformation>& renderInformation();

/// Releases and forgets the render records.
void CleanBuffers();

} // namespace SSR::SpriteSheetManager
