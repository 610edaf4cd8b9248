/*
 * Sends each preference operation to a platform hook if one is set and to the engine's
 * `Preferences` otherwise. The public functions hand `Invoke` a pair of member pointers, one into
 * `Hooks` and one into `Preferences`, and it does the choosing. The open guards are counted in one
 * plain integer, which suits the main thread alone.
 */
#include "kit/core/locale/LocalPrefs.h"

#include "engine/core/Service.h"
#include "engine/platform/Preferences.h"
#include "kit/base/logging/LogFile.h"

namespace OrvenKit::LocalPrefs {
namespace {

int32_t g_depth = 0;

template <class Hook, class Operation, class... Args>
auto Invoke(Hook Hooks::* slot, Operation fallback, Args... args)
{
    // Lives until the function returns, so the count is raised during the hook and during the
    // fallback as well.
    const InvokeGuard guard;
    if (const Hook& hook = Service<Hooks>().*slot) {
        try {
            return hook(args...);
        } catch (const std::exception& error) {
            // After the log entry control falls through to the engine's store, so an operation
            // whose hook threw is still carried out there.
            ULogFile::sharedInstance().LogException(error);
        }
    }
    return (Service<Preferences>().*fallback)(args...);
}

} // namespace

bool HasKey(std::string_view key)
{
    return Invoke(&Hooks::HasKey, &Preferences::HasKey, key);
}

void DeleteKey(std::string_view key)
{
    Invoke(&Hooks::DeleteKey, &Preferences::DeleteKey, key);
}

void DeleteAll()
{
    Invoke(&Hooks::DeleteAll, &Preferences::DeleteAll);
}

void Save()
{
    // The spelled-out pointer type fixes which signature of `Save` is meant; a template parameter
    // cannot be deduced from an overloaded name.
    void (Preferences::* const save)() = &Preferences::Save;
    Invoke(&Hooks::Save, save);
}

void SetInt(std::string_view key, int32_t value)
{
    Invoke(&Hooks::SetInt, &Preferences::SetInt, key, value);
}

void SetFloat(std::string_view key, float value)
{
    Invoke(&Hooks::SetFloat, &Preferences::SetFloat, key, value);
}

void SetString(std::string_view key, std::string_view value)
{
    Invoke(&Hooks::SetString, &Preferences::SetString, key, value);
}

int32_t GetInt(std::string_view key, int32_t defaultValue)
{
    return Invoke(&Hooks::GetInt, &Preferences::GetInt, key, defaultValue);
}

float GetFloat(std::string_view key, float defaultValue)
{
    return Invoke(&Hooks::GetFloat, &Preferences::GetFloat, key, defaultValue);
}

std::string GetString(std::string_view key, std::string_view defaultValue)
{
    return Invoke(&Hooks::GetString, &Preferences::GetString, key, defaultValue);
}

void SetHooks(Hooks hooks)
{
    // Replaces the whole set, so a hook left empty in the new one goes back to the engine's store.
    Service<Hooks>() = std::move(hooks);
}

int32_t depth()
{
    return g_depth;
}

InvokeGuard::InvokeGuard()
{
    ++g_depth;
}

InvokeGuard::~InvokeGuard()
{
    --g_depth;
}

} // namespace OrvenKit::LocalPrefs
