// The stream editor's placement records: stored per map directly in its section, visible while
// the editor is open at a save, and only visible ones reopen.
#include "CLuRegistryManager.h"
#include "LuEditorModule.h"
#include "LuEditorModuleHost.h"
#include "LuEditorSettings.h"
#include "LuEditorTestFixture.h"
#include "LuFloatingEditorSettings.h"
#include "LuStreamMap.h"
#include "LuStreamPlacements.h"
#include "LuWindowPlacementData.h"

#include <gtest/gtest.h>

namespace {

class LuStreamPlacementTest : public LuEditorTest
{
protected:
    void SetUp() override
    {
        LuEditorTest::SetUp();
        registry.SetWindowGeometryReader([](QWidget *, LuWindowGeometry &geometry) {
            geometry.normalX = 40;
            geometry.normalY = 60;
            geometry.normalWidth = 500;
            geometry.normalHeight = 300;
            geometry.visible = true;
            return true;
        });
        for (const char16_t *name : {u"First", u"Second"}) {
            auto *map = new LuStreamMap(name, true);
            ASSERT_TRUE(nodes.effect->AddChild(map));
            maps.push_back(map);
        }
    }
    std::vector<LuStreamMap *> maps;
};

TEST_F(LuStreamPlacementTest, OnlyEditorsStoredVisibleReopen)
{
    QWidget *window = reinterpret_cast<QWidget *>(&maps);
    // The first map's editor was open at the save; the second one's was closed before.
    ASSERT_TRUE(
        LuSaveEditorPlacement(kLuStreamEditorSection, nullptr, maps[0], window, false, nullptr));
    ASSERT_TRUE(
        LuSaveEditorPlacement(kLuStreamEditorSection, nullptr, maps[1], window, true, nullptr));
    LuWindowPlacementData placement;
    ASSERT_TRUE(LuReadEditorPlacement(kLuStreamEditorSection, nullptr, maps[1], &placement));
    EXPECT_EQ(0, placement.visible);
    EXPECT_EQ(40, placement.x);
    // Stored right in the section, one branch per map.
    EXPECT_EQ((std::vector<std::string>{"Effect Workspace.Group.Shiny.First",
                                        "Effect Workspace.Group.Shiny.Second"}),
              ChildNames(LuEditorFindSection(kLuStreamEditorSection)));
    std::vector<LuNode *> reopened;
    LuReopenStreamEditors([&reopened](LuNode *map) { reopened.push_back(map); });
    EXPECT_EQ(std::vector<LuNode *>{maps[0]}, reopened);
}

} // namespace
