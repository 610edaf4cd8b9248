#pragma once

#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"

namespace Engine {
class Image;
}

namespace TansyGame {

class CommonList;
class PartnerData;
class UIText;

/// A partner's small portrait in a list to choose from: its head, level, the stars of its block of five, its first
/// skill, and marks of selection and of a lock.
class PartnerHeadItem final : public Widget {
    ENGINE_TYPE(PartnerHeadItem, Widget);

public:
    static constexpr int32_t kStarsABlock = 5;

    /// Shows nothing for a partner without a record.
    void SetInfo(int32_t partnerId, bool isSelect, bool isLock);
    void Select(bool isSelect);

private:
    Ref<Image> m_role_icon;
    Ref<UIText> m_role_lv_text;
    Ref<CommonList> m_starList;
    Ref<SceneObject> m_skill_bg;
    Ref<Image> m_skill_icon;
    Ref<Image> m_skill_tag;
    Ref<SceneObject> m_selected;
    Ref<SceneObject> m_lockGo;

    Shared<PartnerData> m_data;
    int32_t m_curStar = 0;
    int32_t m_startStar = 0;
};

} // namespace TansyGame
