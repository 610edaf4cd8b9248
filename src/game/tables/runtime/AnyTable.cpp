#include "game/tables/runtime/AnyTable.h"

namespace DBConfig {

const Column* AnyTable::FindProperty(std::string_view property) const
{
    const auto found = std::ranges::find(m_layout.columns, property, &Column::property);
    return found == m_layout.columns.end() ? nullptr : &*found;
}

// TODO(LuaDatabase): read the datasets. Until then every table is empty.
const void* AnyTable::Get(int32_t) const
{
    return nullptr;
}
const void* AnyTable::Get(std::string_view) const
{
    return nullptr;
}
IKeys AnyTable::GetKeys(const KeyComparison<int32_t>&) const
{
    return {};
}
SKeys AnyTable::GetKeys(const KeyComparison<std::string_view>&) const
{
    return {};
}
std::vector<const void*> AnyTable::CachedRows() const
{
    return {};
}
std::vector<const void*> AnyTable::AllRows() const
{
    return {};
}
int32_t AnyTable::CacheAll() const
{
    return m_state ? 1 : 0;
}
void AnyTable::ClearCache() const {}
bool AnyTable::Load() const
{
    return false;
}
bool AnyTable::IsLoaded() const
{
    return false;
}
bool AnyTable::Unload() const
{
    return false;
}
bool AnyTable::Reload() const
{
    return false;
}

} // namespace DBConfig
