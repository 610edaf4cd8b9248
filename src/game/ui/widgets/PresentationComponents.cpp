/*
 * Holds small, independent behaviours that react to engine callbacks: scaling on press or to the
 * screen, showing a camera in an image, passing on animation events, drifting a button, opening
 * help, matching a text, and filling a leader entry or a command row. They share no state with
 * each other. Those that hold a tween or a borrowed texture let go of it when they are torn down
 * or disabled, and the entries filled from data keep it in members that their control handlers
 * read later.
 */
#include "game/ui/widgets/PresentationComponents.h"

#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/textures/RenderTexture.h"
#include "engine/ui/controls/InputField.h"
#include "game/features/growth/MasterData.h"
#include "game/features/lobby/NetGM.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/features/stages/BattleArgs.h"
#include "game/net/NetShell.h"
#include "game/signals/EffectSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Gm.h"
#include "game/tables/Help.h"
#include "game/tables/Language.h"
#include "game/tables/LeaderMain.h"
#include "game/tables/Maps.h"
#include "game/tables/Role.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/UIValues.h"

#include <random>
#include <utility>

namespace TansyGame {

namespace {

/// The reference shape, width over height: 6:13.
constexpr float kReferenceAspect = 0.46153846F;

/// The commands that the client knows, named in the player's language; the table names the others once for all.
constexpr std::pair<int32_t, int32_t> kCommandTexts[] = {
    {101, 3600055}, {102, 3600056}, {OrderNode::kTestBattle, 3600057}};

// An id outside the short list above falls back to the name in its own table row.
std::string CommandName(const DBConfig::Gm& row)
{
    for (const auto& [command, textId] : kCommandTexts) {
        if (row.id == command) {
            return DBConfig::Language::GetString(textId);
        }
    }
    return std::string(row.Name);
}

} // namespace

// -- Press feedback --------------------------------------------------------------------------------------------------

ENGINE_REGISTER(ButtonClickAnima)
{
    ENGINE_FIELDS(m_ButtonScale);
}

void ButtonClickAnima::OnCreate()
{
    // The resting scale is captured once, before any press, and every release returns to it.
    m_LocalScale = transform()->localScale();
    m_Btn = GetComponent<Button>();
}

// False as well for an object without a Button, which then ignores presses.
bool ButtonClickAnima::Moves() const
{
    return m_Btn && m_Btn->interactable();
}

void ButtonClickAnima::OnPointerDown(const PointerEvent&)
{
    if (!Moves()) {
        return;
    }
    m_Tween.Kill();
    // The target comes from the scale at this moment, which may be partway through a return: at
    // 0.9 with a factor of 0.7 it is 0.63.
    m_Tween = Tween::Scale(transform(), transform()->localScale() * m_ButtonScale, 0.2F);
}

void ButtonClickAnima::OnPointerUp(const PointerEvent&)
{
    if (!Moves()) {
        return;
    }
    m_Tween.Kill();
    // Going back to the stored scale rather than undoing the factor keeps quick repeated presses
    // from adding up.
    m_Tween = Tween::Scale(transform(), m_LocalScale, 0.1F);
}

void ButtonClickAnima::OnTeardown()
{
    // A running tween would go on driving the transform of an object that is being torn down.
    m_Tween.Kill();
}

// -- Scaling to the screen -------------------------------------------------------------------------------------------

ENGINE_REGISTER(CustomUIScaler)
{
    ENGINE_FIELDS(m_MaximumScale);
}

float CustomUIScaler::Factor(Vector2 screen, float maximumScale)
{
    // A screen without height has no aspect, so the cap is used and the division is avoided.
    if (screen.y <= 0) {
        return maximumScale;
    }
    // 1080 by 2400 is 0.45, and 0.45 / 0.4615 gives about 0.975. 1080 by 1920 gives about 1.22,
    // which a cap of 1 cuts to 1.
    return std::min(maximumScale, screen.x / screen.y / kReferenceAspect);
}

void CustomUIScaler::OnCreate()
{
    m_SelfScale = transform()->localScale();
}

void CustomUIScaler::OnEnabled()
{
    // Computed from the scale stored at creation and not from the current one, so enabling the
    // object again does not multiply the factor twice.
    transform()->SetLocalScale(
        m_SelfScale *
        Factor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, m_MaximumScale));
}

// -- A camera in a picture -------------------------------------------------------------------------------------------

ENGINE_REGISTER(RenderTextureHelper)
{
    ENGINE_FIELDS(m_RawImage, m_EffectCamera, m_RenderTextSize);
}

void RenderTextureHelper::OnFirstFrame()
{
    // Both ends are needed; with either missing nothing is borrowed, and teardown finds no texture
    // to return.
    if (!m_RawImage || !m_EffectCamera) {
        return;
    }
    // The texture is on loan from here until OnTeardown gives it back.
    m_texture =
        RenderTexture::Borrow(static_cast<int32_t>(m_RenderTextSize.x), static_cast<int32_t>(m_RenderTextSize.y));
    m_RawImage->SetTexture(m_texture);
    m_EffectCamera->SetTargetTexture(m_texture);
}

void RenderTextureHelper::OnTeardown()
{
    // The image and the camera let go of the texture before it is returned, so neither goes on
    // using one that may be lent to somebody else. Each is checked because either may be unset.
    if (m_RawImage) {
        m_RawImage->SetTexture(nullptr);
    }
    if (m_EffectCamera) {
        m_EffectCamera->SetTargetTexture(nullptr);
    }
    if (m_texture) {
        // The exchange empties the member in the same step, so a second teardown could not give
        // the texture back twice.
        RenderTexture::GiveBack(std::exchange(m_texture, nullptr));
    }
    m_RawImage = nullptr;
    m_EffectCamera = nullptr;
}

// -- Animation events ------------------------------------------------------------------------------------------------

ENGINE_REGISTER(AnimationEventHelper)
{
    type.Method("GachaOpenBox", &AnimationEventHelper::GachaOpenBox);
    type.Method("BattleOpenSkillBox", &AnimationEventHelper::BattleOpenSkillBox);
}

void AnimationEventHelper::GachaOpenBox()
{
    // Both events raise the same signal, so a listener cannot tell from it which box was opened.
    Sig().Effect.EffectShowEnd.Raise();
}

void AnimationEventHelper::BattleOpenSkillBox()
{
    Sig().Effect.EffectShowEnd.Raise();
}

// -- Advert marks ----------------------------------------------------------------------------------------------------

ENGINE_REGISTER(AdvIconController)
{
    ENGINE_FIELDS(m_AdvIcon);
}

void AdvIconController::OnEnabled()
{
    // Checked on each enabling; a player who gains the status while this is enabled loses the mark
    // at the next one.
    if (m_AdvIcon && CommonUtils::IsVIP()) {
        m_AdvIcon->SetActive(false);
    }
}

// -- A floating menu button ------------------------------------------------------------------------------------------

ENGINE_REGISTER(FloatageMenu)
{
    ENGINE_FIELDS(m_Duration);
}

// Each call advances the counter, so calling it just to look would skip an edge. From the initial
// 0 it gives 1, 2, 3, then 0 again.
int32_t FloatageMenu::GetIndex()
{
    m_LastIndex = m_LastIndex + 1 > 3 ? 0 : m_LastIndex + 1;
    return m_LastIndex;
}

void FloatageMenu::StartAnima()
{
    // Indexed by GetIndex, whose results stay within 0 to 3: left, bottom, right, top.
    static constexpr Vector2 kDir[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    const Ref<RectTransform> self = transform().As<RectTransform>();
    const Ref<RectTransform> parent = self ? transform()->parent().As<RectTransform>() : nullptr;
    if (!parent) {
        return;
    }
    const Vector2 size = parent->rect().size();
    const int32_t index = GetIndex();
    // One generator serves every instance, seeded at the first use.
    static std::mt19937 random(std::random_device{}());
    const auto along = [](float extent) {
        return std::uniform_real_distribution<float>(-extent / 2, extent / 2)(random);
    };
    // The axis that the direction leaves at 0 gets a random place along the edge. In a parent 400
    // by 800, index 1 gives (0, -400), and x then becomes something between -200 and 200.
    Vector2 target{size.x * kDir[index].x * 0.5F, size.y * kDir[index].y * 0.5F};
    if (target.x == 0) {
        target.x = along(size.x);
    }
    if (target.y == 0) {
        target.y = along(size.y);
    }
    m_Tween.Kill();
    const float halfWidth = size.x / 2;
    // m_Duration is the time for half the parent's width, so the speed stays the same on every
    // leg: with a width of 400 and 2 seconds, a leg of 500 takes 5.
    const float duration = halfWidth > 0 ? m_Duration * Distance(self->anchoredPosition(), target) / halfWidth : 0;
    // Completion starts the next leg, so one call to StartAnima drifts until OnDisabled kills the
    // tween. Enabling the object again does not resume it; StartAnima has to be called anew.
    m_Tween = Tween::Between(self, self->anchoredPosition(), target, duration,
                             [self](Vector2 position) { self->SetAnchoredPosition(position); })
                  .SetEase(Ease::Linear)
                  .OnComplete([this] { StartAnima(); });
}

void FloatageMenu::OnDisabled()
{
    m_Tween.Kill();
    m_Tween = {};
}

// -- Help ------------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(HelpBtnComponent)
{
    ENGINE_FIELDS(m_cfgId);
}

void HelpBtnComponent::OnCreate()
{
    UIExtension::OnClickSet(GetComponent<Button>(), [this] {
        const Ref<WindowsManager> manager = CommonUtils::GetWindowManager();
        // Looked up on each press, so an id changed after creation counts. An id of 0 or one
        // without a row in the table does nothing.
        if (m_cfgId > 0 && DBConfig::Help::Get(m_cfgId) && manager) {
            manager->Open(WindowIDsStatic::StatementWindow(), m_cfgId);
        }
    });
}

// -- A switch on a text ----------------------------------------------------------------------------------------------

ENGINE_REGISTER(GOA_StringCompareChoiceCall::StringCompareCall)
{
    type.Field("m_value", &GOA_StringCompareChoiceCall::StringCompareCall::m_value);
    type.Field("m_targetMethod", &GOA_StringCompareChoiceCall::StringCompareCall::m_targetMethod);
}

ENGINE_REGISTER(GOA_StringCompareChoiceCall)
{
    ENGINE_FIELDS(m_ignoreCase, m_targetCallList);
}

// The first match wins and later entries with the same value are never reached. An empty text
// returns early, so an entry authored with an empty value cannot be chosen by it.
void GOA_StringCompareChoiceCall::Call(std::string_view value)
{
    if (value.empty()) {
        return;
    }
    for (const StringCompareCall& call : m_targetCallList) {
        const bool matches = m_ignoreCase ? Text::EqualsIgnoreCase(call.m_value, value) : call.m_value == value;
        if (matches) {
            Guard([&] { sceneObject()->SendMessage(call.m_targetMethod); });
            return;
        }
    }
}

// -- A leader of a list ----------------------------------------------------------------------------------------------

ENGINE_REGISTER(MasterInfo)
{
    ENGINE_FIELDS(m_role_icon, m_lockGo, m_toggle, m_follow);
}

void MasterInfo::SetInfo(Shared<MasterData> data, Action action)
{
    // Stored before the handler is bound, which reads both members when it fires rather than
    // holding copies.
    m_data = std::move(data);
    m_action = std::move(action);
    if (!m_data) {
        return;
    }
    m_follow->SetActive(m_data->isFollowed());
    m_lockGo->SetActive(!m_data->IsUnlock());
    // Two lookups lead to the picture: the leader's row names a role, and the role's row holds the
    // icon path.
    if (const Row<DBConfig::LeaderMain> leader = DBConfig::LeaderMain::Get(m_data->id())) {
        if (const Row<DBConfig::Role> role = DBConfig::Role::Get(leader->RoleId)) {
            CommonUtils::SetSpriteByConfigPath(m_role_icon, role->HeadIcon);
        }
    }
    UIExtension::OnValueChangeSet(m_toggle, [this](bool isOn) {
        // Only switching on is reported, so the entry that loses the selection stays silent.
        if (isOn && m_action) {
            m_action(m_data);
        }
    });
}

// -- A game master's command -----------------------------------------------------------------------------------------

ENGINE_REGISTER(OrderNode)
{
    ENGINE_FIELDS(text, field, sure, content);
}

void OrderNode::SetData(Row<DBConfig::Gm> row)
{
    m_Data = row;
    if (!row) {
        return;
    }
    text->SetText(CommandName(*row));
    field->SetText(row->DefaultValue);
    // Set directly as well, since the copy from field to content depends on the subscription that
    // OnEnabled makes, which may not exist yet.
    content->SetText(row->DefaultValue);
    UIExtension::OnClickSet(sure, {this, &OrderNode::Run});
}

void OrderNode::OnEnabled()
{
    if (field) {
        // Mirrors what is typed into content, which is the text that Run reads; the field itself
        // is not read there.
        WhileEnabled(field->onValueChanged.Subscribe([this](const std::string& value) { content->SetText(value); }));
    }
}

void OrderNode::Run()
{
    if (!m_Data) {
        return;
    }
    if (m_Data->id == kTestBattle) {
        // Text that is no number, or a number without a row in Maps, starts nothing. The return
        // below still applies, so this command is never sent as an order.
        const std::optional<int32_t> mapId = UIValues::ReadInteger(content->text());
        if (mapId && DBConfig::Maps::Get(*mapId)) {
            // The command window makes way for the battle it starts, whose HUD has tools of its own.
            WindowIDsStaticCache::SafeCloseWindow(WindowIDsStatic::GmWindow());
            NetShell::current().ChangeStateToBattle(MakeShared<BattleArgs>(BattleArgs::Type::GMTest, *mapId));
        }
        return;
    }
    // The order carries the row's Type, not its id.
    NetGM::sharedInstance().SendOrder(m_Data->Type, content->text());
}

} // namespace TansyGame
