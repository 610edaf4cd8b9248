/*
 * Runs random operations on a priority queue of nodes and on a plain vector, and expects the same
 * counts and the same jobs to leave. A second test covers the refusals: an empty queue, a full one
 * and a node that sits in another queue.
 */
#include "kit/base/collections/FastPriorityQueue.h"

#include <gtest/gtest.h>

#include <random>

namespace OrvenKit {
namespace {

struct Job : FastPriorityQueueNode<Job> {};

TEST(FastPriorityQueue, AgreesWithASearchedList)
{
    std::mt19937 random(4);
    std::vector<Shared<Job>> jobs(60);
    std::ranges::generate(jobs, MakeShared<Job>);
    FastPriorityQueue<Job> queue(8);
    // In the order of arrival, so the first minimum is the one to leave.
    std::vector<Shared<Job>> model;
    for (int32_t step = 0; step < 20000; ++step) {
        const Shared<Job>& job = jobs[random() % jobs.size()];
        const bool queued = std::ranges::find(model, job) != model.end();
        const auto priority = static_cast<int32_t>(random() % 6);
        const uint32_t choice = random() % 10;
        // A job already queued is not added again: it keeps its place in the model and only its
        // priority changes.
        if (choice < 5) {
            queue.Enqueue(job, priority);
            job->SetOwner(&queue);
            if (!queued) {
                model.push_back(job);
            }
        } else if (choice < 6) {
            ASSERT_EQ(queue.UpdatePriority(*job, priority), queued);
        } else if (choice < 7) {
            // The other way to change a priority goes through the job itself and the owner set on
            // enqueueing. The job may be out of the queue here, and the count must then stay as it
            // is.
            job->SetPriority(priority);
            job->UpdateTaskPriority();
        } else if (choice < 8) {
            queue.Remove(*job);
            std::erase(model, job);
        } else if (!model.empty()) {
            const auto first = std::ranges::min_element(model, {}, &Job::Priority);
            ASSERT_EQ(queue.Dequeue(), *first);
            model.erase(first);
        }
        ASSERT_EQ(queue.Count(), std::ssize(model));
    }
}

TEST(FastPriorityQueue, RefusesWhatItCannotDo)
{
    // The false forbids growth, so a second job does not fit.
    FastPriorityQueue<Job> fixed(1, false);
    FastPriorityQueue<Job> other(1);
    const auto job = MakeShared<Job>();
    EXPECT_THROW(fixed.Dequeue(), std::out_of_range);
    fixed.Enqueue(MakeShared<Job>(), 1);
    EXPECT_THROW(fixed.Enqueue(job, 0), std::logic_error);
    other.Enqueue(job, 0);
    // The job sits in the other queue, so neither queue may change.
    fixed.Remove(*job);
    EXPECT_EQ(fixed.Count(), 1);
    EXPECT_EQ(other.First(), job);
}

} // namespace
} // namespace OrvenKit
