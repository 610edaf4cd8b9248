#pragma once

#include "engine/ui/Widget.h"
#include "game/Game.h"

namespace Engine {
class Image;
}

namespace TansyGame {

class BattlePauseSkillItem;
class UIText;

/// One prize of a box, or one skill of a stage's introduction: the skill with its stars, name and description.
class BoxSkillDetailItem final : public Widget {
    ENGINE_TYPE(BoxSkillDetailItem, Widget);

public:
    void SetData(int32_t skillGroup);
    /// The group at a level, whether the hero holds it or not.
    void Show(int32_t skillGroup, int32_t level);
    /// Keeps for `owner` the backgrounds that an entry shows, which the pictures' sweep lets go of while no entry shows
    /// them: a chest's prizes, minutes into a fight, loaded the one that the entries shown ahead had left.
    static void KeepPictures(Ref<Engine::Object> owner);
    /// Where an effect over the entry plays: on the skill's picture, drawn before the name and the description so that
    /// they read through it.
    Ref<Transform> effectAnchor() const;

private:
    void ShowTexts(int32_t skillGroup, int32_t level);

    Ref<BattlePauseSkillItem> m_skillInfo;
    Ref<UIText> m_txtSkillName;
    Ref<UIText> m_txtSkillDesc;
    Ref<Image> m_SkillBg;
};

} // namespace TansyGame
