// Reads the input as a message of the development file receiver. What parses lies inside the input, and no path that
// it names resolves to a place outside the receiver's folder.

#include "launcher/debug/GOU_RemoteFileReceiver.h"
#include "launcher/debug/SceneObjectRoutes.h"

#include <cstdlib>
#include <filesystem>

using GOUtility::RemoteFileMessage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> input(data, size);
    const std::optional<RemoteFileMessage> message = RemoteFileMessage::Parse(input);
    if (!message) {
        return 0;
    }
    if (message->content.data() < data || message->content.data() + message->content.size() > data + size) {
        std::abort();
    }
    const std::string root = "/data/app";
    const std::string resolved = Launcher::SceneObjectRoutes::ResolveInside(root, message->path);
    if (!resolved.empty() && !resolved.starts_with(root + "/")) {
        std::abort();
    }
    if (!resolved.empty()) {
        const std::filesystem::path inside = std::filesystem::path(resolved).lexically_relative(root);
        if (inside.empty() || *inside.begin() == ".." || *inside.begin() == ".") {
            std::abort();
        }
    }
    return 0;
}
