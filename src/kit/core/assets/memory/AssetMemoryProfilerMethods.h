#pragma once

#include "engine/core/types/Enum.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/assets/memory/AssetMemoryRecord.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace OrvenKit {

class AssetMemoryRecordsManager;
class AssetObject;
class BinaryProfileRecords;

/// Keeps the estimated memory of loaded content inside a budget taken from the device.
///
/// `Setup` fixes the budget, loads "RTProfileRecords.bin" and installs the profiling functions, so that every asset
/// record counts its own profile entry and each dependency's once in the ledger. After loads, late in a frame, the
/// control unloads idle cached assets and idle template pools while the ledger is above the budget. Main thread only.
namespace AssetMemoryProfilerMethods {

enum class MemoryType : int32_t { Assets, Scene, RenderTextures };
enum class MemoryTypeMask : int32_t { None = 0, Assets = 1, Scene = 2, RenderTextures = 4, All = -1 };
ENGINE_ENUM(MemoryTypeMask, None, Assets, Scene, RenderTextures, All);

inline constexpr int32_t AssetMemoryBudget_SystemMemoryRatio = 50;
inline constexpr int32_t AssetMemoryBudget_GraphicsMemoryRatio = 70;
inline constexpr int32_t AssetMemoryBudget_ErrorRatio = 10;
/// Unloading unused assets stalls the game, so it is not done more often than this, unless forced.
inline constexpr int32_t kUnloadUnusedAssetsFrames = 1801;
inline constexpr std::string_view kProfileRecordsFile = "RTProfileRecords.bin";

/// A range in MB: x the lower bound, y the upper.
struct Range {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Range&) const = default;
};

/// The budget for a device's memory, in MB.
Range ComputeBudget(int32_t systemMemoryMb, int32_t graphicsMemoryMb, bool isEditor, bool supportsAstc);

/// Switches that live elsewhere and that the memory level turns on and off.
struct TracingSwitch {
    std::function<bool()> get;
    std::function<void(bool)> set;
};
TracingSwitch& sceneMemoryTracing();
TracingSwitch& renderTextureMemoryTracing();

void Setup();
/// Ends what `Setup` started, for the asset system's teardown.
void Shutdown();

bool memoryControlEnabled();
void SetMemoryControlEnabled(bool enabled);
bool enableUnloadUnusedAssetsInFullGC();
void SetEnableUnloadUnusedAssetsInFullGC(bool enabled);

MemoryTypeMask GetLevel();
void SetLevel(MemoryTypeMask typeMask = MemoryTypeMask::All);

Range maxAssetMemorySizeRangeInMB();
int32_t systemMemorySize();
int32_t graphicsMemorySize();
/// Null when no file was found.
const BinaryProfileRecords* profileRecords();

std::pair<int32_t, AssetMemoryRecord::Data> ProfileObject(std::string_view assetPath, Ref<Object> obj);
bool UnprofileObject(AssetMemoryRecordsManager* manager, const AssetMemoryRecord::Data& data);

/// The asset path of a numbered memory record; empty when it is none of the profile records'.
std::string GetAssetPathFromRecordId(uint64_t id);
std::string AssetRefIdToAssetPath(int32_t id);

/// Runs the control step now: what a load posts to the end of its frame.
void CheckMemory();
/// Told, with the ledger's MB and the budget's bounds, when the control leaves the ledger above the budget.
inline constexpr std::string_view kTooMuchMemoryLine = "Too much asset memory has been used: {0}/MB, allow: {1}~{2}/MB";
void OnAssetLoaded(AssetObject& asset);

void ReportMemoryStat();
void UnloadUnusedAssets(bool force = false);
/// Makes every cache of loaded content give up what it can.
void FullGC(bool force = false);
/// Told as a full collection begins.
inline constexpr std::string_view kFullGCLine = "AssetMemoryProfilerMethods.FullGC";

} // namespace AssetMemoryProfilerMethods

template <>
inline constexpr bool kIsFlagsEnum<AssetMemoryProfilerMethods::MemoryTypeMask> = true;

} // namespace OrvenKit
