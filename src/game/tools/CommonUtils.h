#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/ArrayView.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/base/values/SValue.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {
class Image;
class Object;
struct Vector4Int;
} // namespace Engine

namespace OrvenKit {
class DateTime;
} // namespace OrvenKit

namespace TansyGame {

enum class MessageType : int32_t;

namespace Msg {
struct Equip;
struct Item;
} // namespace Msg

/// Only `YesOrNo` shows the second button.
enum class ConfirmType : int32_t { Yes, YesOrNo, ItemChange };

/// What a row of the analytics tables tracks.
enum class DataCollectType : int32_t { Guide = 2, Stage = 3, Adv = 5, LoginDay = 6, UpLevel = 7 };
ENGINE_ENUM(DataCollectType, Guide, Stage, Adv, LoginDay, UpLevel);

} // namespace TansyGame

/// What windows, feature managers and battles all need. Whatever opens a window does nothing until there is a window
/// manager. Main thread only.
namespace TansyGame::CommonUtils {

// Windows, which the windows' own helpers in CommonUtilsWindows.h reach directly.

/// Opens a feature as its button in the main menu would, or tells that it is locked.
void JumpToSystem(int32_t menuId, bool isCloseOther = true, bool isHideSystemUnlockTips = false, SValue para = {});

// Tips, which rise and fade over everything. A text id without a text shows none.

void ShowTips(std::string_view desc);
/// Shows a web page in the device's browser, or tells the player that it cannot, with the address to go to instead.
/// The device's word comes at a later frame: `opened` runs then, only where the page opened.
void OpenPage(std::string_view url, std::function<void()> opened = {});
void ShowTips(int32_t textId, bool isLog = false);
/// `value` takes the place of "{0}".
void ShowTips(int32_t textId, FormatArg value, bool isLog);
/// The tip of a request's refusal, which 0 stands for none of; false for none.
bool ShowRefusal(int32_t tip, bool isLog);

template <class T>
    requires(!std::is_same_v<T, bool>)
void ShowTips(int32_t textId, const T& value)
{
    ShowTips(textId, value, false);
}

/// Only in debug mode.
void ShowDebugTips(std::string_view desc);

// Information and questions.

/// Property ids and their changes. Only in the lobby.
void ShowPropertyChange(const Dictionary<int32_t, int32_t>& changes);
/// Presents what the player has just gained. `reason` is that of the item change.
void ShowCommonItemTips(const List<Shared<Msg::Item>>& items, const List<Shared<Msg::Equip>>& equips,
                        int32_t reason = -1);
/// Ignored while another question is open.
void OpenConfirmWindow(std::string_view title, std::string_view content, std::string_view yes, std::string_view no,
                       const Delegate<>& yesCallback = {}, const Delegate<>& noCallback = {},
                       ConfirmType type = ConfirmType::YesOrNo);
/// Flies the icons of what the player has gained into their counters, or else tells that the coins have changed.
void OpenIconFlyWindow();

// The waiting overlay, which stays while anyone waits. A time-out of 0 is none.

inline constexpr float kDefaultWaitingTimeout = 60;
/// Waits until a message of that type arrives.
int32_t StartWaiting(MessageType msgType, float timeout = kDefaultWaitingTimeout);
/// Waits until StopWaiting is given the token that this returns. Tokens are 1, 2, 3...
int32_t StartWaiting(float timeout = kDefaultWaitingTimeout);
/// Whether the wait has ended in this call.
bool StopWaiting(int32_t token);

// Numbers and times, as texts.

/// From `unit` on, in thousands or millions: "150K", "123.5M".
std::string ConvertNumber(int64_t num, float unit = 100000);
/// "62:05".
std::string GetTime(float time);
/// The two largest units: "2d 11h", "11h 51m", "4m 5s". Every countdown that a window shows is written so.
std::string GetShortTimeStr(int32_t timeSec);
std::string GetShortTimeStr(float timeSec);
/// Of a duration split into (days, hours, minutes, seconds).
std::string GetShortTimeStr(const Engine::Vector4Int& parts);
/// A day, and a day with its time, as the player's language writes them.
std::string GetDateText(const OrvenKit::DateTime& date);
std::string GetDateTimeText(const OrvenKit::DateTime& date);
/// A goal's text followed by how far it has come, which stops at the goal: "Log in (1/1)".
std::string GetGoalText(std::string_view description, int32_t progress, int32_t goal);
/// Days, or else hours.
std::string GetOfflineTime(int32_t timeSec);
/// A Chinese character counts twice.
int32_t GetStringLength(std::string_view str);

// Items, whose counts the player's feature keeps in CommonUtilsItems.h.

std::string GetItemName(int32_t id);
std::string GetItemIcon(int32_t id);
std::string SetTextColorByNeedCount(int32_t itemId, int32_t needCount);
/// Appends the items of a FreeItem row.
void GetFreeItemList(List<Shared<Msg::Item>>& list, int32_t id);
/// The [item, count] rows of a table, such as a drop's, as reward records; a shorter row is left out.
List<Shared<Msg::Item>> ItemsOfPairs(TArrayView2D<int32_t> rows);
/// The (item, count) pairs of a table row as reward records, leaving out those whose item or count is not above 0.
List<Shared<Msg::Item>> RewardItems(std::initializer_list<std::pair<int32_t, int32_t>> pairs);

// Names, colours and icons.

/// A quality's tier is its tenth: qualities 10 to 60 are tiers 1 to 6.
constexpr int32_t kQualitiesPerTier = 10;
/// A battle property's `ShowType` that shows its value as a percentage of hundredths.
constexpr int32_t kShownAsPercentage = 1;

std::string GetQualityName(int32_t qual);
std::string SetTextFormatColorByQuality(FormatArg txt, int32_t qual);
/// The name as sent (see SentText), cut past as many characters as the longest name that a player may choose; for a
/// name that is empty or only white space, the player's number, or "unknown".
std::string GetPlayerName(std::string_view name, int32_t code);
/// More characters than a line of the widest box holds at the smallest size.
constexpr size_t kLongestSentText = 200;
/// A text that a server or a player sent, to be put into a label or into a text with tags: it shows as sent, its tags
/// as written (`RichText::Escape`). One of more than `longest` characters is cut there with an ellipsis, so that a
/// label shapes no more of it than it may show; the label cuts it again where its box ends.
std::string SentText(std::string_view text, size_t longest = kLongestSentText);
/// The same for a text shown whole, however long, in a box that scrolls: the body of a mail or of a notice.
std::string SentBody(std::string_view text);
std::string GetPropName(int32_t propId);
/// "Attack+5", of a property id and a value, or of those and a percentage.
std::string GetPropertyString(TArrayView<int32_t> prop);
/// `path` is "atlas/sprite", as the tables write it. An empty path or a null image is ignored.
void SetSpriteByConfigPath(Ref<Image> image, std::string_view path);
/// Loads the picture at `path` ahead of the image that will show it, and keeps it for `owner`
/// (`UISprites::KeepSprite`).
bool KeepSpriteByConfigPath(Ref<Engine::Object> owner, std::string_view path);
/// An id without a row, such as 0, shows the default.
void SetHeadIcon(Ref<Image> icon, int32_t id);
void SetHeadFrame(Ref<Image> icon, int32_t id);
void SetFlagIcon(Ref<Image> icon, int32_t id);

// Reviews and analytics; the adverts are the player's feature's, in CommonUtilsAdverts.h.

/// The seconds that are left of a cool-down.
int32_t GetCD(int32_t lastTimeUtc, int32_t cd);
/// Asks for a review in the store, unless one was given or asked for lately, and logs which.
void OpenGogglePlayEvaluate();
inline constexpr std::string_view kReviewGivenLine = "已经评论过了";
inline constexpr std::string_view kReviewCoolingLine = "评论CD中";
inline constexpr std::string_view kReviewAskedLine = "唤起评分";
/// Reports the thresholds that a tracked value has reached or, given the old value, crossed.
void DataCollect(DataCollectType type, int32_t para, int32_t oldValue = -1);

} // namespace TansyGame::CommonUtils
