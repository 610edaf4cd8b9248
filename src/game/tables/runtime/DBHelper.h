#pragma once

#include "engine/core/types/Member.h"
#include "game/tables/runtime/Keys.h"
#include "kit/base/data/DataTable.h"
#include "kit/core/lua/database/LuaQuery.h"

#include <optional>

/// The readers of columns, and other services of the tables. A reader leaves the Lua stack as it was, and gives the
/// empty value for a column that is absent. The text bank's share of this namespace is in TextBank.h.
namespace DBConfig::DBHelper {

using OrvenKit::LuaKey;
using OrvenKit::LuaQuery;

std::string_view DecodeToDatabaseString(const LuaQuery& row, LuaKey field);
std::string_view DecodeToLocalizedString(const LuaQuery& row, LuaKey field);

/// Of int32_t, float or double. The elements last as long as the process, and are shared by all rows that hold the same
/// Lua table. Booleans and numeric strings convert, and anything else reads as 0.
template <class T>
TArrayView<T> LoadArray(const LuaQuery& row, LuaKey field);
/// An element that is no table reads as an empty row.
template <class T>
TArrayView2D<T> LoadArray2d(const LuaQuery& row, LuaKey field);

/// An array of any plain values and nested arrays, as a new table.
Engine::Shared<OrvenKit::DataTable> LoadDataTable(const LuaQuery& row, std::string_view field);

/// Sets the registered fields of `object` from the table that the expression `Database.<cmd>` gives, by their names
/// without "m_". False when it gives no table.
bool Query(std::string_view cmd, Engine::Instance object);

/// The same into a new ENGINE_STRUCT.
template <class T>
std::optional<T> Query(std::string_view cmd)
{
    T object{};
    return Query(cmd, {Engine::TypeOf<T>(), &object}) ? std::optional(std::move(object)) : std::nullopt;
}

/// Compacts what the tables keep, collects all of Lua's garbage, and returns the bytes that Lua still uses. Slow.
int64_t GetTotalMemoryUsed();

/// The start-up's note of how far it is with loading the tables.
enum class LoadingStatus : int32_t { NotStarted, Loading, Done };

LoadingStatus loadingStatus();
void SetLoadingStatus(LoadingStatus status);

} // namespace DBConfig::DBHelper
