/*
 * Fills the login window's choice of server: the button with the current name, the list behind it
 * and the pings in its rows. InitServer hides the button and starts a routine that downloads the
 * list, pings the servers and ends in ShowCurrentServer. A refresh runs the ping part alone and
 * ends in SetServerList, which opens the list. Both routines are kept in m_pingRoutine, so that
 * starting one stops the one before. The list, the saved choice and the ping state live in
 * ServerListDataHelper, not in the window.
 */
#include "game/ui/login/LoginWindow.h"

#include "engine/core/Frame.h"
#include "engine/core/Text.h"
#include "engine/ui/controls/Toggle.h"
#include "game/net/ServerListRefresh.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/UINodes.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/base/runtime/text/PathText.h"
#include "kit/base/runtime/time/Clock.h"
#include "launcher/servers/ServerListDataHelper.h"

#include <algorithm>

namespace TansyGame {

using Launcher::ServerInfo;
using Launcher::ServerListDataHelper;

namespace {

constexpr std::string_view kServerListFile = "ServerList.json";
constexpr int32_t kRetries = 3;
// A ping above this is written as this: 12000 reads "10000/ms".
constexpr int32_t kPingCapMS = 10000;
constexpr float kDownloadPoll = 0.2F;
constexpr float kDownloadReportPoll = 0.5F;
constexpr int32_t kReportEverySeconds = 5;

const Color kUnknownPing{1, 0, 0, 1};

} // namespace

void LoginWindow::SetServerPingStatus(Ref<Transform> serverNode, const ServerInfo& serverInfo)
{
    const Ref<UIText> ping = UINodes::ComponentAt<UIText>(serverNode, "ping");
    if (!ping) {
        return;
    }
    // A negative ping has no number to show, so the row gets dashes in red instead.
    if (serverInfo.ping < 0) {
        ping->SetText("--");
        ping->SetColor(kUnknownPing);
    } else {
        ping->SetText(StringUtils::Format("{0}/ms", std::min(serverInfo.ping, kPingCapMS)));
        ping->SetColor(serverInfo.GUIColor_Ping());
    }
}

void LoginWindow::InitServer()
{
    // Both buttons stay hidden until there is a name to show: SetServerName brings back the first,
    // ShowCurrentServer the second.
    m_btnServerSelect->sceneObject()->SetActive(false);
    m_btnRefresh->sceneObject()->SetActive(false);
    UIExtension::OnClickSet(m_btnServerSelect, {this, &LoginWindow::SetServerList});
    UIExtension::OnClickSet(m_btnCloseServerList, [this] { m_serverListNode->SetActive(false); });
    UIExtension::OnClickSet(m_btnRefresh, {this, &LoginWindow::OnClickRefresh});
    // An earlier choice is shown at once, without waiting for the download and the pings. The
    // routine started below shows the name again when it ends.
    if (ServerListDataHelper::isReady() && ServerListDataHelper::HasSelectedServer()) {
        ShowCurrentServer();
    }
    m_pingRoutine.Stop();
    m_pingRoutine = StartRoutine(AsyncGetServerList(&LoginWindow::ShowCurrentServer));
}

void LoginWindow::ShowCurrentServer()
{
    // Stays empty without a helper or a current server; SetServerName is called all the same, so
    // the button still appears.
    std::string name;
    if (ServerListDataHelper::valid()) {
        ServerListDataHelper::sharedInstance()->TryGetCurrentServerName(name);
    }
    SetServerName(name);
    m_btnRefresh->sceneObject()->SetActive(true);
}

void LoginWindow::SetServerName(std::string_view serverName)
{
    m_btnServerSelect->sceneObject()->SetActive(true);
    m_txtCurSelectServer->SetRichText(true);
    m_txtCurSelectServer->SetText(ServerListDataHelper::sharedInstance()->GetLocalizedServerName(serverName));
}

void LoginWindow::SetServerList()
{
    const Ref<ServerListDataHelper> helper = ServerListDataHelper::sharedInstance();
    const Shared<Launcher::ServerList> list = helper->data();
    if (!list || list->serverList.empty()) {
        return;
    }
    // The list can hold servers and still have none to show under its status, hence the second
    // test for empty. The panel opens after both tests, so it never opens on an empty list.
    ServerListDataHelper::Servers servers = ServerListDataHelper::GetVisibleServers(list->serverList, list->status);
    if (servers.empty()) {
        ULogFile::sharedInstance().Log("There is no avaliable server in list.");
        return;
    }
    m_serverListNode->SetActive(true);
    // Servers that compare as equal keep the order of the downloaded list.
    std::ranges::stable_sort(servers, [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
    std::string current;
    helper->TryGetCurrentServerName(current);
    // The fill takes its own copies of the servers and the current name, so it doesn't depend on
    // this call's locals. The current row is found by the raw name, not by the localized one.
    m_serverList->SetListData(
        static_cast<int32_t>(servers.size()), [this, servers, current](int32_t i, Ref<Transform> cell) {
            ShowServer(cell, servers[static_cast<size_t>(i)], servers[static_cast<size_t>(i)]->name == current);
        });
}

void LoginWindow::ShowServer(Ref<Transform> cell, const Shared<ServerInfo>& server, bool isCurrent)
{
    ULogFile::sharedInstance().Log("Show Server: {0}, ip = '{1}:{2}'", server->name, server->ip, server->port);
    const std::string name = ServerListDataHelper::sharedInstance()->GetLocalizedServerName(server->name);
    for (const std::string_view path : {"LabelOn", "LabelOff"}) {
        if (const Ref<UIText> label = UINodes::ComponentAt<UIText>(cell, path)) {
            label->SetRichText(true);
            label->SetText(name);
        }
    }
    SetServerPingStatus(cell, *server);
    if (const Ref<Transform> mark = cell->Find("selectTag")) {
        mark->sceneObject()->SetActive(isCurrent);
    }
    // The handler also gets the value false, which must not count as a choice. Switching a row on
    // saves the name, updates the button and closes the list.
    UIExtension::OnValueChangeSet(cell->GetComponent<Toggle>(), [this, server](bool isOn) {
        if (!isOn) {
            return;
        }
        ServerListDataHelper::SaveCurrentServerName(server->name);
        SetServerName(server->name);
        m_serverListNode->SetActive(false);
        ULogFile::sharedInstance().Log("Select Server: {0}, ip = '{1}:{2}'", server->name, server->ip, server->port);
    });
}

void LoginWindow::OnClickRefresh()
{
    // While pings are running a click does nothing, so the running routine is left to finish and
    // to call its callback.
    if (ServerListDataHelper::sharedInstance()->isPingRunning()) {
        UDebug::Print("Ping is running.");
        return;
    }
    m_pingRoutine.Stop();
    m_pingRoutine = StartRoutine(AsyncGetServerPing(&LoginWindow::SetServerList));
}

void LoginWindow::OnGameServerPingFinished(Shared<ServerInfo> serverInfo)
{
    if (!m_serverList || !ServerListDataHelper::valid() || !serverInfo) {
        return;
    }
    // Rows are matched by the text that ShowServer wrote, so the name has to be localized in the
    // same way here. Rows with the same text all get this ping.
    const std::string name = ServerListDataHelper::sharedInstance()->GetLocalizedServerName(serverInfo->name);
    const Ref<Transform> cells = m_serverList->transform();
    for (int32_t i = 0; i < cells->childCount(); ++i) {
        const Ref<Transform> cell = cells->child(i);
        if (const Ref<UIText> label = UINodes::ComponentAt<UIText>(cell, "LabelOn"); label && label->text() == name) {
            SetServerPingStatus(cell, *serverInfo);
        }
    }
}

// Waits for the download by polling its shared flag, then hands the callback on to the ping
// routine, which calls it.
Routine LoginWindow::AsyncGetServerList(void (LoginWindow::*callback)())
{
    const std::string url = StringUtils::CombinePath(ServerListDataHelper::sharedInstance()->cdnUrl(), kServerListFile);
    const Shared<const bool> isDownloading = DownloadServerList(url, kRetries);
    while (*isDownloading) {
        // In debug, a second divisible by five is logged and followed by the longer wait: about
        // two lines in that second, where the short wait would give about five.
        if (UDebug::enabled() && Utils::GetSystemTicksSec() % kReportEverySeconds == 0) {
            ULogFile::sharedInstance().Log("Downloading '{0}' from '{1}'...", kServerListFile, url);
            co_await Timing::WaitForSeconds(kDownloadReportPoll);
        } else {
            co_await Timing::WaitForSeconds(kDownloadPoll);
        }
    }
    co_await AsyncGetServerPing(callback);
}

Routine LoginWindow::AsyncGetServerPing(void (LoginWindow::*callback)())
{
    // A failure to start the pings is logged and goes no further, so the wait below and the
    // callback still run and the window still gets its server name or list.
    try {
        ServerListDataHelper::sharedInstance()->PingAllAsync();
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogException(e);
    }
    while (ServerListDataHelper::sharedInstance()->isPingRunning()) {
        co_await NextFrame();
    }
    try {
        (this->*callback)();
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogException(e);
    }
}

} // namespace TansyGame
