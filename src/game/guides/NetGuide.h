#pragma once

#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <string_view>

namespace DBConfig {
class DataCollect;
class Guide;
} // namespace DBConfig

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_GuideInfo;
struct G2U_GuideInfoList;
struct GuideInfo;
} // namespace Msg

/// How far the player has come through each group of tutorial steps, which the server keeps. The guide system builds
/// its pending guides from it and records finished steps through it.
class NetGuide final : public OrvenKit::Singleton<NetGuide> {
public:
    using GuideInfos = OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::GuideInfo>>;

    /// The error of a list from the server that holds a group twice, with the group; the first record is kept.
    static constexpr std::string_view kRepeatedGroupLine = "服务器给的引导中有相同的group {0}";

    void Init();

    const GuideInfos& guideInfos() const { return m_GuideInfos; }
    /// Null for a group not begun.
    Engine::Shared<Msg::GuideInfo> GetGuideInfo(int32_t group) const;
    bool CheckGuideFinished(int32_t guideCfgId) const;
    /// Records a finished step here, and tells the server the step that its row names as the one to keep.
    void SendGuidInfo(const DBConfig::Guide& cfg);
    /// The first guide milestone of the analytics whose group has not begun, or null.
    Row<DBConfig::DataCollect> GetFB_GuideData() const;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnGuideInfoList(const Msg::G2U_GuideInfoList& msg);
    void OnGuideInfo(const Msg::G2U_GuideInfo& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    GuideInfos m_GuideInfos;
};

} // namespace TansyGame
