/*
 * Turns reports of several kinds into titled log entries. Each printer picks what goes into the
 * title and what becomes the entry's text, then hands both to `PrintBaseStandardLog`, which holds
 * the title on the calling thread for one log call. While `disabled()` is true, an entry that is
 * not vital loses its title but is still written.
 */
#include "kit/base/logging/StandardLogUtils.h"

#include "kit/base/logging/UDebug.h"

namespace OrvenKit::StandardLogUtils {

namespace {

LogFile::LogTitle ErrorTitle(std::string_view category, std::string_view desc, std::string_view owner = {},
                             std::string_view version = {}, std::string_view userData = {})
{
    return {
        .color = ColorIndex::Red,
        .type = std::string(category),
        .userdata = std::string(userData),
        .owner = std::string(owner),
        .desc = std::string(desc),
        .version = std::string(version),
    };
}

} // namespace

bool disabled()
{
    return !UDebug::enabled();
}

void PrintBaseStandardLog(LogType type, std::string_view desc, LogFile::LogTitle title, bool vital)
{
    // A default title has an empty type, which the scope ignores, so a title set further out stays
    // in force. The scope must be a named local to last until the log call below.
    const ULogFile::LogTitleScope scope(vital || !disabled() ? std::move(title) : LogFile::LogTitle());
    LogFile& log = ULogFile::sharedInstance();
    switch (type) {
    case LogType::Log:
        log.Log(desc);
        break;
    case LogType::Warning:
        log.LogWarning(desc);
        break;
    case LogType::Error:
        log.LogError(desc);
        break;
    // `Assert` and `Exception` end here: the fixed warning is logged under the title, and `desc`
    // is not written.
    default:
        log.LogWarning("标准Log输出类:未支持的log类型");
    }
}

void PrintConfigLog(std::string_view desc, LogType type)
{
    LogFile::LogTitle title;
    title.type = UHyperlinkType::ConfigError;
    PrintBaseStandardLog(type, desc, std::move(title), true);
}

void PrintNetworkError(std::string_view desc, std::string_view messageName)
{
    // The description travels in the title and the message's name in its user data, so the entry's
    // own text is empty.
    PrintBaseStandardLog(LogType::Error, {}, ErrorTitle(UHyperlinkType::NetworkError, desc, {}, {}, messageName), true);
}

void PrintLuaError(std::string_view titleDesc, std::string_view errorStack)
{
    // The stack is the second argument here but the third in the longer overload, after the owner.
    PrintLuaError(titleDesc, {}, errorStack, {}, {});
}

void PrintLuaError(std::string_view titleDesc, std::string_view owner, std::string_view errorStack,
                   std::string_view version, std::string_view userData)
{
    PrintBaseStandardLog(LogType::Error, errorStack,
                         ErrorTitle(UHyperlinkType::LuaError, titleDesc, owner, version, userData), true);
}

void PrintCSError(std::string_view desc, std::string_view owner, std::string_view errorStack, std::string_view version,
                  std::string_view userData)
{
    // Here the whole entry is skipped while disabled, not just its title as in `PrintAssetError`.
    if (!disabled()) {
        PrintBaseStandardLog(LogType::Error, errorStack,
                             ErrorTitle(UHyperlinkType::CSError, desc, owner, version, userData), true);
    }
}

void PrintAssetError(std::string_view desc, std::string_view titleDesc, std::string_view owner)
{
    PrintBaseStandardLog(LogType::Error, desc, ErrorTitle(UHyperlinkType::AssetError, titleDesc, owner), false);
}

} // namespace OrvenKit::StandardLogUtils
