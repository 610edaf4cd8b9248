#pragma once

#include "engine/core/Service.h"
#include "game/Game.h"
#include "kit/base/collections/ArrayView.h"
#include "kit/base/collections/List.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace TansyGame {

/// What the stage services ask of the battle, which lies above them: the battle fills these slots while it lives (the
/// battle scene its own, the skill pool the skills), and empties them when it goes; they last no longer than the run.
/// While a slot is empty the services see no battle running. Main thread only.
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

    static BattleLink& Get() { return Engine::Service<BattleLink>(); }

    /// The counts of the battle that is entered and not yet left; none otherwise.
    std::function<std::optional<Counts>()> counts;
    static std::optional<Counts> Running()
    {
        const BattleLink& link = Get();
        return link.counts ? link.counts() : std::nullopt;
    }
    /// Revives the running battle's hero, by advert or by item.
    std::function<void(bool byAdvert)> revive;
    /// Ends the running battle as lost.
    std::function<void()> lose;
    /// Pauses the running battle unless it is paused already; whether it paused it.
    std::function<bool()> pause;
    std::function<void()> resume;
    /// Gives the running battle's hero these buffs and effects, each of its own.
    std::function<void(TArrayView<int32_t> buffs, TArrayView<int32_t> effects)> strengthenHero;
    /// The server changed the stage's rates.
    std::function<void()> stageFixChanged;
    /// The next wave of a war game, 0 for none.
    std::function<void(int32_t wave)> warTimeLineBegin;

    /// The skill groups that the hero holds, active or passive, in the order it took them.
    std::function<List<int32_t>(bool passive)> ownedSkillGroups;
    /// How many of the hero's skills are at their most.
    std::function<int32_t()> superSkillCount;
};

} // namespace TansyGame
