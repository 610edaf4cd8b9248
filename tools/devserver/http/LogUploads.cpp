/*
 * Receives log files posted as multipart forms, checks them and stores them on disk. Serve routes
 * both upload paths to Answer, which parses the form, requires its fields, compares the token,
 * vets the names, and only then writes the file and lists the upload. The list is guarded by a
 * mutex, because posts arrive on the listener's thread while uploads() may be called from another.
 */
#include "devserver/http/LogUploads.h"

#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"

#include <map>
#include <optional>

namespace DevServer {

namespace {

constexpr std::string_view kPaths[] = {"/announcement/debug-log/upload/log", "/debug-log/upload/log"};
constexpr std::string_view kFileParts[] = {"CrashReport", "PlainText"};

struct FormPart {
    std::string value;
    std::optional<std::string> fileName;
};

/// The value of `name="..."` in a part's disposition, if it is there.
std::optional<std::string> Attribute(std::string_view disposition, std::string_view name)
{
    // The leading "; " keeps a search for `name` from matching the end of `filename="..."`.
    const std::string key = "; " + std::string(name) + "=\"";
    const size_t start = disposition.find(key);
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    const size_t from = start + key.size();
    const size_t end = disposition.find('"', from);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(disposition.substr(from, end - from));
}

/// The parts of a multipart form by name; a body that is no form gives none.
std::map<std::string, FormPart> ReadForm(const WebRequest& request)
{
    std::map<std::string, FormPart> parts;
    const std::string type = request.Header("content-type");
    const size_t at = type.find("boundary=");
    if (at == std::string::npos) {
        return parts;
    }
    // The 9 is the length of "boundary=". In the body each boundary is preceded by two more
    // dashes.
    const std::string delimiter = "--" + type.substr(at + 9);
    std::string_view body = request.body;
    size_t position = body.find(delimiter);
    while (position != std::string_view::npos) {
        const size_t headerStart = position + delimiter.size();
        // Two dashes straight after the delimiter mark the end of the form.
        if (body.substr(headerStart, 2) == "--") {
            break;
        }
        const size_t headerEnd = body.find("\r\n\r\n", headerStart);
        // A part without a blank line after its headers, or without a delimiter after its content,
        // ends the reading; the parts before it are kept.
        const size_t next = headerEnd == std::string_view::npos ? headerEnd : body.find(delimiter, headerEnd);
        if (next == std::string_view::npos) {
            break;
        }
        const std::string_view headers = body.substr(headerStart, headerEnd - headerStart);
        // Skips the four characters of the blank line. The delimiter begins with dashes and cannot
        // match inside them, so the length never falls below zero.
        std::string_view content = body.substr(headerEnd + 4, next - headerEnd - 4);
        // The line break before a delimiter belongs to the delimiter. Just one is removed, so a
        // file that ends in a line break of its own keeps it.
        if (content.ends_with("\r\n")) {
            content.remove_suffix(2);
        }
        // Header names may come in any case, so the search uses a lower-case copy, while the
        // values are cut from the original and keep their case.
        const size_t dispositionAt = Engine::Text::ToLower(headers).find("content-disposition:");
        const std::string_view disposition =
            dispositionAt == std::string::npos ? std::string_view() : headers.substr(dispositionAt);
        const std::string_view line = disposition.substr(0, disposition.find("\r\n"));
        if (const std::optional<std::string> name = Attribute(line, "name")) {
            // A repeated name overwrites the earlier part.
            parts[*name] = {std::string(content), Attribute(line, "filename")};
        }
        position = next;
    }
    return parts;
}

WebReply Status(int32_t status, std::string body)
{
    return {.status = status, .body = std::move(body)};
}

} // namespace

LogUploads::LogUploads(std::string key, std::filesystem::path folder)
    : m_key(std::move(key)), m_folder(std::move(folder))
{}

void LogUploads::Serve(ContentServer& server)
{
    for (const std::string_view path : kPaths) {
        // The handler keeps a pointer to this object, which must therefore outlive the server's
        // use of the routes.
        server.Route(std::string(path), [this](const WebRequest& request) { return Answer(request); });
    }
}

WebReply LogUploads::Answer(const WebRequest& request)
{
    if (request.method != "POST") {
        return {.status = 405, .body = "method not allowed", .headers = {{"Allow", "POST"}}};
    }
    const std::map<std::string, FormPart> form = ReadForm(request);
    const auto field = [&](const std::string& name) -> const FormPart* {
        const auto found = form.find(name);
        return found == form.end() ? nullptr : &found->second;
    };
    const FormPart* uid = field("uid");
    const FormPart* time = field("time");
    const FormPart* token = field("token");
    const FormPart* file = nullptr;
    std::string partName;
    for (const std::string_view name : kFileParts) {
        // A part counts as a file only if it carries a file name. When both kinds are present, the
        // later in kFileParts, "PlainText", is taken.
        if (const FormPart* part = field(std::string(name)); part != nullptr && part->fileName) {
            file = part;
            partName = name;
        }
    }
    // Everything below dereferences these pointers, so this check has to come first.
    if (uid == nullptr || time == nullptr || token == nullptr || file == nullptr || uid->value.empty()) {
        return Status(400, "missing field");
    }
    // For uid "7", key "k" and time "100" the digest is taken of "7_k_100". The comparison is
    // exact, so the token must have the letter case that Hex produces.
    if (token->value != Engine::Md5::Hex(uid->value + "_" + m_key + "_" + time->value)) {
        return Status(403, "bad token");
    }
    // The names come from the client: only plain ones are kept.
    if (!Engine::Files::IsSafeRelativeName(uid->value) || !Engine::Files::IsSafeRelativeName(*file->fileName) ||
        Engine::Text::Contains(uid->value, "/") || Engine::Text::Contains(*file->fileName, "/")) {
        return Status(400, "bad file name");
    }
    // Written before the entry is added, so that an upload is not listed ahead of its file, and
    // outside the lock, so that uploads() need not wait for the disk.
    Engine::Files::WriteText(m_folder / uid->value / *file->fileName, file->value);
    const std::lock_guard lock(m_mutex);
    m_uploads.push_back({uid->value, partName, *file->fileName, file->value.size()});
    return Status(200, "ok");
}

std::vector<LogUploads::Upload> LogUploads::uploads() const
{
    // The copy is made under the lock and does not change when further uploads arrive.
    const std::lock_guard lock(m_mutex);
    return m_uploads;
}

} // namespace DevServer
