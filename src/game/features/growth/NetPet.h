#pragma once

#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <string_view>

namespace TansyGame {

class Networker;
class PetData;
class PetGachaData;

namespace Msg {
struct G2U_PetActiveResult;
struct G2U_PetBreakResult;
struct G2U_PetGachaBeginResult;
struct G2U_PetGachaResult;
struct G2U_PetInfo;
struct G2U_PetSlotResult;
struct G2U_PetSlotSaveResult;
struct G2U_PetSlotUpLevelResult;
struct G2U_PetUpLevelResult;
struct G2U_PetUpResult;
} // namespace Msg

/// Where a pet stands towards the line-up, and so what its toggle does.
enum class PetFightState : int8_t {
    /// In the line-up: the toggle takes it out.
    InLineUp = -1,
    /// Out, and every open position is taken: the toggle changes nothing.
    LineUpFull = 0,
    /// Out, with an open position free: the toggle puts it in.
    PlaceFree = 1,
};

/// The player's pets, the battle line-up and the pet factory's production slots. Its requests go one at a time:
/// while one waits for its answer, another is dropped.
class NetPet final : public OrvenKit::Singleton<NetPet> {
public:
    using Pets = OrvenKit::Dictionary<int32_t, Engine::Shared<PetData>>;

    /// What an answer logs: its success, and, as an error, its refusal with the result.
    struct Outcome {
        std::string_view success;
        std::string_view failure;
    };
    static constexpr Outcome kHatchLines{"宠物激活成功!", "宠物激活失败! error code {0} "};
    static constexpr Outcome kLevelLines{"宠物升级成功!", "宠物升级失败! error code {0} "};
    static constexpr Outcome kBreakLines{"宠物突破成功!", "宠物突破失败! error code {0} "};
    static constexpr Outcome kRollLines{"宠物技能改造成功!", "宠物技能改造失败! error code {0} "};
    static constexpr Outcome kRollSaveLines{"宠物技能改造保存成功!", "宠物技能改造保存失败! error code {0} "};
    static constexpr Outcome kSlotLevelLines{"宠物技能升级成功!", "宠物技能升级失败! error code {0} "};
    static constexpr Outcome kFactoryBeginLines{"宠物抽奖开始成功!", "宠物抽奖开始失败! error code {0} "};
    static constexpr Outcome kFactoryLines{"宠物抽奖领取奖励成功!", "宠物抽奖失败! error code {0} "};
    static constexpr Outcome kLineUpLines{"上阵操作成功!", "上阵操作失败! error code {0} "};

    NetPet();
    ~NetPet() override;

    /// Called at the start of every login.
    void Init();

    void ActivePet(int32_t petId);
    void PetLevelUp(int32_t petId, int32_t lv);
    void PetBreak(int32_t petId);
    /// Rolls a new effect into the slot; `PetSlotFixSave` keeps it.
    void PetSlotFix(int32_t petId, int32_t pos);
    void PetSlotFixSave(int32_t petId, int32_t pos);
    /// Throws the roll away, here only: the slot gets its earlier effect group back.
    void PetSlotFixCancelSave(int32_t petId, int32_t pos, int32_t effectId);
    void PetSlotLevelUp(int32_t petId, int32_t pos);
    /// Puts the pet into the line-up, or takes it out.
    void PetUp(int32_t petId);
    void PetGachaBegin(int32_t id, bool continuous);
    /// `type` 0 collects once the time is over, 1 pays to finish at once.
    void PetGacha(int32_t id, int32_t type);

    /// Every pet of the table, made inactive on first use where the server named none.
    const Pets& pets();
    /// Null for 0 or an id without a row.
    Engine::Shared<PetData> GetPet(int32_t id);
    static Engine::Shared<PetData> CreateDefaultPet(int32_t id, bool active, int32_t lv, int32_t breakLv);
    int32_t GetPetActiveCount();
    /// Pet ids, in the line-up's order.
    const OrvenKit::List<int32_t>& fightPets() const { return m_fightPets; }

    /// Null without a row.
    static Engine::Shared<PetGachaData> CreateGachaData(int32_t id, int32_t count, int32_t endTime, int32_t totalCount,
                                                        bool continueState);
    Engine::Shared<PetGachaData> GetGachaData(int32_t id);

    /// Whether the player's level and the medal's open the line-up's position.
    static bool CheckPetFightPosUnlock(int32_t index);
    static int32_t CheckFightMaxNum();
    PetFightState CheckFightState(int32_t petId) const;
    bool IsFree(int32_t petId) const { return !m_fightPets.Contains(petId); }

    /// The pet open in the upgrade window, which sets it.
    Engine::Shared<PetData> selectedPetData;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    bool WaitingMasageDone();
    void MasageDone() { m_masageDealDone = true; }
    void Forget();
    /// The pet of a success, or null.
    PetData* Held(int32_t petId) const;

    void OnPetInfo(const Msg::G2U_PetInfo& msg);
    void OnPetActiveResult(const Msg::G2U_PetActiveResult& msg);
    void OnPetUpLevelResult(const Msg::G2U_PetUpLevelResult& msg);
    void OnPetBreakResult(const Msg::G2U_PetBreakResult& msg);
    void OnPetSlotResult(const Msg::G2U_PetSlotResult& msg);
    void OnPetSlotSaveResult(const Msg::G2U_PetSlotSaveResult& msg);
    void OnPetGachaBeginResult(const Msg::G2U_PetGachaBeginResult& msg);
    void OnPetGachaResult(const Msg::G2U_PetGachaResult& msg);
    void OnPetUpResult(const Msg::G2U_PetUpResult& msg);
    void OnPetSlotUpLevelResult(const Msg::G2U_PetSlotUpLevelResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    Pets m_pets;
    OrvenKit::List<int32_t> m_fightPets = OrvenKit::List<int32_t>(3);
    OrvenKit::Dictionary<int32_t, Engine::Shared<PetGachaData>> m_petGachas;
    bool m_masageDealDone = true;
};

} // namespace TansyGame
