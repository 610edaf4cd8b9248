#include "engine/core/Value.h"
#include "engine/core/types/Register.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/messages/ItemMessages.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/lobby/IconFlyWindow.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/UINodes.h"
#include "game/ui/widgets/UIText.h"
#include "journey/client/Nodes.h"

#include <string>

namespace Journey {

using namespace TansyGame;

/// What a journey holds the figures of the windows to: what the client holds, as every window reads it.
struct FigureReadings {
    ENGINE_STRUCT(FigureReadings);

    /// What the player holds of an item as the windows read it, energy as the player's record shows it.
    static int32_t Held(int32_t id) { return CommonUtils::GetItemNum(id); }

    /// What the server has given of an item that waits for its level-up to be presented, energy too.
    static int32_t HeldBack(int32_t id)
    {
        if (id == CommonUtils::kItemEnergy) {
            const PlayerData& player = NetPlayer::sharedInstance().playerData();
            return player.level < player.curLv ? player.curEnergy - player.energy : 0;
        }
        return NetItem::sharedInstance().HeldBack(id);
    }

    /// The player's level as the windows show it, which waits for its level-up to be presented.
    static int32_t ShownLevel() { return NetPlayer::sharedInstance().playerData().level; }

    /// A count as the counters write it.
    static std::string Written(int32_t count) { return CommonUtils::ConvertNumber(count); }

    /// The name of an item, as the windows name it.
    static std::string ItemName(int32_t id) { return CommonUtils::GetItemName(id); }

    /// The counters that icons fly to, wherever they stand: `{id =, text =}` each, with what its count reads.
    static Engine::Value Counters()
    {
        Engine::Value counters = Engine::Value::List{};
        for (const auto& [id, target] : IconFlyDataManager::toItems()) {
            const Ref<Transform> counter = target.obj ? target.obj->parent() : nullptr;
            const Ref<UIText> count = counter ? UINodes::ComponentAt<UIText>(counter, "Num") : nullptr;
            if (count && count->sceneObject()->activeInHierarchy()) {
                counters.AsList().push_back(Engine::Value::Map{{"id", id}, {"text", count->text()}});
            }
        }
        return counters;
    }

    /// What the item cell at the path, or the first below it, shows: `{id =, num =}` (a piece of equipment counts
    /// one), or nil where no cell of an item stands.
    static Engine::Value Cell(const std::string& path)
    {
        const Ref<Transform> node = FindNode(path);
        const Ref<EquipItem> cell = node ? node->GetComponentInChildren<EquipItem>() : nullptr;
        if (!cell) {
            return {};
        }
        if (cell->type() == ItemType::Equip) {
            const Shared<Msg::Equip> piece = cell->equip();
            return piece ? Engine::Value::Map{{"id", piece->m_cfgId}, {"num", 1}} : Engine::Value{};
        }
        const Shared<Msg::Item> item = cell->item();
        return item ? Engine::Value::Map{{"id", item->m_cfgId}, {"num", item->m_num}} : Engine::Value{};
    }
};

ENGINE_REGISTER(FigureReadings)
{
    type.Method("Held", &FigureReadings::Held);
    type.Method("HeldBack", &FigureReadings::HeldBack);
    type.Method("ShownLevel", &FigureReadings::ShownLevel);
    type.Method("Written", &FigureReadings::Written);
    type.Method("ItemName", &FigureReadings::ItemName);
    type.Method("Counters", &FigureReadings::Counters);
    type.Method("Cell", &FigureReadings::Cell);
}

} // namespace Journey
