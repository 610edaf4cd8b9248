#pragma once

#include "engine/core/math/Curve.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"

#include <string>
#include <variant>
#include <vector>

namespace OrvenKit {

/// The game's typed settings and curves, by key, from the Lua file "UConfig.lua":
///
///     return {
///         __type_list__ = {Shake_Time = 2, Shake_Curve = 4},      -- the numbers of Value::Type
///         __desc_list__ = {Shake_Time = "in seconds"},
///         Shake_Time = 0.25,
///         Shake_Curve = {preWrapMode = 0, postWrapMode = 0, keys = {{0, 1, 0, 0, 0}, {1, 0, 0, 0, 0}}},
///     }
///
/// A curve's key is {time, value, unused, in tangent, out tangent}, and its wrap modes are the numbers of `CurveWrap`.
class UConfig final : public BehaviourSingleton<UConfig> {
    ENGINE_TYPE(UConfig, BehaviourSingleton<UConfig>);

public:
    struct Value {
        enum class Type : int32_t { Boolean, Int, Float, String, Curve };
        using Data = std::variant<bool, int32_t, float, std::string, Curve>;

        Type type() const { return static_cast<Type>(data.index()); }
        /// Null for another type.
        const Curve* curve() const { return std::get_if<Curve>(&data); }

        std::string key;
        Data data;
        std::string desc;
    };

    /// From (0, 0) to (1, 1), flat at both ends.
    static Curve DefaultCurve();

    /// Replaces every value. The file is `root/path` on the file system, or else `path` in the launcher's packages.
    /// False when it is missing or describes no table, which leaves no values, and after an error, which keeps the old.
    bool LoadFromFile(std::string_view path, std::string_view root = {});

    /// By ascending key.
    const std::vector<Value>& values() const { return m_values; }
    /// Counts the changes to the set of keys.
    int32_t version() const { return m_valuesVersion; }
    /// Empty unless the values came from the file system.
    const std::string& srcPath() const { return m_srcFilePath; }

    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    bool Contains(std::string_view key, Value::Type type) const;

    /// Booleans, numbers and texts convert to each other; `defaultVal` stands for whatever does not.
    bool GetValue(std::string_view key, bool defaultVal) const;
    int32_t GetValue(std::string_view key, int32_t defaultVal) const;
    float GetValue(std::string_view key, float defaultVal) const;
    std::string GetValue(std::string_view key, std::string_view defaultVal) const;
    std::string GetValue(std::string_view key, const char* defaultVal) const;
    Curve GetValue(std::string_view key, const Curve& defaultVal = DefaultCurve()) const;

    void SetValue(std::string_view key, Value::Data value);
    bool SetValueDesc(std::string_view key, std::string_view desc);
    void RemoveAt(int32_t index);
    void Clear();

protected:
    void OnInitialize() override;

private:
    size_t LowerBound(std::string_view key) const;
    const Value* Find(std::string_view key) const;
    template <class T>
    const T* FindAs(std::string_view key) const;
    bool ReadValues(std::string_view text);

    std::vector<Value> m_values;
    int32_t m_valuesVersion = 0;
    std::string m_srcFilePath;
};

} // namespace OrvenKit
