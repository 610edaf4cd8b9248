// Reads the input as a message in which a byte before each field chooses the field's kind.

#include <cstdlib>
#include <stdexcept>

#include "engine/core/Text.h"
#include "kit/base/data/BinSerializer.h"

using namespace OrvenKit;
using namespace OrvenKit::BinSerializer;

namespace {

void ReadValidText(FastestBinaryReader& reader)
{
    if (!Engine::Text::IsValidUtf8(Read_String(reader))) {
        std::abort();
    }
}

constexpr void (*kFields[])(FastestBinaryReader&) = {
    ReadValidText,
    [](FastestBinaryReader& reader) { Read_Boolean(reader); },
    [](FastestBinaryReader& reader) { Read_Int64(reader); },
    [](FastestBinaryReader& reader) { Read_RawString(reader, Read_Boolean(reader)); },
    [](FastestBinaryReader& reader) { ReadList_Int32(reader); },
    [](FastestBinaryReader& reader) { ReadList_String(reader); },
    [](FastestBinaryReader& reader) { ReadList(reader, ReadList_SByte); },
    [](FastestBinaryReader& reader) { reader.Seek(reader.ReadInt64(), SeekOrigin::Current); },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr int kMaxFields = 64;
    FastestBinaryReader reader({data, size});
    try {
        for (int field = 0; field < kMaxFields; ++field) {
            kFields[reader.ReadByte() % std::size(kFields)](reader);
        }
    } catch (const std::out_of_range&) {
        // The one way in which a malformed message may fail.
    }
    return 0;
}
