/*
 * Sets up the pools for data blocks, commands and running instances, and the resets that ready a
 * used object for its next user. Each SetUpPool stores its hooks in static members of that class's
 * SimplePool, so it has to run before the first Take for them to apply. Take and Free then go
 * through the pool's shared instance. Resetting a payload also gives its data block back to the
 * block's own pool, so a holder must not be kept past the release of its command.
 */
#include "kit/core/presentation/DataPayloads.h"

#include "engine/core/types/Register.h"
#include "kit/base/data/DataTable.h"
#include "kit/base/pools/SimplePool.h"

namespace OrvenKit {

ENGINE_REGISTER(TransformModifierBase) {}

// The block.

DataHolder::Block::Block(std::array<char, kCapacity>& memory)
{
    // Both areas span the same bytes, but each Block keeps its own position, so reading starts at
    // byte 0 however far the writer has gone. The get area ends at the capacity, not at the last
    // byte written: after 12 bytes the reader could still run on through 244 zeros, which is why
    // the used length is kept apart in m_size.
    setp(memory.data(), memory.data() + memory.size());
    setg(memory.data(), memory.data(), memory.data() + memory.size());
}

void DataHolder::Block::Rewind()
{
    setp(pbase(), epptr());
    setg(eback(), eback(), egptr());
}

// Members are built in the order of their declaration, so the memory exists before the blocks over
// it, and the blocks before their streams.
DataHolder::DataHolder()
    : m_memory(std::make_unique<std::array<char, kCapacity>>()),
      m_writeBlock(std::make_unique<Block>(*m_memory)),
      m_readBlock(std::make_unique<Block>(*m_memory)),
      m_writeStream(std::make_unique<std::ostream>(m_writeBlock.get())),
      m_readStream(std::make_unique<std::istream>(m_readBlock.get())),
      m_writer(std::make_unique<FastBinaryWriter>(*m_writeStream)),
      m_reader(std::make_unique<FastBinaryReader>(*m_readStream))
{
    m_memory->fill(0);
}

void DataHolder::_Ctor()
{
    m_size = 0;
    if (!m_memory) {
        return;
    }
    m_writeBlock->Rewind();
    m_readBlock->Rewind();
    // A write past the end or a read at it leaves error flags on the stream, and these would make
    // it refuse work for the next user.
    m_writeStream->clear();
    m_readStream->clear();
    m_memory->fill(0);
}

void DataHolder::Dispose()
{
    if (!m_memory) {
        return;
    }
    // Users go before what they refer to: writer and reader, then streams, then blocks, then the
    // bytes.
    m_writer.reset();
    m_reader.reset();
    m_writeStream.reset();
    m_readStream.reset();
    m_writeBlock.reset();
    m_readBlock.reset();
    m_memory.reset();
}

void DataHolder::SetUpPool()
{
    using Pool = SimplePool<DataHolder>;
    Pool::CreateInstance = [] { return MakeShared<DataHolder>(); };
    Pool::CtorFunc = [](DataHolder& holder) { holder._Ctor(); };
    Pool::ReleaseFunc = [](DataHolder& holder) { holder.Dispose(); };
}

Shared<DataHolder> DataHolder::Take()
{
    return SimplePool<DataHolder>::sharedInstance().Allocate();
}

void DataHolder::Delete(Shared<DataHolder>& holder)
{
    SimplePool<DataHolder>::sharedInstance().Free(holder);
}

// Commands.

void DataPayload::Reset()
{
    m_userData.reset();
    if (m_dataHolder) {
        DataHolder::Delete(m_dataHolder);
    }
    m_dataHolder = nullptr;
}

void CtrCmd::Reset()
{
    m_id = 0;
    m_dirty = true;
    m_action = nullptr;
    DataPayload::Reset();
}

void CtrCmd::SetUpPool()
{
    using Pool = SimplePool<CtrCmd>;
    Pool::CreateInstance = [] { return MakeShared<CtrCmd>(true); };
    Pool::DtorFunc = [](CtrCmd& cmd) { cmd.Reset(); };
}

Shared<CtrCmd> CtrCmd::Take()
{
    return SimplePool<CtrCmd>::sharedInstance().Allocate();
}

void CtrCmd::Free(Shared<CtrCmd>& cmd)
{
    SimplePool<CtrCmd>::sharedInstance().Free(cmd);
}

void ActionCmd::_Ctor()
{
    m_id = 0;
    m_startTime = 0;
    m_period = 0;
    m_overTime = kNoTimeOut;
    m_context = -1;
}

void ActionCmd::_Dtor()
{
    m_context = 0;
    DataPayload::Reset();
}

void ActionCmd::SetUpPool()
{
    using Pool = SimplePool<ActionCmd>;
    Pool::CreateInstance = [] { return MakeShared<ActionCmd>(); };
    Pool::CtorFunc = [](ActionCmd& cmd) { cmd._Ctor(); };
    Pool::DtorFunc = [](ActionCmd& cmd) { cmd._Dtor(); };
}

Shared<ActionCmd> ActionCmd::Take()
{
    return SimplePool<ActionCmd>::sharedInstance().Allocate();
}

void ActionCmd::Free(Shared<ActionCmd>& cmd)
{
    SimplePool<ActionCmd>::sharedInstance().Free(cmd);
}

void ActionCmdInstance::_Ctor()
{
    m_preState = ActionCmdState::Invalid;
    m_state = ActionCmdState::New;
    m_stateJustChanged = false;
    m_instId = ID64::Zero;
    m_cmd = nullptr;
    m_runningTime = 0;
    m_localTime = 0;
    m_env = nullptr;
}

void ActionCmdInstance::_Dtor()
{
    // Runs before the fields are cleared, so the callee still finds the command, the environment
    // and the id.
    if (onDestory) {
        // The callee may clear it.
        const Callback callee = onDestory;
        callee(*this);
    }
    // Emptying the callbacks also lets go of whatever they captured, which an idle instance would
    // otherwise keep alive.
    onActive = nullptr;
    onStart = nullptr;
    onFinish = nullptr;
    onTimeOver = nullptr;
    onDestory = nullptr;
    m_cmd = nullptr;
    m_runningTime = 0;
    m_localTime = 0;
    m_env = nullptr;
    m_instId = ID64::Zero;
}

void ActionCmdInstance::SetUpPool()
{
    using Pool = SimplePool<ActionCmdInstance>;
    Pool::CreateInstance = [] { return MakeShared<ActionCmdInstance>(); };
    Pool::CtorFunc = [](ActionCmdInstance& instance) { instance._Ctor(); };
    Pool::DtorFunc = [](ActionCmdInstance& instance) { instance._Dtor(); };
}

Shared<ActionCmdInstance> ActionCmdInstance::Take()
{
    return SimplePool<ActionCmdInstance>::sharedInstance().Allocate();
}

void ActionCmdInstance::Free(Shared<ActionCmdInstance>& instance)
{
    SimplePool<ActionCmdInstance>::sharedInstance().Free(instance);
}

} // namespace OrvenKit
