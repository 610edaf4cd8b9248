#include "game/tables/growth/PetsSlot.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

Row<PetsSlot> PetsSlot::GetBySlotPos(int32_t petId, int32_t pos)
{
    return FirstWith(RowsWith<PetsSlot, &PetsSlot::PetsId>(petId), &PetsSlot::Order, pos);
}

} // namespace DBConfig
