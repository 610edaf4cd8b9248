#pragma once

#include <cstdint>

namespace TansyGame {

/// The condition types whose progress the client can measure itself.
enum class TaskCond : int32_t {
    PlayerLv = 2,
    GetEquip = 5,
    EquipMaxLv = 7,
    UnlockTalent = 8,
    EquipSlotsLv = 25,
    UnlockTalentByGroup = 27,
    EquipMaxQuality = 28,
    EquipAllLevel = 29,
    MainMapFinish = 30,
    ChallengeStage = 32,
    CollectionActive = 39,
    CollectionUpLevel = 40,
    CollectionUpStar = 41,
    ActiveMasterById = 45,
    ActiveMasterCount = 46,
    MasterLevel = 48,
    MasterCountBySkillTotalLevel = 49,
    PartnerActiveById = 50,
    ActiviePartnerCount = 51,
    PartnerCountByLv = 53,
    PartnerCountByStar = 55,
    PartnerCountByChallenge = 57,
    ActivePetCount = 58,
    PetCountByLv = 59,
    PetCountByBreak = 60,
    PetLevelById = 65,
    PetBreakById = 66,
    PetSkillLevelById = 68,
    PetGachaUnlockCount = 69,
    TowerLayer = 78,
};

/// The progress of a `Cond` row measured from what the client holds, for when the server has reported none. Callers
/// compare it with the row's `count`. A type that the client cannot measure gives 0.
class TaskCondChecker {
public:
    /// 0 for 0 or an id without a row.
    static int32_t GetTaskProgress(int32_t condId);
    static int32_t GetTaskProgress(int32_t condType, int32_t para1, int32_t para2);

    static int32_t GetPlayerLv();
    static int32_t GetEquipMaxLv();
    /// Both branches for -1, else the group's.
    static int32_t GetUnlockTalentCount(int32_t group);
    static int32_t GetEquipSlotsLv();
    static int32_t GetEquipSlotsQuality(int32_t quality, int32_t unused);
    static int32_t GetEquipAllLevel();
    /// 1 or 0: whether the stage has been finished.
    static int32_t GetMainMapFinish(int32_t stageId);
    static int32_t GetChallengeStage(int32_t group);
    static int32_t GetCollectionActiveCount();
    static int32_t GetCollectionAllLevel();
    static int32_t GetCollectionAllStar();
    static int32_t GetMasterActive(int32_t id);
    static int32_t GetActiveMasterCount();
    static int32_t GetMasterLv(int32_t unused);
    static int32_t GetMasterCountBySkillLv(int32_t total);
    static int32_t GetPartnerActiveById(int32_t id);
    static int32_t GetPartnerActiveCount();
    static int32_t GetPartnerCountByLv(int32_t level);
    static int32_t GetPartnerCountByStar(int32_t star);
    static int32_t GetPartnerCountByChallenge(int32_t challenge);
    static int32_t GetPetActiveCount();
    static int32_t GetPetCountByLv(int32_t level);
    static int32_t GetPetCountByBreak(int32_t breakLevel);
    static int32_t GetPetLevelById(int32_t id);
    static int32_t GetPetBreakLvById(int32_t id);
    static int32_t GetPetSkillLevelById(int32_t id);
    static int32_t GetPetGachaUnlockCount();
    static int32_t GetTowerLayer();
};

} // namespace TansyGame
