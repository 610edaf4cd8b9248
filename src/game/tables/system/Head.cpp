/*
 * Picks the default portrait and frame from the rows of their type.
 */
#include "game/tables/system/Head.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

namespace {

constexpr int32_t kPortrait = 1;
constexpr int32_t kFrame = 2;

// A row with Hide 0 is passed over. Several rows may qualify, and the first wins.
Row<Head> FindDefault(int32_t type)
{
    return RowsWith<Head, &Head::Type>(type).Find(
        [](Row<Head> head) { return head->Hide != 0 && head->UnlockType == 1 && head->UnlockValue == 0; });
}

} // namespace

Row<Head> Head::GetDefaultHead()
{
    return FindDefault(kPortrait);
}

Row<Head> Head::GetDefaultHeadFrame()
{
    return FindDefault(kFrame);
}

} // namespace DBConfig
