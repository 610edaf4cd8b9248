// What the asset load debugger writes to the log: a bundle's contents and the memory ledger.
#include "engine/assets/Bundle.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/textures/Texture.h"
#include "game/assets/GOU_AssetLoadDebugger.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/memory/AssetMemoryProfilerMethods.h"
#include "kit/core/assets/memory/AssetMemoryRecordsManager.h"
#include "kit/core/assets/records/AssetObject.h"

#include <fmt/format.h>

#include <algorithm>

namespace GOUtility {

using namespace Engine;
using namespace OrvenKit;

namespace {

namespace Profiler = AssetMemoryProfilerMethods;
using Record = AssetMemoryRecordsManager::AssetRef;

const std::string kRule(132, '=');

/// What a bundle's entry of that kind is loaded as; null for one that is not loaded.
const Type* LoadTypeOf(AssetType kind)
{
    // Kinds that reach the default, Level among them, give null, and DumpAssetBundle then passes
    // the entry over without loading it.
    switch (kind) {
    case AssetType::Unknown:
    case AssetType::Video:
    case AssetType::Controller:
    case AssetType::Playable:
    case AssetType::ShaderVariants:
    case AssetType::AvatarMask:
        return &TypeOf<Object>();
    case AssetType::Texture:
    case AssetType::Mesh:
    case AssetType::Model:
    case AssetType::Prefab:
    case AssetType::Shader:
    case AssetType::AudioClip:
    case AssetType::AnimationClip:
    case AssetType::Font:
    case AssetType::Material:
    case AssetType::AudioMixer:
        return &AssetLoader::GetTypeFromAssetType(kind);
    case AssetType::Text:
    case AssetType::Bin:
        return &TypeOf<TextAsset>();
    case AssetType::Generic:
        return &TypeOf<DataAsset>();
    default:
        return nullptr;
    }
}

void DescribeMaterial(std::string& text, std::string_view assetPath, const Material& material)
{
    std::string keywords;
    for (const std::string& keyword : material.keywords()) {
        keywords += keywords.empty() ? keyword : " " + keyword;
    }
    text += StringUtils::Format("\tMaterial.assetPath = '{0}'\n", assetPath);
    text += StringUtils::Format("\tMaterial.shader = '{0}'\n",
                                material.shader() ? material.shader()->name() : std::string("null"));
    text += StringUtils::Format("\tMaterial.shaderKeywords = '{0}'\n", keywords);
    for (const auto& [id, value] : material.entries()) {
        // Entries holding another kind of value give null here and are passed over; a texture slot
        // with nothing in it is still listed, as 'null'.
        if (const auto* texture = std::get_if<Ref<Texture>>(&value)) {
            text += StringUtils::Format("\t\tMaterial.texture['{0}'] = '{1}'\n", PropertyName(id),
                                        *texture ? (*texture)->name() : std::string("null"));
        }
    }
}

// The caller passes refCount because Report takes it from the ledger, while Dump counts the
// records it has copied, so that header and list agree.
std::string HeaderOf(std::string_view opening, const AssetMemoryRecordsManager& records, int32_t refCount)
{
    const Profiler::Range budget = Profiler::maxAssetMemorySizeRangeInMB();
    // A switch whose get is unset reads as off instead of being called.
    const auto tracing = [](const Profiler::TracingSwitch& tracing) { return tracing.get && tracing.get(); };
    std::string text;
    text += std::string(opening) + "\n";
    text +=
        StringUtils::Format("AssetMemoryProfilerMethods.memoryControlEnabled: {0}\n", Profiler::memoryControlEnabled());
    text += StringUtils::Format("SceneLoader.memoryTracingEnabled: {0}\n", tracing(Profiler::sceneMemoryTracing()));
    text += StringUtils::Format("TraceableRenderTexture.memoryTracingEnabled: {0}\n",
                                tracing(Profiler::renderTextureMemoryTracing()));
    text += StringUtils::Format("totalSize: {0}\n", StringUtils::FormatMemorySize(records.totalSize()));
    text += StringUtils::Format("budgetSize: ({0}, {1})/MB\n", budget.x, budget.y);
    text += StringUtils::Format("assetObjCount: {0}\n", records.assetObjectCount());
    text += StringUtils::Format("assetRefCount: {0}\n", refCount);
    text += "\n";
    return text;
}

std::string EntrySize(int64_t size)
{
    // A negative size stands for an unknown one. The question marks take the same nine characters
    // as "000012  B", which keeps the columns in line.
    return size < 0 ? std::string("??????  B") : GOU_AssetLoadDebugger::FormatMemorySize(size);
}

/// Live objects first; then scenes, then the other kinds in order; then the largest first.
bool ReportsBefore(const Record& a, const Record& b)
{
    // Tuples compare from the left and false sorts before true, so a record with a live object
    // comes first. The size is negated to put large ones first: 500 and 200 become -500 and -200.
    const auto key = [](const Record& record) {
        const int32_t kind = record.type() == AssetType::Level ? -1 : static_cast<int32_t>(record.type());
        return std::tuple(!record.obj(), kind, -record.size());
    };
    return key(a) < key(b);
}

std::string RecordLine(int32_t index, const Record& record)
{
    const Ref<Object> obj = record.obj();
    std::string id = !record.sid().empty() ? record.sid() : std::to_string(record.id());
    // Pads on the left to 20 characters, so 42 gets 18 spaces in front; a longer sid is kept whole
    // and pushes the rest of its line to the right.
    if (id.size() < 20) {
        id.insert(0, 20 - id.size(), ' ');
    }
    std::string name = obj ? obj->name() : "??";
    if (!obj || record.sid().empty()) {
        std::string path = Profiler::GetAssetPathFromRecordId(record.id());
        name = path.empty() ? (obj ? obj->name() : "??") : std::move(path);
    }
    return fmt::format("+[{:04}] size: {}, id: {}, type: {}, name: {}, obj: {}\n", index, EntrySize(record.size()), id,
                       EnumName(record.type()), name, obj ? obj->name() : "*");
}

std::string ObjectLine(int32_t index, const AssetObject& asset)
{
    const Ref<Object> obj = asset.obj();
    const std::string name = obj && !obj->name().empty() ? obj->name() : "??";
    return fmt::format("-[{:04}] size: {}, type: {}, name: {}, path: {}\n", index, EntrySize(asset.memoryUsedSize()),
                       obj ? obj->GetType().name() : "unknown", name,
                       asset.loadPath().empty() ? "??" : asset.loadPath());
}

/// Logs the text in pieces of `GOU_AssetLoadDebugger::kLinesPerLog` entry lines, so that no entry grows too long.
class PagedLog {
public:
    // Open to the caller for headings and rules, which do not count as lines. Whatever is left
    // here after the last Line is the caller's to log.
    std::string text;

    void Line(std::string line)
    {
        text += line;
        // The count runs on over pages and sections: with 20 objects listed before, the tenth ref
        // line is the thirtieth and sends the page.
        if (++m_lines % GOU_AssetLoadDebugger::kLinesPerLog == 0) {
            ULogFile::sharedInstance().Log(text);
            text.clear();
        }
    }

private:
    int32_t m_lines = 0;
};

} // namespace

std::string GOU_AssetLoadDebugger::FormatMemorySize(int64_t size)
{
    constexpr int64_t kKilobyte = 1024;
    constexpr int64_t kMegabyte = kKilobyte * 1024;
    constexpr int64_t kGigabyte = kMegabyte * 1024;
    const bool negative = size < 0;
    // Negating as unsigned also works for the lowest int64_t, whose positive counterpart does not
    // fit a signed one.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(size) : static_cast<uint64_t>(size);
    const auto in = [&](int64_t unit, std::string_view name) {
        // The sign stands outside the padded number, so the digits keep their width: 1536 / 1024 =
        // 1.5 gives "001.50 KB", and -1536 gives "-001.50 KB".
        return fmt::format("{}{:06.2f} {}", negative ? "-" : "",
                           static_cast<double>(magnitude) / static_cast<double>(unit), name);
    };
    // Bytes need no decimals: 1023 is still "001023  B", 1024 is the first to read "001.00 KB",
    // and -12 gives "-012 B".
    if (magnitude < static_cast<uint64_t>(kKilobyte)) {
        return negative ? fmt::format("-{:03} B", magnitude) : fmt::format("{:06}  B", magnitude);
    }
    if (magnitude < static_cast<uint64_t>(kMegabyte)) {
        return in(kKilobyte, "KB");
    }
    return magnitude < static_cast<uint64_t>(kGigabyte) ? in(kMegabyte, "MB") : in(kGigabyte, "GB");
}

void GOU_AssetLoadDebugger::DumpAssetBundle(std::string_view id)
{
    const Ref<Bundle> bundle = ABMApi::GetLoadedAssetBundle(StringUtils::ParseGUID(id));
    if (!bundle) {
        ULogFile::sharedInstance().Log("AssetBundle '{0}' has not been load.", id);
        return;
    }
    std::string text;
    for (const std::string& name : bundle->assetPaths()) {
        const AssetType kind = AssetLoader::ClassifyAsset(name);
        const Type* type = LoadTypeOf(kind);
        if (type == nullptr) {
            continue;
        }
        // This really loads the entry, so dumping a large bundle takes time and memory. A failed
        // load is noted in the text and the loop goes on.
        const Ref<Object> asset = bundle->Load(name, *type);
        text += StringUtils::Format("Load asset from bundle: '{0}' : '{1}', succeeded: {2}\n", name, kind,
                                    static_cast<bool>(asset));
        if (const Ref<Material> material = asset.As<Material>()) {
            DescribeMaterial(text, name, *material);
        }
    }
    ULogFile::sharedInstance().Log(text);
}

// Writes the header without listing entries, so nothing is copied or sorted as it is in Dump.
// Without a ledger it writes nothing.
void GOU_AssetLoadDebugger::Report()
{
    if (!AssetMemoryRecordsManager::valid()) {
        return;
    }
    const AssetMemoryRecordsManager& records = AssetMemoryRecordsManager::sharedInstance();
    LogFile& log = ULogFile::sharedInstance();
    log.Log(HeaderOf("AssetMemoryRecordsManager dump begin:", records, records.assetRefCount()));
    log.Log("AssetMemoryRecordsManager dump end.");
}

void GOU_AssetLoadDebugger::Dump()
{
    if (!AssetMemoryRecordsManager::valid()) {
        return;
    }
    const AssetMemoryRecordsManager& records = AssetMemoryRecordsManager::sharedInstance();
    std::vector<HandleRef<AssetObject>> assets;
    records.GetAllLoadedAssets(&assets);
    if (assets.empty()) {
        return;
    }
    std::vector<Record> refs;
    records.GetAll(refs);
    // Sorts the local list, so the index printed in a line is the place after sorting. Records
    // with equal keys stay in the order GetAll gave.
    std::ranges::stable_sort(refs, ReportsBefore);

    PagedLog log;
    log.text = HeaderOf("AssetMemoryRecordsManager report begin:", records, static_cast<int32_t>(refs.size()));
    log.text += "AssetObjects:\n\n" + kRule + "\n";
    int64_t objectsSize = 0;
    for (size_t i = 0; i < assets.size(); ++i) {
        const int64_t size = assets[i]->memoryUsedSize();
        // An unknown size adds nothing: 100, -1 and 50 make 150, while the line for -1 still
        // appears with question marks.
        objectsSize += std::max<int64_t>(size, 0);
        log.Line(ObjectLine(static_cast<int32_t>(i), *assets[i]));
    }
    log.text += kRule + "\n\n";
    log.text += StringUtils::Format("assetObj.totalSize: {0}\n", StringUtils::FormatMemorySize(objectsSize));
    if (!refs.empty()) {
        log.text += "\n\nAssetRefs:\n\n" + kRule + "\n";
        int64_t refsSize = 0;
        for (size_t i = 0; i < refs.size(); ++i) {
            refsSize += refs[i].size();
            log.Line(RecordLine(static_cast<int32_t>(i), refs[i]));
        }
        log.text += kRule + "\n\n";
        // First the ledger's own total, then the sum of the records just listed, so that the two
        // can be compared.
        log.text +=
            StringUtils::Format("assetRef.totalSize: {0}, {1}\n", StringUtils::FormatMemorySize(records.totalSize()),
                                StringUtils::FormatMemorySize(refsSize));
    }
    // Sends what PagedLog has not logged yet: the last incomplete page and the closing totals.
    ULogFile::sharedInstance().Log(log.text + "\n");
    ULogFile::sharedInstance().Log("AssetMemoryRecordsManager report end.");
}

} // namespace GOUtility
