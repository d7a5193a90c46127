#pragma once

#include "editor/PresetList.h"
#include "engine/TrimbelAudioProcessor.h"
#include "engine/params/ParameterIds.h"
#include "ui/components/BarButton.h"
#include "ui/components/DelayedCalls.h"
#include "ui/components/EphemeralOverlay.h"
#include "ui/components/IOVerticalSlider.h"
#include "ui/components/InfoPanel.h"
#include "ui/components/InteractiveSlider.h"
#include "ui/components/MsDelayForPhaseControl.h"
#include "ui/components/SimpleVUMeter.h"
#include "ui/components/SmallKnobTextOverlay.h"
#include "ui/components/ToggleImageButton.h"
#include "ui/components/ZelmorPanelToggleHitboxButton.h"
#include "ui/lookandfeel/PhatLookAndFeel.h"
#include "ui/lookandfeel/TransparentCalloutLookAndFeel.h"
#include "ui/lookandfeel/ZelmorHitboxLNF.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

class InfoKeyListener;

namespace ZelDialog
{
    class PresetCalloutContent;
}

/** The plug-in's window: a fixed 512 x 528 panel over an embedded background image. It owns
    every child, attaches the controls to the processor's parameters, mirrors the processor's
    A/B slot state and runs a 16 ms timer that animates the children and follows the switches
    that the host may automate. Everything runs on the message thread. */
class TrimbelAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::Button::Listener,
                                    public juce::ChangeListener,
                                    public juce::AsyncUpdater,
                                    public juce::Timer,
                                    public juce::ComponentListener
{
public:
    explicit TrimbelAudioProcessorEditor (TrimbelAudioProcessor& owner);
    ~TrimbelAudioProcessorEditor() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void handleCommandMessage (int commandId) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void componentVisibilityChanged (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;
    /** While a dialog is open, keyboard focus that arrives at the editor or enters it from
        outside, anywhere but in the top dialog, moves into that dialog (keepFocusInTopDialog). */
    void focusGained (FocusChangeType cause) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;

    /** True when the parameter exists and its normalised value is strictly above 0.5. */
    static bool isSwitchOn (const juce::RangedAudioParameter* parameter);

    /** Puts the children back into the one stacking order of the window. */
    void restoreZOrder();

    /** Advances every time-based animation of the children to nowMs. */
    void tickAnimations (juce::uint32 nowMs);
    /** Compares the polled switches and the active slot's dirty flag with their last values and
        refreshes only what changed. */
    void pollParameterChanges();
    void updateChannelModeLabel();
    void updateFilterAndPhaseLabels();
    void updateLimiterModeButton();
    /** A white flash over the button, at the given peak opacity. */
    void flashButton (juce::Button& button, float intensity);
    /** Two red flashes over A (0) or B (1); any other value means the slot that is not active. */
    void flashSlotButton (int slot);

    void toggleInfoPanel();
    void setAdvancedPanelVisible (bool show);
    bool isClickOutsideInfoPanel (juce::Point<int> screenPosition) const;
    void setGlobalMouseCloserActive (bool active);
    void updateShortcutsButton();

    bool initSlotFromProcessor (int slot);
    void syncSlotFromProcessor (int slot);
    /** Copies the processor's baseline (when it has one), dirty flag and baseline flag of a slot
        into the editor's mirrors. */
    void mirrorSlotBaseline (int slot);
    void refreshSlot (int slot);
    /** Asks the processor to play slot, then shows the slot that plays: a switch the processor
        refuses leaves the editor where it was. */
    void selectSlot (int slot);
    void toggleActiveSlot();
    void copyActiveSlotToOther();
    /** The slot the processor plays: 0 for A, 1 for B. */
    int playingSlot() const;
    /** Marks the playing slot's button, makes it the active slot and refreshes its name, its
        baseline mirror and the display. */
    void showPlayingSlot();
    /** The playing slot, shown first when the editor still shows the other one (a host's state
        load whose change message has not been served yet). */
    int followPlayingSlot();
    void fetchSlotPresetName (int slot);
    void refreshPresetDisplay();

    /** Opens the A/B state menu for slot under anchor, closing any open state menu and the
        preset popup first. */
    void showStateMenu (int slot, BarButton& anchor);
    /** Fades the state menu out and dismisses it; re-posts itself off the message thread. */
    void closeStateMenu();
    /** Copies the slot's state, preset key, dirty flag and baseline to the process-wide clipboard. */
    bool copySlotStateToClipboard (int slot);
    /** Pastes the clipboard into the slot (state, key, dirty flag and baseline); false when the
        clipboard holds nothing pastable or the slot refuses the state. */
    bool pasteStateIntoSlot (int slot);
    /** Gives the slot the defaults and refreshes its mirror. */
    bool resetSlotAndRefresh (int slot);

    /** Re-posts operation to the message thread when called elsewhere (and does nothing without
        a message manager); true when the caller must not run it now. */
    bool repostToMessageThread (void (TrimbelAudioProcessorEditor::*operation)());
    // Preset browser entry points used by the buttons and the keyboard shortcuts.
    void togglePresetMenu();
    void closePresetMenu();
    void stepPreset (int direction);

    // Preset browser (TrimbelAudioProcessorEditorPresets.cpp, ...PresetMenu.cpp).
    /** Rebuilds presetList from the library; nothing without a preset manager. */
    void refreshPresetList();
    PresetGroups buildPresetGroups() const;
    /** The popup's rows, with the active slot's preset marked current. */
    std::vector<PresetEntry> buildPresetRows (const PresetGroups& groups) const;
    /** The popup's rows for the active slot's preset, built once per library listing; a change of
        the current preset only moves the current mark. */
    const std::vector<PresetEntry>& currentPresetRows();
    /** Opens the popup below the top bar with the current rows. */
    void showPresetMenu();
    /** Moves the popup's box to a top-left given in editor coordinates and pins the content there. */
    void relocatePresetMenu (juce::CallOutBox& box, ZelDialog::PresetCalloutContent* content, juce::Point<int> editorTopLeft);
    bool isPresetMenuReopenBlocked() const;
    void blockPresetMenuReopen();
    /** Loads the preset under key into the slot that plays (an empty key loads the one that
        fallbackPresetKey names); the slot is named after the key and gets a new baseline, and the
        display flashes. False when nothing was loaded: a file gone from the folder or one that
        cannot be read. Then nothing changes, a dialog names the preset, and a missing file
        refreshes the list. */
    bool loadPresetByName (const juce::String& key);

    /** After a load: names the slot after key and refreshes the switch labels. */
    void nameSlotAndRefreshLabels (int slot, const juce::String& key);
    /** Tells the user in a dialog that the preset under key was not loaded. */
    void showPresetLoadFailure (const juce::String& key, bool fileMissing);
    /** "Factory/Default", else "Default", else the first listed preset whose file exists, else
        "Factory/Default". */
    juce::String fallbackPresetKey();
    bool presetFileExists (const juce::String& key) const;
    void updatePresetMenuHoverLock();
    /** Lifts the popup's hover lock from the three preset buttons and lets their hover go. */
    void releasePresetButtonsHoverLock();
    /** Fades the hover out of the three preset buttons that the mouse is not over. */
    void releaseHoverIfMouseAway();

    /** Removes and deletes an open dialog host (any entry of the stack) without a result; from
        any thread, re-posted to the message thread. Does nothing for a host not in the stack. */
    void dismissDialog (juce::Component* host);
    /** Re-reads the dialog stack; the top dialog then covers the window and holds the focus
        (a field inside it that has the focus keeps it). */
    void refreshDialogStack();

    /** The popup's "Save Preset": asks for a name, then saves (asking before an overwrite). */
    void requestSavePreset();
    /** The name dialog's answer; does nothing when the editor is gone. */
    static void handlePresetNameResult (juce::Component::SafePointer<juce::Component> editor, int result,
        const juce::String& text);
    /** Saves the live state as the user preset name and loads it, or shows why it failed. */
    void savePresetNamed (const juce::String& name);
    /** The popup's "Delete Current Preset": refuses factory presets and presets that are not (or
        no longer) in "User", else asks, then deletes and loads the default preset. */
    void requestDeletePreset();
    /** True when the preset under key is a file in "User" that can be deleted; otherwise says why
        in a dialog and makes the list again from the folder. */
    bool checkPresetDeletable (const juce::String& key);
    /** The delete confirmation's answer for the key it named; nothing when the editor is gone. */
    static void handleDeleteConfirmation (juce::Component::SafePointer<juce::Component> editor, int result,
        const juce::String& confirmedKey);

    /** Closes the info panel when a click lands outside it (desktop-wide while it is open). */
    class ZelmorGlobalMouseCloser : public juce::MouseListener
    {
    public:
        void mouseDown (const juce::MouseEvent& e) override;

        juce::Component::SafePointer<TrimbelAudioProcessorEditor> editor;
    };

    static constexpr int editorWidth = 512;
    static constexpr int editorHeight = 528;

    static constexpr int toggleAdvancedPanelCommandId = 65233;
    static constexpr int switchSlotCommandId = 65234;
    static constexpr int toggleBypassCommandId = 65235;
    static constexpr int copySlotCommandId = 65236;
    static constexpr int togglePresetMenuCommandId = 65242;
    static constexpr int nextPresetCommandId = 65243;
    static constexpr int previousPresetCommandId = 65244;

    // The members are public so that the window's tests can reach its children; the order is
    // the construction order.
    juce::String cachedSlotPresetNames[2] { "Factory/Default", "Factory/Default" };
    int activeSlot = 0;
    bool mirroredSlotDirty[2] { false, false };
    float mirroredSlotBaselines[2][ParameterIds::numTracked] {};
    bool mirroredSlotHasBaseline[2] { false, false };
    juce::RangedAudioParameter* watchedParameters[ParameterIds::numTracked] {};
    juce::RangedAudioParameter* bypassParameter = nullptr;
    juce::RangedAudioParameter* filterPlacementParameter = nullptr;
    juce::RangedAudioParameter* phaseParameter = nullptr;
    juce::RangedAudioParameter* channelModeParameter = nullptr;
    juce::RangedAudioParameter* limiterParameter = nullptr;
    juce::AudioParameterChoice* limiterChoiceParameter = nullptr;
    bool lastBypassOn = false, lastFiltersPost = false, lastPhaseFlipped = false, lastDualMono = false;
    int lastLimiterIndex = -1;
    TrimbelAudioProcessor& processor;
    PhatLookAndFeel phatLookAndFeel;
    juce::Image backgroundImage;
    PresetManager* presetManager = nullptr;
    std::vector<PresetInfo> presetList;
    bool presetListBuilt = false;
    // The popup's rows, kept between openings: a large library takes a while to group and sort.
    std::vector<PresetEntry> presetRows;
    juce::String presetRowsCurrentKey;
    bool presetRowsBuilt = false;

    /** The last preset a load refused, and the slot and key it was asked from. While that slot
        still holds that key, the next step goes on from the refused preset, so that a damaged
        file never stops the steps. */
    struct RefusedPreset
    {
        int slot = -1;
        juce::String slotKey, key;
    };

    RefusedPreset refusedPreset;
    std::map<juce::String, bool> folderExpanded;
    std::atomic<bool> slotStateChanged { false };
    int lastMainInputChannels = -1, lastMainOutputChannels = -1;
    juce::uint32 lastMeterTickMs = 0;
    std::vector<std::unique_ptr<juce::Component>> openDialogs;
    int openDialogCount = 0;
    juce::Component::SafePointer<juce::Component> topDialog;
    juce::Image ledImage;
    juce::Image toggleImage;
    juce::ImageComponent pedalLed;
    InteractiveSlider sensitivityKnob, pedalOutputKnob, divuKnob;
    bool metersActive = true;
    IOVerticalSlider inputSlider { "IN" };
    IOVerticalSlider outputSlider { "OUT" };
    SimpleVUMeter inputMeter, outputMeter;
    ToggleImageButton bypassButton { "bypassOn" };
    BarButton presetDisplayButton;
    BarButton previousPresetButton;
    BarButton nextPresetButton;
    BarButton slotAButton;
    BarButton slotBButton;
    BarButton advancedToggleButton;
    BarButton channelModeButton;
    BarButton limiterModeButton;
    BarButton phaseButton;
    MsDelayForPhaseControl delayControl;
    BarButton filterPlacementButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> sensitivityAttachment, pedalOutputAttachment,
        divuAttachment, inputGainAttachment, outputGainAttachment, hpfAttachment, lpfAttachment, mixAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> bypassAttachment, phaseAttachment,
        filterPlacementAttachment, channelModeAttachment;
    juce::Component::SafePointer<juce::Component> presetMenuBox;
    juce::Component::SafePointer<juce::Component> stateMenuBox;
    // The calls the editor starts after a delay are its own, so that none is left pending once
    // the window (or the popup they serve) is gone: the popup's re-pinning, the hover-lock
    // re-check after a box shows or hides, and the dismissal of a state menu fading out.
    DelayedCalls presetMenuRelocations;
    DelayedCalls presetHoverLockUpdates;
    DelayedCalls stateMenuDismissals;
    juce::uint32 presetMenuReopenBlockedUntilMs = 0;
    std::unique_ptr<InfoKeyListener> infoKeyListener;
    std::shared_ptr<TransparentCalloutLookAndFeel> calloutLookAndFeel;
    std::unique_ptr<ZelmorHitboxLNF> hitboxLookAndFeel;
    bool isShuttingDown = false;
    InfoPanel infoPanel;
    ZelmorPanelToggleHitboxButton panelToggleHitbox { "zelmorPanelToggleHitbox" };
    InfoPanel advancedPanel;
    BarButton manualButton;
    BarButton websiteButton;
    BarButton shortcutsButton;
    ZelmorGlobalMouseCloser globalMouseCloser;
    juce::uint32 lastOutsideClickMs = 0;
    juce::Point<int> lastOutsideClickPos;
    bool globalMouseCloserActive = false;
    InteractiveSlider hpfKnob, mixKnob, lpfKnob;
    SmallKnobTextOverlay hpfValueOverlay, mixValueOverlay, lpfValueOverlay;
    EphemeralOverlay bypassDimOverlay;
    EphemeralOverlay presetFlashOverlay;
    EphemeralOverlay buttonFlashOverlay;
    bool bypassDimShown = false;
    juce::Label versionLabel;
    juce::ComponentAnimator panelAnimator;

private:
    void cacheParameterPointers();
    void setUpControls();
    void setUpPedalKnob (InteractiveSlider& knob, const char* parameterId,
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment);
    void setUpSmallKnob (InteractiveSlider& knob, const char* suffix, const char* parameterId,
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment,
        SmallKnobTextOverlay& overlay, const char* label, int displayMode);
    void setUpTopBar();
    void setUpOverlays();
    void setUpDelayControl();
    void initialiseSlots();
    int readLimiterIndex() const;
    void readMainBusChannels (int& inputs, int& outputs) const;
    void applyFlashStyle (juce::Button& button, juce::Colour colour);
    void raiseTopDialog();
    /** Moves the keyboard focus into the top dialog (to its field when it has one) when the
        focus is in the window but outside that dialog. */
    void keepFocusInTopDialog();
    /** Shows a panel with a fade-in from opacity 0, every time it opens. */
    void openPanel (InfoPanel& panel);
    void handleOutsideClick (const juce::MouseEvent& e, bool fromEditor);

    void clearChildCallbacks();
    void releaseAttachments();
    void stopTimerAndDetachWidgets();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrimbelAudioProcessorEditor)
};
