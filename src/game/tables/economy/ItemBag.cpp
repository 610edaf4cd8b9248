#include "game/tables/economy/ItemBag.h"

#include "engine/core/Service.h"

namespace DBConfig {

namespace {

struct ShownBags {
    List<Row<ItemBag>> rows;
};

} // namespace

const List<Row<ItemBag>>& ItemBag::GetBagList()
{
    List<Row<ItemBag>>& shown = Engine::Service<ShownBags>().rows;
    if (shown.Count() == 0) {
        for (const Row<ItemBag> bag : All()) {
            if (bag->ShowUI > 0) {
                shown.Add(bag);
            }
        }
    }
    return shown;
}

} // namespace DBConfig
