#include "kit/base/values/TypeID.h"

#include <bit>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "kit/base/data/Dataset.h"

namespace OrvenKit {
namespace {

constexpr uint32_t kNumberMask = 0x0FFFFFFF;
constexpr uint32_t kEnumSizeMask = 0x70000000;
constexpr int kEnumSizeShift = 28;
constexpr uint32_t kEnumSignedBit = 0x80000000;
constexpr uint32_t kWidestEnumSize = 4;

/// The size field counts 1, 2, 3, 4 for 1, 2, 4, 8 bytes.
uint32_t EnumBitsOf(const TypeID::Info& info)
{
    if (!info.IsEnum) {
        return 0;
    }
    const auto size = static_cast<uint32_t>(std::bit_width(static_cast<uint32_t>(info.Size)));
    return size << kEnumSizeShift | (info.IsSignedEnum ? kEnumSignedBit : 0);
}

struct Database {
    template <class... Kinds>
    explicit Database(TypeList<Kinds...>)
        // Neither Null nor the count of kinds is the id of a type.
        : infos{TypeID::Info(), TypeID::Info::Of<Kinds>()..., TypeID::Info()},
          ids{{&typeid(Kinds), TypeID(kKindOf<Kinds>)}...}
    {}

    std::mutex mutex;
    std::vector<TypeID::Info> infos;
    /// By address, because private types of different files may share a name.
    std::unordered_map<const std::type_info*, TypeID> ids;
};

Database& TheDatabase()
{
    static Database database{KindTypes()};
    return database;
}

} // namespace

const std::type_info* TypeID::ToType() const
{
    return TypeIDDatabase::ToType(*this);
}

TypeCode TypeID::GetEnumUnderlyingTypeCode() const
{
    const uint32_t size = (static_cast<uint32_t>(m_value) & kEnumSizeMask) >> kEnumSizeShift;
    if (size == 0 || size > kWidestEnumSize) {
        return TypeCode::Empty;
    }
    // The codes come in pairs of one width, the signed type first.
    return static_cast<TypeCode>(static_cast<uint32_t>(TypeCode::SByte) + (size - 1) * 2 + (m_value < 0 ? 0 : 1));
}

TypeID TypeIDDatabase::Register(TypeID::Info info)
{
    Database& database = TheDatabase();
    const std::scoped_lock lock(database.mutex);
    info.ID = TypeID(static_cast<int32_t>(database.infos.size() | EnumBitsOf(info)));
    const auto [entry, isNew] = database.ids.try_emplace(info.Type, info.ID);
    if (isNew) {
        database.infos.push_back(info);
    }
    return entry->second;
}

std::optional<TypeID> TypeIDDatabase::TryGetID(const std::type_info& type)
{
    Database& database = TheDatabase();
    const std::scoped_lock lock(database.mutex);
    const auto entry = database.ids.find(&type);
    return entry != database.ids.end() ? std::optional(entry->second) : std::nullopt;
}

const std::type_info* TypeIDDatabase::ToType(TypeID id)
{
    return ToTypeInfo(id).value_or(TypeID::Info()).Type;
}

std::optional<TypeID::Info> TypeIDDatabase::ToTypeInfo(TypeID id)
{
    Database& database = TheDatabase();
    const std::scoped_lock lock(database.mutex);
    const size_t number = static_cast<uint32_t>(static_cast<int32_t>(id)) & kNumberMask;
    if (number == 0 || number >= database.infos.size()) {
        return std::nullopt;
    }
    return database.infos[number];
}

} // namespace OrvenKit
