/*
 * Builds rich-text colour tags: fixed formats by quality, whose "{0}" the caller fills in, and
 * finished text for a given colour.
 */
#include "game/tools/ColorUtil.h"

#include <fmt/format.h>

namespace TansyGame::ColorUtil {

std::string_view GetColorByQuality(int32_t qual)
{
    switch (qual) {
    case 10:
        return "<color=#FFFFFF>{0}</color>";
    case 20:
        return "<color=#81FF11>{0}</color>";
    case 30:
        return "<color=#359eFF>{0}</color>";
    case 40:
        return "<color=#F553FF>{0}</color>";
    case 50:
        return "<color=#F5FF00>{0}</color>";
    case 60:
        return "<color=#FF0000>{0}</color>";
    default:
        return {};
    }
}

std::string SetTextColor(std::string_view text, Color color)
{
    // Alpha is dropped, and each channel becomes two upper-case hex digits: bytes 255, 128, 0 give
    // "FF8000".
    const Color32 bytes(color);
    return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", bytes.r, bytes.g, bytes.b, text);
}

} // namespace TansyGame::ColorUtil
