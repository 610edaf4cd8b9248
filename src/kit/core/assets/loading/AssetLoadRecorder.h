#pragma once

#include "engine/core/Object.h"
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"
#include "kit/core/assets/records/AssetLoadFlag.h"

#include <deque>
#include <optional>
#include <string>

namespace OrvenKit {

class SpawnPool;

/// Measures single loads, in a debug build while debug mode is on.
namespace AssetLoadRecorder {

enum class Module : int32_t { Default, SpawnFromPool, InstantiateFromPool, ScriptData, SoundBank, SoundEvent };

struct Request {
    const Type* type = nullptr;
    bool async = false;
    Ref<SpawnPool> pool;
    int32_t assetUsageScopeMask = 0;
    Module module = Module::Default;
    AssetLoadFlag flags = AssetLoadFlag::None;
    EnginePriority priority;
    AssetLoadOption options = AssetLoadOption::Default;
};

struct Record {
    std::string path;
    Request request;
    /// In real seconds.
    float timeCost = 0;
};

inline constexpr size_t kKeptRecords = 256;

bool enabled();
/// The latest ones, in the order in which they ended.
const std::deque<Record>& records();

/// Times the load that runs in its scope.
class RecordScope {
public:
    explicit RecordScope(std::string_view path, const Request& request = {});
    RecordScope(const RecordScope&) = delete;
    RecordScope& operator=(const RecordScope&) = delete;
    ~RecordScope();

private:
    std::optional<Record> m_record;
    float m_start = 0;
};

} // namespace AssetLoadRecorder
} // namespace OrvenKit
