/*
 * Keeps one table from a type's full name to its decoder; the first registration of a name stays,
 * and a second one returns false.
 */
#include "engine/assets/AssetDecoder.h"

#include <map>

namespace Engine::AssetDecoders {
namespace {

std::map<std::string_view, Entry>& entries()
{
    // Made on first use, so that other files' static initializers can register in any order.
    static std::map<std::string_view, Entry> byTypeName;
    return byTypeName;
}

} // namespace

bool Register(const Type& type, AssetDecoder decode, bool readsBlocks)
{
    return entries().emplace(type.fullName(), Entry{type, decode, readsBlocks}).second;
}

const Entry* Find(std::string_view typeName)
{
    const auto found = entries().find(typeName);
    return found != entries().end() ? &found->second : nullptr;
}

} // namespace Engine::AssetDecoders
