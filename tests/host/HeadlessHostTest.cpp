#include "ConnectedInstance.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <pluginterfaces/base/ibstream.h>
#include <public.sdk/source/common/memorystream.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <atomic>
#include <cstring>
#include <thread>

namespace
{
    /** Listens where Xlib looks for the X server of display ":0" (the abstract and the file socket
        "/tmp/.X11-unix/X0"), and on a thread of its own accepts and at once closes every
        connection, counting them (the client's Xlib then gives up). It can only run where those
        sockets are private to the test: tools/test.sh runs it in namespaces of its own. */
    class DisplayZeroListener
    {
    public:
        DisplayZeroListener()
        {
            sockets[0] = listenOn (true);
            sockets[1] = listenOn (false);
            if (isListening())
                acceptor = std::thread ([this]
                    { acceptUntilStopped(); });
        }

        ~DisplayZeroListener()
        {
            stopped = true;
            if (acceptor.joinable())
                acceptor.join();
            for (const auto s : sockets)
                if (s >= 0)
                    close (s);
            unlink (path);
        }

        bool isListening() const { return sockets[0] >= 0 && sockets[1] >= 0; }
        int connections() const { return accepted; }

    private:
        static constexpr const char* path = "/tmp/.X11-unix/X0";

        static int listenOn (bool abstract)
        {
            const int s = socket (AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            std::strcpy (address.sun_path + (abstract ? 1 : 0), path);
            const auto length = (socklen_t) (offsetof (sockaddr_un, sun_path) + (abstract ? 1 : 0) + std::strlen (path));

            if (!abstract)
                unlink (path);

            if (s < 0 || bind (s, (const sockaddr*) &address, length) != 0 || listen (s, 16) != 0)
            {
                if (s >= 0)
                    close (s);
                return -1;
            }
            return s;
        }

        void acceptUntilStopped()
        {
            pollfd fds[2] { { sockets[0], POLLIN, 0 }, { sockets[1], POLLIN, 0 } };
            while (!stopped)
            {
                if (poll (fds, 2, 20) <= 0)
                    continue;
                for (const auto& fd : fds)
                {
                    // Counted before it is closed: the client goes on only once it is.
                    for (int client; (client = accept (fd.fd, nullptr, nullptr)) >= 0;)
                    {
                        ++accepted;
                        close (client);
                    }
                }
            }
        }

        int sockets[2] { -1, -1 };
        std::atomic<bool> stopped { false };
        std::atomic<int> accepted { 0 };
        std::thread acceptor;
    };
} // namespace

// JUCE fell back to display ":0" when DISPLAY was not set, so a plug-in in a headless host (a
// render, an export) connected to whatever X server listened there, and Xlib ended the host when
// that server went away.
TEST (HeadlessHost, OpensNoXConnectionWithoutADisplay)
{
    if (std::getenv ("TRIMBEL_PRIVATE_X11_SOCKETS") == nullptr)
        GTEST_SKIP() << "needs private X11 sockets: tools/test.sh runs it in namespaces of its own";
    ASSERT_EQ (std::getenv ("DISPLAY"), nullptr);

    // The host's own JUCE settles on "no X" before anything listens, so that only the plug-in can
    // connect below.
    juce::Desktop::getInstance().getDisplays();

    DisplayZeroListener displayZero;
    ASSERT_TRUE (displayZero.isListening());

    {
        ModuleFactory module;
        ASSERT_TRUE (module.isLoaded());
        ConnectedInstance instance (module, nullptr);
        ASSERT_TRUE (instance.isReady());

        // What a headless render does: a state save and load, which also wake the plug-in's
        // message thread.
        Steinberg::MemoryStream state;
        ASSERT_TRUE (instance.saveComponentState (state));
        instance.loadComponentState (state);
    }

    // The plug-in's message thread opens its display as it starts, before the first instance is
    // handed out, so any connection has been made by now.
    EXPECT_EQ (displayZero.connections(), 0);
}
