#pragma once

#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

#include <vector>

namespace TansyGame {

/// The prizes of a box, granted to the hero one by one as they appear. Closing it grants what has not appeared yet,
/// brings the battle's music back and hands control back to the skill pool a moment later.
class GetBoxSkillWindow final : public UIWindow {
    ENGINE_TYPE(GetBoxSkillWindow, UIWindow);

public:
    static constexpr float kEntryInterval = 0.2F;

    void SetSkillInfo(const List<int32_t>& skills);

    /// The most prizes that a box gives.
    static constexpr int32_t kMostPrizes = 5;
    static constexpr std::string_view kPrizeEffect = "UI/skillbar_getit";

protected:
    void OnPrepare() override;
    void OnBeforeOpen() override;
    void OnBeforeClose() override;
    void OnAfterClose() override;

private:
    void ShowEveryPrizeAhead();
    void Grant(int32_t index);

    Ref<CommonList> m_SkillList;
    List<int32_t> m_Skills;
    std::vector<bool> m_Granted;
};

} // namespace TansyGame
