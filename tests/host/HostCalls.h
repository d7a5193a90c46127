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
            ++depthOnThisThread();
        }
        ~Scope() { --depthOnThisThread(); }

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

    /** True when the calling thread is inside one of the host's calls: a handler call made
        there would run inside the host's own call, where a host that holds a lock around it
        deadlocks. A plug-in's own thread may call the handler while the host's thread is still
        inside a call; such a host then only waits for its lock, so that does not count. */
    bool isInsideCall() const { return depthOnThisThread() > 0; }

private:
    static int& depthOnThisThread()
    {
        static thread_local int depth = 0;
        return depth;
    }

    mutable std::mutex mutex;
    std::set<std::thread::id> threads;
};
