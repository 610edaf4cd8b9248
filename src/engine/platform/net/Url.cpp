/*
 * Escapes and unescapes text for addresses, and streams the bytes of a local file or archive entry
 * to a sink. ReadLocal picks the source by the scheme, ignoring its case, and treats anything
 * without a known scheme as a plain path, used exactly as written.
 */
#include "engine/platform/net/Url.h"

#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "engine/platform/Zip.h"

#include <fmt/format.h>

namespace Engine::Url {

namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kArchiveScheme = "jar:file://";
constexpr std::string_view kEntrySeparator = "!/";

bool IsUnreserved(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~").find(c) != std::string_view::npos;
}

/// Local addresses are mostly a scheme glued to an unescaped path, so the path as written is tried first.
std::filesystem::path FileNamedBy(std::string_view path)
{
    // "/a%20b" opens a file of just that name if there is one, and "/a b" otherwise.
    return Files::Exists(path) ? std::string(path) : Unescape(path);
}

void ReadArchived(std::string_view location, const ByteSink& sink)
{
    // The last separator splits the address, so "/a!/b.zip!/c" means the entry "c" in "/a!/b.zip".
    // The entry's name is looked up as written, without unescaping.
    const size_t separator = location.rfind(kEntrySeparator);
    if (separator == std::string_view::npos) {
        throw ZipError(fmt::format("'{}' names no archive entry", location));
    }
    const ZipReader archive(FileNamedBy(location.substr(0, separator)));
    const ZipEntry* entry = archive.Find(location.substr(separator + kEntrySeparator.size()));
    if (!entry) {
        throw ZipError(fmt::format("There is no archive entry '{}'", location));
    }
    archive.Read(*entry, sink);
}

} // namespace

std::string Escape(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        // The cast keeps a char above 127 from turning negative: the two UTF-8 bytes of "é" become
        // "%C3%A9".
        escaped += IsUnreserved(c) ? std::string(1, c) : fmt::format("%{:02X}", static_cast<uint8_t>(c));
    }
    return escaped;
}

std::string Unescape(std::string_view text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto digit = [&](size_t at) { return Text::ParseInteger<uint8_t>(text.substr(at, 1), 16); };
        // "%41" gives 4 * 16 + 1 = 65, an "A". Decoded text is not read again, so "%2541" becomes
        // "%41", and a "%4" at the end stays as it is.
        if (text[i] == '%' && i + 2 < text.size() && digit(i + 1) && digit(i + 2)) {
            plain += static_cast<char>(*digit(i + 1) * 16 + *digit(i + 2));
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

bool IsLocal(std::string_view url)
{
    return Text::StartsWithIgnoreCase(url, kFileScheme) || Text::StartsWithIgnoreCase(url, kArchiveScheme);
}

void ReadLocal(std::string_view url, const ByteSink& sink)
{
    if (Text::StartsWithIgnoreCase(url, kArchiveScheme)) {
        ReadArchived(url.substr(kArchiveScheme.size()), sink);
    } else if (Text::StartsWithIgnoreCase(url, kFileScheme)) {
        Files::Read(FileNamedBy(url.substr(kFileScheme.size())), sink);
    } else {
        Files::Read(url, sink);
    }
}

Bytes ReadLocal(std::string_view url)
{
    Bytes bytes;
    ReadLocal(url, AppendingTo(bytes));
    return bytes;
}

} // namespace Engine::Url
