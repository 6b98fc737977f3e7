// The pure parts of the main frame: recent-file labels, pane ids and the enable and check rules
// of the commands.
#include "LuMainFrameCommands.h"

#include "LuPaneIDs.h"
#include "LuRecentFileLabel.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

std::string Narrow(const std::u16string &text)
{
    return std::string(text.begin(), text.end());
}

} // namespace

TEST(LuRecentFileLabelTest, KeepsTrailingPartsThatFitAndMarksWhatWasLeftOut)
{
    struct Case
    {
        const char16_t *path;
        const char16_t *label;
    };
    const Case cases[] = {
        // A drive's colon is a separator too: C, two slashes, the folder, the file.
        {u"C:\\Effects\\water.luw", u"C//Effects/water.luw"},
        // 30 characters: every part shown.
        {u"D:\\work\\shaders\\glow\\fx.luw", u"D//work/shaders/glow/fx.luw"},
        // Parts adding up to more than 48 characters: the drive and ":/../" stand for the rest.
        {u"D:\\projects\\customer-number-one\\effects-library\\water\\lake.luw",
         u"D:/../customer-number-one/effects-library/water/lake.luw"},
        // Folders of exactly 48 characters: the empty part after the drive still fits, the
        // drive letter no longer does.
        {u"D:\\projects\\customer-one\\effects-library\\water\\lake.luw",
         u"D:/..//projects/customer-one/effects-library/water/lake.luw"},
        // Exactly 48 characters of parts still fit; one more does not.
        {u"a/bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
         u"a/bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"},
        {u"ab/bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
         u"../bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"},
        // A Linux path: the empty first part becomes the leading slash; cut short it starts
        // with "../" (the first part is no drive letter).
        {u"/home/ann/fx.luw", u"/home/ann/fx.luw"},
        {u"/home/ann/a-rather-long-folder-name/and-another-long-one/fx.luw",
         u"../and-another-long-one/fx.luw"},
        // Adjacent separators keep their empty part.
        {u"E:\\a\\\\b.luw", u"E//a//b.luw"},
        // Fewer than two parts: the path itself.
        {u"water.luw", u"water.luw"},
        {u"", u""},
        // A file name longer than the limit is still shown.
        {u"C:\\x\\a-file-name-that-is-longer-than-forty-eight-characters.luw",
         u"C:/../a-file-name-that-is-longer-than-forty-eight-characters.luw"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        EXPECT_EQ(Narrow(LuMakeRecentFileLabel(c.path)), Narrow(c.label));
    }
}

TEST(LuPaneIDsTest, HandsOutTheFirstFreePlugInPaneID)
{
    std::set<int> used;
    auto inUse = [&used](int id) { return used.count(id) != 0; };
    EXPECT_EQ(LuFindFreePaneID(inUse), 1100);
    used = {1000, 1001, 1002, 1100, 1101};
    EXPECT_EQ(LuFindFreePaneID(inUse), 1102);
    used = {1100, 1102};
    EXPECT_EQ(LuFindFreePaneID(inUse), 1101);
    used.clear();
    for (int id = 1100; id <= 1999; ++id)
        used.insert(id);
    EXPECT_EQ(LuFindFreePaneID(inUse), -1);
    used.erase(1999);
    EXPECT_EQ(LuFindFreePaneID(inUse), 1999);
}

TEST(LuMainFrameCommandsTest, EnableRulesWithAndWithoutAWorkspace)
{
    struct Case
    {
        int id;
        bool withoutWorkspace; // nothing else available either
        bool withWorkspace;    // plus undo, redo, a visible and active editor frame, the SDK
    };
    const Case cases[] = {
        {LU_CMD_FILE_NEW, true, true},
        {LU_CMD_FILE_OPEN, true, true},
        {LU_CMD_FILE_SAVE, true, true},
        {LU_CMD_FILE_SAVE_AS, false, true},
        {LU_CMD_CLOSE_WORKSPACE, false, true},
        {LU_CMD_FILE_CLOSE, true, true},
        {LU_CMD_EXIT, true, true},
        {LU_CMD_RECENT_FIRST + 3, true, true},
        {LU_CMD_IMPORT_FIRST, true, true},
        {LU_CMD_EXPORT_FIRST, true, true},
        {LU_CMD_UNDO, false, true},
        {LU_CMD_REDO, false, true},
        {LU_CMD_CUT, true, true},
        {LU_CMD_COPY, true, true},
        {LU_CMD_PASTE, true, true},
        {LU_CMD_DELETE, true, true},
        {LU_CMD_COMMIT_CHANGES, true, true},
        {LU_CMD_PREFERENCES, true, true},
        {LU_CMD_VIEW_WORKSPACE, true, true},
        {LU_CMD_VIEW_OUTPUT, true, true},
        {LU_CMD_VIEW_PREVIEW, true, true},
        {LU_CMD_VIEW_ARTIST_EDITOR, true, true},
        {LU_CMD_WINDOW_CLOSE, false, true},
        {LU_CMD_WINDOW_CLOSE_ALL, false, true},
        {LU_CMD_WINDOW_CASCADE, false, true},
        {LU_CMD_WINDOW_TILE_HORIZONTALLY, false, true},
        {LU_CMD_WINDOW_TILE_VERTICALLY, false, true},
        {LU_CMD_PLUGIN_WIZARD, false, true},
        {LU_CMD_ABOUT, true, true},
        {LU_CMD_COMPILE_SHADER, true, true},
        {LU_CMD_COMPILE_EFFECT, true, true},
        {LU_CMD_COMPILE_ALL, true, true},
        {LU_CMD_CAMERA_HOME, true, true},
        {LU_CMD_CAMERA_ROTATE, true, true},
    };
    LuCommandState none;
    LuCommandState all;
    all.hasWorkspace = true;
    all.canUndo = all.canRedo = true;
    all.visibleEditorFrames = 1;
    all.hasActiveEditorFrame = true;
    all.wizardAvailable = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(LuIsCommandEnabled(c.id, none), c.withoutWorkspace);
        EXPECT_EQ(LuIsCommandEnabled(c.id, all), c.withWorkspace);
    }
    // Each condition on its own enables only its own commands.
    LuCommandState undoOnly;
    undoOnly.canUndo = true;
    EXPECT_TRUE(LuIsCommandEnabled(LU_CMD_UNDO, undoOnly));
    EXPECT_FALSE(LuIsCommandEnabled(LU_CMD_REDO, undoOnly));
    LuCommandState hiddenFrames;
    hiddenFrames.hasWorkspace = true;
    hiddenFrames.visibleEditorFrames = 0;
    EXPECT_FALSE(LuIsCommandEnabled(LU_CMD_WINDOW_CASCADE, hiddenFrames));
    EXPECT_TRUE(LuIsCommandEnabled(LU_CMD_FILE_SAVE_AS, hiddenFrames));
}

TEST(LuMainFrameCommandsTest, CheckMarksFollowCameraModeAndPanes)
{
    const int cameras[] = {LU_CMD_CAMERA_ROTATE, LU_CMD_CAMERA_MOVE, LU_CMD_CAMERA_ZOOM,
                           LU_CMD_CAMERA_OVERLOADED, LU_CMD_CAMERA_MOUSE_INPUT};
    LuCommandState state;
    for (int mode = 1; mode <= 5; ++mode) {
        state.cameraMode = mode;
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(mode * 10 + i);
            EXPECT_EQ(LuGetCommandCheck(cameras[i], state), i + 1 == mode ? 1 : 0);
        }
    }
    EXPECT_EQ(LuGetCommandCheck(LU_CMD_CAMERA_HOME, state), -1);
    EXPECT_EQ(LuGetCommandCheck(LU_CMD_FILE_SAVE, state), -1);
    state.outputPaneVisible = true;
    EXPECT_EQ(LuGetCommandCheck(LU_CMD_VIEW_OUTPUT, state), 1);
    EXPECT_EQ(LuGetCommandCheck(LU_CMD_VIEW_WORKSPACE, state), 0);
    EXPECT_EQ(LuGetCommandCheck(LU_CMD_VIEW_ARTIST_EDITOR, state), 0);
    EXPECT_EQ(LuGetCommandCheck(LU_CMD_VIEW_PREVIEW, state), 0);
}

TEST(LuMainFrameCommandsTest, MenuBarAndToolBarHoldTheirCommandsInOrder)
{
    // The menu bar: five popups; the File menu's dynamic submenus sit at items 2, 5 and 6.
    std::vector<int> topLevel;
    std::vector<int> fileItems; // command id, or -1 for a submenu
    int depth = 0;
    int popups = 0;
    for (const LuMenuItem &item : LuMainMenuItems()) {
        if (item.kind == LuMenuItem::Popup) {
            if (depth == 0)
                ++popups;
            else if (popups == 1)
                fileItems.push_back(-1);
            ++depth;
        } else if (item.kind == LuMenuItem::End) {
            --depth;
        } else if (item.kind == LuMenuItem::Item && popups == 1 && depth == 1) {
            fileItems.push_back(item.id);
        }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(popups, 5);
    const std::vector<int> file = {
        LU_CMD_FILE_NEW, LU_CMD_FILE_OPEN, -1, LU_CMD_FILE_SAVE, LU_CMD_FILE_SAVE_AS, -1, -1,
        LU_CMD_EXIT};
    EXPECT_EQ(fileItems, file);

    std::vector<int> buttons;
    for (const LuToolButton &button : LuToolBarButtons())
        buttons.push_back(button.id);
    const std::vector<int> expected = {57601, 57603, 40017, 40018, 40015, 40016, 40005, 40006,
                                       40007, 40027, 40028, 40029, 40030, 40031, 40032};
    EXPECT_EQ(buttons, expected);
}
