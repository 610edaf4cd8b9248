#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/base/collections/Dictionary.h"
#include "kit/base/data/DatasetValue.h"
#include "kit/base/runtime/refs/SafeValue.h"

namespace Engine {
class Value;
}

namespace OrvenKit {

/// A tree of typed values, shaped like a script's table: an array part indexed from 0, and a table part keyed by
/// non-empty names. Carries window properties and the arguments of native calls. Main thread only.
///
/// Reads are lenient (see SValue::As) and give zero for what is missing. A write that cannot be made is refused in
/// silence. Clearing or disposing a dataset empties the datasets nested in it; merely letting go of it does not.
class Dataset final : public IRefable, public std::enable_shared_from_this<Dataset> {
public:
    using Value = DatasetValue;
    using ValueView = DatasetValueView;

    /// Which parts may be written: both, the array or the table.
    enum class Type : int32_t { Default, Array, HashTable };

    /// A name or an index.
    class Key {
    public:
        Key(int32_t index) : m_index(index) {}
        Key(const char* name) : m_name(name ? name : "") {}
        Key(std::string_view name) : m_name(name) {}
        Key(const std::string& name) : m_name(name) {}

    private:
        friend class Dataset;

        std::string_view m_name;
        int32_t m_index = -1;
    };

    Dataset() = default;
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    static Shared<Dataset> FromPool(Type type = Type::Default);
    static void SetUpPool();

    /// Clears the dataset, and gives it back if it came from the pool. Doing so twice is harmless.
    void Dispose();

    /// Positive while in use, zero in the pool, and -1 for a dataset that did not come from the pool.
    ID64 GetRefID() const override { return m_id; }

    Type type() const { return m_type; }
    /// Counts empty slots too.
    int32_t GetArrayCount() const { return static_cast<int32_t>(m_array.size()); }
    int32_t GetTableCount() const { return m_table.Count(); }

    template <class T>
    T Get(Key key) const
    {
        const Value* cell = FindCell(key);
        return cell ? cell->As<T>() : ZeroValue<T>();
    }

    /// False, and `value` left as it is, when the cell is missing or Null.
    template <class T>
    bool Get(Key key, T& value) const
    {
        const Value* cell = FindCell(key);
        if (!cell || !cell->HasValue()) {
            return false;
        }
        value = cell->As<T>();
        return true;
    }

    /// False, and `value` set to zero, when the cell is missing or Null.
    template <class T>
    bool TryGetValue(Key key, T& value) const
    {
        value = ZeroValue<T>();
        return Get(key, value);
    }

    template <class T>
    SafeValue<T> TryGet(Key key) const
    {
        T value = ZeroValue<T>();
        return Get(key, value) ? SafeValue<T>(std::move(value)) : SafeValue<T>();
    }

    /// Reuses the key's cell. An index past the end leaves empty slots before it.
    template <class T>
    bool Set(Key key, const T& value)
    {
        Value* cell = FindOrAddCell(key);
        if (cell) {
            cell->Set(value);
        }
        return cell != nullptr;
    }

    template <class T>
    Dataset& Add(std::string_view name, const T& value)
    {
        Set(name, value);
        return *this;
    }

    /// Appends to the array part.
    template <class T>
    Dataset& Add(const T& value)
    {
        Set(GetArrayCount(), value);
        return *this;
    }

    ValueView RawGet(Key key) const { return ValueView(FindCell(key)); }

    /// These two take the cell and clear `value`. When they refuse, the cell is still the caller's.
    ValueView RawSet(std::string_view name, Shared<Value>& value);
    Dataset& RawAdd(Shared<Value>& value);

    bool Remove(std::string_view name);
    void ClearArray();
    void ClearTable();
    void Clear();

    /// A pooled cell for the caller to dispose; objects and arrays become nested datasets.
    static Shared<Value> JSONToValue(const Engine::Value& node);
    /// Only booleans, numbers, strings and datasets that are not empty have a JSON form.
    static std::optional<Engine::Value> ValueToJSON(const Value& value);

    /// Leaves out what has no JSON form. With both parts, the array is the object's member "__arraypart".
    std::optional<Engine::Value> ToJSON() const;
    std::string ToJSONString(bool pretty) const;

    /// A listing for logs. Like the JSON form, it throws std::length_error for a dataset that contains itself.
    std::string ToString(int32_t level = 0) const;

private:
    bool AcceptsName(std::string_view name) const { return m_type != Type::Array && !name.empty(); }
    bool AcceptsIndex(int32_t index) const { return m_type != Type::HashTable && index >= 0; }

    Value* FindCell(Key key) const;
    Value* FindOrAddCell(Key key);

    static std::optional<Engine::Value> ValueToJSON(const Value& value, int32_t level);
    std::optional<Engine::Value> ToJSON(int32_t level) const;

    Type m_type = Type::Default;
    ID64 m_id = -1;
    // Both keep their storage while the dataset rests in the pool.
    Dictionary<std::string, Shared<Value>> m_table;
    std::vector<Shared<Value>> m_array;
};

} // namespace OrvenKit
