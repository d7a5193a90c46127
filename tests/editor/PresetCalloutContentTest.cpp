// The preset popup's content on its own and inside a call-out box: folders, clicks, sizing,
// scrolling, hover and painting.

#include "tests/ui/UiTestSupport.h"
#include "ui/dialogs/ModalCallOutBox.h"
#include "ui/dialogs/PresetCalloutContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using ZelDialog::PresetCalloutContent;

namespace
{
    PresetEntry folder (const char* name)
    {
        // The key is the folder name and the label is its upper-case form. A folder row is never
        // current and never a factory row.
        return { PresetEntry::folder, name, juce::String (name).toUpperCase(), false, false };
    }

    PresetEntry preset (const juce::String& key, bool current = false)
    {
        // The label is the text after the last slash, so "User/Preset 3" shows as "Preset 3". The
        // factory flag comes from the "Factory/" prefix.
        return { PresetEntry::preset, key, key.fromLastOccurrenceOf ("/", false, false), current, key.startsWith ("Factory/") };
    }

    void appendActions (std::vector<PresetEntry>& rows)
    {
        // The action rows always come last, in this order. visibleKeys prints them by their enum
        // values, which the tests expect as "2", "3" and "4".
        rows.push_back ({ PresetEntry::separator, {}, {}, false, false });
        rows.push_back ({ PresetEntry::saveAction, {}, {}, false, false });
        rows.push_back ({ PresetEntry::deleteAction, {}, {}, false, false });
    }

    /** FACTORY with five presets, USER with userCount presets, then the three action rows. */
    std::vector<PresetEntry> libraryRows (int userCount, const juce::String& current = "Factory/Default")
    {
        // Layout of the rows: index 0 is the Factory folder, 1 to 5 the factory presets, 6 the
        // User folder, then the user presets, separator, save and delete. For example, libraryRows
        // (2) has 12 rows.
        std::vector<PresetEntry> rows { folder ("Factory") };

        for (auto* name : { "Default", "Drumzilla Hug", "Glue Factory", "Punchy Pancakes", "Whisper Smasher" })
            rows.push_back (preset ("Factory/" + juce::String (name), current == "Factory/" + juce::String (name)));

        rows.push_back (folder ("User"));

        for (int i = 0; i < userCount; ++i)
            rows.push_back (preset ("User/Preset " + juce::String (i + 1), current == "User/Preset " + juce::String (i + 1)));

        appendActions (rows);
        return rows;
    }

    /** What the content's callbacks received, in order. */
    struct CallLog
    {
        // Each callback adds one entry, so a test can compare the exact sequence, including
        // whether dismiss ran and whether it came after the action.
        std::vector<std::string> calls;

        std::unique_ptr<PresetCalloutContent> make (std::vector<PresetEntry> rows, bool deleteEnabled,
            std::map<juce::String, bool>* folders)
        {
            auto content = std::make_unique<PresetCalloutContent> (
                std::move (rows),
                [this] (const juce::String& key)
                { calls.push_back ("select " + key.toStdString()); },
                [this]
                { calls.push_back ("save"); },
                [this]
                { calls.push_back ("delete"); },
                deleteEnabled,
                folders,
                [this]
                { calls.push_back ("dismiss"); });
            // Only the width is fixed. The height stays whatever the content worked out from its
            // visible rows.
            content->setSize (406, content->getHeight());
            return content;
        }
    };

    std::vector<std::string> visibleKeys (const PresetCalloutContent& content)
    {
        std::vector<std::string> out;

        // Preset and folder rows are listed by key, other rows by their kind number, so one vector
        // describes both the order and what is hidden.
        for (const auto& row : content.visibleRows)
            out.push_back (row.kind == PresetEntry::preset || row.kind == PresetEntry::folder ? row.key.toStdString()
                                                                                              : std::to_string (row.kind));

        return out;
    }

    void clickRow (PresetCalloutContent& content, int row)
    {
        // The row comes from the argument and not from the mouse position, so out-of-range rows
        // can be passed in too.
        content.listBoxItemClicked (row, UiTest::mouseAt (content, { 10.0f, 10.0f }));
    }

    int viewY (PresetCalloutContent& content)
    {
        // This is the scroll offset in pixels. The checks below use 28 pixels per row.
        return content.listBox.getViewport()->getViewPositionY();
    }
} // namespace

TEST (PresetPopupContent, HeightFollowsTheVisibleRowsUpTo14)
{
    CallLog log;
    std::vector<PresetEntry> three;
    appendActions (three);

    // Height is 28 pixels per visible row plus 8. Three rows give 92 and the nine factory-only
    // rows give 260. A longer list is capped at 14 rows, 14 × 28 + 8 = 400, and scrolls.
    EXPECT_EQ (log.make (three, true, nullptr)->getHeight(), 92);
    auto factoryOnly = libraryRows (0);
    // Index 6 is the User folder, and no presets follow it.
    factoryOnly.erase (factoryOnly.begin() + 6); // the empty "User" folder
    EXPECT_EQ (log.make (factoryOnly, true, nullptr)->getHeight(), 260);
    EXPECT_EQ (log.make (libraryRows (11), true, nullptr)->getHeight(), 400); // 20 rows: scrolls
}

TEST (PresetPopupContent, FolderClicksHideAndShowTheirPresetsAndTheSharedMapRemembers)
{
    std::map<juce::String, bool> folders;
    CallLog log;
    auto content = log.make (libraryRows (2), true, &folders);

    // Folders the map did not know are added as expanded.
    EXPECT_EQ (folders, (std::map<juce::String, bool> { { "Factory", true }, { "User", true } }));
    // libraryRows (2) has 12 rows, and all of them are visible because both folders are open.
    ASSERT_EQ (content->getNumRows(), 12);

    clickRow (*content, 0);
    // Closing Factory hides its five presets, leaving 12 - 5 = 7 rows. The height shrinks to
    // match.
    EXPECT_EQ (visibleKeys (*content), (std::vector<std::string> { "Factory", "User", "User/Preset 1", "User/Preset 2", "2", "3", "4" }));
    EXPECT_FALSE (folders["Factory"]);
    EXPECT_EQ (content->getHeight(), 7 * 28 + 8);
    EXPECT_TRUE (log.calls.empty());
    // A folder click fires no callback, so the popup stays open, and it selects no row.
    EXPECT_EQ (content->listBox.getNumSelectedRows(), 0);

    // A new popup with the same map opens with the folder still closed.
    content.reset();
    content = log.make (libraryRows (2), true, &folders);
    EXPECT_EQ (content->getNumRows(), 7);

    clickRow (*content, 0);
    EXPECT_EQ (content->getNumRows(), 12);
    EXPECT_TRUE (folders["Factory"]);

    // Without a shared map the content keeps its own.
    auto alone = log.make (libraryRows (2), true, nullptr);
    // Row 6 is the User folder. Closing it hides its two presets, leaving 10 rows. The change goes
    // only into the content's own map, so the shared map still has User open.
    clickRow (*alone, 6);
    EXPECT_EQ (alone->getNumRows(), 10);
    EXPECT_FALSE (alone->ownFolderExpanded["User"]);
    EXPECT_TRUE (folders["User"]);
}

TEST (PresetPopupContent, FolderRowsWithTheSameNameShareOneState)
{
    std::vector<PresetEntry> rows { folder ("Bank"), preset ("Bank/A"), folder ("Other"), preset ("Other/B"), folder ("Bank"), preset ("Bank/C") };
    appendActions (rows);
    std::map<juce::String, bool> folders;
    CallLog log;
    auto content = log.make (rows, true, &folders);

    // Clicking the second "Bank" row also hides the preset under the first one, because the open
    // state is stored by folder name.
    clickRow (*content, 4);
    EXPECT_EQ (visibleKeys (*content), (std::vector<std::string> { "Bank", "Other", "Other/B", "Bank", "2", "3", "4" }));
}

struct ClickCase
{
    const char* name;
    int row; // in libraryRows (1): 0 folder, 1..5 factory, 6 folder, 7 user, 8 separator, 9 save, 10 delete
    bool deleteEnabled;
    std::vector<std::string> expected;
};

class PresetPopupClick : public ::testing::TestWithParam<ClickCase>
{
};

TEST_P (PresetPopupClick, EachRowKindDoesItsActionThenDismisses)
{
    const auto& c = GetParam();
    CallLog log;
    auto content = log.make (libraryRows (1), c.deleteEnabled, nullptr);

    // The expected calls are exact. An empty list means the click did nothing at all, not even
    // dismiss.
    clickRow (*content, c.row);
    EXPECT_EQ (log.calls, c.expected) << c.name;
}

// A disabled delete row still dismisses. Rows -1 and 11 fall outside the 11 rows and do nothing.
INSTANTIATE_TEST_SUITE_P (Rows, PresetPopupClick,
    ::testing::Values (ClickCase { "preset", 7, true, { "select User/Preset 1", "dismiss" } },
        ClickCase { "factory preset", 3, false, { "select Factory/Glue Factory", "dismiss" } },
        ClickCase { "save", 9, false, { "save", "dismiss" } },
        ClickCase { "delete enabled", 10, true, { "delete", "dismiss" } },
        ClickCase { "delete disabled", 10, false, { "dismiss" } },
        ClickCase { "separator", 8, true, {} },
        ClickCase { "folder", 6, true, {} },
        ClickCase { "past the end", 11, true, {} },
        ClickCase { "negative", -1, true, {} }));

TEST (PresetPopupContent, ACallbackThatDeletesTheContentIsSafe)
{
    int dismissed = 0;
    std::unique_ptr<PresetCalloutContent> content;
    // The select callback destroys the content while the click is still being handled. If
    // dismissed stays 0, the click did not continue after its content was gone.
    content = std::make_unique<PresetCalloutContent> (
        libraryRows (1), [&content] (const juce::String&)
        { content.reset(); },
        nullptr,
        nullptr,
        true,
        nullptr,
        [&dismissed]
        { ++dismissed; });
    content->setSize (406, content->getHeight());

    // Row 2 is a factory preset, so a click on it runs the select callback.
    clickRow (*content, 2);
    EXPECT_EQ (content, nullptr);
    EXPECT_EQ (dismissed, 0);

    // Empty callbacks are skipped.
    content = std::make_unique<PresetCalloutContent> (libraryRows (1), nullptr, nullptr, nullptr, true, nullptr, nullptr);
    // All callbacks are null, and clicks on a preset, save and delete must simply return.
    clickRow (*content, 2);
    clickRow (*content, 9);
    clickRow (*content, 10);
}

TEST (PresetPopupContent, TheCurrentPresetIsSelectedAndSecondFromTheTop)
{
    CallLog log;
    auto content = log.make (libraryRows (25, "User/Preset 10"), true, nullptr);

    // The current row is row 16: one row of context above it.
    EXPECT_EQ (content->listBox.getSelectedRow(), 16);
    EXPECT_EQ (viewY (*content), 15 * 28);

    // The first row stays at the top.
    auto first = log.make (libraryRows (25, "Factory/Default"), true, nullptr);
    // Factory/Default is row 1. The row above it is row 0, so the view does not scroll.
    EXPECT_EQ (first->listBox.getSelectedRow(), 1);
    EXPECT_EQ (viewY (*first), 0);

    // Near the end the view stops at the bottom of the list: 35 rows, 14 in view.
    auto last = log.make (libraryRows (25, "User/Preset 25"), true, nullptr);
    // User/Preset 25 is row 31 of 35. Keeping one row above it would need 30 × 28 pixels, but
    // scrolling stops at (35 - 14) × 28 = 588.
    EXPECT_EQ (last->listBox.getSelectedRow(), 31);
    EXPECT_EQ (viewY (*last), (35 - 14) * 28);

    // No current row: nothing selected.
    auto none = log.make (libraryRows (3, "User/Missing"), true, nullptr);
    // No row's key matches, so no row is current.
    EXPECT_EQ (none->listBox.getNumSelectedRows(), 0);
}

TEST (PresetPopupContent, AToggledFolderScrollsToTheTop)
{
    std::map<juce::String, bool> folders { { "Factory", false } };
    CallLog log;
    auto content = log.make (libraryRows (25, "Factory/Default"), true, &folders);
    EXPECT_EQ (viewY (*content), 0);

    // Opening "Factory" again keeps it at the top; closing and opening "User" brings it there.
    clickRow (*content, 0);
    EXPECT_EQ (viewY (*content), 0);
    // Factory started closed, and the click above reopened it. Closing User leaves 10 rows, which
    // fit without scrolling. Opening User again scrolls so that its row 6 is at the top, 6 × 28 =
    // 168.
    clickRow (*content, 6);
    EXPECT_EQ (viewY (*content), 0); // the whole list now fits: nothing to scroll
    clickRow (*content, 6);
    EXPECT_EQ (viewY (*content), 6 * 28);
}

TEST (PresetPopupContent, HoverFollowsTheMouseAndClearsOutsideTheRows)
{
    CallLog log;
    auto content = log.make (libraryRows (1), true, nullptr);
    auto& list = content->listBox;

    // y = 2 × 28 + 5 falls inside row 2.
    list.updateHoveredRow (UiTest::mouseAt (list, { 20.0f, 2.0f * 28.0f + 5.0f }));
    EXPECT_EQ (list.hoveredRow, 2);

    // A point just past the right edge clears the hover, even though its y lies inside a row.
    list.updateHoveredRow (UiTest::mouseAt (list, { (float) list.getWidth() + 2.0f, 30.0f }));
    EXPECT_EQ (list.hoveredRow, -1);

    // libraryRows (1) has rows 0 to 10, so row 10 is the delete row and the point below it, in row
    // 11, clears the hover.
    list.updateHoveredRow (UiTest::mouseAt (list, { 20.0f, 10.0f * 28.0f + 5.0f }));
    EXPECT_EQ (list.hoveredRow, 10);

    list.updateHoveredRow (UiTest::mouseAt (list, { 20.0f, 11.0f * 28.0f + 5.0f }));
    EXPECT_EQ (list.hoveredRow, -1);

    int exits = 0;
    list.onMouseExit = [&exits]
    { ++exits; };
    // The hover is set first, so the exit has something to clear. The exit handler must also call
    // onMouseExit exactly once.
    list.updateHoveredRow (UiTest::mouseAt (list, { 20.0f, 40.0f }));
    list.mouseExit (UiTest::mouseAt (list, { -5.0f, 40.0f }));
    EXPECT_EQ (list.hoveredRow, -1);
    EXPECT_EQ (exits, 1);
}

TEST (PresetPopupContent, PaintsTheCurrentRowHoverAndTheDisabledDelete)
{
    CallLog log;
    auto content = log.make (libraryRows (1, "Factory/Glue Factory"), false, nullptr);
    content->listBox.hoveredRow = 10; // the disabled delete row still gets the hover
    const auto image = UiTest::renderToPng (*content, "preset_popup_content", juce::Colour (0xFF202020));

    // Row centres are 4 pixels of top inset plus 28 per row plus half a row. The colour samples
    // below are taken at x = 380.
    const auto rowCentre = [] (int row)
    { return juce::Point<int> (200, 4 + row * 28 + 14); };

    // The current row is dark, an ordinary preset row shows the card, the hovered delete row is light grey.
    const auto current = image.getPixelAt (380, rowCentre (3).y);
    // Row 3 is the current Glue Factory preset, row 4 an ordinary preset and row 10 the hovered,
    // disabled delete row.
    const auto plain = image.getPixelAt (380, rowCentre (4).y);
    const auto hovered = image.getPixelAt (380, rowCentre (10).y);
    EXPECT_LT (current.getPerceivedBrightness(), 0.15f);
    EXPECT_GT (plain.getPerceivedBrightness(), current.getPerceivedBrightness() + 0.1f);
    EXPECT_GT (hovered.getPerceivedBrightness(), 0.45f);

    // White text on the folder row, none in the disabled delete text (drawn in near-black).
    int whiteInFolder = 0, whiteInDelete = 0;

    // The same text band is scanned twice: once in the folder row (y 4 to 31) and once shifted
    // down 10 rows into the delete row.
    for (int y = 4; y < 32; ++y)
        for (int x = 14; x < 200; ++x)
        {
            whiteInFolder += image.getPixelAt (x, y).getPerceivedBrightness() > 0.9f ? 1 : 0;
            whiteInDelete += image.getPixelAt (x, y + 10 * 28).getPerceivedBrightness() > 0.9f ? 1 : 0;
        }

    EXPECT_GT (whiteInFolder, 30);
    EXPECT_EQ (whiteInDelete, 0);
}

TEST (PresetPopupContent, InsideACallOutBoxTheBoxStaysAtItsPinnedCorner)
{
    juce::Component parent;
    parent.setSize (600, 600);
    CallLog log;
    auto content = log.make (libraryRows (2), true, nullptr);
    auto* popup = content.get();

    // The box takes ownership of the content, so popup is a raw pointer that stays valid only as
    // long as the box exists.
    auto& box = launchModalCallOutBox (std::move (content), { 50, 40, 406, 1 }, parent);
    const juce::Component::SafePointer<juce::CallOutBox> safeBox (&box);
    // With no arrow and a fixed top-left corner, the box's expected position is known before the
    // content changes size.
    box.setArrowSize (0.0f);
    box.setTopLeftPosition (54, 55);
    popup->setFixedTopLeft ({ 54, 55 });
    EXPECT_EQ (PresetCalloutContent::findEnclosingCallOutBox (popup), &box);
    EXPECT_TRUE (box.isCurrentlyModal());

    // Closing Factory shrinks the content to 7 rows. After the loop has run, the box is still
    // pinned at (54, 55).
    clickRow (*popup, 0);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (box.getPosition(), juce::Point<int> (54, 55));
    EXPECT_EQ (popup->getHeight(), 7 * 28 + 8);

    // A dismissed box goes away with its content.
    box.dismiss();
    // Dismissal happens on a later message, so the loop runs before the checks that the box is
    // deleted and the parent has no children left.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
    EXPECT_EQ (safeBox, nullptr);
    EXPECT_EQ (parent.getNumChildComponents(), 0);
}
