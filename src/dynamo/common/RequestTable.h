#pragma once

#include "dynamo/common/SharedAssetReq.h"
#include "kit/base/collections/Dictionary.h"

namespace Dynamo {

/// Finds the live `SharedAssetReq`s of one kind, by their path and by their callers' ids.
template <class Request, class PathComparer = KeyComparer<std::string>>
class RequestTable {
public:
    Shared<Request> FindByPath(std::string_view path) const { return m_byPath.GetValueOrDefault(path); }
    Shared<Request> FindById(ID64 id) const { return m_byId.GetValueOrDefault(id); }

    /// The request that a further load of the path can join, or null.
    Shared<Request> FindOpen(std::string_view path) const
    {
        const Shared<Request> request = FindByPath(path);
        return request && request->acceptsCallbacks() ? request : nullptr;
    }

    void AddCaller(const Shared<Request>& request, ID64 id, const AssetCallback& callback)
    {
        request->AddCallback(id, callback);
        m_byPath.Set(request->path, request);
        m_byId.Add(id, request);
    }

    /// False when that caller is not waiting.
    bool Cancel(ID64 id)
    {
        const Shared<Request> request = FindById(id);
        if (!request) {
            return false;
        }
        m_byId.Remove(id);
        request->RemoveCallback(id);
        if (request->canceled()) {
            ForgetPath(*request);
        }
        return true;
    }

    void Deliver(Request& request, std::string_view latencyName, int32_t latencyLimitMS)
    {
        request.Deliver([this](ID64 id) { m_byId.Remove(id); }, latencyName, latencyLimitMS);
    }

    /// Takes the request out, and retires it. The caller keeps it alive.
    void Retire(Request& request, bool weak)
    {
        ForgetPath(request);
        for (const SharedAssetReq::Callback& callback : request.callbacks()) {
            m_byId.Remove(callback.id);
        }
        request.Retire(weak);
    }

private:
    void ForgetPath(const Request& request)
    {
        // A newer request may have taken the path over.
        if (FindByPath(request.path).get() == &request) {
            m_byPath.Remove(request.path);
        }
    }

    Dictionary<std::string, Shared<Request>, PathComparer> m_byPath;
    Dictionary<ID64, Shared<Request>> m_byId;
};

} // namespace Dynamo
