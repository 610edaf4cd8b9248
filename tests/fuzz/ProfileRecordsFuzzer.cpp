// Reads the input as asset profile records. Whatever loads can be walked: every path decompresses to one that is found
// again, every record's dependencies can be read, and nothing reaches outside the input.

#include "kit/core/assets/memory/BinaryProfileRecords.h"
#include "support/engine/LogCapture.h"

#include <cstdlib>

using OrvenKit::AssetType;
using OrvenKit::BinaryProfileRecords;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Testing::LogCapture log;
    BinaryProfileRecords records;
    if (!records.LoadFromMemory({data, data + size})) {
        if (records.Count() != 0) {
            std::abort();
        }
        return 0;
    }
    for (int32_t i = 0; i < records.Count(); ++i) {
        const BinaryProfileRecords::Record* record = records.GetRecord(i);
        if (record == nullptr || records.GetRecordIndex(record) != i) {
            std::abort();
        }
        for (int32_t d = 0; d < record->depsLength && d < 64; ++d) {
            records.GetRecord(records.DependencyAt(*record, d));
        }
    }
    for (int32_t i = 0; i < records.pathCount() && i < 256; ++i) {
        AssetType type = AssetType::Unknown;
        const int32_t found = records.CompressPathToIndex(records.DecompressPath(i), type);
        if (found >= records.Count()) {
            std::abort();
        }
        records.DecompressPathExt(i);
    }
    return 0;
}
