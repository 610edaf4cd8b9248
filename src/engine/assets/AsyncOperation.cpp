/*
 * Keeps the started operations in one queue and advances them at the start of each frame until a
 * byte allowance is spent. An operation can also be finished early by whoever wants its result. It
 * stays queued all the same, so that its completion is still raised from the queue.
 */
#include "engine/assets/AsyncOperation.h"

#include "engine/core/Application.h"
#include "engine/core/Frame.h"
#include "engine/core/Service.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace Engine {
namespace {

size_t BytesPerFrame()
{
    // The allowance doubles with each step of the priority's value: 0 gives 256 KiB, 2 gives 1
    // MiB.
    constexpr size_t kAtLowest = size_t{256} << 10;
    return kAtLowest << static_cast<int>(Application::loadingPriority());
}

} // namespace

class LoadingQueue {
public:
    void Add(Shared<AsyncOperation> operation) { m_operations.push_back(std::move(operation)); }

private:
    void Step()
    {
        if (m_operations.empty()) {
            return;
        }
        // A copy, because loading and listeners start further operations.
        std::vector<Shared<AsyncOperation>> operations = m_operations;
        std::ranges::stable_sort(operations, std::greater{}, [](const auto& each) { return each->priority(); });

        size_t spent = 0;
        for (const Shared<AsyncOperation>& operation : operations) {
            // The allowance is checked before the cost is added, so an operation larger than all
            // of it still gets its turn, and the first one waiting is never held up.
            if (!operation->m_isDone && spent < BytesPerFrame()) {
                spent += operation->cost();
                operation->FinishNow();
            }
            if (operation->m_isDone) {
                std::erase(m_operations, operation);
                operation->onCompleted.Raise();
            }
        }
    }

    std::vector<Shared<AsyncOperation>> m_operations;
    Subscription m_eachFrame = Frame::On(Phase::Begin).Subscribe([this] { Step(); });
};

void AsyncOperation::FinishNow()
{
    // An Advance that asks for its own result comes back here and returns at once, not recursing.
    if (m_isDone || std::exchange(m_isAdvancing, true)) {
        return;
    }
    // Stays true when Advance throws, which ends the operation.
    bool isOver = true;
    Guard([&] { isOver = Advance(); });
    m_isDone = isOver;
    m_isAdvancing = false;
}

void AsyncOperation::Enqueue(Shared<AsyncOperation> operation)
{
    Service<LoadingQueue>().Add(std::move(operation));
}

Wait Done(Shared<AsyncOperation> operation)
{
    return Until([operation] { return !operation || operation->isDone(); });
}

} // namespace Engine
