#pragma once

#include "game/Game.h"
#include "kit/base/collections/ArrayView.h"
#include "kit/base/collections/List.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace TansyGame {

/// What the stage services ask of the battle, which lies above them: the battle fills these slots while it lives (the
/// battle scene its own, the skill pool the skills), and empties them when it goes. While a slot is empty the services
/// see no battle running. Main thread only.
struct BattleLink {
    /// What the end of a battle reports of it.
    struct Counts {
        int32_t monsterKills = 0;
        int32_t bossKills = 0;
        int32_t healthbagsUsed = 0;
        int32_t boomsUsed = 0;
        int32_t score = 0;
        /// Seconds of battle.
        float gameTime = 0;
        /// What the hero's skills dealt in all; 0 without a hero.
        int64_t heroSkillHurt = 0;
    };

    /// The counts of the battle that is entered and not yet left; none otherwise.
    static inline std::function<std::optional<Counts>()> counts;
    static std::optional<Counts> Running() { return counts ? counts() : std::nullopt; }
    /// Revives the running battle's hero, by advert or by item.
    static inline std::function<void(bool byAdvert)> revive;
    /// Ends the running battle as lost.
    static inline std::function<void()> lose;
    /// Pauses the running battle; whether there was one.
    static inline std::function<bool()> pause;
    static inline std::function<void()> resume;
    /// Gives the running battle's hero these buffs and effects, each of its own.
    static inline std::function<void(TArrayView<int32_t> buffs, TArrayView<int32_t> effects)> strengthenHero;
    /// The server changed the stage's rates.
    static inline std::function<void()> stageFixChanged;
    /// The next wave of a war game, 0 for none.
    static inline std::function<void(int32_t wave)> warTimeLineBegin;

    /// The skill groups that the hero holds, active or passive, in the order it took them.
    static inline std::function<List<int32_t>(bool passive)> ownedSkillGroups;
    /// How many of the hero's skills are at their most.
    static inline std::function<int32_t()> superSkillCount;
};

} // namespace TansyGame
