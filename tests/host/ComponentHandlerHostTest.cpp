#include "ConnectedInstance.h"
#include "HostApplication.h"
#include "RecordingHandler.h"
#include "../support/MessageLoop.h"

#include <gtest/gtest.h>

#include <public.sdk/source/common/memorystream.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

namespace ARDOUR
{
    extern const char* revision;
} // namespace ARDOUR

namespace
{
    /** Presents the host test as the Ardour whose library exports `revision` (null: an Ardour whose
        version cannot be had). The plug-in reads it when an instance is initialised. */
    class ScopedArdourRevision
    {
    public:
        explicit ScopedArdourRevision (const char* revision)
            : previous (ARDOUR::revision)
        {
            ARDOUR::revision = revision;
        }
        ~ScopedArdourRevision() { ARDOUR::revision = previous; }

    private:
        const char* previous;
    };

    struct HostIdentity
    {
        const char* name; // null: the host hands no context to initialize()
        const char* ardourRevision;
    };

    void PrintTo (const HostIdentity& identity, std::ostream* out)
    {
        *out << (identity.name != nullptr ? identity.name : "(no host context)") << " "
             << (identity.ardourRevision != nullptr ? identity.ardourRevision : "");
    }

    /** An instance in the host the test presents itself as, with its state saved and the Input
        parameter moved away from the saved value. */
    struct InstanceWithChangedValue
    {
        InstanceWithChangedValue (const ModuleFactory& module, const HostIdentity& identity)
            : application (identity.name != nullptr ? identity.name : "")
            , revision (identity.ardourRevision)
            , instance (module, identity.name != nullptr ? &application : nullptr)
        {
            if (!instance.isReady() || !instance.saveComponentState (saved))
                return;

            instance.withController ([this] (auto& controller)
                {
                Steinberg::Vst::ParameterInfo info {};
                controller.getParameterInfo (1, info);
                input = info.id;
                savedValue = controller.getParamNormalized (input);
                controller.setParamNormalized (input, savedValue > 0.5 ? 0.1 : 0.9); });
            ready = true;
        }

        double currentValue()
        {
            return instance.withController ([this] (auto& controller)
                { return controller.getParamNormalized (input); });
        }

        HostApplication application;
        ScopedArdourRevision revision;
        ConnectedInstance instance;
        Steinberg::MemoryStream saved;
        Steinberg::Vst::ParamID input = 0;
        double savedValue = 0.0;
        bool ready = false;
    };

    /** Returns once every restart the plug-in posted before the call has run: its message queue is
        first in, first out, and a restart posted now comes after them all. */
    void waitForPostedRestarts (const ModuleFactory& module)
    {
        InstanceWithChangedValue sentinel (module, { "Ardour", nullptr });
        ASSERT_TRUE (sentinel.ready);
        auto record = std::make_shared<HandlerRecord>();
        auto* handler = new RecordingHandler (record, sentinel.instance.calls);
        sentinel.instance.setComponentHandler (handler);
        handler->release();

        sentinel.instance.loadComponentState (sentinel.saved);
        ASSERT_TRUE (MessageLoop::runUntil ([&]
            { return record->valueRestarts > 0; }));
    }

    bool versionLookupIsAvailable()
    {
#if JUCE_LINUX
        return true;
#else
        return false;
#endif
    }

    class HostThatFollowsTheRules : public ::testing::TestWithParam<HostIdentity>
    {
    };

    class HostThatLocksAroundAStateLoad : public ::testing::TestWithParam<HostIdentity>
    {
    };
} // namespace

// The VST3 rules want restartComponent on the host's UI thread. A host that reads the parameters
// right after loading a preset (JUCE's own hosting does) must find the new values then.
TEST_P (HostThatFollowsTheRules, HearsOfAStateLoadOnItsOwnThreadBeforeTheCallReturns)
{
    if (GetParam().ardourRevision != nullptr && !versionLookupIsAvailable())
        GTEST_SKIP() << "the plug-in reads Ardour's version only on Linux";

    ModuleFactory module;
    ASSERT_TRUE (module.isLoaded());
    InstanceWithChangedValue loaded (module, GetParam());
    ASSERT_TRUE (loaded.ready);

    auto record = std::make_shared<HandlerRecord>();
    double valueOnRestart = -1.0;
    auto* handler = new RecordingHandler (record, loaded.instance.calls, [&] (Steinberg::int32)
        { valueOnRestart = loaded.instance.controllerForHandler()->getParamNormalized (loaded.input); });
    loaded.instance.setComponentHandler (handler);

    loaded.instance.loadComponentState (loaded.saved);

    EXPECT_EQ (record->valueRestartsInsideHostCall, 1);
    EXPECT_DOUBLE_EQ (valueOnRestart, loaded.savedValue);
    EXPECT_DOUBLE_EQ (loaded.currentValue(), loaded.savedValue);

    // An edit and a second load later, nothing has reached the host from another thread, and
    // nothing was posted for later.
    loaded.instance.withController ([&] (auto& controller)
        { controller.setParamNormalized (loaded.input, 0.5); });
    loaded.instance.loadComponentState (loaded.saved);
    waitForPostedRestarts (module);

    EXPECT_EQ (record->valueRestarts, 2);
    EXPECT_EQ (record->valueRestartsInsideHostCall, 2);
    EXPECT_EQ (record->callsFromForeignThreads, 0);
    handler->release();
}

INSTANTIATE_TEST_SUITE_P (ComponentHandler, HostThatFollowsTheRules,
    ::testing::Values (HostIdentity { nullptr, nullptr }, HostIdentity { "JUCE", nullptr },
        HostIdentity { "Ardour", "7.4.0" }, HostIdentity { "Ardour", "8.12" }));

// Ardour before 7.4 holds its plug-in's process lock while it calls setComponentState for a
// preset, and its restartComponent takes that lock again: a restart from inside the call never
// returns there. It hears of the new values once the call has returned, and misses none.
TEST_P (HostThatLocksAroundAStateLoad, HearsOfAStateLoadOnlyAfterTheCallReturns)
{
    ModuleFactory module;
    ASSERT_TRUE (module.isLoaded());
    InstanceWithChangedValue loaded (module, GetParam());
    ASSERT_TRUE (loaded.ready);

    auto record = std::make_shared<HandlerRecord>();
    std::atomic<double> valueOnRestart { -1.0 };
    auto* handler = new RecordingHandler (record, loaded.instance.calls, [&] (Steinberg::int32)
        { valueOnRestart = loaded.instance.controllerForHandler()->getParamNormalized (loaded.input); });
    loaded.instance.setComponentHandler (handler);

    loaded.instance.loadComponentState (loaded.saved);
    EXPECT_EQ (record->valueRestartsInsideHostCall, 0);
    EXPECT_DOUBLE_EQ (loaded.currentValue(), loaded.savedValue);

    EXPECT_TRUE (MessageLoop::runUntil ([&]
        { return record->valueRestarts == 1; }));
    EXPECT_DOUBLE_EQ (valueOnRestart, loaded.savedValue);
    handler->release();
}

INSTANTIATE_TEST_SUITE_P (ComponentHandler, HostThatLocksAroundAStateLoad,
    ::testing::Values (HostIdentity { "Ardour", "7.3.0~ds0-1" }, HostIdentity { "Ardour", "6.9" },
        HostIdentity { "Ardour", nullptr }));

// Ardour takes a posted restart on the plug-in's thread while its own thread tears the instance
// down: setComponentHandler (nullptr) and terminate must wait for a restart in flight, or the host
// releases the handler while the restart still runs in it.
TEST (ComponentHandler, TeardownWaitsForARestartInFlight)
{
    ModuleFactory module;
    ASSERT_TRUE (module.isLoaded());
    InstanceWithChangedValue loaded (module, { "Ardour", "7.3.0~ds0-1" });
    ASSERT_TRUE (loaded.ready);

    auto record = std::make_shared<HandlerRecord>();
    std::atomic<bool> restartStarted { false };
    auto* handler = new RecordingHandler (record, loaded.instance.calls, [&] (Steinberg::int32)
        {
        restartStarted = true;
        // A slow host: widens the window in which the teardown below overlaps the restart.
        std::this_thread::sleep_for (std::chrono::milliseconds (200)); });
    loaded.instance.setComponentHandler (handler);
    handler->release(); // from here on the controller holds the only reference

    loaded.instance.loadComponentState (loaded.saved);
    ASSERT_TRUE (MessageLoop::runUntil ([&]
        { return restartStarted.load(); }));

    loaded.instance.setComponentHandler (nullptr);
    record->removed = true;
    loaded.instance.terminateController();
    loaded.instance.releaseController();

    EXPECT_TRUE (record->handlerDestroyed);
    EXPECT_EQ (record->callsOutlivingHandler, 0);
    EXPECT_EQ (record->callsAfterRemoval, 0);
}

// Hosts tear an instance down in many orders, some of them against the rules. Whatever the order,
// no restart reaches the handler once the host has removed it, terminated the controller or let
// the controller go.
TEST (ComponentHandler, NoRestartAfterTheHostRemovedTheHandlerInAnyTeardownOrder)
{
    enum Step
    {
        setState,
        setComponentState,
        removeHandler,
        terminate,
        release
    };

    ModuleFactory module;
    ASSERT_TRUE (module.isLoaded());

    struct Case
    {
        std::string name;
        std::shared_ptr<HandlerRecord> record;
        bool followsTheRules;
    };
    std::vector<Case> cases;

    for (const auto& identity : { HostIdentity { "Ardour", "7.3.0~ds0-1" }, HostIdentity { "JUCE", nullptr } })
    {
        std::array<Step, 5> order { setState, setComponentState, removeHandler, terminate, release };
        do
        {
            InstanceWithChangedValue loaded (module, identity);
            ASSERT_TRUE (loaded.ready);
            auto record = std::make_shared<HandlerRecord>();
            auto* handler = new RecordingHandler (record, loaded.instance.calls);
            loaded.instance.setComponentHandler (handler);

            std::string name = identity.name;
            bool controllerLetGoOfHandler = false;
            for (const auto step : order)
            {
                name += " " + std::to_string ((int) step);
                const bool controllerGone = !loaded.instance.hasController();
                switch (step)
                {
                    case setState:
                        loaded.instance.setStateOnly (loaded.saved);
                        break;
                    case setComponentState:
                        if (!controllerGone)
                            loaded.instance.setComponentStateOnly (loaded.saved);
                        break;
                    case removeHandler:
                        if (!controllerGone)
                            loaded.instance.setComponentHandler (nullptr);
                        break;
                    case terminate:
                        if (!controllerGone)
                            loaded.instance.terminateController();
                        break;
                    case release:
                        if (!controllerGone)
                            loaded.instance.releaseController();
                        break;
                }
                if (step == removeHandler || step == terminate)
                    controllerLetGoOfHandler |= !controllerGone;
                if (step == removeHandler || step == terminate || step == release)
                    record->removed = true;
            }

            // A controller released before it was terminated never lets go of its handler; the
            // host drops that reference itself.
            if (!controllerLetGoOfHandler)
                handler->release();
            handler->release();
            cases.push_back ({ name, record, std::string (identity.name) != "Ardour" });
        } while (std::next_permutation (order.begin(), order.end()));
    }

    waitForPostedRestarts (module);

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.record->callsAfterRemoval, 0) << c.name;
        EXPECT_EQ (c.record->callsOutlivingHandler, 0) << c.name;
        EXPECT_TRUE (c.record->handlerDestroyed) << c.name;
        if (c.followsTheRules)
            EXPECT_EQ (c.record->callsFromForeignThreads, 0) << c.name;
    }
}
