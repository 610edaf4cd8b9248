#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

/// The one way to small values that last between runs. A write survives a crash only after `Save`. Main thread only.
namespace OrvenKit::LocalPrefs {

bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
/// Throws when the values cannot be stored.
void Save();

void SetInt(std::string_view key, int32_t value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);

int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0);
std::string GetString(std::string_view key, std::string_view defaultValue = {});

/// For a platform that keeps preferences its own way. Where a hook is empty or throws, the engine's store serves.
struct Hooks {
    std::function<void()> DeleteAll;
    std::function<void()> Save;
    std::function<bool(std::string_view key)> HasKey;
    std::function<void(std::string_view key)> DeleteKey;
    std::function<void(std::string_view key, int32_t value)> SetInt;
    std::function<void(std::string_view key, float value)> SetFloat;
    std::function<void(std::string_view key, std::string_view value)> SetString;
    std::function<int32_t(std::string_view key, int32_t defaultValue)> GetInt;
    std::function<float(std::string_view key, float defaultValue)> GetFloat;
    std::function<std::string(std::string_view key, std::string_view defaultValue)> GetString;
};

/// For the rest of the run.
void SetHooks(Hooks hooks);

/// How many guards are open. Each operation above runs inside one.
int32_t depth();

/// Marks work that may touch the engine's store by other means.
class InvokeGuard {
public:
    InvokeGuard();
    InvokeGuard(const InvokeGuard&) = delete;
    InvokeGuard& operator=(const InvokeGuard&) = delete;
    ~InvokeGuard();
};

} // namespace OrvenKit::LocalPrefs
