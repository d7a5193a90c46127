#include "ModuleFactory.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <public.sdk/source/common/memorystream.h>

#include <atomic>
#include <thread>

namespace
{
    const Steinberg::TUID componentId = INLINE_UID (0xABCDEF01, 0x9182FAEB, 0x5A4C4D52, 0x54524D42);

    /** A host's component handler that notes every restart and whether it came while the host was
        still inside one of its own calls into the plug-in. */
    struct RecordingHandler : Steinberg::Vst::IComponentHandler
    {
        Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
        Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override
        {
            return Steinberg::kResultOk;
        }
        Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }

        Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override
        {
            if (insideHostCall && (flags & Steinberg::Vst::kParamValuesChanged) != 0)
                ++valueRestartsInsideHostCall;
            restartFlags |= flags;
            return Steinberg::kResultOk;
        }

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
        {
            if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::Vst::IComponentHandler::iid)
                || Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
            {
                *obj = this;
                return Steinberg::kResultOk;
            }
            *obj = nullptr;
            return Steinberg::kNoInterface;
        }
        // Lives on the test's stack and outlives the controller's use of it.
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

        std::atomic<bool> insideHostCall { false };
        std::atomic<int> valueRestartsInsideHostCall { 0 };
        std::atomic<Steinberg::int32> restartFlags { 0 };
    };

    /** Component and controller of one instance, connected as a host connects them. */
    struct ConnectedInstance
    {
        explicit ConnectedInstance (const ModuleFactory& module)
        {
            component = module.create<Steinberg::Vst::IComponent> (componentId);
            if (component == nullptr || component->initialize (nullptr) != Steinberg::kResultOk)
                return;

            Steinberg::TUID controllerId;
            if (component->getControllerClassId (controllerId) != Steinberg::kResultOk)
                return;
            controller = module.create<Steinberg::Vst::IEditController> (controllerId);
            if (controller == nullptr || controller->initialize (nullptr) != Steinberg::kResultOk)
                return;

            component->queryInterface (Steinberg::Vst::IConnectionPoint::iid, (void**) &componentPoint);
            controller->queryInterface (Steinberg::Vst::IConnectionPoint::iid, (void**) &controllerPoint);
            if (componentPoint != nullptr && controllerPoint != nullptr)
            {
                componentPoint->connect (controllerPoint);
                controllerPoint->connect (componentPoint);
            }
        }

        ~ConnectedInstance()
        {
            if (componentPoint != nullptr && controllerPoint != nullptr)
            {
                componentPoint->disconnect (controllerPoint);
                controllerPoint->disconnect (componentPoint);
            }
            for (auto* point : { componentPoint, controllerPoint })
                if (point != nullptr)
                    point->release();
            if (controller != nullptr)
            {
                controller->setComponentHandler (nullptr);
                controller->terminate();
                controller->release();
            }
            if (component != nullptr)
            {
                component->terminate();
                component->release();
            }
        }

        bool isReady() const { return controller != nullptr && componentPoint != nullptr && controllerPoint != nullptr; }

        Steinberg::Vst::IComponent* component = nullptr;
        Steinberg::Vst::IEditController* controller = nullptr;
        Steinberg::Vst::IConnectionPoint* componentPoint = nullptr;
        Steinberg::Vst::IConnectionPoint* controllerPoint = nullptr;
    };
} // namespace

// Hosts may hold a lock of their own around setComponentState (Ardour does for its presets) that
// their restartComponent takes too: a restart from inside the call never returns there. The host
// still has to learn that the values changed, so the restart must come once the call is over.
TEST (ComponentHandler, LearnsOfRestoredValuesOnlyAfterSetComponentStateReturns)
{
    ModuleFactory module;
    ASSERT_TRUE (module.isLoaded());
    ConnectedInstance instance (module);
    ASSERT_TRUE (instance.isReady());
    auto& controller = *instance.controller;

    Steinberg::MemoryStream saved;
    ASSERT_EQ (instance.component->getState (&saved), Steinberg::kResultOk);

    Steinberg::Vst::ParameterInfo input {};
    ASSERT_EQ (controller.getParameterInfo (1, input), Steinberg::kResultOk);
    const auto savedValue = controller.getParamNormalized (input.id);
    controller.setParamNormalized (input.id, savedValue > 0.5 ? 0.1 : 0.9);

    RecordingHandler handler;
    ASSERT_EQ (controller.setComponentHandler (&handler), Steinberg::kResultOk);

    // A host's state load: the component first, then the controller from the same bytes.
    handler.insideHostCall = true;
    saved.seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
    instance.component->setState (&saved);
    saved.seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
    controller.setComponentState (&saved);
    handler.insideHostCall = false;

    EXPECT_EQ (handler.valueRestartsInsideHostCall, 0);
    EXPECT_DOUBLE_EQ (controller.getParamNormalized (input.id), savedValue);

    // The restart comes on the plug-in's message thread: its own on Linux, this one on Windows.
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while ((handler.restartFlags & Steinberg::Vst::kParamValuesChanged) == 0
           && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_NE (handler.restartFlags & Steinberg::Vst::kParamValuesChanged, 0);
}
