#include "journey/runner/Servers.h"

#include "devserver/http/Announcement.h"

namespace Journey {

using namespace Engine;
using DevServer::HttpFault;

namespace {

HttpFault::Kind FaultKind(const std::string& name)
{
    using enum HttpFault::Kind;
    const std::map<std::string, HttpFault::Kind> kinds{
        {"cut", Cut},
        {"stall", Stall},
        {"wrong_bytes", WrongBytes},
        {"status", ErrorStatus},
        {"ignore_range", IgnoreRange},
    };
    if (!kinds.contains(name)) {
        throw std::invalid_argument("the content server knows no fault '" + name + "'");
    }
    return kinds.at(name);
}

} // namespace

Servers::Servers(std::filesystem::path contentFolder) : m_contentFolder(std::move(contentFolder))
{
    StartContent({});
}

Verbs Servers::MakeVerbs()
{
    return {
        {"start_content", Action([this](const Value& folder) { StartContent(folder); })},
        {"stop_content", Action([this](const Value&) { m_content.reset(); })},
        {"content_fault", Action([this](const Value& description) { AddContentFault(description); })},
        {"mend_content", Action([this](const Value&) { content().ClearFaults(); })},
        {"content_requests", [this](const Value&) { return TakeContentRequests(); }},
    };
}

DevServer::ContentServer& Servers::content()
{
    if (!m_content) {
        throw std::logic_error("the content server is stopped");
    }
    return *m_content;
}

void Servers::StartContent(const Value& folder)
{
    m_contentFolder = folder.StringOr(m_contentFolder.string());
    m_content.emplace(m_contentFolder, m_contentPort);
    DevServer::AnnounceOwnAddress(*m_content, m_contentFolder);
    m_contentPort = m_content->port();
    m_contentUrl = m_content->Url();
}

void Servers::AddContentFault(const Value& description)
{
    HttpFault fault{.kind = FaultKind(description["kind"].AsString()), .pathPart = description["path"].StringOr("")};
    fault.times = static_cast<int32_t>(description["times"].IntegerOr(HttpFault::kAlways));
    fault.afterBytes = static_cast<size_t>(description["after"].IntegerOr(0));
    fault.status = static_cast<int32_t>(description["status"].IntegerOr(fault.status));
    content().AddFault(fault);
}

Value Servers::TakeContentRequests()
{
    Value paths = Value::List{};
    for (const DevServer::WebRequest& request : content().TakeRequests()) {
        paths.Add(request.path);
    }
    return paths;
}

} // namespace Journey
