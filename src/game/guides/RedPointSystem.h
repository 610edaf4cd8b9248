#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "engine/scene/Behaviour.h"
#include "game/Game.h"
#include "game/guides/CondType.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"
#include "kit/base/values/SValue.h"

#include <array>
#include <deque>
#include <functional>
#include <string_view>

namespace DBConfig {
class Redpoint;
} // namespace DBConfig

namespace Engine {
class Transform;
} // namespace Engine

namespace TansyGame {

class RedPointComponent;

/// Counts what awaits the player for one condition, for the object bound to the badge or for the whole feature.
using CondChecker = std::function<int32_t(const OrvenKit::SValue& para)>;

/// One condition of a badge, with the object bound to it.
struct RedPointData {
    CondType cond{};
    CondChecker action;
    OrvenKit::SValue para;
};

/// A badge in the tree. Its count is the number of its conditions that are lit; a parent learns of a child only by
/// checking again, which the child asks for when it goes on or off.
class RedPointEntity {
public:
    RedPointEntity(Row<DBConfig::Redpoint> config, int32_t index) : m_Config(config), m_Index(index) {}

    int32_t index() const { return m_Index; }
    Row<DBConfig::Redpoint> Config() const { return m_Config; }
    int32_t cond() const;
    OrvenKit::List<Engine::Shared<RedPointEntity>>& parents() { return m_Parents; }
    int32_t showType() const { return m_ShowType; }
    void SetShowType(int32_t value) { m_ShowType = value; }
    /// -1 until the first check.
    int32_t count() const { return m_Count; }
    /// Asks the parents whose lit state differs to check again, and shows the badge.
    void SetCount(int32_t value);
    bool isShow() const { return m_IsShow; }

    /// Checks, logging what a checker throws.
    void Refresh();
    void CheckRedPoint();
    void RegistComponent(Ref<RedPointComponent> component) { m_RedPointComponent = component; }

    OrvenKit::Dictionary<int32_t, RedPointData> condCheckers;

private:
    Row<DBConfig::Redpoint> m_Config;
    int32_t m_Index;
    OrvenKit::List<Engine::Shared<RedPointEntity>> m_Parents;
    int32_t m_Count = -1;
    int32_t m_ShowType = 0;
    bool m_IsShow = false;
    Ref<RedPointComponent> m_RedPointComponent;
};

/// The badge on a button: a child named "RedPoint" whose three objects are the kinds of badge it can show.
class RedPointComponent final : public Engine::Behaviour {
    ENGINE_TYPE(RedPointComponent, Engine::Behaviour);

public:
    /// The error of a badge whose id has no row, with the id, its node's name and its parent's.
    static constexpr std::string_view kNoRowLine = "红点配置错误，配置表没找到 id = {0}, 节点 {1},父节点：{2}";

    /// A badge that code registered before it ever woke, such as one on a menu button that stays hidden, has no
    /// teardown: its node leaves the tree here.
    ~RedPointComponent() override;

    int32_t ID() const { return m_Id; }
    void SetID(int32_t id) { m_Id = id; }
    void SetRedPoint(int32_t count);
    void SetCheckPara(CondType cond, OrvenKit::SValue para);
    OrvenKit::SValue GetCheckPara(CondType cond) const;
    void Clear();

    /// The badges of show type 0, 1 and 2.
    std::array<Ref<Engine::SceneObject>, 3> m_RedPointObjs;
    Engine::Shared<RedPointEntity> redPoint;
    int32_t index = 0;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnTeardown() override;

private:
    int32_t m_Id = 0;
    Row<DBConfig::Redpoint> m_Cfg;
    OrvenKit::Dictionary<int32_t, OrvenKit::SValue> m_CheckParas;
};

/// The tree of badges. Nodes register when their badges are made, or when windows bind them; they are checked again
/// through a queue that is drained a few a frame. Feature managers queue the nodes of a condition when what it reads
/// changes. Main thread only.
class RedPointSystem final : public OrvenKit::Singleton<RedPointSystem> {
public:
    using Node = Engine::Shared<RedPointEntity>;

    /// The error of a button bound by code that has no badge under it, with the button's name.
    static constexpr std::string_view kNoBadgeLine = "没有找到红点对象 btn name{0}";

    /// At every login, before windows register badges.
    void Init();
    void RegisterCondChecker();
    /// For the checkers of a feature.
    void AddCondChecker(CondType cond, CondChecker checker);

    void RegisterRedPoint(Ref<RedPointComponent> rp);
    void RegisterRedPointById(Ref<Engine::Transform> btn, int32_t id);
    /// `id` 0 keeps the badge's id. The row's own condition takes the parameter.
    void BindRedPointPara(Ref<Engine::Transform> btn, CondType cond, OrvenKit::SValue para, int32_t id = 0);
    void UnregisterRedPoint(Ref<Engine::Transform> btn, bool clearId);
    void UnregisterRedPoint(Ref<RedPointComponent> rp, bool isClearId);

    void TriggerCondCheck(CondType cond);
    /// Unless it is queued already.
    void TriggerRedPointCheck(const Node& red);
    void TriggerAll();
    void EnqueueRedPoint(const Node& red);
    /// Checks up to five queued nodes.
    void OnUpdate();

    /// Appends the conditions of the rows below `cid`, at any depth.
    void GetChildCond(int32_t cid, OrvenKit::List<int32_t>& conds) const;
    const OrvenKit::Dictionary<int32_t, Node>* GetChildren(int32_t parentId) const;
    static int32_t GetCondPriority(int32_t cond);
    /// False only when the condition's menu is known and locked.
    bool CheckMenuIsUnlockByRedCond(int32_t cond) const;

    int32_t queueLength() const { return static_cast<int32_t>(m_Queue.size()); }

    /// What the tree holds: the registered nodes, those listed by id, the links from ids to the children that name
    /// them, the registered nodes' links to their parents, and the queue.
    struct Sizes {
        int32_t nodes = 0;
        int32_t byId = 0;
        int32_t childLinks = 0;
        int32_t parentLinks = 0;
        int32_t queued = 0;
        bool operator==(const Sizes&) const = default;
    };
    Sizes sizes() const;

protected:
    void OnInitialize() override;

private:
    friend class RedPointComponent;

    /// Takes the node out of the maps that still hold it, and from its badge; a node that a login dropped already is
    /// left alone, and so is another that took its index since.
    void Forget(const Node& node);

    OrvenKit::Dictionary<int32_t, Node> m_RedPoints;
    OrvenKit::Dictionary<int32_t, OrvenKit::List<Node>> m_RedPointsByCid;
    OrvenKit::Dictionary<int32_t, OrvenKit::List<Row<DBConfig::Redpoint>>> m_RedPointCfgCache;
    OrvenKit::Dictionary<int32_t, OrvenKit::Dictionary<int32_t, Node>> m_RedDataChildrenCache;
    OrvenKit::Dictionary<int32_t, int32_t> m_RedPointCondMenu;
    int32_t m_RedPointIndex = 0;
    OrvenKit::Dictionary<int32_t, CondChecker> m_CondCheckers;
    std::deque<Node> m_Queue;
};

} // namespace TansyGame
