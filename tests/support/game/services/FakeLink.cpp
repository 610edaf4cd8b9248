/*
 * Takes the place of the network link: the constructor installs a factory that remembers the
 * client's listener and gives the client an `End`. What the client sends through it gathers in
 * `written`, and the fake plays the server by calling the listener.
 */
#include "support/game/FakeLink.h"

#include "engine/core/Service.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"

namespace Testing {

using namespace Engine;

/// The client's end. It may outlive the fake, at the end of a run.
class FakeLink::End final : public Link {
public:
    ~End() override
    {
        // When the fake has gone first, there is no listener left to clear.
        if (FakeLink* fake = FindService<FakeLink>()) {
            fake->m_listener = nullptr;
        }
    }

    void Send(ByteView bytes, int32_t delayMs) override
    {
        current().written.insert(current().written.end(), bytes.begin(), bytes.end());
        current().lastDelayMs = delayMs;
    }
};

FakeLink& FakeLink::current()
{
    return Service<FakeLink>();
}

FakeLink::FakeLink()
{
    Link::Install([this](const std::string&, int32_t, Link::Listener& listener) {
        m_listener = &listener;
        ++timesOpened;
        // The client hears of the opening inside its own call, before it holds the link. With
        // `accepts` off the link is handed over but not reported open.
        if (accepts) {
            listener.OnOpened();
        }
        return std::make_unique<End>();
    });
}

Link::Listener& FakeLink::listener() const
{
    if (!m_listener) {
        throw std::logic_error("The client has no link");
    }
    return *m_listener;
}

void FakeLink::Deliver(ByteView bytes) const
{
    listener().OnReceived(bytes);
}

void FakeLink::Deliver(const DevServer::Packet& packet) const
{
    // As the development server does, with the key that the package gives the client, when it gives one.
    Bytes key;
    const Value& numbers = OrvenKit::ApplicationStreamingAssetsLoader::Config::Get("Network", false)["receiveKey"];
    for (size_t i = 0; i < numbers.size(); ++i) {
        key.push_back(static_cast<uint8_t>(numbers[i].AsInteger()));
    }
    Deliver(DevServer::ServerFrame(packet, key));
}

void FakeLink::Close(std::string error) const
{
    listener().OnClosed(std::move(error));
}

std::vector<DevServer::Packet> FakeLink::TakeRequests()
{
    DevServer::RequestCutter cutter;
    // Emptying `written` gives each request to one call only. The cutter starts anew each time, so
    // the bytes should end with a whole request.
    cutter.Add(std::exchange(written, {}));
    std::vector<DevServer::Packet> requests;
    while (auto request = cutter.Next({})) {
        requests.push_back(std::move(request->packet));
    }
    return requests;
}

} // namespace Testing
