#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class ScopedEnvironmentVariable;

/** Gives the code under test a user application-data folder without our vendor's folder in it,
    for the object's lifetime, and removes whatever was written there afterwards.

    Elsewhere than Windows the folder follows HOME, so HOME points at a new temporary folder. On
    Windows the shell names the folder from the user's profile, whatever the environment says, so
    the real folder is used (under Wine, the test prefix's) and the vendor's folder, if there is
    one, is moved aside and put back afterwards.
*/
class FreshAppDataFolder
{
public:
    explicit FreshAppDataFolder (const juce::String& vendorFolderName = "Zelmor-TRIMBEL");
    ~FreshAppDataFolder();

    FreshAppDataFolder (const FreshAppDataFolder&) = delete;
    FreshAppDataFolder& operator= (const FreshAppDataFolder&) = delete;

    /** The application-data folder the code under test sees. */
    const juce::File& folder() const noexcept { return appData; }

    /** The vendor's folder inside it, which the test starts without. */
    juce::File vendorFolder() const { return appData.getChildFile (vendorName); }

    /** False when the folder could not be prepared; the test should stop. */
    bool isReady() const noexcept { return ready; }

private:
    juce::String vendorName;
    juce::File temporaryHome, appData, movedAside;
    std::unique_ptr<ScopedEnvironmentVariable> home;
    bool ready = false;
};
