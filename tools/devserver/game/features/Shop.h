#pragma once

#include "devserver/game/realm/Player.h"

#include <span>
#include <vector>

namespace DevServer {

/// The gold that a drop of a gold pack is worth to the player: the pack's factor, in hundredths, times its count times
/// the gold of the furthest stage's patrol. 0 for a drop of anything else.
int32_t GoldOfDrop(Player& player, int32_t dropId);

/// The days on which the player topped up, which open the welfare shop's boxes; nothing here sells for money.
void SetTopUpDays(Player& player, int32_t days);

/// A goods that the random shop may offer: a `ShopRandom` row's say in the draw.
struct RandomGoods {
    int32_t id = 0;
    /// Its chance against the others left; 0 or below: never drawn.
    int32_t weight = 0;
    /// The player's levels that it is offered at; a highest level of 0 has no bound.
    int32_t minLevel = 0;
    int32_t maxLevel = 0;
    /// Goods of one group other than 0 are never offered together.
    int32_t repeatId = 0;
};

/// Draws up to `count` goods for a player of `level`, one after another, each with the chance of its weight against
/// the weights of those still to be drawn. Gives their ids in the order drawn; fewer when fewer can be drawn.
std::vector<int32_t> DrawRandomGoods(std::span<const RandomGoods> goods, int32_t level, int32_t count,
                                     Engine::Random& random);

} // namespace DevServer
