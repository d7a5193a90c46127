/*
 * Checks where getUserAppDataFolder points. On Windows it is the existing roaming folder named by
 * %APPDATA%. Elsewhere it is .config under HOME, and the call must not create it.
 */
#include "engine/platform/AppDataFolder.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS

TEST (AppDataFolder, IsTheShellsExistingRoamingFolder)
{
    // Windows, and Wine, publish the same folder to programs as %APPDATA%.
    const auto published = juce::SystemStats::getEnvironmentVariable ("APPDATA", {});
    ASSERT_TRUE (published.isNotEmpty());

    const auto folder = getUserAppDataFolder();
    EXPECT_EQ (folder, juce::File (published));
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_TRUE (folder.getFullPathName().endsWithIgnoreCase ("\\AppData\\Roaming")) << folder.getFullPathName();
}

#else

#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/UniqueTemporaryFolder.h"

TEST (AppDataFolder, IsConfigUnderHomeAndIsNotCreated)
{
    const auto home = createUniqueTemporaryFolder ("appdata-home");
    ASSERT_TRUE (home.isDirectory());

    // HOME is overridden only inside the lambda, so it is restored before any check runs and
    // before the temporary home is deleted.
    const auto folder = [&]
    {
        const ScopedEnvironmentVariable homeVariable ("HOME", home.getFullPathName());
        return getUserAppDataFolder();
    }();

    EXPECT_EQ (folder, home.getChildFile (".config"));
    EXPECT_FALSE (folder.exists());
    home.deleteRecursively();
}

#endif
