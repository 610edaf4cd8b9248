/*
 * Runs two guides in turn and stores for each user, in the local preferences, that a guide is
 * done. ShowGuid picks the guide: the control guide comes first and holds the battle, and
 * OnClickGuidBtn marks it done, moves on to the experience guide and releases the battle. Listen
 * prepares the experience guide's key and subscribes to level-ups, the first of which ends that
 * guide through OnLevelUp.
 */
#include "game/ui/battle/hud/BattleGuides.h"

#include "engine/core/Service.h"
#include "engine/platform/Preferences.h"
#include "game/battle/session/BattleScene.h"
#include "game/net/NetShell.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/ui/UI.h"
#include "kit/core/locale/LocalPrefs.h"

namespace TansyGame {

namespace {

constexpr std::string_view kControlGuideKey = "player_controll_guid_{0}";
constexpr std::string_view kExpGuideKey = "player_exp_guid_{0}";

bool Done(const std::string& key)
{
    // A missing key reads as 0, so a guide counts as not done until 1 is stored.
    return OrvenKit::LocalPrefs::GetInt(key, 0) == 1;
}

std::string UserId()
{
    const std::string user = NetShell::current().userId();
    // An empty id becomes "0", which gives keys such as "player_exp_guid_0".
    return user.empty() ? "0" : user;
}

} // namespace

ENGINE_REGISTER(BattleGuides)
{
    ENGINE_FIELDS(m_expGuid, m_controllGuid, m_controllGuidBtn);
}

void BattleGuides::Awake()
{
    UIExtension::OnClickSet(m_controllGuidBtn, {this, &BattleGuides::OnClickGuidBtn});
    ShowGuid();
}

void BattleGuides::Listen(UIWindow& window)
{
    if (!m_levelUpHeard) {
        // Comes before the subscription, because OnLevelUp writes under the key that this call
        // makes.
        PrepareExpGuide();
        window.WhileOpen(Sig().Battle.LevelUp.Subscribe(this, &BattleGuides::OnLevelUp));
    }
}

std::string BattleGuides::GetControllGuidKey()
{
    return StringUtils::Format(kControlGuideKey, UserId());
}

std::string BattleGuides::GetExpGuidKey()
{
    return StringUtils::Format(kExpGuideKey, UserId());
}

void BattleGuides::ShowGuid()
{
    const Ref<BattleScene> scene = BattleScene::TryGet();
    // Without a battle or its arguments the map cannot be told, and the guides may show; only a
    // known other map rules them out.
    const bool guided = !scene || !scene->battleArgs() || scene->battleArgs()->mapId == kGuidedMap;
    if (!guided) {
        m_controllGuid->SetActive(false);
        m_expGuid->SetActive(false);
        return;
    }
    const bool control = !Done(GetControllGuidKey());
    m_controllGuid->SetActive(control);
    if (control) {
        // One guide at a time: the experience guide waits for the tap on the control guide.
        m_expGuid->SetActive(false);
        // The battle starts later than this window: a pause alone would end with the start.
        if (scene) {
            scene->Hold();
        }
        return;
    }
    m_expGuid->SetActive(!Done(GetExpGuidKey()));
}

void BattleGuides::OnClickGuidBtn()
{
    m_controllGuid->SetActive(false);
    // Stored at the tap, so a battle left before it shows the control guide again next time.
    OrvenKit::LocalPrefs::SetInt(GetControllGuidKey(), 1);
    m_expGuid->SetActive(!Done(GetExpGuidKey()));
    if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
        // Ends the hold that ShowGuid placed on the battle.
        scene->Release();
        scene->PostLevelGAStar(BattleScene::LevelType::Start, 1);
    }
}

void BattleGuides::PrepareExpGuide()
{
    m_expGuideKey = GetExpGuidKey();
    // A guide already done is not written for again by this class's start-up, so its key needs no
    // room.
    if (!Done(m_expGuideKey)) {
        Engine::Service<Engine::Preferences>().MakeRoom(m_expGuideKey, 0);
    }
}

void BattleGuides::OnLevelUp()
{
    // The first level-up ends the guide; the window hears the others until it closes.
    if (m_levelUpHeard) {
        return;
    }
    m_expGuid->SetActive(false);
    OrvenKit::LocalPrefs::SetInt(m_expGuideKey, 1);
    m_levelUpHeard = true;
}

} // namespace TansyGame
