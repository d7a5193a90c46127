/*
 * Creates a plug-in's component and edit controller from a module factory, initialises both with
 * one host context and connects their connection points. Each step runs only if the one before it
 * succeeded, and isReady() reports whether all did. Every entry into the plug-in opens a
 * HostCalls::Scope on calls. The teardown steps (removing the handler, terminating, releasing) can
 * be taken separately and in any order. The destructor finishes whatever is left: controller
 * first, then the connection and the component.
 */
#include "ConnectedInstance.h"
#include "PluginClassIds.h"

#include <pluginterfaces/base/ibstream.h>

namespace
{
    void rewind (Steinberg::IBStream& stream)
    {
        stream.seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
    }
} // namespace

ConnectedInstance::ConnectedInstance (const ModuleFactory& module, Steinberg::FUnknown* hostContext, bool connectNow)
{
    const HostCalls::Scope scope (calls);

    component = module.create<Steinberg::Vst::IComponent> (PluginClassIds::component);
    // An early return leaves the controller null, so the destructor tears down only the component.
    if (component == nullptr || component->initialize (hostContext) != Steinberg::kResultOk)
        return;

    Steinberg::TUID controllerId;
    if (component->getControllerClassId (controllerId) != Steinberg::kResultOk)
        return;
    controller = module.create<Steinberg::Vst::IEditController> (controllerId);
    if (controller == nullptr || controller->initialize (hostContext) != Steinberg::kResultOk)
        return;

    // A successful query adds a reference. releaseController() drops it.
    component->queryInterface (Steinberg::Vst::IConnectionPoint::iid, (void**) &componentPoint);
    controller->queryInterface (Steinberg::Vst::IConnectionPoint::iid, (void**) &controllerPoint);

    // With connectNow false, isReady() stays false until connect() runs.
    if (connectNow)
        connect();
}

ConnectedInstance::~ConnectedInstance()
{
    // A null controller means releaseController() has already run.
    if (controller != nullptr)
    {
        if (!controllerTerminated)
        {
            // The handler is removed before terminate, as a host that follows the rules does.
            setComponentHandler (nullptr);
            terminateController();
        }
        releaseController();
    }

    const HostCalls::Scope scope (calls);
    // Does nothing if releaseController() has already disconnected.
    disconnect();
    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }
}

bool ConnectedInstance::saveComponentState (Steinberg::IBStream& stream)
{
    const HostCalls::Scope scope (calls);
    return component->getState (&stream) == Steinberg::kResultOk;
}

void ConnectedInstance::loadComponentState (Steinberg::IBStream& stream)
{
    // The same bytes feed both calls. Each call rewinds the stream first.
    setStateOnly (stream);
    setComponentStateOnly (stream);
}

void ConnectedInstance::setStateOnly (Steinberg::IBStream& stream)
{
    const HostCalls::Scope scope (calls);
    // A stream just written by getState() sits at its end. Without the rewind, setState would read
    // nothing.
    rewind (stream);
    component->setState (&stream);
}

void ConnectedInstance::setComponentStateOnly (Steinberg::IBStream& stream)
{
    const HostCalls::Scope scope (calls);
    rewind (stream);
    controller->setComponentState (&stream);
}

void ConnectedInstance::setComponentHandler (Steinberg::Vst::IComponentHandler* handler)
{
    const HostCalls::Scope scope (calls);
    controller->setComponentHandler (handler);
}

void ConnectedInstance::terminateController()
{
    const HostCalls::Scope scope (calls);
    controller->terminate();
    // The flag makes the destructor skip handler removal and terminate.
    controllerTerminated = true;
}

void ConnectedInstance::releaseController()
{
    const HostCalls::Scope scope (calls);
    // Disconnect runs while both points are still held, because disconnect() uses them.
    disconnect();
    for (auto** point : { &componentPoint, &controllerPoint })
    {
        if (*point != nullptr)
            (*point)->release();
        *point = nullptr;
    }
    controller->release();
    // Null makes hasController() false and lets the destructor skip the controller.
    controller = nullptr;
}

void ConnectedInstance::connect()
{
    const HostCalls::Scope scope (calls);

    // Guards against connecting twice, and against a plug-in that has no connection point.
    if (isConnected || componentPoint == nullptr || controllerPoint == nullptr)
        return;

    componentPoint->connect (controllerPoint);
    controllerPoint->connect (componentPoint);
    isConnected = true;
}

void ConnectedInstance::disconnect()
{
    // Opens no scope of its own: every caller already holds one.
    if (!isConnected)
        return;

    componentPoint->disconnect (controllerPoint);
    controllerPoint->disconnect (componentPoint);
    isConnected = false;
}
