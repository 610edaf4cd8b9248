/*
 * Plays a group of dialogue lines one after another, on a left and a right side that share one
 * text box. The window owns the lines in m_dailogPool, and each DailogStage keeps a plain pointer
 * to the line it showed last. A tap leads through DoNext, which takes the current line down with
 * Back and waits for its exit, to ShowNext, which hands the next line to the stage of its side.
 * After the last line the window closes itself, and Clear then runs the action given on opening.
 * Guides are held back meanwhile.
 */
#include "game/ui/shell/NarrativeWindow.h"

#include "engine/animation/Tween.h"
#include "engine/core/Time.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/GuideSystem.h"
#include "game/tables/Language.h"
#include "game/tables/Show.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/UIColorEffect.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/records/AssetReference.h"
#include "kit/core/services/DeferredActionQueue.h"

namespace TansyGame {

namespace {

/// A tap sooner than this after the last one is ignored.
constexpr float kNextCd = 0.6F;
// Figures grow from this share of their size when they enter, and one kind of exit shrinks them to
// it.
constexpr float kPopScale = 0.8F;

} // namespace

// -- A line ----------------------------------------------------------------------------------------------------------

Dailog::Dailog(Row<DBConfig::Show> cfg) : m_cfg(cfg), m_type(cfg->Side != 0 ? StageType::Right : StageType::Left) {}

Dailog::~Dailog()
{
    Dispose();
}

// Called as the line goes on stage, so a figure is loaded only when it is needed; a second call
// returns at once. A line without ShowRoleImg has no figure, which is why the other methods test
// m_role and m_roleCanvas.
void Dailog::Init()
{
    if (m_role || m_cfg->ShowRoleImg.empty()) {
        return;
    }
    m_objRefer = AssetLoader::LoadGeneric(m_cfg->ShowRoleImg, &TypeOf<SceneObject>());
    const Ref<SceneObject> source = m_objRefer ? m_objRefer->As<SceneObject>() : nullptr;
    if (!source) {
        return;
    }
    m_role = source->CloneUnder(nullptr);
    m_roleCanvas = m_role->GetComponent<CanvasGroup>();
    if (!m_roleCanvas) {
        m_roleCanvas = m_role->AddComponent<CanvasGroup>();
    }
    // The figure starts transparent, and DoInAction makes it visible.
    m_roleCanvas->SetAlpha(0);
    m_body = m_role->transform()->Find("body");
    if (m_body) {
        for (const Ref<UIColorEffect> effect : m_body->sceneObject()->GetComponentsInChildren<UIColorEffect>()) {
            effect->SetColorFactor(0);
            m_bodyEffects.push_back(effect);
        }
    }
    // The emoji is hidden first and kept in m_emoji only when the line has a face image, so
    // DoInAction cannot bring up an empty one.
    if (const Ref<Transform> emoji = m_role->transform()->Find("emoji")) {
        emoji->sceneObject()->SetActive(false);
        if (!m_cfg->ShowFaceImg.empty()) {
            m_emoji = emoji->sceneObject();
            if (const Ref<Transform> face = emoji->Find("type")) {
                CommonUtils::SetSpriteByConfigPath(face->GetComponent<Image>(), m_cfg->ShowFaceImg);
            }
        }
    }
}

// The figure's present scale is where the tween ends, so a mirrored figure stays mirrored: with x
// at -1 it starts at -0.8 and grows back to -1. Keep plays no tween, and its fade of 0 shows the
// figure at once.
void Dailog::DoInAction(ShowInType showType)
{
    if (m_emoji && !m_emoji->activeSelf()) {
        m_emoji->SetActive(true);
    }
    if (m_role) {
        const Ref<Transform> figure = m_role->transform();
        const Vector3 scale = figure->localScale();
        float fade = 0;
        if (showType == ShowInType::BackToFront) {
            figure->SetLocalScale(scale * kPopScale);
            Tween::Scale(figure, scale, 0.2F).SetEase(Ease::Linear);
            fade = 0.2F;
        } else if (showType == ShowInType::FirstIn) {
            figure->SetLocalScale(scale * kPopScale);
            Tween::Scale(figure, scale, 0.5F).SetEase(Ease::OutElastic);
            fade = 0.5F;
        }
        SetRoleVisible(true, fade);
    }
    SetBodyColorEffect(0);
}

// Returns the seconds that DoNext waits before the next line: an OutActionTime of 500 gives 0.5.
// Type 0 leaves the figure as it is, type 2 sets it back with a colour effect and a smaller scale,
// and other types fade it out over that time.
float Dailog::DoOutAction()
{
    if (m_emoji && m_emoji->activeSelf()) {
        m_emoji->SetActive(false);
    }
    const float seconds = static_cast<float>(m_cfg->OutActionTime) / 1000;
    switch (m_cfg->OutActionType) {
    case 0:
        SetRoleVisible(true, 0);
        SetBodyColorEffect(0);
        break;
    case 2:
        SetRoleVisible(true, 0);
        SetBodyColorEffect(0.5F);
        if (m_role) {
            const Ref<Transform> figure = m_role->transform();
            Tween::Scale(figure, figure->localScale() * kPopScale, 0.2F).SetEase(Ease::Linear);
        }
        break;
    default:
        SetRoleVisible(false, seconds);
        break;
    }
    return seconds;
}

void Dailog::SetRoleVisible(bool visible, float time)
{
    if (!m_roleCanvas) {
        return;
    }
    const float alpha = visible ? 1.0F : 0.0F;
    if (time > 0) {
        // The tween holds the canvas and not this line, so its callback does not depend on the
        // Dailog still existing. Starting at the present alpha avoids a jump when an earlier fade
        // was cut short.
        const Ref<CanvasGroup> canvas = m_roleCanvas;
        Tween::Between(canvas, canvas->alpha(), alpha, time, [canvas](float a) { canvas->SetAlpha(a); });
    } else {
        m_roleCanvas->SetAlpha(alpha);
    }
}

void Dailog::SetBodyColorEffect(float value)
{
    for (const Ref<UIColorEffect> effect : m_bodyEffects) {
        if (effect) {
            effect->SetColorFactor(value);
        }
    }
}

void Dailog::Hide()
{
    if (m_emoji && m_emoji->activeSelf()) {
        m_emoji->SetActive(false);
    }
    if (m_role && m_role->activeSelf()) {
        m_role->SetActive(false);
    }
}

// Also run by the destructor. The exchange keeps the figure from being destroyed twice, and the
// figure goes before the handle of the asset it was cloned from.
void Dailog::Dispose()
{
    if (const Ref<SceneObject> role = std::exchange(m_role, nullptr)) {
        Destroy(role);
    }
    AssetLoader::ReleaseAssetHandle(m_objRefer);
}

// -- A side ----------------------------------------------------------------------------------------------------------

DailogStage::DailogStage(Parts parts, StageType type) : m_parts(std::move(parts)), m_type(type)
{
    m_parts.content->SetText("");
    m_parts.name->SetText("");
    m_parts.arrow->SetAlpha(0);
}

void DailogStage::Show(Dailog& line, StageType lastType)
{
    // An InActionType of 0 hides this side's previous figure; with other values it stays beneath
    // the new one.
    if (line.cfg().InActionType == 0) {
        Clear();
    }
    if (line.cfg().ShowItemImg.empty()) {
        m_parts.showItemBg->SetActive(false);
    } else {
        m_parts.showItemBg->SetActive(true);
        CommonUtils::SetSpriteByConfigPath(m_parts.showItem, line.cfg().ShowItemImg);
    }
    // Must be asked before SetToStage, which makes the new line the current one; afterwards the
    // comparison would find the same image every time.
    const bool fresh = CheckShow(line);
    SetToStage(line);
    m_parts.arrow->SetAlpha(1);
    // A line on the same side as the last one just appears. After a change of side, a new image
    // enters as FirstIn and the side's former image as BackToFront. For left A, right B, left A
    // the kinds are FirstIn, FirstIn, BackToFront.
    const ShowInType kind = lastType == line.stagetype() ? ShowInType::Keep
                            : fresh                      ? ShowInType::FirstIn
                                                         : ShowInType::BackToFront;
    line.DoInAction(kind);
    const Ref<Transform> box = m_parts.contentNode;
    box->SetLocalScale({0.9F, 0.9F, 0.9F});
    Tween::Scale(box, {1, 1, 1}, 0.5F).SetEase(Ease::OutElastic);
}

bool DailogStage::CheckShow(const Dailog& line) const
{
    // A side that has shown nothing yet counts as fresh.
    return m_dailog == nullptr || m_dailog->cfg().ShowRoleImg != line.cfg().ShowRoleImg;
}

void DailogStage::SetToStage(Dailog& line)
{
    line.Init();
    if (const Ref<SceneObject> role = line.role()) {
        const Ref<Transform> figure = role->transform();
        figure->SetParent(m_parts.rolesNode, KeepWorld::No);
        role->SetActive(true);
        if (const Ref<RectTransform> rect = figure.As<RectTransform>()) {
            rect->SetAnchoredPosition({0, 0});
            figure->SetLocalScale({1, 1, 1});
            figure->SetLocalRotation(Quaternion::Identity());
        }
        // Figures on the right are mirrored by turning the x scale round, from 1 to -1. This comes
        // after the reset to 1 above, which would undo it.
        if (m_type == StageType::Right) {
            Vector3 scale = figure->localScale();
            scale.x = -scale.x;
            figure->SetLocalScale(scale);
        }
    }
    // Only a pointer: the line belongs to the window's pool and has to live as long as this stage
    // uses it.
    m_dailog = &line;
    m_parts.name->SetText(DBConfig::Language::GetString(line.cfg().ShowRoleName));
    m_parts.content->SetText(DBConfig::Language::GetString(line.cfg().ShowContent));
}

// Takes down the text, arrow and item of this side and returns how long the figure's exit lasts,
// or 0 when no line was shown.
float DailogStage::Back()
{
    m_parts.content->SetText("");
    m_parts.arrow->SetAlpha(0);
    m_parts.showItemBg->SetActive(false);
    return m_dailog != nullptr ? m_dailog->DoOutAction() : 0;
}

void DailogStage::Clear()
{
    m_parts.showItemBg->SetActive(false);
    if (m_dailog != nullptr) {
        m_dailog->Hide();
    }
}

// -- The window ------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(NarrativeWindow)
{
    ENGINE_FIELDS(m_nextDailogBtn, m_skipBtn, m_left_roles_node, m_right_roles_node, m_showItemIcon, m_showItemBg,
                  m_contentNode, m_contentArrowLeft, m_contentArrowRight, m_contentLeftName, m_contentRightName,
                  m_content);
}

void NarrativeWindow::OnAwake()
{
    UIExtension::OnClickSet(m_nextDailogBtn, {this, &NarrativeWindow::OnClickNaxt});
    UIExtension::OnClickSet(m_skipBtn, {this, &NarrativeWindow::CloseWindow});
}

void NarrativeWindow::OnBeforeOpen()
{
    m_groupId = GetArg<int32_t>(0);
    m_narrativeDoneAction = GetArg<Delegate<>>(1);
    InitNarrative(m_groupId);
    GuideSystem& guides = GuideSystem::sharedInstance();
    guides.SetIsOn(false);
    guides.isGuiding = true;
}

void NarrativeWindow::InitNarrative(int32_t group)
{
    // The lines are held by unique_ptr, so the pointers kept by the stages stay valid even if the
    // vector grows past its reserve.
    m_dailogPool.clear();
    m_dailogPool.reserve(20);
    m_leftStage =
        std::make_unique<DailogStage>(DailogStage::Parts{m_left_roles_node, m_contentArrowLeft, m_contentLeftName,
                                                         m_contentNode, m_content, m_showItemIcon, m_showItemBg},
                                      StageType::Left);
    m_rightStage =
        std::make_unique<DailogStage>(DailogStage::Parts{m_right_roles_node, m_contentArrowRight, m_contentRightName,
                                                         m_contentNode, m_content, m_showItemIcon, m_showItemBg},
                                      StageType::Right);
    m_currentIndex = -1;
    for (const Row<DBConfig::Show>& row : DBConfig::Show::GetListWithGroup(group)) {
        m_dailogPool.push_back(std::make_unique<Dailog>(row));
    }
    // Unknown equals neither side, so the first line gets its entry animation.
    ShowNext(StageType::Unknown);
}

DailogStage& NarrativeWindow::GetStage(StageType type)
{
    return type == StageType::Left ? *m_leftStage : *m_rightStage;
}

// Null before the first line and after the last, which is how ShowNext notices the end.
Dailog* NarrativeWindow::currentDailog() const
{
    return m_currentIndex >= 0 && m_currentIndex < count() ? m_dailogPool[m_currentIndex].get() : nullptr;
}

void NarrativeWindow::OnClickNaxt()
{
    if (m_nextCd > 0) {
        return;
    }
    m_nextCd = kNextCd;
    DoNext();
}

// Runs the tap's waiting time down; OnClickNaxt accepts a tap again once it is at 0 or below.
void NarrativeWindow::OnFixedStep()
{
    if (m_nextCd > 0) {
        m_nextCd -= Time::fixedDelta();
    }
}

// With an exit time the next line is posted for later, so that the old figure can leave first;
// without one it follows at once. The side is passed along because ShowNext has by then moved on
// from the old line.
void NarrativeWindow::DoNext()
{
    StageType lastType = StageType::Unknown;
    if (Dailog* line = currentDailog()) {
        lastType = line->stagetype();
        const float wait = GetStage(lastType).Back();
        if (wait > 0) {
            OrvenKit::DeferredActionQueue::PostSmoothAction(
                this,
                [this, lastType] {
                    ShowNext(lastType);
                    return true;
                },
                wait, 0.2F, OrvenKit::UpdateType::LateUpdate);
            return;
        }
    }
    ShowNext(lastType);
}

void NarrativeWindow::ShowNext(StageType lastType)
{
    ++m_currentIndex;
    if (Dailog* line = currentDailog()) {
        GetStage(line->stagetype()).Show(*line, lastType);
    } else {
        CloseWindow();
    }
}

// The close is posted rather than done here. A group without lines gets here from within
// OnBeforeOpen, and the window should not close in the middle of its own opening.
void NarrativeWindow::CloseWindow()
{
    OrvenKit::DeferredActionQueue::PostAction(
        this,
        [this] {
            Close();
            return true;
        },
        0, OrvenKit::UpdateType::LateUpdate);
}

// The stages are cleared first, since they reach into the pool through their pointers, and the
// pool is emptied after them. Both OnAfterClose and OnDispose come here; the exchange makes sure
// that the action runs only once, after everything else is gone.
void NarrativeWindow::Clear()
{
    if (m_leftStage) {
        m_leftStage->Clear();
    }
    if (m_rightStage) {
        m_rightStage->Clear();
    }
    m_leftStage.reset();
    m_rightStage.reset();
    m_dailogPool.clear();
    if (const Delegate<> done = std::exchange(m_narrativeDoneAction, Delegate<>{})) {
        done();
    }
}

void NarrativeWindow::OnAfterClose()
{
    Clear();
    GuideSystem& guides = GuideSystem::sharedInstance();
    guides.isGuiding = false;
    // When a battle is being entered the guides stay off here.
    if (!NetStage::sharedInstance().isEnterBattle) {
        guides.SetIsOn(true);
    }
}

void NarrativeWindow::OnDispose()
{
    Clear();
}

} // namespace TansyGame
