// Reads the input as scripted messages of several layouts. Whatever was read can be written, and what is written once
// reads and writes back to the same bytes.

#include "kit/core/lua/LuaTasker.h"
#include "kit/core/lua/netproto/LuaNetProto.h"
#include "support/engine/TestRun.h"

#include <cstdlib>

using OrvenKit::FastestBinaryReader;
using OrvenKit::FastestBinaryWriter;
using OrvenKit::LuaStackGuard;
using OrvenKit::NativeLuaState;
using OrvenKit::Network::LuaNetProto;

namespace {

constexpr const char* kLayouts = R"(
    local item = {fields = 'k,$tags,vn'}
    local looped = {fields = 'x,$next,t1'}
    looped[1] = looped
    return {
        {fields = 'a,b,c,d,e,f,g,h,i,j,k,l,nopqrstuvwxy'},
        {item, fields = 'id,$items,name,t1n'},
        looped,
        {fields = '$a,$b,$c,nyo'},
    }
)";

/// A list ends at the message's end, but a record cut short is written whole, with its zero values.
constexpr size_t kRoom = size_t{4} << 20;

NativeLuaState Start(Testing::TestRun& run)
{
    (void)run;
    OrvenKit::LuaTasker::Initialize();
    LuaNetProto::Initialize();
    const NativeLuaState L = OrvenKit::LuaTasker::GetLuaMainThread();
    if (L.Load(kLayouts, "=layouts") != OrvenKit::LuaStatus::Ok || L.PCall(0, 1) != OrvenKit::LuaStatus::Ok) {
        std::abort();
    }
    return L;
}

/// Reads a message with the layout at `def`, writes it, and returns the bytes written.
std::vector<uint8_t> RoundTrip(NativeLuaState L, int32_t def, std::span<const uint8_t> input)
{
    const LuaStackGuard guard(L);
    FastestBinaryReader reader(input);
    LuaNetProto::BeginRead(&reader);
    LuaNetProto::ReadTable(L, def);
    LuaNetProto::EndRead();
    static std::vector<uint8_t> room(kRoom);
    FastestBinaryWriter writer{std::span(room)};
    LuaNetProto::BeginWrite(&writer);
    try {
        LuaNetProto::WriteTable(L, def, -1);
    } catch (const std::exception&) {
        std::abort();
    }
    LuaNetProto::EndWrite();
    return {room.begin(), room.begin() + writer.Position()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Testing::TestRun run;
    static const NativeLuaState L = Start(run);
    // A short message is logged; what is kept would otherwise grow all run.
    run.log.Clear();
    const int32_t layouts = L.GetTop();
    for (int32_t i = 1; i <= L.RawLen(layouts); ++i) {
        L.RawGetI(layouts, i);
        const int32_t def = L.GetTop();
        const std::vector<uint8_t> once = RoundTrip(L, def, {data, size});
        if (RoundTrip(L, def, once) != once) {
            std::abort();
        }
        L.Pop();
    }
    return 0;
}
