#pragma once

#include "engine/core/Shared.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"
#include "kit/base/data/FastBinaryStreams.h"
#include "kit/base/values/ID.h"

#include <any>
#include <array>
#include <functional>
#include <istream>
#include <limits>
#include <memory>
#include <ostream>
#include <streambuf>

namespace OrvenKit {

class ActionCmdInstance;
class DataTableEx;

/// A reused block of 256 bytes with a writer and a reader over it. It never grows: a write past its end throws.
class DataHolder {
public:
    static constexpr size_t kCapacity = 256;

    static void SetUpPool();
    static Shared<DataHolder> Take();
    /// Gives it back, and clears the reference.
    static void Delete(Shared<DataHolder>& holder);

    DataHolder();
    DataHolder(const DataHolder&) = delete;
    DataHolder& operator=(const DataHolder&) = delete;

    /// As it is handed out: empty, both positions at 0, the block zeroed.
    void _Ctor();
    /// As it leaves the pool for good.
    void Dispose();

    FastBinaryWriter& writer() { return *m_writer; }
    FastBinaryReader& reader() { return *m_reader; }
    int32_t size() const { return m_size; }
    void SetSize(int32_t size) { m_size = size; }
    bool disposed() const { return !m_memory; }

private:
    /// A stream buffer over the block, which does not grow.
    class Block : public std::streambuf {
    public:
        explicit Block(std::array<char, kCapacity>& memory);
        void Rewind();
    };

    std::unique_ptr<std::array<char, kCapacity>> m_memory;
    int32_t m_size = 0;
    std::unique_ptr<Block> m_writeBlock;
    std::unique_ptr<Block> m_readBlock;
    std::unique_ptr<std::ostream> m_writeStream;
    std::unique_ptr<std::istream> m_readStream;
    std::unique_ptr<FastBinaryWriter> m_writer;
    std::unique_ptr<FastBinaryReader> m_reader;
};

/// What commands carry: a user object and, if need be, a block of data.
class DataPayload {
public:
    virtual ~DataPayload() = default;

    /// Drops the user object and gives the block back.
    void Reset();

    std::any m_userData;
    Shared<DataHolder> m_dataHolder;
};

/// A control command, received by a state of a material effect's state machine. A pooled one goes back to the pool
/// when that state is left.
class CtrCmd : public DataPayload {
public:
    static void SetUpPool();
    static Shared<CtrCmd> Take();
    static void Free(Shared<CtrCmd>& cmd);

    explicit CtrCmd(bool fromPool = false) : m_fromPool(fromPool) {}

    bool isPooled() const { return m_fromPool; }
    /// As it comes back: id 0, dirty, nothing held.
    void Reset();

    int32_t m_id = 0;
    bool m_fromPool = false;
    bool m_dirty = false;
    Shared<ActionCmdInstance> m_action;
};

/// A timed command.
class ActionCmd : public DataPayload {
public:
    static constexpr float kNoTimeOut = std::numeric_limits<float>::max();

    static void SetUpPool();
    static Shared<ActionCmd> Take();
    static void Free(Shared<ActionCmd>& cmd);

    void _Ctor();
    void _Dtor();

    int32_t m_id = 0;
    float m_startTime = 0;
    float m_period = 0;
    float m_overTime = kNoTimeOut;
    int32_t m_context = -1;
};

enum class ActionCmdState : int32_t { Invalid = -1, New, Running, Finished, TimeOver, Killed, Continue };

/// A running timed command: its state and its callbacks.
class ActionCmdInstance {
public:
    using Callback = std::function<void(ActionCmdInstance&)>;

    static void SetUpPool();
    static Shared<ActionCmdInstance> Take();
    static void Free(Shared<ActionCmdInstance>& instance);

    ID64 GetRefID() const { return m_instId; }
    void _Ctor();
    /// Calls `onDestory` once, then clears everything.
    void _Dtor();

    Shared<ActionCmd> m_cmd;
    float m_runningTime = 0;
    float m_localTime = 0;
    bool m_stateJustChanged = false;
    ActionCmdState m_preState = ActionCmdState::Invalid;
    ActionCmdState m_state = ActionCmdState::Invalid;
    Shared<DataTableEx> m_env;
    ID64 m_instId;
    Callback onActive;
    Callback onStart;
    Callback onFinish;
    Callback onTimeOver;
    Callback onDestory;
};

/// A component that may take over placing the camera's output. The base places nothing.
class TransformModifierBase : public Behaviour {
    ENGINE_TYPE(TransformModifierBase, Behaviour);

public:
    /// Places `to` from `from`'s pose over the step `t`; false leaves it to the caller.
    virtual bool PerformTransformModify(const void* /*ctx*/, Ref<Transform> /*from*/, Ref<Transform> /*to*/,
                                        float /*t*/)
    {
        return false;
    }
};

} // namespace OrvenKit
