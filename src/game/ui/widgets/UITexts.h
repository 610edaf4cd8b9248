#pragma once

#include <cstdint>

/// The texts that several windows and widgets show alike, by their ids in the text bank.
namespace TansyGame::UITexts {

/// "Not enough materials": a tip of a cost that the player cannot pay.
constexpr int32_t kNotEnoughMaterials = 1010090;
/// "Left: {0}", with the times that remain.
constexpr int32_t kLeft = 1000393;
/// "Stage ", before a stage's number.
constexpr int32_t kStage = 1000250;
/// "OK", on a dialog's button.
constexpr int32_t kOk = 1000183;
/// "Lv.{0}/{1}", a level of its most.
constexpr int32_t kLevelOfMost = 1000103;
/// "{0} +{1}", a property and what it gains.
constexpr int32_t kBonus = 1000012;

} // namespace TansyGame::UITexts
