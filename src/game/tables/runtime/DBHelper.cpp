/*
 * Turns Lua values into the strings, arrays, data tables and objects that native code uses. Typed
 * arrays are shared: a Lua table is converted once per element type, and later reads find that
 * array again through a note kept inside Lua. LoadDataTable builds a new table on each call, and
 * Query fills an object's fields by reflection. The readers expect their value on top of the Lua
 * stack, so each must leave the stack as it found it.
 */
#include "game/tables/runtime/DBHelper.h"

#include "engine/core/Text.h"
#include "game/tables/runtime/TableRuntime.h"
#include "game/tables/runtime/UniqueString.h"
#include "kit/base/pools/Immortal.h"
#include "kit/core/lua/LuaTasker.h"
#include "kit/core/lua/database/LuaDatabase.h"
#include "kit/core/lua/state/LuaDiagnostics.h"
#include "kit/core/lua/values/TableWalk.h"

#include <deque>

namespace DBConfig::DBHelper {

using namespace OrvenKit;

namespace {

/// A table can contain itself.
constexpr int32_t kDeepestArray = 32;

template <class T>
struct ArrayStorage {
    // A deque does not move its elements when it grows at the end. The views handed out and the
    // addresses noted in Lua stay valid for that reason; a vector would break both.
    std::deque<std::vector<T>> arrays;
};

// Declared ahead because ReadElement and ReadArray call each other for nested arrays.
template <class T>
std::vector<T> ReadArray(NativeLuaState L);

/// Reads the value on top, as these all do.
template <class T>
T ReadElement(NativeLuaState L)
{
    if constexpr (!std::is_arithmetic_v<T>) {
        return ReadArray<typename T::value_type>(L);
    } else if (L.Type(-1) == LuaType::Boolean) {
        // Booleans and text are converted to numbers here: true becomes 1, "12" becomes 12, and
        // text that does not parse becomes 0.
        return L.ToBoolean(-1) ? 1 : 0;
    } else if (L.Type(-1) != LuaType::String) {
        return LuaBinder::GRead<T>(L, -1);
    } else if constexpr (std::is_integral_v<T>) {
        return Text::ParseInt32(L.ToStringView(-1)).value_or(0);
    } else {
        return static_cast<T>(Text::ParseDouble(L.ToStringView(-1)).value_or(0));
    }
}

template <class T>
std::vector<T> ReadArray(NativeLuaState L)
{
    // A value that is not a table gives an empty array, so a stray number among the rows of a 2D
    // array becomes an empty row.
    std::vector<T> elements(L.IsTable(-1) ? L.RawLen(-1) : 0);
    for (int32_t i = 0; i < std::ssize(elements); ++i) {
        // Lua counts from 1, the vector from 0.
        L.RawGetI(-1, i + 1);
        elements[i] = ReadElement<T>(L);
        // Brings the array back to the top, where the next RawGetI looks for it.
        L.Pop();
    }
    return elements;
}

/// Pushes the registry's table of notes under the light key `kind`, making it if there is none. The keys are weak.
void PushNotes(NativeLuaState L, const void* kind)
{
    L.PushLightUserData(kind);
    L.RawGet(NativeLuaState::kRegistryIndex);
    if (L.IsTable(-1)) {
        return;
    }
    // Drops the value that was not a table, so that just one new value is left for the caller.
    L.Pop();
    L.NewTable();
    // This second table becomes the metatable, whose "__mode" of "k" makes the keys of the first
    // one weak.
    L.NewTable();
    L.PushString("k");
    L.RawSetField(-2, "__mode");
    L.SetMetaTable(-2);
    L.PushLightUserData(kind);
    // RawSet consumes this copy, and the original stays on top as the result.
    L.PushValue(-2);
    L.RawSet(NativeLuaState::kRegistryIndex);
}

/// Which array a Lua table became is noted in a weak table inside Lua. The note then ends exactly when the table does,
/// and a later table at the same address cannot be taken for it.
template <class T>
const std::vector<T>& SharedArray(const LuaQuery& row, LuaKey field)
{
    // There is one of these per element type, and its address also serves as the key of that
    // type's notes. The same Lua table read as integers and as floats therefore gets two separate
    // arrays.
    static const std::vector<T> kEmpty;

    const NativeLuaState L = row.LuaState();
    const LuaStackGuard guard(L);
    row.GetField(field);
    // Kept as an absolute index, since the pushes below would shift a relative one.
    const int32_t table = L.GetTop();
    if (!L.IsTable(table) || L.RawLen(table) == 0) {
        return kEmpty;
    }
    PushNotes(L, &kEmpty);
    const int32_t notes = L.GetTop();
    L.PushValue(table);
    L.RawGet(notes);
    if (const void* known = L.ToObject(-1)) {
        return *static_cast<const std::vector<T>*>(known);
    }
    // Serves twice: ReadArray reads it from the top, and it then stays as the key of the note set
    // below.
    L.PushValue(table);
    const std::vector<T>& array = Immortal<ArrayStorage<T>>().arrays.emplace_back(ReadArray<T>(L));
    L.PushLightUserData(&array);
    L.RawSet(notes);
    return array;
}

void ReadLuaArray(NativeLuaState L, DataTable& destination, int32_t depth)
{
    // The outermost array has depth 0, so depth 32 is still read and 33 throws. A table that
    // contains itself would otherwise recurse without end.
    if (depth > kDeepestArray) {
        throw LuaError("an array is nested too deeply");
    }
    const int32_t count = L.RawLen(-1);
    for (int32_t i = 0; i < count; ++i) {
        // Restores the stack after each element, so that -1 is the array again in the next round.
        const LuaStackGuard guard(L);
        L.RawGetI(-1, i + 1);
        const LuaType type = L.Type(-1);
        if (type == LuaType::Boolean) {
            destination.Set(i, L.ToBoolean(-1));
        } else if (type == LuaType::Number && IsInt32(L.ToNumber(-1))) {
            destination.Set(i, L.ToInteger(-1));
        } else if (type == LuaType::Number) {
            // Reached by numbers that are not 32-bit integers, such as 2.5 or 3000000000.
            destination.Set(i, L.ToNumber(-1));
        } else if (type == LuaType::String) {
            destination.Set(i, L.ToStringView(-1));
        } else if (type == LuaType::Table) {
            const auto nested = MakeShared<DataTable>();
            ReadLuaArray(L, *nested, depth + 1);
            // Values of other types, such as functions, are not set, and the elements after them
            // keep their own index.
            destination.Set(i, nested);
        }
    }
}

void ReadField(const LuaQuery& table, Instance object, const Member& field)
{
    const LuaStackGuard guard(table.LuaState());
    // A field named "m_Level" is read from the Lua key "Level".
    table.GetField(field.name.starts_with("m_") ? field.name.substr(2) : field.name);
    const Value value = LuaBinder::ReadObjectAsType(table.LuaState(), *field.shape, -1);
    // A null value leaves what the object already holds in that field.
    if (!value.isNull()) {
        field.Set(object, field.shape->kind == Shape::Kind::String ? LocalizeString(value.AsString()) : value);
    }
}

} // namespace

std::string_view DecodeToDatabaseString(const LuaQuery& row, LuaKey field)
{
    return UniqueString::Intern(row.GetStringPtr(field));
}

std::string_view DecodeToLocalizedString(const LuaQuery& row, LuaKey field)
{
    return LocalizeString(row.GetStringPtr(field));
}

template <class T>
TArrayView<T> LoadArray(const LuaQuery& row, LuaKey field)
{
    return SharedArray<T>(row, field);
}

template <class T>
TArrayView2D<T> LoadArray2d(const LuaQuery& row, LuaKey field)
{
    return SharedArray<std::vector<T>>(row, field);
}

// The template bodies are in this source file, so an element type can be used elsewhere only if it
// is instantiated here.
template TArrayView<int32_t> LoadArray(const LuaQuery&, LuaKey);
template TArrayView<float> LoadArray(const LuaQuery&, LuaKey);
template TArrayView<double> LoadArray(const LuaQuery&, LuaKey);
template TArrayView2D<int32_t> LoadArray2d(const LuaQuery&, LuaKey);
template TArrayView2D<float> LoadArray2d(const LuaQuery&, LuaKey);
template TArrayView2D<double> LoadArray2d(const LuaQuery&, LuaKey);

Shared<DataTable> LoadDataTable(const LuaQuery& row, std::string_view field)
{
    const NativeLuaState L = row.LuaState();
    const LuaStackGuard guard(L);
    auto table = MakeShared<DataTable>();
    row.GetField(field);
    // A field that is not a table gives an empty DataTable, not null.
    if (L.IsTable(-1)) {
        Guard([&] { ReadLuaArray(L, *table, 0); });
    }
    return table;
}

bool Query(std::string_view cmd, Instance object)
{
    const LuaQuery table = LuaDatabase::sharedInstance()->CreateQuery(cmd);
    if (!table.IsTable()) {
        // The object has not been touched at this point.
        return false;
    }
    // Walks the whole lineage, so that inherited fields are filled as well as the type's own.
    for (const Type* type : object.type->lineage()) {
        for (const Member& member : type->members()) {
            if (member.kind == Member::Kind::Field && !member.isStatic) {
                ReadField(table, object, member);
            }
        }
    }
    return true;
}

int64_t GetTotalMemoryUsed()
{
    using enum LuaBinder::LUA_GC;
    constexpr int64_t kKilobyte = 1024;
    UniqueString::TrimExcess();
    CompactTextBank();
    const NativeLuaState L = LuaTasker::GetLuaMainThread();
    // Without a Lua state the answer is 0, though the strings and the text bank have already been
    // trimmed.
    if (!L) {
        return 0;
    }
    // A full collection comes first, so that garbage is not counted as used.
    GC(L, Collect);
    // Lua reports whole kilobytes and the remaining bytes separately: 2048 and 100 make 2048 *
    // 1024 + 100 = 2097252.
    return GC(L, Count) * kKilobyte + GC(L, Countb);
}

LoadingStatus loadingStatus()
{
    return TableRuntime::Get().loadingStatus;
}

void SetLoadingStatus(LoadingStatus status)
{
    TableRuntime::Get().loadingStatus = status;
}

} // namespace DBConfig::DBHelper
