/*
 * Accepts files pushed over TCP and applies them under the persistent data folder. OnEnabled opens
 * the listener and starts a thread on Receive, which serves one connection at a time and takes one
 * message from each: ReadMessage collects the bytes, RemoteFileMessage::Parse splits them, and
 * Handle deletes, describes or writes the target. The thread uses m_socket and m_root, so both are
 * set before it starts, and OnDisabled joins it before the socket is freed.
 */
#include "launcher/debug/GOU_RemoteFileReceiver.h"

#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Files.h"
#include "engine/platform/net/TcpListener.h"
#include "kit/base/data/FastestBinaryReader.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/core/patch/InstalledFiles.h"
#include "launcher/debug/SceneObjectRoutes.h"

#include <chrono>
#include <filesystem>

namespace GOUtility {

ENGINE_REGISTER(GOU_RemoteFileReceiver)
{
    type.Field("Port", &GOU_RemoteFileReceiver::Port);
    type.Property("livePort", &GOU_RemoteFileReceiver::livePort);
    type.Property("status", &GOU_RemoteFileReceiver::status);
}

namespace {

// The size of one read from the socket, and the most that one write to the file takes.
constexpr size_t kChunk = 4096;
constexpr auto kPause = std::chrono::milliseconds(100);
constexpr std::string_view kTemporarySuffix = ".tmp";

// A signed 16-bit count, then that many bytes with no terminator: 3 and "a/b" take five bytes. A
// count of zero or less gives an empty text and uses up only the count.
std::string ReadText(FastestBinaryReader& reader)
{
    const int16_t count = reader.ReadInt16();
    if (count < 1) {
        return {};
    }
    const std::span<const uint8_t> bytes = reader.ReadBytes(static_cast<size_t>(count));
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// Puts the temporary file in the target's place when there is one, in one step, so that the target is never missing
/// nor half written; and deletes the target when there is none.
void Finish(const std::filesystem::path& target, const std::filesystem::path& temporary, int32_t size)
{
    if (!std::filesystem::exists(temporary)) {
        // Removing a file that does not exist is no error here, so a repeated delete passes
        // quietly.
        std::filesystem::remove(target);
    } else {
        std::filesystem::rename(temporary, target);
        ULogFile::sharedInstance().Log("Remote file has been saved: '{0}', size: {1}", target.generic_string(),
                                       StringUtils::FormatMemorySize(size));
    }
}

void Write(const RemoteFileMessage& message, const std::filesystem::path& target,
           const std::filesystem::path& temporary)
{
    // The sender's own size must match the bytes that came: with a stated 10 and 8 received,
    // nothing is written and the target stays as it was.
    if (std::ssize(message.content) != message.dataSize) {
        return;
    }
    try {
        // Clears what an interrupted earlier write may have left.
        std::filesystem::remove(temporary);
        {
            // The inner block closes the file before Finish renames it, and the sync comes before
            // the rename so that the new name does not stand for content that is not yet on the
            // disk.
            Engine::File file(temporary, Engine::File::Mode::Replace);
            // 10000 bytes go out as 4096, 4096 and 1808.
            for (size_t done = 0; done < message.content.size(); done += kChunk) {
                file.Write(message.content.subspan(done).first(std::min(kChunk, message.content.size() - done)));
            }
            file.Sync();
        }
        Finish(target, temporary, message.dataSize);
    } catch (...) {
        // The overload with an error code does not throw, so a failed clean-up cannot take the
        // place of the error that is passed on.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

/// A file pushed over an installed one must not be taken for a damaged one at the next start.
void RecordIfInstalled(const std::filesystem::path& target)
{
    // A comparison of the path texts alone. With the assets in "/d/S", "/d/S/a/b.txt" gives
    // "a/b.txt" and is recorded, while "/d/x.txt" gives "../x.txt" and is left out.
    const std::filesystem::path relative = target.lexically_relative(ProjectPath::persistentDataPath_StreamingAssets());
    if (!relative.empty() && *relative.begin() != "..") {
        Utils::PCall(InstalledFiles::Record, std::vector{relative.generic_string()});
    }
}

void Describe(const std::filesystem::path& target)
{
    LogFile& log = ULogFile::sharedInstance();
    // Checked first, since the size and time queries below throw for a missing file.
    if (!std::filesystem::exists(target)) {
        log.Log("Target file does not exist: '{0}'", target.generic_string());
        return;
    }
    const std::filesystem::file_status status = std::filesystem::status(target);
    const auto permissions = static_cast<uint32_t>(status.permissions());
    // Anything but a regular file is given size 0, as file_size is not meant for folders. The time
    // is in ticks of the file clock, whose epoch depends on the platform. The permissions are a
    // plain number: octal 644 shows as 420.
    log.Log("Remote file: '{0}', size: {1}, modified: {2}, permissions: {3}", target.generic_string(),
            std::filesystem::is_regular_file(target) ? std::filesystem::file_size(target) : 0,
            std::filesystem::last_write_time(target).time_since_epoch().count(), permissions);
}

} // namespace

// The layout is a 32-bit length that counts itself, path, command, data size, then content up to
// the length. Path "a.txt", no command and 3 bytes of content make 4 + 7 + 2 + 4 + 3 = 20.
// `content` is a view into `message`, so the caller must keep those bytes alive while it uses the
// result.
std::optional<RemoteFileMessage> RemoteFileMessage::Parse(std::span<const uint8_t> message)
{
    try {
        FastestBinaryReader reader(message);
        const int32_t length = reader.ReadInt32();
        if (!IsPlausibleLength(length) || static_cast<size_t>(length) > message.size()) {
            return std::nullopt;
        }
        // Narrows the reader to the stated length, so that bytes received beyond it are not read
        // as fields; the position then skips the length itself.
        reader.BindBuffer(message.first(static_cast<size_t>(length)));
        reader.SetPosition(4);
        RemoteFileMessage parsed;
        parsed.path = ReadText(reader);
        parsed.command = Engine::Text::ToLower(ReadText(reader));
        parsed.dataSize = reader.ReadInt32();
        parsed.content = message.subspan(static_cast<size_t>(reader.Position()),
                                         static_cast<size_t>(length) - static_cast<size_t>(reader.Position()));
        return parsed;
    } catch (const std::out_of_range&) {
        // Treated like a bad length: there is no message, and nothing is carried out.
        return std::nullopt;
    }
}

GOU_RemoteFileReceiver::GOU_RemoteFileReceiver() = default;

GOU_RemoteFileReceiver::~GOU_RemoteFileReceiver()
{
    // A std::thread destroyed while joinable ends the process. OnDisabled can run a second time,
    // as it checks for the socket and the thread.
    OnDisabled();
}

std::string GOU_RemoteFileReceiver::status() const
{
    // Indexed by the value of Status, so the names must keep the enum's order.
    static constexpr std::string_view kNames[] = {"None", "Accepting", "Receiving", "Done"};
    return std::string(kNames[static_cast<size_t>(m_status.load())]);
}

void GOU_RemoteFileReceiver::OnEnabled()
{
    // An earlier OnDisabled left this true, and the new thread would end at once.
    m_exit = false;
    m_status = Status::None;
    m_root = ProjectPath::persistentDataPath();
    try {
        m_socket = std::make_unique<Engine::TcpListener>(Port);
    } catch (const std::exception& error) {
        // Another client on this machine may have the port.
        ULogFile::sharedInstance().LogWarning("RemoteFileReceiver: port {0}: {1}", Port, error.what());
        // The receiver stays enabled without socket or thread, a state that OnDisabled copes with.
        return;
    }
    m_livePort = m_socket->port();
    m_recvThread = std::thread([this] { Receive(); });
    const UDebug::SetColor yellow(ColorIndex::Yellow);
    UDebug::Print("Remote file receiver started.");
}

void GOU_RemoteFileReceiver::OnDisabled()
{
    // Set before the shutdown, so that an error the shutdown causes in Receive is taken for the
    // normal end and not logged. The shutdown comes before the join because the thread may be
    // waiting in Accept.
    m_exit = true;
    if (m_socket) {
        m_socket->Shutdown();
    }
    if (m_recvThread.joinable()) {
        m_recvThread.join();
    }
    // Only now, since the receiving thread writes the status until it has ended.
    m_status = Status::None;
    m_socket.reset();
    m_livePort = 0;
}

std::optional<std::vector<uint8_t>> GOU_RemoteFileReceiver::ReadMessage(const Engine::TcpStream& connection)
{
    m_status = Status::Receiving;
    std::vector<uint8_t> received;
    std::optional<int32_t> expected;
    uint8_t buffer[kChunk];
    while (!expected || std::ssize(received) < *expected) {
        const size_t count = connection.Read(buffer);
        // The sender closed before the message was complete; the part that came is thrown away.
        if (count == 0) {
            return std::nullopt;
        }
        received.insert(received.end(), buffer, buffer + count);
        // TCP may split the message anywhere, even within the length, so a first read of 3 bytes
        // just leads to another. The length is taken in this machine's byte order.
        if (!expected && received.size() >= 4) {
            int32_t length = 0;
            std::memcpy(&length, received.data(), sizeof length);
            // A length that no message can have would make the receiver wait for ever, or for gigabytes.
            if (!RemoteFileMessage::IsPlausibleLength(length)) {
                ULogFile::sharedInstance().LogWarning("RemoteFileReceiver: refused a message of {0} bytes", length);
                return std::nullopt;
            }
            expected = length;
        }
    }
    // May hold more than `expected`, since the last read takes whatever has arrived; Parse cuts it
    // to the length.
    return received;
}

void GOU_RemoteFileReceiver::Receive()
{
    try {
        while (!m_exit) {
            m_status = Status::Accepting;
            const std::unique_ptr<Engine::TcpStream> connection = m_socket->Accept();
            if (!connection) {
                break;
            }
            // An error in one message is logged and the next connection is still served, whereas
            // one from the listener reaches the outer handler and ends the thread.
            try {
                if (const std::optional<std::vector<uint8_t>> bytes = ReadMessage(*connection)) {
                    if (const std::optional<RemoteFileMessage> message = RemoteFileMessage::Parse(*bytes)) {
                        // `message` points into `bytes`, so it has to be handled within this
                        // scope.
                        Handle(*message, m_root);
                    }
                }
            } catch (const std::exception& error) {
                ULogFile::sharedInstance().LogException(error);
            }
            connection->Shutdown();
            m_status = Status::Done;
            std::this_thread::sleep_for(kPause);
        }
    } catch (const std::exception& error) {
        if (!m_exit) {
            ULogFile::sharedInstance().LogException(error);
        }
    }
    ULogFile::sharedInstance().Log("RemoteFileReceiver: stopped");
}

void GOU_RemoteFileReceiver::Handle(const RemoteFileMessage& message, const std::string& root)
{
    // Without a path there is no target, so the message is ignored without a log line.
    if (message.path.empty()) {
        return;
    }
    LogFile& log = ULogFile::sharedInstance();
    log.Log("Remote file cmd( '{0}' ) has been received: '{1}'", message.command, message.path);
    const std::string resolved = Launcher::SceneObjectRoutes::ResolveInside(root, message.path);
    if (resolved.empty()) {
        log.LogWarning("RemoteFileReceiver: refused a path outside '{0}': '{1}'", root, message.path);
        return;
    }
    const std::filesystem::path target(resolved);
    // Beside the target, hence in the same folder, which lets Finish swap it in by a plain rename.
    const std::filesystem::path temporary(resolved + std::string(kTemporarySuffix));
    // Parse has lowered the command, so "Delete" matches too. Any command not named here, an empty
    // one included, means a write.
    if (message.command == "remove" || message.command == "delete") {
        Finish(target, temporary, message.dataSize);
    } else if (message.command == "info" || message.command == "ping") {
        Describe(target);
    } else {
        Write(message, target, temporary);
        RecordIfInstalled(target);
    }
}

} // namespace GOUtility
