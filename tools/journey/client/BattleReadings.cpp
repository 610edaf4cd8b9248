#include "engine/core/types/Register.h"
#include "game/battle/session/BattleScene.h"
#include "game/units/PlayerUnit.h"

#include <fmt/format.h>

#include <string>

namespace Journey {

using namespace TansyGame;

/// What a journey reads of the running battle that no window shows.
struct BattleReadings {
    ENGINE_STRUCT(BattleReadings);

    /// The hero's skills, active and passive, as "group:level" joined by spaces in the order the hero holds them;
    /// empty outside a battle.
    static std::string HeroSkills()
    {
        const Ref<BattleScene> scene = BattleScene::Current();
        if (!scene || !scene->player()) {
            return {};
        }
        std::string skills;
        for (const auto& skill : scene->player()->GetSkillList(-1)) {
            skills += fmt::format("{}{}:{}", skills.empty() ? "" : " ", skill->group(), skill->level());
        }
        return skills;
    }
};

ENGINE_REGISTER(BattleReadings)
{
    type.Method("HeroSkills", &BattleReadings::HeroSkills);
}

} // namespace Journey
