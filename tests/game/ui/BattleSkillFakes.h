/*
 * Stands in for the battle, its hero and the hero's skills behind the skill pool's interfaces, so
 * that window tests can use the pool without a fight. A test gives the hero its skills with Own,
 * hands the battle to SkillHelper and may then compare the lines kept in calls. Granting or
 * removing a skill is written down there but leaves the hero's list as it was.
 */
#pragma once

#include "game/units/skills/SkillHelper.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace Testing {

/// A skill that only keeps its group and level.
class FakeSkill final : public TansyGame::ISkill {
public:
    FakeSkill(int32_t id, int32_t group, int32_t level) : m_id(id), m_group(group), m_level(level) {}

    int32_t id() const override { return m_id; }
    int32_t group() const override { return m_group; }
    int32_t level() const override { return m_level; }
    Engine::Entity hostEntity() const override { return {}; }
    // Has no upper bound, in keeping with IsMaxLevel, which is false at any level.
    void LevelUp() override { ++m_level; }
    void SetLevel(int32_t level) override { m_level = level; }
    bool IsMaxLevel() const override { return false; }
    // Stays 1 whatever the level, so a skill always seems to have one more level to gain.
    int32_t GetHowManyLevelToMax() const override { return 1; }
    void Tick(float) override {}
    void Init(int32_t level) override { m_level = level; }
    void UnInit() override {}
    // Leaves the passed props untouched and reports 0.
    int32_t GetProps(TansyGame::SkillProps&) override { return 0; }
    void UpdateProp(int32_t, float, float) override {}
    bool isMainSlotSkill() const override { return false; }
    void SetEnable(bool) override {}
    bool isEnable() const override { return true; }

private:
    int32_t m_id;
    int32_t m_group;
    int32_t m_level;
};

/// The hero as the skill pool sees it: what it holds, and what it was given.
struct FakeHero final : TansyGame::SkillPoolHero {
    OrvenKit::List<Engine::Shared<TansyGame::ISkill>> skills;
    // One line per call in the order made, such as "add 1003". The battle keeps a separate list,
    // so the order between the two is not recorded.
    std::vector<std::string> calls;

    // Adds to the list without a line in calls, so a test's own set-up does not mix with what the
    // pool did.
    void Own(int32_t id, int32_t group, int32_t level) { skills.Add(Engine::MakeShared<FakeSkill>(id, group, level)); }
    int32_t level() const override { return 1; }
    // Replaces whatever the caller's list held.
    void GetSkillList(OrvenKit::List<Engine::Shared<TansyGame::ISkill>>& all) const override { all = skills; }
    Engine::Shared<TansyGame::ISkill> AddSkill(int32_t group, TansyGame::SkillUseType, int32_t, bool) override
    {
        calls.push_back(fmt::format("add {}", group));
        // No skill is made: the caller gets null, and GetSkillList goes on returning what Own put
        // there.
        return nullptr;
    }
    void DelSkill(int32_t group, bool) override { calls.push_back(fmt::format("del {}", group)); }
    int32_t GetMainSkillGroupID() const override { return 0; }
    void ReplaceMainWeaponSkill(int32_t group, bool) override { calls.push_back(fmt::format("weapon {}", group)); }
    void CheckLevelUp() override { calls.push_back("check level-up"); }
};

/// A battle for the skill pool, which records the windows it is asked to open.
struct FakeBattle final : TansyGame::SkillPoolBattle {
    FakeHero hero;
    TansyGame::BattleUIStatus status = TansyGame::BattleUIStatus::Normal;
    std::vector<std::string> calls;

    int32_t map = 10001;
    int32_t mapId() const override { return map; }
    int32_t mainWeaponId() const override { return 0; }
    TansyGame::BattleUIStatus curStatus() const override { return status; }
    // Really stored, unlike the start-up level below, so a later curStatus returns what was set.
    void SetCurStatus(TansyGame::BattleUIStatus value) override { status = value; }
    void SetStartUpLevel(int32_t) override {}
    // Stops nothing; a test finds the request as "pause" in calls.
    void Pause() override { calls.push_back("pause"); }
    bool ended = false;
    bool hasEnded() const override { return ended; }
    // Points into this object, so it is never null but lasts no longer than the battle.
    TansyGame::SkillPoolHero* player() override { return &hero; }
    void ShowSkillChoice(const OrvenKit::List<int32_t>& groups) override
    {
        calls.push_back(fmt::format("choice of {}", groups.Count()));
    }
    void ShowSkillBox(const OrvenKit::List<DBConfig::Row<DBConfig::SkillRogueGroup>>&, const OrvenKit::List<int32_t>&,
                      const OrvenKit::List<int32_t>& shown) override
    {
        // Counts the third list alone; the rows and the first list of numbers are ignored.
        calls.push_back(fmt::format("box of {}", shown.Count()));
    }
};

} // namespace Testing
