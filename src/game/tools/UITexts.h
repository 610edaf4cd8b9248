#pragma once

#include <cstdint>

/// The texts that several windows, widgets, managers and the login show alike, by their ids in the text bank.
namespace TansyGame::UITexts {

/// "A name takes {0} to {1} letters; ...": a tip of a name that is empty, too short or too long, with the bounds.
constexpr int32_t kNameLength = 1010165;
/// A tip of a name that holds a character that no name may hold.
constexpr int32_t kNameBadCharacter = 1010641;
/// "Not enough materials": a tip of a cost that the player cannot pay.
constexpr int32_t kNotEnoughMaterials = 1010090;
/// "Left: {0}", with the times that remain.
constexpr int32_t kLeft = 1000393;
/// "Stage ", before a stage's number.
constexpr int32_t kStage = 1000250;
/// "OK", on the button that pays a cost or makes a choice.
constexpr int32_t kOk = 1000183;
/// "Lv.{0}/{1}", a level of its most.
constexpr int32_t kLevelOfMost = 1000103;
/// "{0} +{1}", a property and what it gains.
constexpr int32_t kBonus = 1000012;
/// "Cancel", beside `kOk`.
constexpr int32_t kCancel = 1000184;
/// "OK" and "Cancel" of a question's dialog.
constexpr int32_t kDialogOk = 1000018;
constexpr int32_t kDialogCancel = 1000084;
/// "OK", on the one button of a notice, and on the questions of the partners' choice.
constexpr int32_t kNoticeOk = 1000082;
/// "Free", on goods that cost nothing.
constexpr int32_t kFree = 1000033;
/// "Resets in {0}", with the time until a day's or a week's counts start again.
constexpr int32_t kResetsIn = 1000119;
/// "Ends in {0}", with the time until an activity or an offer ends.
constexpr int32_t kEndsIn = 1000342;
/// "Not ranked", in place of a place on a ranking.
constexpr int32_t kUnranked = 1000552;
/// "No attempt is left to buy today."
constexpr int32_t kNoPurchaseLeft = 1000551;
/// "Collected", on a reward claimed.
constexpr int32_t kCollected = 1000015;
/// "Public" and "Private", of a guild's joining.
constexpr int32_t kPublic = 1000417;
constexpr int32_t kPrivate = 1000418;
/// "{0}:{1}", minutes and seconds.
constexpr int32_t kMinutesSeconds = 1000024;
/// "Not enough {0}", of the item that an upgrade lacks.
constexpr int32_t kItemShortOf = 1010003;
/// "Not enough {0}", of the item that a draw or a medal's level lacks.
constexpr int32_t kItemLacking = 1010026;
/// "Notice", the title of a dialog that asks.
constexpr int32_t kNotice = 1000210;
/// "Version {0}", the game's version as the login and the settings show it.
constexpr int32_t kVersion = 1000178;
/// "Activated", of a bond or a level reached.
constexpr int32_t kActivated = 1000587;
/// "{0} {1}", a count and what it counts, which Chinese writes with no space between them: "5400金币".
constexpr int32_t kCountOf = 1010786;
/// The id before the names of the qualities that the equipment's and the collections' details show: the name of tier
/// 1, "Common", is the next, and tier 6's "Mythic" the last.
constexpr int32_t kBeforeQualityNames = 1000252;
/// "Unfinished battle" and "Your last battle was cut short. Take it up where it stopped, or give it up and start
/// anew?", of the question whether a battle that was cut short goes on.
constexpr int32_t kUnfinishedBattle = 1000219;
constexpr int32_t kResumeOrGiveUp = 1000220;

} // namespace TansyGame::UITexts
