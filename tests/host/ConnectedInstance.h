#pragma once

#include "HostCalls.h"
#include "ModuleFactory.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

/** One instance, component and controller, created and connected through the bare VST3
    interfaces as a host does, with `hostContext` handed to both. Every call it makes into the
    plug-in is noted in `calls`. The host's side of the teardown can be taken step by step, in
    any order; the destructor finishes whatever is left. */
class ConnectedInstance
{
public:
    /** With `connectNow` false the two stay unconnected until connect(), as with a host that
        connects them only once it has set up processing. */
    ConnectedInstance (const ModuleFactory& module, Steinberg::FUnknown* hostContext, bool connectNow = true);
    ~ConnectedInstance();

    ConnectedInstance (const ConnectedInstance&) = delete;
    ConnectedInstance& operator= (const ConnectedInstance&) = delete;

    bool isReady() const { return component != nullptr && controller != nullptr && isConnected; }

    /** The plug-in's component state, as a host saves it with its project. */
    bool saveComponentState (Steinberg::IBStream& stream);

    /** A host's state load: the component first, then the controller from the same bytes. */
    void loadComponentState (Steinberg::IBStream& stream);
    void setComponentStateOnly (Steinberg::IBStream& stream);
    void setStateOnly (Steinberg::IBStream& stream);

    void setComponentHandler (Steinberg::Vst::IComponentHandler* handler);
    void terminateController();

    /** Connects component and controller. */
    void connect();

    /** Disconnects component and controller and releases the controller: the host is done
        with it. */
    void releaseController();

    bool hasController() const { return controller != nullptr; }

    /** Any call the test makes into the controller goes through here, so that it is noted. */
    template <typename Call>
    auto withController (Call&& call)
    {
        const HostCalls::Scope scope (calls);
        return call (*controller);
    }

    /** The controller, for a component handler to read from inside the plug-in's call, as a host
        does on a restart; not noted as a call of the host's. */
    Steinberg::Vst::IEditController* controllerForHandler() const { return controller; }

    /** The component, for the host's audio side (its process() calls and the set-up around them);
        not noted as calls of the host's UI thread. */
    Steinberg::Vst::IComponent* componentForAudio() const { return component; }

    HostCalls calls;

private:
    void disconnect();

    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* componentPoint = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerPoint = nullptr;
    bool isConnected = false, controllerTerminated = false;
};
