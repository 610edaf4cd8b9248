// Notes, for each test, whether a thread besides the main one was started while it ran, so that the thread sanitizer's
// run takes exactly the tests that can race (tools/check/threads.py keeps tests/threads.txt to what this notes).
//
// Every thread of the process starts through pthread_create, whichever library starts it: the program's own definition
// comes first in the search for it, counts the start and passes it on to the C library's. The sanitizers define it
// themselves, so the counting is left out of their builds; the list comes from a plain build's run.
//
// With BRIGHTMOOR_THREADS_OF set to a file, each test appends a line "<0 or 1> <program> <suite>.<test>" to it, 1 for a
// test during which a thread started, or that began with one already started before the first test.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)

namespace {

std::atomic<unsigned> g_started{0};

class ThreadNoting final : public testing::EmptyTestEventListener {
public:
    explicit ThreadNoting(const char* record) : m_record(record) {}

private:
    void OnTestProgramStart(const testing::UnitTest&) override { m_before = g_started.load(); }

    void OnTestStart(const testing::TestInfo&) override { m_atStart = g_started.load(); }

    void OnTestEnd(const testing::TestInfo& test) override
    {
        const bool threaded = m_before > 0 || g_started.load() != m_atStart;
        const std::string line = std::string(threaded ? "1 " : "0 ") +
                                 std::filesystem::read_symlink("/proc/self/exe").filename().string() + " " +
                                 test.test_suite_name() + "." + test.name() + "\n";
        // One write of a line to a file opened for appending: the test processes that ctest runs side by side never
        // interleave their lines.
        const int file = open(m_record, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (file < 0 || write(file, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            std::fprintf(stderr, "Could not note the test's threads in %s\n", m_record);
        }
        if (file >= 0) {
            close(file);
        }
    }

    const char* m_record;
    unsigned m_before = 0;
    unsigned m_atStart = 0;
};

[[maybe_unused]] const bool g_listening = [] {
    if (const char* record = std::getenv("BRIGHTMOOR_THREADS_OF"); record && *record) {
        testing::UnitTest::GetInstance()->listeners().Append(new ThreadNoting(record));
    }
    return true;
}();

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    g_started.fetch_add(1);
    return create(thread, attributes, start, argument);
}

#endif
