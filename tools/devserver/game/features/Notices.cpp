#include "devserver/game/features/Notices.h"

#include "devserver/game/realm/Feature.h"
#include "devserver/game/realm/Language.h"
#include "devserver/wire/NoticeWire.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace DevServer {

namespace {

/// The most notices sent, those of the highest `sort`: a board shows a few, however many a test writes.
constexpr size_t kNoticesSent = 20;

/// The board's own notices in Chinese, by their titles, so that a notice written in their place keeps its words.
const std::map<std::string, std::pair<std::string, std::string>, std::less<>>& InChinese()
{
    static const std::map<std::string, std::pair<std::string, std::string>, std::less<>> kTexts = {
        {"Welcome to Brightmoor",
         {"欢迎来到Brightmoor", "草原又不太平了。通关主线关卡，变得更强，每天回来领取新奖励。"}},
        {"Server opening", {"开服活动", "开服第一周内登录，通关的每个关卡都给双倍金币。"}},
    };
    return kTexts;
}

/// Each player reads the board in the language of the client that logged in last.
void SendNotices(Player& player, const Wire::U2G_NoticeInfo& /*request*/)
{
    const NoticeBoard& board = player.World().State<NoticeBoard>();
    Wire::G2U_NoticeInfo info{.list = board.list, .advert = board.advert};
    if (info.list.size() > kNoticesSent) {
        std::ranges::stable_sort(info.list, std::greater{}, &Wire::Notice::sort);
        info.list.resize(kNoticesSent);
    }
    if (ReadsChinese(player)) {
        for (Wire::Notice& notice : info.list) {
            if (const auto found = InChinese().find(notice.title); found != InChinese().end()) {
                std::tie(notice.title, notice.content) = found->second;
            }
        }
    }
    player.Send(info);
}

} // namespace

DEVSERVER_FEATURE(Notices)
{
    feature.On(SendNotices);
}

} // namespace DevServer
