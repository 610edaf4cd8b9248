#pragma once

#include "kit/base/Kit.h"

#include <string>
#include <string_view>

/// Grades a phone from "A+" (0) to "D" (4) by two tables of the package, which every evaluation reads afresh.
namespace OrvenKit::DeviceRankInfo {

inline constexpr int32_t Default_DeviceLevelValue = 2;
inline constexpr std::string_view Default_DeviceLevelName = "B";
inline constexpr std::string_view FileName_SoCRankList = "SoCRankList.csv";
inline constexpr std::string_view FileName_DeviceRankList = "DeviceRankList.csv";

struct RankWithMark {
    /// Empty when neither table knows the device.
    std::string rank;
    std::string gpuMark;
};

/// An unknown name is an error.
int32_t LevelNameToValue(std::string_view name, int32_t defaultLevel = Default_DeviceLevelValue);
std::string LevelValueToName(int32_t value);

/// An empty model or graphics name stands for this device's. Anything but a phone is "B".
RankWithMark GetDeviceRankWithMark(std::string_view deviceModelName, std::string_view graphicsDeviceName,
                                   std::string_view cpuName = {});
std::string GetDeviceRank(std::string_view deviceModelName, std::string_view graphicsDeviceName,
                          std::string_view cpuName = {});

} // namespace OrvenKit::DeviceRankInfo
