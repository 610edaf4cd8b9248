#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "game/Game.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
class BitmapFont;
}

namespace GOUtility {
class FixedText32;
class GOU_EntityFlutteringTextRenderer;
} // namespace GOUtility

namespace OrvenKit {
class AssetReference;
}

namespace TansyGame {

class ISkill;
struct HurtShown;

/// What a change of the battle's score counts for.
enum class ScoreType : int32_t { kill = 0, Boss = 1, Event = 2, Item = 3, All = 4 };

/// The one road from battle logic to the battle's display: battle code calls these, and the battle window listens to
/// the events. The skill buttons hear only of the hero's own skills. Damage and healing numbers float up from where
/// they happen, drawn from texts cached by their key; the hits of the physics come from the battle's events, which it
/// hears while it lives, and show on the unit that took them. Main thread only.
class BattleUIOpt final : public BehaviourSingleton<BattleUIOpt> {
    ENGINE_TYPE(BattleUIOpt, BehaviourSingleton<BattleUIOpt>);

public:
    static constexpr int32_t FLUTTER_SORTING_ORDER = 100;
    static constexpr const char* DEFAULT_FONT_PATH = "Assets/Resources/UI/BMFonts/Font2/Font2.fontsettings";

    /// Skill id, total, time passed.
    Engine::Event<int32_t, float, float> onFillingBulletAction;
    Engine::Event<int32_t, float, float> onSkillCoolDownAction;
    /// Skill id, bullets in all, bullets left.
    Engine::Event<int32_t, int32_t, int32_t> onMissileEmit;
    /// Warning type, seconds.
    Engine::Event<int32_t, int32_t> onShowWarning;
    /// The entity, its hit points and maximum; both 0 when it died.
    Engine::Event<Entity, float, float> onEntityHpChanged;
    Engine::Event<int32_t> onBossSpawn;
    Engine::Event<int32_t> onBossDead;
    /// The target, its row id, the most arrows of its kind.
    Engine::Event<Entity, int32_t, int32_t> onShowMonsterArrow;
    Engine::Event<Entity, int32_t, int32_t> onShowItemArrow;
    Engine::Event<Entity> onArrowDelete;
    /// The size of the view, whether it goes back to normal, whether it shows.
    Engine::Event<float, bool, bool> onPlayerViewChanged;
    Engine::Event<> onAdItemSkillUse;
    /// The next pre-update after the change.
    Engine::Event<ScoreType, int32_t> onGameScroeChanged;

    /// The instance once something has made it, else null: battle logic that runs without a display (tests, the
    /// server's checks) reports to nobody.
    static Ref<BattleUIOpt> Current() { return valid() ? sharedInstance() : nullptr; }

    /// Finds the scene's floating-text renderer, or makes one, and gives it the battle font.
    void InitFlutteringTextRenderer();
    /// Room for the damage numbers of a crowd of that many, now and for a renderer made later.
    void MakeRoomForTheCrowdsTexts(int32_t crowd);

    /// A floating number near `pos`: value below 0 shows 0, and a large one is cut to "12k" or "3m".
    void ShowHurtHUD(std::string_view prefix, float value, Vector2 pos, Color color, bool criticalHit);

    void ShowFillingUI(const ISkill& skill, int32_t skillId, float total, float dt);
    void HideFillingUI(const ISkill& skill, int32_t id) { ShowFillingUI(skill, id, 0, 0); }
    void ShowCoolingUI(const ISkill& skill, int32_t skillId, float total, float dt);
    void HideCoolingUI(const ISkill& skill, int32_t id) { ShowCoolingUI(skill, id, 0, 0); }
    void ShowMissileCount(const ISkill& skill, int32_t skillId, int32_t total, int32_t count);
    void ShowWarning(int32_t type, int32_t countDown) { onShowWarning.Raise(type, countDown); }

    /// Only for an entity whose health bar is shown.
    void NotifyEntityHpChanged(Entity entity);
    void NotifyEntityDead(Entity entity) { onEntityHpChanged.Raise(entity, 0, 0); }
    void NotifyBossSpawn(int32_t bossId) { onBossSpawn.Raise(bossId); }
    void NotifyBossDead(int32_t bossId) { onBossDead.Raise(bossId); }
    void NotifyShowMonsterArrow(Entity entity, int32_t monsterId, int32_t arrowMax);
    void NotifyShowItemArrow(Entity entity, int32_t itemId, int32_t arrowMax);
    void NotifyArrowTargetDelete(Entity entity) { onArrowDelete.Raise(entity); }
    void NotifyChangePlayerView(float viewSize, bool back, bool show)
    {
        onPlayerViewChanged.Raise(viewSize, back, show);
    }
    void NotifyAdItemSkillUse() { onAdItemSkillUse.Raise(); }
    void NotifyGameScroeChanged(ScoreType type, int32_t addScore);

    /// Like the battle resources' cached load, with a cache of its own.
    HandleRef<AssetReference> TryGetAsset(std::string_view path, const Type& type);
    void ReleaseAssets();

    /// The battle font, loaded on first use; null when the asset is no font.
    Ref<BitmapFont> defaultFont();
    Ref<GOUtility::GOU_EntityFlutteringTextRenderer> textRenderer() const { return m_textRenderer; }
    /// The hero's entity; the null entity without a hero.
    Entity playerEntity() const;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;
    void OnAppQuit() override { ReleaseAssets(); }

private:
    bool IsPlayerSkill(const ISkill& skill) const;
    void OnUnitHurted(HurtShown hurt);
    /// The unit's own hurt effect, a monster's looks, and the effect of the skill's hit.
    void ShowHurtLooks(const HurtShown& hurt);
    /// A white flash and a squash that springs back.
    void ShowMonsterHurtLooks(Entity monster);

    Dictionary<std::string, HandleRef<AssetReference>> m_AssetCatch;
    Ref<GOUtility::GOU_EntityFlutteringTextRenderer> m_textRenderer;
    int32_t m_crowdOfTexts = 0;
    Ref<BitmapFont> m_defaultFont;
};

/// The small pieces of the floating numbers: their jitter, and the key and text of a number.
namespace FTextHelper {

/// Moves each coordinate by [-0.2, 0.2), from a generator of its own that is seeded once for the run.
Vector2 RandomOffset(Vector2 pos);
/// 2 for a prefix that starts with "+", 1 for "-", 0 otherwise.
int32_t FixPrefix(std::string_view prefix);
/// The key that tells this text apart from every other: the number part, its "k" or "m" form, the prefix and the
/// critical mark. `data` is the cached text when there is one.
bool TryGet(std::string_view prefix, int64_t value, bool critical, GOUtility::FixedText32& data, bool sweep,
            int32_t& key);
int32_t Key(std::string_view prefix, int64_t value, bool critical);
/// The text shown: the critical mark (a grave accent), the prefix and at most four characters of number.
std::string Text(std::string_view prefix, int64_t value, bool critical);

} // namespace FTextHelper

} // namespace TansyGame
