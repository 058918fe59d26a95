#include "core/controls/SideBySide.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace wordtools {

namespace {

// True on the threads Workers keeps: a step they run that works side by side itself starts
// threads of its own.
thread_local bool onWorker = false;

// True in a child process forked from this one: the kept threads stayed in the parent, so the
// child's steps get threads of their own.
std::atomic<bool> forked{false};

// Runs call(context, 0) on the calling thread.
void RunHere(void (*call)(void*, unsigned), void* context) noexcept {
    call(context, 0);
}

// Runs the calls on fresh threads: for a step that starts while the kept threads are busy.
void RunOnFreshThreads(unsigned n, void (*call)(void*, unsigned), void* context) {
    std::vector<std::thread> threads;
    threads.reserve(n - 1);
    for (unsigned k = 1; k < n; ++k)
        threads.emplace_back(call, context, k);
    RunHere(call, context);
    for (std::thread& thread : threads)
        thread.join();
}

// The threads kept from one step to the next. One step uses them at a time; each helper k
// (from 1) runs call(context, k) of the step at hand and counts itself done. They wait for the
// next step until the process ends; the object is never destroyed, so that nothing at exit,
// nor in a forked child (where the waiting threads do not exist), waits for them.
class Workers {
public:
    Workers() {
#if defined(__linux__)
        (void)::pthread_atfork(nullptr, nullptr, [] { forked.store(true); });
#endif
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    // Runs the step on the kept threads; false, having run nothing, when they are busy.
    bool TryRun(unsigned n, void (*call)(void*, unsigned), void* context) {
        if (onWorker || forked.load(std::memory_order_relaxed) ||
            busy_.exchange(true, std::memory_order_acquire))
            return false;
        const unsigned helpers = n - 1;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            FollowCallersCores();
            while (threads_.size() < helpers) {
                const auto index = static_cast<unsigned>(threads_.size());
                threads_.emplace_back([this, index] { Serve(index + 1); });
            }
            call_ = call;
            context_ = context;
            helpers_ = helpers;
            left_.store(helpers, std::memory_order_relaxed);
            ++step_;
        }
        wake_.notify_all();
        RunHere(call, context);
        for (unsigned left = left_.load(std::memory_order_acquire); left != 0;
             left = left_.load(std::memory_order_acquire))
            left_.wait(left, std::memory_order_acquire);
        busy_.store(false, std::memory_order_release);
        return true;
    }

private:
    // The helpers run where the caller may run: a thread's cores are its own, and the kept
    // threads were started by whichever thread first worked side by side.
    void FollowCallersCores() {
#if defined(__linux__)
        cpu_set_t mask;
        CPU_ZERO(&mask);
        if (::sched_getaffinity(0, sizeof mask, &mask) == 0 && !CPU_EQUAL(&mask, &cores_)) {
            cores_ = mask;
            ++coresVersion_;
        }
#endif
    }

    void Serve(unsigned k) {
        onWorker = true;
        std::uint64_t seen = 0;
        std::uint64_t coresSeen = 0;
        for (;;) {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return step_ != seen; });
            seen = step_;
            if (k > helpers_)
                continue;
#if defined(__linux__)
            if (coresSeen != coresVersion_) {
                coresSeen = coresVersion_;
                (void)::sched_setaffinity(0, sizeof cores_, &cores_);
            }
#endif
            void (*const call)(void*, unsigned) = call_;
            void* const context = context_;
            lock.unlock();
            RunStep(call, context, k);
            if (left_.fetch_sub(1, std::memory_order_acq_rel) == 1)
                left_.notify_one();
        }
    }

    static void RunStep(void (*call)(void*, unsigned), void* context, unsigned k) noexcept {
        call(context, k);
    }

    std::atomic<bool> busy_{false};
    std::atomic<unsigned> left_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::thread> threads_;
    std::uint64_t step_ = 0;
    void (*call_)(void*, unsigned) = nullptr;
    void* context_ = nullptr;
    unsigned helpers_ = 0;
#if defined(__linux__)
    cpu_set_t cores_{};
    std::uint64_t coresVersion_ = 0;
#endif
};

}  // namespace

unsigned UsableCores() {
#if defined(__linux__)
    // Asked on every call (a system call of well under a microsecond), so a mask changed while
    // the process runs is followed.
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::sched_getaffinity(0, sizeof mask, &mask) == 0) {
        const int cores = CPU_COUNT(&mask);
        if (cores > 0)
            return static_cast<unsigned>(cores);
    }
    // A mask wider than cpu_set_t (machines of more than 1024 cores) falls through.
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

void RunOnThreads(unsigned n, void (*call)(void* context, unsigned k), void* context) {
    static Workers* const workers = new Workers;
    if (!workers->TryRun(n, call, context))
        RunOnFreshThreads(n, call, context);
}

}  // namespace wordtools
