#include "engine/core/types/Register.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "game/battle/session/BattleScene.h"
#include "game/tables/Item.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/units/PlayerUnit.h"
#include "journey/client/Nodes.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace Journey {

using namespace TansyGame;

/// What a journey reads of the running battle, and of its windows, that no label tells.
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

    /// Whether the arena's rival stands on the field, alive, with a sprite of its own that a camera draws now; false
    /// before it comes, after it falls and outside a battle.
    static bool RivalInSight()
    {
        const Ref<BattleScene> scene = BattleScene::Current();
        const PlayerUnit* rival = scene ? scene->playerEnemy() : nullptr;
        if (!rival || rival->isDead() || !rival->go()) {
            return false;
        }
        return std::ranges::any_of(rival->go()->GetComponentsInChildren<SpriteRenderer>(),
                                   [](Ref<SpriteRenderer> body) { return body->sprite() && body->IsVisible(); });
    }

    /// The id of the item that the item cell at a journey's path shows; 0 for an empty cell or no cell there.
    static int32_t ItemShown(const std::string& path)
    {
        const Ref<Transform> node = FindNode(path);
        const Ref<EquipItem> cell = node ? node->GetComponent<EquipItem>() : nullptr;
        return cell && cell->itemCfg() ? cell->itemCfg()->id : 0;
    }
};

ENGINE_REGISTER(BattleReadings)
{
    type.Method("HeroSkills", &BattleReadings::HeroSkills);
    type.Method("RivalInSight", &BattleReadings::RivalInSight);
    type.Method("ItemShown", &BattleReadings::ItemShown);
}

} // namespace Journey
