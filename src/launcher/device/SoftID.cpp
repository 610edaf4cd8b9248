#include "launcher/device/SoftID.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/PersistentPath.h"
#include "kit/base/runtime/time/DateTime.h"

namespace OrvenKit::SoftID {

namespace {

class Identity {
public:
    Identity()
    {
        const std::string path = PersistentPath::persistentDataPath() + '/' + std::string(IDFileName);
        if (!Load(path)) {
            Generate();
            Utils::PCall([&] { Save(path); });
        }
    }

    std::string id;
    std::string id64;

private:
    bool Load(const std::string& path)
    {
        if (!Files::Exists(path)) {
            return false;
        }
        std::vector<std::string> lines = Text::SplitLines(AsText(Files::TryRead(path).value_or(Bytes())));
        lines.resize(2);
        id = lines[0];
        id64 = lines[1];
        if (id.empty() || id64.empty()) {
            ULogFile::sharedInstance().LogError("Init failed, try again, id = {0}, id64 = {1}", id, id64);
            return false;
        }
        ULogFile::sharedInstance().Log("Read soft id from file, id = {0}, id64 = {1}", id, id64);
        return true;
    }

    void Generate()
    {
        const std::string& device = Application::profile().deviceId;
        Random random(static_cast<uint64_t>(Clock::UnixMilliseconds()) + Text::HashIgnoreCase(device));
        id = DateTime::Now().ToString("yyyyMMddHHmmssff") + std::to_string(random.Range(100, 999));
        id64 = Md5::Hex(id + device);
        ULogFile::sharedInstance().Log("Generated id = {0}, id64 = {1}", id, id64);
    }

    void Save(const std::string& path) const
    {
        using std::filesystem::perms;
        Files::WriteAtomically(path, AsBytes(id + '\n' + id64 + '\n'));
        std::filesystem::permissions(path, perms::owner_read | perms::group_read | perms::others_read);
        ULogFile::sharedInstance().Log("Save soft id to file, id = {0}, id64 = {1}\npath: '{2}', exists: {3}", id, id64,
                                       path, Files::Exists(path));
    }
};

} // namespace

const std::string& id()
{
    return Service<Identity>().id;
}

const std::string& id64()
{
    return Service<Identity>().id64;
}

} // namespace OrvenKit::SoftID
