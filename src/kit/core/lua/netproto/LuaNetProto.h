#pragma once

#include "engine/core/types/Type.h"
#include "kit/base/data/FastestBinaryReader.h"
#include "kit/base/data/FastestBinaryWriter.h"
#include "kit/core/lua/state/NativeLuaState.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace OrvenKit::Network {

/// Lets scripts read, write, create and send game-server messages that have no generated class.
///
/// A message's layout is a Lua table, the definition: its key "fields" is a text of comma-separated field names in
/// wire order, and last one letter for each field's type ("id,$items,t1"); a name that begins with "$" is a list. The
/// letters n to y are the base values (string, double, float, u64, i64, u32, i32, u16, i16, u8, i8, boolean); 1 to 9
/// and a to m are records of the nested definitions in the definition's array slots 1 to 22. A message is a plain
/// table keyed by field name. A message shorter than its layout reads nil for the values that it lacks, and a list ends
/// where the message does, whatever count it declares; that is logged once a message.
///
/// The library "LuaNetProto" offers Deserialize, Serialize, Create, BeginRead, EndRead, BeginWrite, EndWrite,
/// SendRawMessage and GetNetProtoVersionCS. Reads and writes go to the current reader and writer, which the
/// dispatcher sets while a received message is handled. Main thread only.
class LuaNetProto {
public:
    ENGINE_STRUCT(LuaNetProto);

    static constexpr std::string_view LIB_NAME = "LuaNetProto";
    /// A list or string longer than this would read back with a negative count, so it is not written.
    static constexpr int32_t kMaxCount = INT16_MAX;

    /// What the bridge needs of the network layer. The start-up fills it; until then nothing is sent.
    struct Glue {
        int32_t BYTE_BUFFER_SIZE = 40960;
        int32_t HeaderBufferSize = 6;
        int32_t ProtocolVersion = 0;
        uint16_t CheckSumSize = 1;
        /// Of a whole frame and its length.
        std::function<uint8_t(std::span<const uint8_t> frame, int32_t length)> CheckSum = &DefaultImp_CheckSum;
        /// Masks and sends a whole frame.
        std::function<bool(std::span<uint8_t> frame, bool mask)> SendBytes = [](std::span<uint8_t>, bool) {
            return false;
        };

        /// Where a client frame's payload begins.
        int32_t GetSendLoadOffset() const { return HeaderBufferSize + CheckSumSize; }
    };

    static Glue& glue();
    /// The 8-bit sum of the payload's bytes.
    static uint8_t DefaultImp_CheckSum(std::span<const uint8_t> frame, int32_t length);

    /// When the Lua machine starts and stops.
    static void Initialize();
    static void Uninitialize();
    static bool isInitialized();

    /// The reader or writer must outlive its turn. Null clears it.
    static void BeginRead(FastestBinaryReader* reader);
    static void EndRead() { BeginRead(nullptr); }
    static void BeginWrite(FastestBinaryWriter* writer);
    static void EndWrite() { BeginWrite(nullptr); }
    static FastestBinaryReader* curReader();
    static FastestBinaryWriter* curWriter();

    /// Makes a reader current for as long as it lives, and then clears it.
    class ReadScope {
    public:
        explicit ReadScope(FastestBinaryReader& reader) { BeginRead(&reader); }
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;
        ~ReadScope() { EndRead(); }
    };

    /// The walks. Reading and creating push one table; writing throws what fails.
    static void ReadTable(NativeLuaState L, int32_t defTable);
    static void WriteTable(NativeLuaState L, int32_t defTable, int32_t msgTable);
    static void CreateTable(NativeLuaState L, int32_t defTable);
};

} // namespace OrvenKit::Network
