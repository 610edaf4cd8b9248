#pragma once

#include "kit/base/logging/LogFile.h"

#include <string_view>

/// The categories of log titles, and the kinds of link that a log viewer knows.
namespace OrvenKit::UHyperlinkType {

inline constexpr std::string_view ConfigError = "ConfigError";
inline constexpr std::string_view LuaError = "LuaError";
inline constexpr std::string_view NetworkError = "NetworkError";
inline constexpr std::string_view CSError = "CSError";
inline constexpr std::string_view AssetError = "AssetError";
inline constexpr std::string_view SVNStatus = "SVNStatus";
inline constexpr std::string_view LuaLink = "LuaLink";
inline constexpr std::string_view CSLink = "CSLink";
inline constexpr std::string_view FilePath = "filePath";
inline constexpr std::string_view Line = "line";
inline constexpr std::string_view Href = "href";

} // namespace OrvenKit::UHyperlinkType

/// Log entries under a title that names their category, so that a reader can sort them. Safe on any thread.
namespace OrvenKit::StandardLogUtils {

/// Outside debug mode.
bool disabled();

/// The title shows only in debug mode, unless it is vital. Takes errors, warnings and plain entries.
void PrintBaseStandardLog(LogType type, std::string_view desc, LogFile::LogTitle title, bool vital);

void PrintConfigLog(std::string_view desc, LogType type = LogType::Error);
/// `messageName` is the class of the message at fault, if there is one.
void PrintNetworkError(std::string_view desc, std::string_view messageName = {});
void PrintLuaError(std::string_view titleDesc, std::string_view errorStack);
void PrintLuaError(std::string_view titleDesc, std::string_view owner, std::string_view errorStack,
                   std::string_view version, std::string_view userData);
/// An error of the game's own code. It is written in debug mode only.
void PrintCSError(std::string_view desc, std::string_view owner, std::string_view errorStack,
                  std::string_view version = {}, std::string_view userData = {});
void PrintAssetError(std::string_view desc, std::string_view titleDesc, std::string_view owner);

} // namespace OrvenKit::StandardLogUtils
