#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/features/stages/BattleResult.h"
#include "game/tables/SkillRogueGroup.h"
#include "game/units/skills/SkillDefines.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/collections/Queue.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <array>

namespace DBConfig {
class SkillMix;
}

namespace Engine {
class EntityWorld;
}

namespace TansyGame {

/// Whether a skill window is open over the battle.
enum class BattleUIStatus : int32_t {
    Normal = 0,
    RandomSkill = 1,
    OpenSkillBox = 2,
};

/// What the skill pool needs of the hero.
class SkillPoolHero {
public:
    virtual ~SkillPoolHero() = default;

    virtual int32_t level() const = 0;
    /// Every skill that the hero holds, of every kind.
    virtual void GetSkillList(OrvenKit::List<Engine::Shared<ISkill>>& skills) const = 0;
    /// A new skill at `level`, or the next level of one held; `isRootPlayer` lets a row's follower hold it.
    virtual Engine::Shared<ISkill> AddSkill(int32_t group, SkillUseType kind, int32_t level, bool isRootPlayer) = 0;
    virtual void DelSkill(int32_t group, bool withEffects) = 0;
    /// The group of the main weapon's skill.
    virtual int32_t GetMainSkillGroupID() const = 0;
    virtual void ReplaceMainWeaponSkill(int32_t group, bool keepLevel) = 0;
    /// Offers the next level-up if the hero has earned one.
    virtual void CheckLevelUp() = 0;
};

/// What the skill pool needs of the battle that it serves.
class SkillPoolBattle {
public:
    virtual ~SkillPoolBattle() = default;

    virtual int32_t mapId() const = 0;
    virtual int32_t mainWeaponId() const = 0;
    virtual BattleUIStatus curStatus() const = 0;
    virtual void SetCurStatus(BattleUIStatus status) = 0;
    virtual void SetStartUpLevel(int32_t level) = 0;
    virtual void Pause() = 0;
    /// The battle has its result: no skill window opens any more.
    virtual bool hasEnded() const = 0;
    /// Null without a hero.
    virtual SkillPoolHero* player() = 0;
    /// Opens the level-up choice with these groups.
    virtual void ShowSkillChoice(const OrvenKit::List<int32_t>& groups) = 0;
    /// Opens a box: the pool that it was drawn from, the winning index in each successive pool, and the groups shown.
    virtual void ShowSkillBox(const OrvenKit::List<Row<DBConfig::SkillRogueGroup>>& pool,
                              const OrvenKit::List<int32_t>& winningIndexes, const OrvenKit::List<int32_t>& shown) = 0;
};

/// The roguelike skill pool of the current battle: what a level-up offers, what a battle box reveals, and how a picked
/// skill, a super skill among them, reaches the hero. Valid between `Init` and `UnInit`; main thread only.
///
/// Every draw returns the one reused list `m_RandomSkill`: a caller copies it before the next draw.
class SkillHelper final : public OrvenKit::Singleton<SkillHelper> {
public:
    using Pool = DBConfig::SkillRogueGroup::Pool;
    using PoolRows = OrvenKit::List<Row<DBConfig::SkillRogueGroup>>;
    using OwnedSkills = OrvenKit::Dictionary<int32_t, Engine::Shared<ISkill>>;

    static constexpr int32_t SKILL_MAX_COUNT = 6;
    static constexpr int32_t SKILL_PET_MAX_COUNT = 3;
    /// The skills that a level's choice offers, and its reroll.
    static constexpr int32_t kLevelUpChoices = 3;
    /// The most skills that a box draws.
    static constexpr int32_t kMostBoxDraws = 5;
    /// The pool whose rows are offered once every skill is at its top level.
    static constexpr int32_t kFillerRogueGroup = 0;
    static constexpr std::array<int32_t, 3> randomNumPool{1, 3, 5};

    /// Re-rolls of the level-up offer used in this battle.
    int32_t advRefreshCount = 0;
    /// Level-ups offer nothing while this is set.
    bool isSkipSkillLvUp = false;

    /// The battle that the pool serves. Held weakly: a battle that is gone leaves the pool without one.
    void SetBattle(Engine::Weak<SkillPoolBattle> battle) { m_BattleScene = std::move(battle); }

    void Init();
    void UnInit();

    /// The set group when above 0, otherwise the battle map's.
    int32_t skillRogueGroup() const;
    void SetSkillRogueGroup(int32_t group) { m_SkillRogueGroup = group; }

    void ResetSkillPool();
    const Pool& GetValidRogueSkills(int32_t rogueGroup);

    void OnLevelUp();
    void OnGetBattleBox(int32_t boxType);
    /// Gives a box's draw the room of the battle's pool, so that the first box of a fight takes nothing for it.
    void MakeRoomForABox();
    /// The same for a level's choice: the tables of the skills held and the lists that a draw borrows, where the
    /// first choice grew them in its frame, a minute or more into a fight.
    void MakeRoomForAChoice();
    /// More skills of a kind than a hero holds, super skills with the others.
    static constexpr int32_t kMostOwnedOfAKind = 2 * SKILL_MAX_COUNT;
    /// The most rows that a box's pool may hold: the battle's pool whole.
    int32_t boxPoolRoom() const;
    void CheckBattleStatus();

    const OrvenKit::List<int32_t>& RandomBattleSkill(int32_t count);
    /// Null when the box has nothing to show.
    Engine::Shared<OrvenKit::List<int32_t>> GetBattleBoxSkill(PoolRows& pool, OrvenKit::List<int32_t>& winningIndexes,
                                                              int32_t boxType);
    const OrvenKit::List<int32_t>& RandomBattleBoxSkill(int32_t count, const PoolRows& pool,
                                                        OrvenKit::List<int32_t>& indexes);

    Row<DBConfig::SkillMix> GetSkillMixTarget(int32_t mixGroup, Engine::Shared<ISkill>& main,
                                              Engine::Shared<ISkill>& sub) const;
    Engine::Shared<ISkill> GetMainSkill(const DBConfig::SkillMix& mix) const;
    Engine::Shared<ISkill> GetSubSkill(const DBConfig::SkillMix& mix) const;
    /// The pool with the super skills that the hero can mix, and without the skills that mixing them takes. Good
    /// until the next call: the pool is written into one that the helper keeps, with its room.
    const Pool& MixSuperSkill(const Pool& pool) const;
    void GetRandomSkillPool(PoolRows& list) const;
    /// Writes into `kept` what a box may draw: the skills that the hero can still raise, and the super skills that it
    /// may mix.
    void GetOwnerCanLevelUpSkillPool(PoolRows& kept) const;
    Engine::Shared<ISkill> GetOwnerSkilEntityByGroup(int32_t group) const;
    /// Fills `skills` with the hero's skills of that kind that the battle's pool knows.
    void GetOwnerSkillsByType(SkillUseType type, OwnedSkills& skills) const;

    static int32_t GetSkillIndexFromRandomPool(const PoolRows& pool);
    static int32_t GetSkillNum(const OrvenKit::List<int32_t>& list);
    static int32_t GetSkillRandomIndex(int32_t num);
    static int32_t RandmonBoxSkillNum(int32_t maxIndex, int32_t boxType);

    /// Freezes the host's fighting properties on a new skill or missile entity, from which its hits are worked out.
    /// Nothing when either entity is gone.
    static void SetSkillProps(Engine::EntityWorld& manager, Engine::Entity skillEntity, Engine::Entity hostEntity,
                              float damagePre);

    int32_t GetSuperSkillNum() const;
    /// Writes the hero's skill groups, active and passive, and how many of its skills are at their most into the
    /// record that the battle reports with its result.
    void RecordOwnedSkills(BattleResult::Record& record) const;
    /// `SkillUseType::Unknown` when the base pool lacks the group.
    SkillUseType GetUseType(int32_t group) const;
    void AddSkill(int32_t group);

    const OrvenKit::List<int32_t>& randomSkill() const { return m_RandomSkill; }
    bool isAllSkillMax() const { return m_IsAllSkillMax; }

private:
    Engine::Shared<SkillPoolBattle> battle() const { return m_BattleScene.Lock(); }
    void RefreshOwnedSkills();
    template <class T>
    static void ReserveBorrowed(int32_t room);
    /// A box's draw, into the lists given; false when it has nothing to show.
    bool DrawBattleBox(PoolRows& pool, OrvenKit::List<int32_t>& winningIndexes, OrvenKit::List<int32_t>& shown,
                       int32_t boxType);
    bool IsOwnedAtMax(const OwnedSkills& owned, int32_t group) const;
    void ClearQueues();

    Engine::Weak<SkillPoolBattle> m_BattleScene;
    OrvenKit::List<int32_t> m_RandomSkill;
    OwnedSkills m_ActiveSkills;
    OwnedSkills m_PassiveSkills;
    OwnedSkills m_PetSkills;
    Pool m_BaseSkillPool;
    // Kept from one draw to the next, so that a level's choice takes nothing from the heap once warm.
    mutable Pool m_mixed;
    mutable OrvenKit::List<int32_t> m_consumed;
    mutable OrvenKit::List<Row<DBConfig::SkillMix>> m_ownedRecipes;
    // A box's draw, kept in the same way.
    mutable Pool m_boxCandidates;
    mutable OrvenKit::List<Row<DBConfig::SkillMix>> m_recipes;
    PoolRows m_boxCurrent;
    PoolRows m_boxPool;
    OrvenKit::List<int32_t> m_boxWinning;
    OrvenKit::List<int32_t> m_boxShown;
    bool m_IsAllSkillMax = false;
    OrvenKit::Queue<BattleUIStatus> m_BattleStatusQueue;
    OrvenKit::Queue<int32_t> m_BattleBoxQueue;
    int32_t m_SkillRogueGroup = 0;
    std::vector<Engine::Subscription> m_battleSignals;
};

} // namespace TansyGame
