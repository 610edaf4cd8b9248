/*
 * Checks how signals behave when their handlers change them in mid-emission, and how far clearing
 * reaches. Handlers append to one trace string, so its final text shows both who ran and in what
 * order.
 */
#include "game/signals/ArenaSignals.h"
#include "game/signals/EquipSignals.h"
#include "game/signals/PetSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"

#include "support/engine/EngineTest.h"

namespace TansyGame {
namespace {

class SigTest : public Testing::EngineTest, public Engine::EventTarget {
public:
    // Public because test bodies derive from this fixture, and C++ refuses them &SigTest::NoteSlot
    // on a protected member.
    void NoteSlot(int32_t slot) { trace += std::to_string(slot); }

protected:
    std::string trace;
};

TEST_F(SigTest, AHandlerAddedDuringAnEmissionRunsInIt)
{
    auto& signal = Sig().Equip.RefineEquipSlot;
    // Moves NoteSlot from second place to last while the signal is being raised, then throws. The
    // later handlers still run, "-" before "4", and the error is logged once.
    signal.Add(this, [&](int32_t) {
        signal.Remove(this, &SigTest::NoteSlot);
        signal.Add(this, &SigTest::NoteSlot);
        throw std::runtime_error("broken handler");
    });
    signal.Add(this, &SigTest::NoteSlot);
    signal.Add(this, [&](int32_t) { trace += "-"; });
    signal.Raise(4);
    Sig().Equip.SelectRefineEquipSlot.Raise(5);
    EXPECT_EQ(trace, "-4");
    EXPECT_EQ(log.Take("broken handler"), 1);
}

TEST_F(SigTest, ClearingAGroupEndsItsEmissionAndSparesTheOthers)
{
    // Clears the group from inside its own emission, so NoteSlot, next in line, never hears the 1.
    Sig().Pet.PetActive.Add([](int32_t) { Sig().Pet.Clear(); });
    Sig().Pet.PetActive.Add(this, &SigTest::NoteSlot);
    Sig().Arena.ArenaTaskChange.Add(this, &SigTest::NoteSlot);
    Sig().Pet.PetActive.Raise(1);
    Sig().Arena.ArenaTaskChange.Raise(2);
    Sig().Clear();
    Sig().Arena.ArenaTaskChange.Raise(3);
    EXPECT_EQ(trace, "2");
}

TEST_F(SigTest, LendsListsWithoutCopyingAndStartsEachRunEmpty)
{
    const std::vector<int32_t> resources{102, 202, 201};
    const int32_t* received = nullptr;
    Sig().Player.SetTopRes.Add([&received](OrvenKit::TArrayView<int32_t> ids) { received = ids.data(); });
    Sig().Player.SetTopRes.Raise(resources);
    EXPECT_EQ(received, resources.data());

    Restart();
    EXPECT_FALSE(Sig().Player.SetTopRes);
}

} // namespace
} // namespace TansyGame
