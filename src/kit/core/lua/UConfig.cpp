/*
 * Holds typed settings in `m_values`, a vector sorted by key, and converts them to the type the
 * caller asks for. `LoadFromFile` replaces them from a Lua table, where `__type_list__` names the
 * keys to take and their types and `__desc_list__` adds descriptions. Look-ups rest on the binary
 * search in `LowerBound`, so insertions have to keep the order, as `SetValue` does.
 * `m_valuesVersion` rises when entries are added, removed or restored, but not when an existing
 * one gets a new value or description.
 */
#include "kit/core/lua/UConfig.h"

#include "engine/core/Application.h"
#include "engine/core/Arithmetic.h"
#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Files.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/core/lua/LuaStartup.h"
#include "kit/core/lua/database/LuaDatabase.h"
#include "kit/core/lua/values/TableWalk.h"

namespace OrvenKit {

ENGINE_REGISTER(UConfig) {}

namespace {

constexpr std::string_view kTypeListTag = "__type_list__";
constexpr std::string_view kDescListTag = "__desc_list__";

std::string UConfigReadPackaged(std::string_view path, std::string_view root)
{
    if (!root.empty() && path.size() > root.size() && path.starts_with(root)) {
        // Takes the separator off too: root "Assets" and path "Assets/UConfig.lua" leave
        // "UConfig.lua". A path that does not start with the root is used as it is.
        path.remove_prefix(root.size() + 1);
    }
    return Text::FromFileBytes(AsText(StreamingAssetsLoader::ReadPackageFile(path)));
}

Curve ReadCurve(NativeLuaState L, const LuaBinder::Table& table)
{
    const LuaBinder::Table keyList = table.GetSubTable("keys");
    std::vector<CurveKey> keys(keyList.Length());
    for (int32_t i = 0; i < std::ssize(keys); ++i) {
        // Drops the key's table after each round, so a long curve does not pile tables up on the
        // Lua stack.
        const LuaStackGuard guard(L);
        if (const LuaBinder::Table key = keyList.ArrayGetSubTable(i)) {
            // Element 2 of a key is passed over. A key that is no table leaves its default entry
            // in place.
            keys[i] = {key.ArrayGet<float>(0), key.ArrayGet<float>(1), key.ArrayGet<float>(3), key.ArrayGet<float>(4)};
        }
    }
    Curve curve(std::move(keys));
    curve.postWrap = table.Get<CurveWrap>("postWrapMode");
    curve.preWrap = table.Get<CurveWrap>("preWrapMode");
    return curve;
}

std::optional<UConfig::Value::Data> ReadData(NativeLuaState L, const LuaBinder::Table& root, std::string_view key,
                                             UConfig::Value::Type type)
{
    using enum UConfig::Value::Type;
    switch (type) {
    case Boolean:
        return root.Get<bool>(key);
    case Int:
        return root.Get<int32_t>(key);
    case Float:
        return root.Get<float>(key);
    case String:
        return root.Get<std::string>(key);
    case Curve:
        return ReadCurve(L, root.GetSubTable(key));
    }
    // The type comes from the file and may be a number outside the enum; `ReadValues` then leaves
    // that key out.
    return std::nullopt;
}

} // namespace

Curve UConfig::DefaultCurve()
{
    return Curve({{0, 0}, {1, 1}});
}

void UConfig::OnInitialize()
{
    // Elsewhere the settings start empty, until someone calls `LoadFromFile`.
    if (Application::profile().isEditor) {
        LoadFromFile("UConfig.lua", ProjectPath::GetAssetRoot());
    }
}

bool UConfig::LoadFromFile(std::string_view path, std::string_view root)
{
    // `ReadValues` uses the store without testing for null, so it has to be open by then.
    LuaStartup::Ensure();
    // Kept aside for the catch block, the only place that puts them back.
    std::vector<Value> previous = std::move(m_values);
    Clear();
    m_srcFilePath.clear();

    const std::string fullPath = root.empty() ? std::string(path) : StringUtils::Format("{0}/{1}", root, path);
    ULogFile::sharedInstance().Log("UConfig.LoadFromFile: {0}", fullPath);
    try {
        const bool isFile = Files::Exists(fullPath);
        // A file on disk takes precedence over the packaged one.
        if (!ReadValues(isFile ? Text::FromFileBytes(Files::ReadText(fullPath)) : UConfigReadPackaged(path, root))) {
            return false;
        }
        // Stays empty for a packaged source, which has no file on disk under `fullPath`.
        m_srcFilePath = isFile ? fullPath : "";
        return true;
    } catch (const std::exception& error) {
        m_values = std::move(previous);
        // `Clear` and perhaps some `SetValue` calls have raised the version already; the restored
        // list needs a number of its own.
        ++m_valuesVersion;
        ULogFile::sharedInstance().LogException(error);
        return false;
    }
}

bool UConfig::ReadValues(std::string_view text)
{
    const LuaTable table = LuaDatabase::sharedInstance()->DeserializeTable(text);
    if (!table) {
        return false;
    }
    const NativeLuaState L = table.L();
    // Takes the root table and both lists off the stack on each way out.
    const LuaStackGuard guard(L);
    const LuaBinder::Table root = table.ToStackTable();

    L.GetField(root.index(), kTypeListTag);
    ForEachStringKey(L, -1, [&](std::string_view key) {
        // The list gives the type, the root table the value: with `speed` listed as Float and
        // `speed = 1.5` in the root, the entry becomes the float 1.5. Keys missing from the list
        // are not read.
        if (std::optional<Value::Data> data = ReadData(L, root, key, LuaBinder::GRead<Value::Type>(L, -1))) {
            SetValue(key, std::move(*data));
        }
    });
    // Comes second because `SetValueDesc` refuses keys that have no value yet.
    L.GetField(root.index(), kDescListTag);
    ForEachStringKey(L, -1, [&](std::string_view key) { SetValueDesc(key, L.ToStringView(-1)); });
    return true;
}

size_t UConfig::LowerBound(std::string_view key) const
{
    // The place of the key, or the one where it belongs: among "a" and "c", "b" gives 1 and "d"
    // gives 2, which is the size.
    return std::ranges::lower_bound(m_values, key, std::less<std::string_view>(), &Value::key) - m_values.begin();
}

const UConfig::Value* UConfig::Find(std::string_view key) const
{
    const size_t index = LowerBound(key);
    // The bound alone proves nothing: it may be the end or the next greater key.
    return index < m_values.size() && m_values[index].key == key ? &m_values[index] : nullptr;
}

template <class T>
const T* UConfig::FindAs(std::string_view key) const
{
    const Value* value = Find(key);
    // Null for a missing key and for one of another type alike, which lets the getters try type
    // after type. The pointer lasts only until the list changes.
    return value ? std::get_if<T>(&value->data) : nullptr;
}

bool UConfig::Contains(std::string_view key, Value::Type type) const
{
    const Value* value = Find(key);
    return value && value->type() == type;
}

bool UConfig::GetValue(std::string_view key, bool defaultVal) const
{
    if (const auto* text = FindAs<std::string>(key)) {
        // Text counts as true only as "1" or as "true" in any casing, so "yes" is false. Empty
        // text gives the default.
        return text->empty() ? defaultVal : *text == "1" || Text::EqualsIgnoreCase(*text, "true");
    }
    // Numbers are true unless zero. A missing key or a curve returns the 1 or 0 that stands for
    // the default.
    return GetValue(key, defaultVal ? 1.0F : 0.0F) != 0;
}

int32_t UConfig::GetValue(std::string_view key, int32_t defaultVal) const
{
    if (const auto* flag = FindAs<bool>(key)) {
        return *flag ? 1 : 0;
    }
    if (const auto* real = FindAs<float>(key)) {
        return ToInt32(*real);
    }
    if (const auto* text = FindAs<std::string>(key)) {
        // Text that is no number gives the default, not zero.
        return Text::ParseInt32(*text).value_or(defaultVal);
    }
    const auto* integer = FindAs<int32_t>(key);
    return integer ? *integer : defaultVal;
}

float UConfig::GetValue(std::string_view key, float defaultVal) const
{
    if (FindAs<bool>(key) || FindAs<int32_t>(key)) {
        // The 0 is never used, since the key is known to hold a flag or an integer. Integers
        // beyond 2^24 may be rounded: 16777217 becomes 16777216.
        return static_cast<float>(GetValue(key, 0));
    }
    if (const auto* text = FindAs<std::string>(key)) {
        return Text::ParseFloat(*text).value_or(defaultVal);
    }
    const auto* real = FindAs<float>(key);
    return real ? *real : defaultVal;
}

std::string UConfig::GetValue(std::string_view key, std::string_view defaultVal) const
{
    if (const auto* flag = FindAs<bool>(key)) {
        return *flag ? "true" : "false";
    }
    if (const auto* integer = FindAs<int32_t>(key)) {
        return StringUtils::ToString(*integer);
    }
    if (const auto* real = FindAs<float>(key)) {
        return StringUtils::ToString(*real);
    }
    const auto* text = FindAs<std::string>(key);
    // The default serves a missing key or a curve; stored empty text comes back empty.
    return text ? *text : std::string(defaultVal);
}

// Without this overload a string literal would pick the `bool` one, because C++ prefers the
// built-in pointer conversion to constructing a `string_view`.
std::string UConfig::GetValue(std::string_view key, const char* defaultVal) const
{
    return GetValue(key, std::string_view(defaultVal ? defaultVal : ""));
}

Curve UConfig::GetValue(std::string_view key, const Curve& defaultVal) const
{
    const auto* curve = FindAs<Curve>(key);
    // Curves are not converted from or to other types.
    return curve ? *curve : defaultVal;
}

void UConfig::SetValue(std::string_view key, Value::Data value)
{
    // Still right after the insertion, because the new entry goes in at this very index and so
    // keeps the order.
    const size_t index = LowerBound(key);
    if (!Contains(key)) {
        m_values.insert(m_values.begin() + static_cast<ptrdiff_t>(index), Value{std::string(key)});
        ++m_valuesVersion;
    }
    // Replaces the type along with the value, so an Int entry may become a String.
    m_values[index].data = std::move(value);
}

bool UConfig::SetValueDesc(std::string_view key, std::string_view desc)
{
    if (!Contains(key)) {
        return false;
    }
    m_values[LowerBound(key)].desc = desc;
    return true;
}

void UConfig::RemoveAt(int32_t index)
{
    if (index < 0 || index >= std::ssize(m_values)) {
        // Throws before anything is changed.
        ThrowBadIndex(index, m_values.size());
    }
    m_values.erase(m_values.begin() + index);
    ++m_valuesVersion;
}

void UConfig::Clear()
{
    m_values.clear();
    ++m_valuesVersion;
}

} // namespace OrvenKit
