#pragma once

#include "engine/core/Event.h"
#include "engine/core/Value.h"
#include "engine/platform/Json.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace Engine {

/// Small values that last between runs: `Service<Preferences>()`. A key holds one integer, float or text; reading it as
/// another type gives the fallback. Changes reach the disk at Save, when the application pauses and when the run ends.
class Preferences {
public:
    /// Uses "preferences.json" in the application's data folder.
    Preferences();
    /// A damaged file is renamed, with a warning, and the store starts empty.
    explicit Preferences(std::filesystem::path file);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    bool HasKey(std::string_view key) const;
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    void SetInt(std::string_view key, int32_t value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) { Set(key, value); }
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Replaces the file atomically if anything has changed. Throws when it cannot, and keeps the changes pending. The
    /// text is written into a buffer kept for the next save.
    void Save();

private:
    void Load();
    void OnPause(bool paused);
    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key, Value::Kind kind) const;

    std::filesystem::path m_file;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_changed = false;
    Json::Writer m_text{Json::Style::Indented};
    Subscription m_pause;
};

} // namespace Engine
