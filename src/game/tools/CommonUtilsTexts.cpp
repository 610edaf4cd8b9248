/*
 * Turns numbers, times, ids and player-written text into the strings that the interface shows, and
 * puts sprites named by config paths onto images. Wording comes from the Language table by text
 * id, so many functions only choose an id and prepare its arguments. Text from players is escaped
 * for RichText by SentText or SentBody. The icon setters look up a table row and pass its path to
 * SetSpriteByConfigPath, which splits it for UISprites.
 */
#include "engine/core/Arithmetic.h"
#include "engine/core/Text.h"
#include "engine/ui/images/Image.h"
#include "engine/ui/text/RichText.h"
#include "game/net/GameTime.h"
#include "game/tables/BattleProp.h"
#include "game/tables/Head.h"
#include "game/tables/Language.h"
#include "game/tables/WorldZone.h"
#include "game/tables/system/Global.h"
#include "game/tables/system/Names.h"
#include "game/tools/ColorUtil.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UISprites.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/time/DateTime.h"

#include <algorithm>
#include <cmath>

namespace TansyGame::CommonUtils {

using DBConfig::Language;
using StringUtils::FormatFast;

namespace {

constexpr int32_t kTextDaysAndHours = 1000277;
constexpr int32_t kTextHoursAndMinutes = 1000278;
constexpr int32_t kTextMinutesAndSeconds = 1000279;
constexpr int32_t kTextSeconds = 1000276;
constexpr int32_t kTextHoursAgo = 1000438;
constexpr int32_t kTextDaysAgo = 1000439;
constexpr int32_t kTextDatePattern = 1010781;
constexpr int32_t kTextDateTimePattern = 1010782;
constexpr int32_t kTextGoalProgress = 1010783;
/// The names of the tiers follow it.
constexpr int32_t kTextBeforeQualities = 1000193;
constexpr int32_t kTextNumberedPlayer = 1000230;
constexpr int32_t kTextUnknownPlayer = 1000848;

constexpr int64_t kThousand = 1000;
constexpr float kMillion = 1'000'000;
constexpr int64_t kMostInThousands = 100'000'000;
constexpr int32_t kDefaultZone = 1;

} // namespace

// Numbers below `unit` keep all their digits. From there up to and including 100,000,000 the
// result is in thousands, and above that in millions: with a unit of 1000, 1500 gives 1.5K, 2000
// gives 2K and 123,456,789 gives 123.5M.
std::string ConvertNumber(int64_t num, float unit)
{
    const auto real = static_cast<float>(num);
    if (real < unit) {
        return std::to_string(num);
    }
    if (num > kMostInThousands) {
        return FormatFast("{0:F1}M", real / kMillion);
    }
    return num % kThousand == 0 ? FormatFast("{0}K", num / kThousand) : FormatFast("{0:F1}K", real / kThousand);
}

// Minutes are not carried into hours: 125 seconds give 02:05, and 3661 give 61:01.
std::string GetTime(float time)
{
    return FormatFast("{0:D2}:{1:D2}", ToInt32(time / GameTime::MINUTE_SECONDS),
                      ToInt32(std::fmod(time, static_cast<float>(GameTime::MINUTE_SECONDS))));
}

std::string GetShortTimeStr(int32_t timeSec)
{
    return GetShortTimeStr(GameTime::SplitTime(timeSec));
}

// The largest unit above zero picks the text, which shows it with the next unit down and drops the
// rest: 90,061 seconds split into 1, 1, 1 and 1, and show just the day and the hour.
std::string GetShortTimeStr(const Engine::Vector4Int& parts)
{
    const auto [days, hours, minutes, seconds] = parts;
    if (days > 0) {
        return Language::GetStringFormat(kTextDaysAndHours, days, hours);
    }
    if (hours > 0) {
        return Language::GetStringFormat(kTextHoursAndMinutes, hours, minutes);
    }
    // A leading unit of nothing says nothing: the last minute counts down in seconds alone.
    if (minutes > 0) {
        return Language::GetStringFormat(kTextMinutesAndSeconds, minutes, seconds);
    }
    return Language::GetStringFormat(kTextSeconds, std::max(seconds, 0));
}

std::string GetShortTimeStr(float timeSec)
{
    return GetShortTimeStr(ToInt32(timeSec));
}

std::string GetDateText(const OrvenKit::DateTime& date)
{
    return date.ToString(Language::GetString(kTextDatePattern));
}

std::string GetDateTimeText(const OrvenKit::DateTime& date)
{
    return date.ToString(Language::GetString(kTextDateTimePattern));
}

std::string GetGoalText(std::string_view description, int32_t progress, int32_t goal)
{
    // Some descriptions end in a space of their own, which the count's no-break space takes the place of.
    while (!description.empty() && description.back() == ' ') {
        description.remove_suffix(1);
    }
    // Progress past the goal is shown as the goal, so 12 of 10 reads as 10 of 10. The inner max
    // keeps the upper bound from falling below 0, since std::clamp is undefined when its bounds
    // are reversed.
    return Language::GetStringFormat(kTextGoalProgress, description, std::clamp(progress, 0, std::max(goal, 0)), goal);
}

std::string GetOfflineTime(int32_t timeSec)
{
    const auto [days, hours, minutes, seconds] = GameTime::SplitTime(timeSec);
    // Days hide the hours, so 2 days and 5 hours read as 2 days. Less than an hour counts as 1
    // hour.
    return days > 0 ? Language::GetStringFormat(kTextDaysAgo, days)
                    : Language::GetStringFormat(kTextHoursAgo, std::max(hours, 1));
}

int32_t GetStringLength(std::string_view str)
{
    return DBConfig::Names::Length(str);
}

std::string GetQualityName(int32_t qual)
{
    // Integer division gives all qualities of a tier the same name, and the first name sits one id
    // after the base.
    return Language::GetString(kTextBeforeQualities + qual / kQualitiesPerTier);
}

std::string SetTextFormatColorByQuality(FormatArg txt, int32_t qual)
{
    // Dividing and multiplying back rounds down to the tier's first quality, so a whole tier
    // shares one colour: were a tier 10 wide, 37 would look up 30.
    const std::string_view format = ColorUtil::GetColorByQuality(qual / kQualitiesPerTier * kQualitiesPerTier);
    return StringUtils::FormatFastList(format.empty() ? "{0}" : format, {txt});
}

// Counts decoded characters, not bytes, so a multi-byte character is not cut in half. The cut
// comes before the escaping, so that escapes neither use up the limit nor get split. The ellipsis
// comes on top of `longest` and only after a real cut: five characters with a limit of five come
// back whole.
std::string SentText(std::string_view text, size_t longest)
{
    size_t end = 0;
    for (size_t characters = 0; end < text.size() && characters < longest; ++characters) {
        Text::DecodeNext(text, end);
    }
    return end < text.size() ? Engine::RichText::Escape(text.substr(0, end)) + "\u2026"
                             : Engine::RichText::Escape(text);
}

std::string SentBody(std::string_view text)
{
    return Engine::RichText::Escape(text);
}

std::string GetPlayerName(std::string_view name, int32_t code)
{
    if (!Text::IsBlank(name)) {
        // A name longer than any that may be chosen is cut after the longest, so that a sentence that holds it still
        // reads to its end.
        const TArrayView<int32_t> bounds = DBConfig::Global::GetIntArrayValue(DBConfig::Names::kPlayerBounds);
        // The floor of 1 keeps a negative bound from turning into an enormous size_t. With fewer
        // than two bounds, SentText's default limit applies.
        return bounds.Length() >= 2 ? SentText(name, static_cast<size_t>(std::max(bounds[1], 1))) : SentText(name);
    }
    return code != 0 ? Language::GetStringFormat(kTextNumberedPlayer, code) : Language::GetString(kTextUnknownPlayer);
}

std::string GetPropName(int32_t propId)
{
    const Row<DBConfig::BattleProp> row = DBConfig::BattleProp::Get(propId);
    return row ? Language::GetString(row->Name) : "";
}

std::string GetPropertyString(TArrayView<int32_t> prop)
{
    if (prop.Length() < 2) {
        return {};
    }
    const std::string name = GetPropName(prop[0]);
    // A third number is printed as a percentage just as it stands, and the second is then ignored.
    if (prop.Length() > 2) {
        return FormatFast("{0}+{1}%", name, prop[2]);
    }
    const Row<DBConfig::BattleProp> row = DBConfig::BattleProp::Get(prop[0]);
    if (!row) {
        return {};
    }
    // Percentages are held in hundredths of a percent: 250 gives +2.5%.
    return row->ShowType == kShownAsPercentage ? FormatFast("{0}+{1}%", name, static_cast<float>(prop[1]) / 100)
                                               : FormatFast("{0}+{1}", name, prop[1]);
}

namespace {

/// "atlas/sprite", split in place: the cells of a scrolling list set theirs at every step. False, with the error
/// logged, when there is no slash.
bool SplitSpritePath(std::string_view path, std::string_view& atlas, std::string_view& sprite)
{
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        ULogFile::sharedInstance().LogError("sprite path error :{0}", path);
        return false;
    }
    const std::string_view rest = path.substr(slash + 1);
    atlas = path.substr(0, slash);
    // Only the first two parts count: "a/b/c" gives atlas a and sprite b. Both views point into
    // `path` and last no longer than its text.
    sprite = rest.substr(0, rest.find('/'));
    return true;
}

} // namespace

void SetSpriteByConfigPath(Ref<Image> image, std::string_view path)
{
    if (path.empty() || !image) {
        UDebug::Log(path.empty() ? "icon path is null" : "image is null");
        return;
    }
    std::string_view atlas;
    std::string_view sprite;
    if (SplitSpritePath(path, atlas, sprite)) {
        UISprites::SetSprite(image, atlas, sprite);
    }
}

bool KeepSpriteByConfigPath(Ref<Engine::Object> owner, std::string_view path)
{
    std::string_view atlas;
    std::string_view sprite;
    return !path.empty() && SplitSpritePath(path, atlas, sprite) && UISprites::KeepSprite(owner, atlas, sprite);
}

void SetHeadIcon(Ref<Image> icon, int32_t id)
{
    const Row<DBConfig::Head> head = DBConfig::Head::Get(id);
    // An id without a row shows the default head, so that row must be in the table.
    SetSpriteByConfigPath(icon, (head ? head : DBConfig::Head::GetDefaultHead())->Icon);
}

void SetHeadFrame(Ref<Image> icon, int32_t id)
{
    const Row<DBConfig::Head> frame = DBConfig::Head::Get(id);
    SetSpriteByConfigPath(icon, (frame ? frame : DBConfig::Head::GetDefaultHeadFrame())->Icon);
}

void SetFlagIcon(Ref<Image> icon, int32_t id)
{
    // Id 0 means the default zone. An unknown id, or a zone whose Show is not 1, hides the icon's
    // scene object. `icon` must not be null.
    const Row<DBConfig::WorldZone> zone = DBConfig::WorldZone::Get(id == 0 ? kDefaultZone : id);
    const bool isShown = zone && zone->Show == 1;
    icon->sceneObject()->SetActive(isShown);
    if (isShown) {
        SetSpriteByConfigPath(icon, zone->Icon);
    }
}

} // namespace TansyGame::CommonUtils
