/*
 * Checks that pooled payload objects come back from their pools in a fresh state. Each test takes
 * an object, dirties it, frees it and takes again; where the raw address is kept, it proves that
 * the second take returned the very same object, so the clean fields come from a reset and not
 * from a new allocation.
 */
#include "kit/core/presentation/DataPayloads.h"
#include "support/kit/KitTest.h"

#include <vector>

using namespace OrvenKit;

namespace {

using DataPayloads = Testing::KitTest;

TEST_F(DataPayloads, AHolderComesBackEmptyAndNeverGrows)
{
    Shared<DataHolder> holder = DataHolder::Take();
    holder->writer().Write(int32_t{0x01020304});
    holder->SetSize(4);
    EXPECT_EQ(holder->reader().ReadInt32(), 0x01020304);
    // Freeing empties the caller's handle, so the plain pointer is kept for the identity check; it
    // is compared and never followed.
    DataHolder* const same = holder.get();
    DataHolder::Delete(holder);
    EXPECT_FALSE(holder);

    holder = DataHolder::Take();
    EXPECT_EQ(holder.get(), same);
    EXPECT_EQ(holder->reader().ReadInt32(), 0) << "zeros, read from the start";
    EXPECT_EQ(holder->size(), 0);
    // The buffer is filled to its fixed capacity, so a single further byte must throw instead of
    // enlarging it.
    const std::vector<uint8_t> full(DataHolder::kCapacity, 7);
    holder->writer().WriteBytes(full);
    EXPECT_THROW(holder->writer().Write(uint8_t{1}), std::out_of_range);
}

TEST_F(DataPayloads, CommandsComeBackCleared)
{
    Shared<CtrCmd> cmd = CtrCmd::Take();
    EXPECT_TRUE(cmd->isPooled());
    // An object built directly is not marked as pooled, unlike one that came from Take.
    EXPECT_FALSE(CtrCmd().isPooled());
    cmd->m_id = 5;
    cmd->m_userData = std::string("hero");
    cmd->m_dataHolder = DataHolder::Take();
    CtrCmd* const same = cmd.get();
    CtrCmd::Free(cmd);
    cmd = CtrCmd::Take();
    ASSERT_EQ(cmd.get(), same);
    EXPECT_EQ(cmd->m_id, 0);
    // The reset state is dirty, not clean, even though the other fields go back to zero or empty.
    EXPECT_TRUE(cmd->m_dirty);
    EXPECT_FALSE(cmd->m_userData.has_value());
    EXPECT_FALSE(cmd->m_dataHolder);

    Shared<ActionCmd> action = ActionCmd::Take();
    action->m_overTime = 3;
    action->m_context = 2;
    ActionCmd* const sameAction = action.get();
    ActionCmd::Free(action);
    action = ActionCmd::Take();
    ASSERT_EQ(action.get(), sameAction);
    EXPECT_EQ(action->m_overTime, ActionCmd::kNoTimeOut);
    EXPECT_EQ(action->m_context, -1);
}

TEST_F(DataPayloads, AnInstanceSaysGoodbyeOnceBeforeItsCallbacksGo)
{
    Shared<ActionCmdInstance> instance = ActionCmdInstance::Take();
    EXPECT_EQ(instance->m_state, ActionCmdState::New);
    int goodbyes = 0;
    bool hadStart = false;
    instance->onStart = [](ActionCmdInstance&) {};
    instance->onFinish = [](ActionCmdInstance&) {};
    instance->onDestory = [&](ActionCmdInstance& self) {
        ++goodbyes;
        // Reads another callback from inside the farewell: it must still be set here, which fixes
        // the order as farewell first, clearing second.
        hadStart = static_cast<bool>(self.onStart);
    };
    ActionCmdInstance::Free(instance);
    EXPECT_EQ(goodbyes, 1);
    EXPECT_TRUE(hadStart);
    instance = ActionCmdInstance::Take();
    EXPECT_FALSE(instance->onDestory || instance->onStart || instance->onFinish) << "a reused one hears for nobody";
}

} // namespace
