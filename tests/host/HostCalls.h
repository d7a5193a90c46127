#pragma once

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

/** What a test host knows of its own calls into the plug-in: the threads it has made them from,
    and whether one is running now. A component handler uses it to tell a call made from the
    host's own thread, inside or after one of its calls, from one made on a thread of the
    plug-in's. */
class HostCalls
{
public:
    /** Marks the span of one call into the plug-in, made from the current thread. */
    class Scope
    {
    public:
        explicit Scope (HostCalls& owner)
            : calls (owner)
        {
            calls.noteCurrentThread();
            ++calls.depth;
        }
        ~Scope() { --calls.depth; }

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        HostCalls& calls;
    };

    void noteCurrentThread()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        threads.insert (std::this_thread::get_id());
    }

    bool isHostThread (std::thread::id thread) const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return threads.count (thread) != 0;
    }

    bool isInsideCall() const { return depth > 0; }

private:
    mutable std::mutex mutex;
    std::set<std::thread::id> threads;
    std::atomic<int> depth { 0 };
};
