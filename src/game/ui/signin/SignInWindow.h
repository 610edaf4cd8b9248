#pragma once

#include "engine/core/Event.h"
#include "game/ui/framework/UIWindow.h"

#include <string_view>

namespace TansyGame {

/// The daily sign-in: seven days, one claimed a day in order, and five boxes a loop opened by the days signed in all,
/// on a bar of five parts. Its cells are found by name under "Mask/SceneObject": "DaySignIn/Day1" to "Day7" and
/// "TotalSignIn/Total1" to "Total5". Opened from its button on the lobby's right bar.
class SignInWindow final : public UIWindow {
    ENGINE_TYPE(SignInWindow, UIWindow);

public:
    static constexpr int32_t SignInDayNum = 7;
    static constexpr int32_t kBoxes = 5;

    /// The day that today's sign-in claims, when it is `day`.
    static bool IsCanSignin(int32_t day);
    static bool CanReceive(int32_t box);
    /// How full the part of the bar from `prev` to `cur` days is at `total` days: full at `cur`.
    static float SegmentFill(int32_t total, int32_t prev, int32_t cur);

protected:
    void OnBeforeOpen() override;
    void OnAfterClose() override;
    void OnDisabled() override;

private:
    Ref<Transform> Find(std::string_view path) const;
    void DrawDays();
    void DayInfoSet(Ref<Transform> cell, int32_t day);
    static void DayButtonClick(int32_t day);
    void DrawBoxes();
    void TotalInfoSet(Ref<Transform> cell, int32_t box);
    void BoxClick(Ref<Transform> cell, int32_t box);
    void SetTotalSignInInfo();
    void SetTotalProcess();
    void OnDayRefresh();

    Ref<Transform> m_rootNode;
};

} // namespace TansyGame
