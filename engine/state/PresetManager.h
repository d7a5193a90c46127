#pragma once

#include "PresetFileWriter.h"
#include "PresetSaveResult.h"
#include "engine/platform/AppDataFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

/** The preset library on disk: "<app data>/<vendor>/<product>/Presets" with the subfolders
    "Factory" and "User" holding ".zel" files. Installs the factory presets once per process,
    lists, resolves, loads and saves presets, and reports each loaded preset's key.

    A preset key is a file's path below "Presets" with "/" separators and without ".zel", such as
    "Factory/Default". Keys and names may come from untrusted places (host projects hold slot
    names), so none of them can address a file outside "Presets" for reading or outside "User"
    for writing. When the system names no application-data folder there is no library: nothing
    is listed, loaded or written. */
class PresetManager
{
public:
    using PresetLoadedCallback = std::function<void (const juce::String& key)>;

    /** Creates the folders, installs the factory presets when this is the first manager of the
        process, and writes "Factory/Default.zel" from the live state if it is still missing.
        The flags are raised while a preset replaces the parameter state; either may be null. */
    PresetManager (juce::AudioProcessorValueTreeState& apvts,
        const juce::String& vendorFolderName,
        const juce::String& productFolderName,
        std::atomic<bool>* restoreFlag,
        std::atomic<bool>* ignoreFlag,
        PresetLoadedCallback onPresetLoaded,
        const juce::File& appDataFolder = getUserAppDataFolder(),
        PresetFileWriter fileWriter = {});

    /** Replaces the parameter state with a preset file below "Presets" and reports its key.
        False, with nothing changed and nothing reported, for anything that is not a readable
        preset of this plug-in. */
    bool loadPresetFile (const juce::File& file);

    /** Loads "Factory/Default.zel"; false when the file does not exist or cannot be loaded. */
    bool loadDefaultPreset();

    /** Every preset key in the library that resolves back to its own file, sorted ignoring letter
        case. Removes the temporary files of saves that died, once they are ten minutes old. */
    juce::StringArray listPresetKeys() const;

    /** The file for a key, which need not exist. A bare name is looked for in "User", then
        "Factory", then "Presets" itself. An empty File when the key could leave the library. */
    juce::File resolvePresetFile (const juce::String& key) const;

    /** The "User" file for a name (".zel" is appended); an empty File when the name could leave
        the "User" folder, or when its file would not be listed and loaded as "User/<name>". */
    juce::File userPresetFile (const juce::String& name) const;

    /** The key the user preset saved under name is listed and loaded as: "User/<name>", or, where
        file names ignore letter case, the key of the existing file that the name addresses, spelt
        as the folder holds it. Empty when userPresetFile refuses the name. */
    juce::String userPresetKey (const juce::String& name) const;

    /** Cleans a typed name; empty when refused, with the reason in error. */
    static juce::String sanitisePresetName (const juce::String& input, juce::String& error);

    /** True for a Windows device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9). */
    static bool isReservedWindowsName (const juce::String& upperCaseName);

    /** Creates the target's folder if needed and checks write access: ok, folderError, noWriteAccess. */
    PresetSaveResult checkPresetTarget (const juce::File& target) const;

    /** Saves the live state to a file, replacing it only once the new contents are complete. */
    PresetSaveResult savePresetFile (const juce::File& target) const;

    /** Saves the live state as "User/<name>.zel"; the name should come from sanitisePresetName. */
    PresetSaveResult saveUserPreset (const juce::String& name) const;

    /** Writes one factory file through a temporary file; with overwrite false an existing file is kept. */
    bool writeFactoryPreset (const juce::String& fileName, const juce::String& text, bool overwrite) const;

    /** Writes the live state as "Factory/Default.zel". */
    void saveDefaultPreset() const;

    const juce::File& getPresetsRoot() const noexcept { return presetsRoot; }
    const juce::File& getFactoryFolder() const noexcept { return factoryFolder; }
    const juce::File& getUserFolder() const noexcept { return userFolder; }

    /** Lets the next manager install the factory presets again, as a new process would. */
    static void resetFactoryInstallForTesting() noexcept;

    /** The key a file below "Presets" is listed and loaded under: its path below "Presets" with
        "/" separators and without a final ".zel". */
    juce::String keyForFile (const juce::File& file) const;

private:
    juce::File existingPresetIn (const juce::File& folder, const juce::String& key) const;
    bool isInside (const juce::File& file, const juce::File& folder) const;
    void installFactoryPresets() const;

    juce::AudioProcessorValueTreeState* apvts;
    std::atomic<bool>* restoreFlag;
    std::atomic<bool>* ignoreFlag;
    PresetLoadedCallback onPresetLoaded;
    PresetFileWriter writer;

    juce::File presetsRoot;
    juce::File factoryFolder;
    juce::File userFolder;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
