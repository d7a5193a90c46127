#include "PresetManager.h"

#include "FactoryPresets.h"
#include "PresetFileReader.h"
#include "PresetListing.h"
#include "PresetNames.h"
#include "SlotTreeHelpers.h"
#include "StateIds.h"
#include "engine/params/ParameterIds.h"

namespace
{
    // Set by the first manager of the process, which installs the factory presets.
    std::atomic<bool> factoryPresetsInstalled { false };

    constexpr const char* presetExtension = ".zel";

    const auto staleTemporaryFileAge = juce::RelativeTime::minutes (10);

    /** Raises the restore flags for the lifetime of a preset load, and lowers them on every exit. */
    class RestoreFlagsRaiser
    {
    public:
        RestoreFlagsRaiser (std::atomic<bool>* restore, std::atomic<bool>* ignore)
            : restoreFlag (restore)
            , ignoreFlag (ignore)
        {
            if (ignoreFlag != nullptr)
                ignoreFlag->store (true);

            if (restoreFlag != nullptr)
                restoreFlag->store (true);
        }

        ~RestoreFlagsRaiser()
        {
            if (restoreFlag != nullptr)
                restoreFlag->store (false);

            if (ignoreFlag != nullptr)
                ignoreFlag->store (false);
        }

    private:
        std::atomic<bool>* restoreFlag;
        std::atomic<bool>* ignoreFlag;

        JUCE_DECLARE_NON_COPYABLE (RestoreFlagsRaiser)
    };

    juce::MemoryBlock utf8Bytes (const juce::String& text)
    {
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }

    PresetSaveResult invalidName (const juce::String& message)
    {
        return PresetSaveResult::failure (PresetSaveResult::invalidName, message);
    }

    // Without an application-data folder there is no library to save into.
    PresetSaveResult noLibrary()
    {
        return PresetSaveResult::failure (PresetSaveResult::folderError, "Failed to create preset parent directory.");
    }
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterTree,
    const juce::String& vendorFolderName,
    const juce::String& productFolderName,
    std::atomic<bool>* stateRestoreFlag,
    std::atomic<bool>* ignoreChangesFlag,
    PresetLoadedCallback presetLoadedCallback,
    const juce::File& appDataFolder,
    PresetFileWriter fileWriter)
    : apvts (&parameterTree)
    , restoreFlag (stateRestoreFlag)
    , ignoreFlag (ignoreChangesFlag)
    , onPresetLoaded (std::move (presetLoadedCallback))
    , writer (std::move (fileWriter))
{
    if (appDataFolder == juce::File())
        return;

    presetsRoot = appDataFolder.getChildFile (vendorFolderName).getChildFile (productFolderName).getChildFile ("Presets");
    presetsRoot.createDirectory();

    factoryFolder = presetsRoot.getChildFile ("Factory");
    factoryFolder.createDirectory();

    userFolder = presetsRoot.getChildFile ("User");
    userFolder.createDirectory();

    bool expected = false;

    if (factoryPresetsInstalled.compare_exchange_strong (expected, true))
        installFactoryPresets();

    if (!factoryFolder.getChildFile (FactoryPresets::defaultFileName).existsAsFile())
        saveDefaultPreset();
}

void PresetManager::installFactoryPresets() const
{
    // "Default" is rewritten by the first instance of every process, so a hand-edited copy never
    // outlives a restart; the others are only put back when missing.
    for (const auto& row : FactoryPresets::rows)
    {
        const juce::String fileName (row.fileName);
        writeFactoryPreset (fileName, FactoryPresets::factoryPresetXml (fileName),
            fileName.equalsIgnoreCase (FactoryPresets::defaultFileName));
    }
}

bool PresetManager::writeFactoryPreset (const juce::String& fileName, const juce::String& text, bool overwrite) const
{
    if (factoryFolder == juce::File() || fileName.containsAnyOf ("/\\") || !PresetNames::isContainedRelativePath (fileName))
        return false;

    const auto target = factoryFolder.getChildFile (fileName);

    if (!overwrite && target.existsAsFile())
        return true;

    if (text.isEmpty() || !checkPresetTarget (target).wasOk())
        return false;

    return writer.write (target, utf8Bytes (text)).wasOk() && target.existsAsFile() && target.getSize() >= 1;
}

void PresetManager::saveDefaultPreset() const
{
    if (factoryFolder != juce::File())
        savePresetFile (factoryFolder.getChildFile (FactoryPresets::defaultFileName));
}

bool PresetManager::loadDefaultPreset()
{
    if (factoryFolder == juce::File())
        return false;

    const auto target = factoryFolder.getChildFile (FactoryPresets::defaultFileName);

    if (!target.existsAsFile())
        return false;

    return loadPresetFile (target);
}

bool PresetManager::loadPresetFile (const juce::File& file)
{
    if (file == juce::File() || !isInside (file, presetsRoot) || !file.existsAsFile())
        return false;

    const auto xml = PresetFileReader::readPresetXml (file);

    if (xml == nullptr)
        return false;

    // A preset's key names the slot that holds it, so a file whose key is longer than any the
    // library lists is no preset of it.
    const auto key = keyForFile (file);

    if (!StateIds::isListableKeyLength (key))
        return false;

    const auto fromFile = juce::ValueTree::fromXml (*xml);

    if (!fromFile.isValid() || fromFile.getType() != apvts->state.getType())
        return false;

    // Only the parameters are kept, so that the live state a preset leaves can be saved, switched
    // and read back whatever else a hand-made file holds. A value that is no number ("nan",
    // "inf") is dropped there too, rather than reaching the host and the signal chain.
    auto tree = knownParameterState (fromFile);

    // A preset never moves the bypass switch: the live one stays, as in a slot switch, so the
    // host hears nothing of bypass during a load.
    copyParamChild (apvts->copyState(), tree, ParameterIds::bypassOn);

    {
        const RestoreFlagsRaiser raiser (restoreFlag, ignoreFlag);

        // Applied without the filter-value migration that host states get.
        apvts->replaceState (tree);
    }

    if (onPresetLoaded)
        onPresetLoaded (key);

    return true;
}

juce::StringArray PresetManager::listPresetKeys() const
{
    // A save takes well under a second, so a temporary file this old was left by one that died.
    PresetListing::removeStaleTemporaryFiles (presetsRoot, juce::Time::getCurrentTime() - staleTemporaryFileAge);

    juce::StringArray keys;

    for (const auto& file : PresetListing::findPresetFiles (presetsRoot))
    {
        // A name that is not valid UTF-8, or one that trimming or separator rules change, gives a
        // key that finds another file or none: such an entry could never be loaded.
        const auto key = keyForFile (file);
        const auto resolved = resolvePresetFile (key);

        if (resolved == file && resolved.existsAsFile())
            keys.add (key);
    }

    // Letter case decides only between keys that are otherwise equal, so the order is stable.
    std::sort (keys.begin(), keys.end(), [] (const juce::String& a, const juce::String& b)
        {
            const auto ignoringCase = a.compareIgnoreCase (b);
            return ignoringCase != 0 ? ignoringCase < 0 : a.compare (b) < 0; });

    return keys;
}

juce::File PresetManager::resolvePresetFile (const juce::String& key) const
{
    if (presetsRoot == juce::File())
        return {};

    auto path = key.trim().replaceCharacter ('\\', '/');

    if (path.endsWithIgnoreCase (presetExtension) && path.contains (presetExtension))
        path = path.substring (0, path.lastIndexOf (presetExtension)).trim();

    if (!PresetNames::isContainedRelativePath (path))
        return {};

    if (!path.containsChar ('/'))
    {
        // A bare name: a user preset wins over a factory preset of the same name; a file lying
        // directly in "Presets" (listed with a bare key) comes last.
        for (const auto& folder : { userFolder, factoryFolder, presetsRoot })
            if (auto found = existingPresetIn (folder, path); found != juce::File())
                return found;

        return userFolder.getChildFile (path + presetExtension);
    }

    if (auto found = existingPresetIn (presetsRoot, path); found != juce::File())
        return found;

    const auto file = presetsRoot.getChildFile (path + presetExtension);
    return isInside (file, presetsRoot) ? file : juce::File();
}

juce::File PresetManager::existingPresetIn (const juce::File& folder, const juce::String& key) const
{
    auto file = folder.getChildFile (key + presetExtension);

    // A file saved with an upper-case extension keeps it in its key ("User/Kick.ZEL"): find it
    // under that exact name, since a case-sensitive file system has no "Kick.ZEL.zel".
    if (!file.existsAsFile() && key.endsWithIgnoreCase (presetExtension))
        file = folder.getChildFile (key);

    return file.existsAsFile() && isInside (file, presetsRoot) ? file : juce::File();
}

juce::File PresetManager::userPresetFile (const juce::String& name) const
{
    const auto trimmed = name.trim();

    if (userFolder == juce::File() || !PresetNames::isContainedRelativePath (trimmed))
        return {};

    const auto file = userFolder.getChildFile (trimmed + presetExtension);

    if (!isInside (file, userFolder))
        return {};

    // The file must list and load as "User/<name>", or a save under this name would be loaded
    // (and overwritten) as some other preset.
    const auto key = "User/" + trimmed;
    return keyForFile (file) == key && resolvePresetFile (key) == file ? file : juce::File();
}

juce::String PresetManager::userPresetKey (const juce::String& name) const
{
    const auto file = userPresetFile (name);

    if (file == juce::File())
        return {};

    // Where letter case does not tell files apart, "vocal" addresses "Vocal.zel": the library
    // lists that file under its own spelling.
    if (!juce::File::areFileNamesCaseSensitive() && file.existsAsFile())
    {
        juce::StringArray namesInFolder;

        for (const auto& entry : juce::RangedDirectoryIterator (file.getParentDirectory(), false, "*", juce::File::findFiles))
            namesInFolder.add (entry.getFile().getFileName());

        return keyForFile (file.getSiblingFile (PresetNames::folderSpelling (file.getFileName(), namesInFolder)));
    }

    return keyForFile (file);
}

juce::String PresetManager::sanitisePresetName (const juce::String& input, juce::String& error)
{
    return PresetNames::sanitisePresetName (input, error);
}

bool PresetManager::isReservedWindowsName (const juce::String& upperCaseName)
{
    return PresetNames::isReservedWindowsName (upperCaseName);
}

PresetSaveResult PresetManager::checkPresetTarget (const juce::File& target) const
{
    return writer.checkTarget (target);
}

PresetSaveResult PresetManager::savePresetFile (const juce::File& target) const
{
    if (presetsRoot == juce::File())
        return noLibrary();

    if (!isInside (target, presetsRoot))
        return invalidName ("Preset name is invalid.");

    if (auto checked = checkPresetTarget (target); !checked.wasOk())
        return checked;

    auto state = apvts->copyState();
    removeInstanceProperties (state);

    const auto xml = state.createXml();

    if (xml == nullptr)
        return PresetSaveResult::failure (PresetSaveResult::serialiseError, "Could not serialise preset state.");

    juce::MemoryOutputStream text;
    xml->writeTo (text);

    return writer.write (target, text.getMemoryBlock());
}

PresetSaveResult PresetManager::saveUserPreset (const juce::String& name) const
{
    const auto trimmed = name.trim();

    if (trimmed.isEmpty())
        return invalidName ("Preset name cannot be empty.");

    if (trimmed.startsWithIgnoreCase ("Factory/"))
        return invalidName ("Cannot save into Factory.");

    if (userFolder == juce::File())
        return noLibrary();

    const auto target = userPresetFile (trimmed);

    if (target == juce::File())
        return invalidName ("Preset name is invalid.");

    if (auto saved = savePresetFile (target); !saved.wasOk())
        return saved;

    if (!target.existsAsFile() || target.getSize() < 1)
        return PresetSaveResult::failure (PresetSaveResult::commitError, "Preset file missing after save.");

    return PresetSaveResult::success();
}

void PresetManager::resetFactoryInstallForTesting() noexcept
{
    factoryPresetsInstalled.store (false);
}

juce::String PresetManager::keyForFile (const juce::File& file) const
{
    // A listed file's path starts with the root's own: cutting it off is much cheaper than the
    // general relative path, which counts for a library of thousands of files.
    const auto rootPrefix = presetsRoot.getFullPathName() + juce::File::getSeparatorString();
    const auto& path = file.getFullPathName();
    auto key = (path.startsWith (rootPrefix) ? path.substring (rootPrefix.length()) : file.getRelativePathFrom (presetsRoot))
                   .replaceCharacter ('\\', '/');

    // Only a final ".zel" is cut: cutting at an earlier one (in "a.zel.ZEL" or "x.zel/Kick.ZEL")
    // would give a key that resolves to another file or to none.
    if (key.endsWith (presetExtension))
        key = key.dropLastCharacters (4);

    return key;
}

bool PresetManager::isInside (const juce::File& file, const juce::File& folder) const
{
    return folder != juce::File() && file.isAChildOf (folder);
}
