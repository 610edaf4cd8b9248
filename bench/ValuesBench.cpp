/*
 * Sets the kit's value types against their standard counterparts: SValue against std::any, a
 * pooled Dataset against a map of any, and the binary writer against a string stream. The halves
 * of a pair do like work on the same data, so their times and allocations can be read side by
 * side. Objects that are meant to be reused are built before the counter starts.
 */
#include <any>
#include <map>
#include <sstream>

#include "Allocations.h"
#include "kit/base/data/BinSerializer.h"
#include "kit/base/data/Dataset.h"

namespace OrvenKit {
namespace {

void SValueVector(benchmark::State& state)
{
    SValue value;
    Vector3 vector(1, 2, 3);
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        value.Set(vector);
        benchmark::DoNotOptimize(value);
        // Reading back into the source ties each iteration to the one before, so neither the write
        // nor the read can be dropped.
        vector = value.GetVector3();
    }
}
BENCHMARK(SValueVector);

void StdAnyVector(benchmark::State& state)
{
    std::any value;
    Vector3 vector(1, 2, 3);
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        // std::any keeps small values in place and allocates for larger ones, which the allocation
        // count brings to light.
        value = vector;
        benchmark::DoNotOptimize(value);
        vector = std::any_cast<Vector3>(value);
    }
}
BENCHMARK(StdAnyVector);

/// The properties of one window: filled, read and given back.
void DatasetCycle(benchmark::State& state)
{
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        const Shared<Dataset> properties = Dataset::FromPool();
        properties->Add("item", 1001).Add("count", 3).Add("position", Vector3(1, 2, 3));
        benchmark::DoNotOptimize(properties->Get<int32_t>("count"));
        // Gives the dataset back within the iteration, so that the next FromPool can take it up
        // again.
        properties->Dispose();
    }
}
BENCHMARK(DatasetCycle);

void StdMapOfAnyCycle(benchmark::State& state)
{
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        // The map is built and destroyed in each iteration. An initializer list is read-only, so
        // its keys and values are copied into the nodes, which is part of the cost.
        std::map<std::string, std::any> properties{{"item", 1001}, {"count", 3}, {"position", Vector3(1, 2, 3)}};
        benchmark::DoNotOptimize(std::any_cast<int32_t>(properties.at("count")));
    }
}
BENCHMARK(StdMapOfAnyCycle);

struct SampleMessage {
    int64_t player = 123456789;
    // 34 characters, beyond the in-place storage of common std::string implementations.
    std::string name = "A name too long for a small string";
    std::vector<int32_t> items = std::vector<int32_t>(32, 7);
};

void MessageWrite(benchmark::State& state)
{
    const SampleMessage message;
    // The player, name and items take 8 + 34 + 128 = 170 bytes before any lengths, so 1,024 leave
    // ample room.
    std::vector<uint8_t> buffer(1024);
    FastestBinaryWriter writer(buffer);
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        // Starts over at the front; without it the position would run past the buffer after a few
        // messages.
        writer.SetPosition(0);
        BinSerializer::Write_Int64(writer, message.player);
        BinSerializer::Write_String(writer, message.name);
        BinSerializer::WriteList_Int32(writer, message.items);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MessageWrite);

void StdStreamMessageWrite(benchmark::State& state)
{
    const SampleMessage message;
    std::ostringstream stream;
    // The argument's type sets the width: 8 bytes for the player, 4 for an item and 2 for the
    // lengths cast to int16_t below.
    const auto write = [&](auto number) { stream.write(reinterpret_cast<const char*>(&number), sizeof number); };
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        // Overwrites the last message, so the stream stays at 8 + 2 + 34 + 2 + 128 = 174 bytes
        // instead of growing.
        stream.seekp(0, std::ios::beg);
        write(message.player);
        write(static_cast<int16_t>(message.name.size()));
        stream << message.name;
        write(static_cast<int16_t>(message.items.size()));
        std::ranges::for_each(message.items, write);
    }
    // A stream's failure state sticks, so one look after the loop covers the writes before it.
    if (!stream) {
        state.SkipWithError("the stream failed");
    }
}
BENCHMARK(StdStreamMessageWrite);

} // namespace
} // namespace OrvenKit
