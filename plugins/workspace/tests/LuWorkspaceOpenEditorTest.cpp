#include "LuWorkspaceOpenEditor.h"

#include "LuBuiltInPlugInIDs.h"
#include "LuWorkspaceCommandFixture.h"
#include "LuWorkspaceCommands.h"

#include <memory>

// "Edit With" opens the chosen editor and makes it the one Enter opens for the node type;
// the texture viewer is opened but never remembered; opening does not mark the workspace.
TEST_F(LuWorkspaceSettingsTest, EditWithIsRememberedPerType)
{
    LuCommandTestPlugIn *first = AddDouble(LU_PLUGIN_TYPE_EDITOR, u"First", u"LuFloatVariable");
    LuCommandTestPlugIn *second = AddDouble(LU_PLUGIN_TYPE_EDITOR, u"Second", u"LuVariable");
    LuCommandTestPlugIn *viewer = AddDouble(LU_PLUGIN_TYPE_EDITOR, u"Viewer", u"LuVariable");
    viewer->info.plugInID = LU_PLUGIN_ID_TEXTURE_VIEWER;
    host->modified = false;

    // Nothing remembered: the host's first editor.
    LuOpenNodeEditor(ws.plainFloat, LuMenuID::kOpenPreferred);
    EXPECT_EQ(first->opened.size(), 1u);
    LuOpenNodeEditor(ws.plainFloat, LuMenuID::kEditWithFirst + 1);
    EXPECT_EQ(second->opened.size(), 1u);
    // Enter on another float now opens the second editor.
    LuOpenNodeEditor(ws.artistFloat, LuMenuID::kOpenPreferred);
    EXPECT_EQ(second->opened, (std::vector<LuNode *>{ws.plainFloat, ws.artistFloat}));
    LuOpenNodeEditor(ws.plainFloat, LuMenuID::kEditWithFirst + 2);
    EXPECT_EQ(viewer->opened.size(), 1u);
    LuOpenNodeEditor(ws.plainFloat, LuMenuID::kOpenPreferred);
    EXPECT_EQ(second->opened.size(), 3u) << "the viewer did not become the preferred editor";
    // An index outside the list opens the host's default editor.
    LuOpenNodeEditor(ws.plainFloat, LuMenuID::kEditWithFirst + 9);
    EXPECT_EQ(first->opened.size(), 2u);
    EXPECT_FALSE(host->modified);

    // The edit command through the command handler reaches the same path.
    LuWorkspaceCommands commands(model, &menu);
    commands.openEditor = [](LuNode *node, unsigned id) { LuOpenNodeEditor(node, id); };
    Select({ws.plainFloat});
    EXPECT_TRUE(commands.OnCommand(LuMenuID::kEdit));
    EXPECT_EQ(second->opened.size(), 4u);
    Select({ws.plainFloat, ws.flag});
    commands.OnCommand(LuMenuID::kEdit);
    EXPECT_EQ(second->opened.size() + first->opened.size(), 6u) << "two nodes: nothing opened";
}

// With exactly one editor "Edit With" opens it through the host's default, not remembered.
TEST_F(LuWorkspaceSettingsTest, SingleEditorIsNotRemembered)
{
    LuCommandTestPlugIn *only = AddDouble(LU_PLUGIN_TYPE_EDITOR, u"Only", u"LuFloatVariable");
    LuOpenNodeEditor(ws.plainFloat, LuMenuID::kEditWithFirst);
    EXPECT_EQ(only->opened.size(), 1u);
    ILuEditorPlugIn *preferred = nullptr;
    EXPECT_FALSE(FindPreferredEditor(ws.plainFloat, &preferred));
    EXPECT_EQ(LuOpenNodeEditor(nullptr, LuMenuID::kOpenPreferred), nullptr);
}
