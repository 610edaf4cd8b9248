#pragma once

#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/collections/Queue.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <string_view>

namespace TansyGame {

class CollectionTrammalData;
class Networker;

namespace Msg {
struct CollectionInfo;
struct G2U_CollectionActiveResult;
struct G2U_CollectionCondCount;
struct G2U_CollectionInfo;
struct G2U_CollectionTrammelsResult;
struct G2U_CollectionUpLevelResult;
struct G2U_CollectionUpStarResult;
} // namespace Msg

/// The collections the player owns, with their levels and stars, and the bonds between them. It also remembers how
/// far each collection's condition had come when the player last looked, so that the windows can show what grew.
class NetCollection final : public OrvenKit::Singleton<NetCollection> {
public:
    using Info = Engine::Shared<Msg::CollectionInfo>;

    /// The error of a refused bond, with its result and the refusal's words.
    static constexpr std::string_view kBondRefusedLine = "藏品羁绊升级失败！error code {0} -> {1}";

    NetCollection();
    ~NetCollection() override;

    /// Called at the start of every login.
    void Init();

    void RequestCollectionActive(int32_t cid);
    void RequestCollectionUpLevel(int32_t cid, int32_t lv);
    void RequestCollectionUpStar(int32_t cid);
    /// A bond's row: its `id` activates it, its `nextId` raises it.
    void RequestCollectionTrammels(int32_t cfgId);

    /// Null when not owned.
    Info GetCollectionInfo(int32_t cid) const;
    const OrvenKit::Dictionary<int32_t, Info>& GetCollectionInfos() const { return m_CollectionInfos; }
    /// In the server's order.
    const OrvenKit::List<Info>& GetCollectionList() const { return m_CollectionList; }
    /// The server's count while it reports one above 0, else what the client measures.
    int32_t GetCollectionCondCount(int32_t cid) const;
    bool CanActiveCollection(int32_t cid) const;
    bool CanUpLvCollection(int32_t cid) const;
    bool CanUpStarCollection(int32_t cid) const;
    static int32_t GetMaxLvByStar(int32_t cid, int32_t star);
    /// At the owned star, or star 1.
    int32_t GetMaxLv(int32_t cid) const;
    /// Made inactive on first use; null when the group has no first level.
    Engine::Shared<CollectionTrammalData> GetCollectionTrammalData(int32_t group);
    /// The rows of the active bonds.
    OrvenKit::List<int32_t> GetCollectionTrammals() const;
    /// The collections whose star effects grew since the player last looked; records the new counts.
    OrvenKit::Queue<int32_t> GetCollectionCondValueChanged();
    int32_t GetCollectionCondChangeValue(int32_t cid) const;
    /// What the player has seen becomes the baseline.
    void RefreshCondHistory();

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnCollectionInfo(const Msg::G2U_CollectionInfo& msg);
    void OnCollectionActiveResult(const Msg::G2U_CollectionActiveResult& msg);
    void OnCollectionUpLevelResult(const Msg::G2U_CollectionUpLevelResult& msg);
    void OnCollectionUpStarResult(const Msg::G2U_CollectionUpStarResult& msg);
    void OnCollectionCondCount(const Msg::G2U_CollectionCondCount& msg);
    void OnCollectionTrammelsResult(const Msg::G2U_CollectionTrammelsResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    OrvenKit::Dictionary<int32_t, Info> m_CollectionInfos;
    OrvenKit::List<Info> m_CollectionList;
    OrvenKit::Dictionary<int32_t, int32_t> m_CollectionHistoryCondValues;
    OrvenKit::Dictionary<int32_t, int32_t> m_NewCollectionCondValues;
    OrvenKit::Dictionary<int32_t, Engine::Shared<CollectionTrammalData>> m_collectionTrammals;
};

} // namespace TansyGame
