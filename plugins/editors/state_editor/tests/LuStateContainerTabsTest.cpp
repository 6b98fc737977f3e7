// The tab control's choices: tabs per pass, the shown container, the texture strip and header.
#include "LuStateContainerTabs.h"

#include "LuStateEditorTestWorkspace.h"

namespace {

// The effect, passes, blocks and textures used below come from the base fixture; the tests change
// some of them in place.
class LuStateContainerTabsTest : public LuStateEditorTest
{
protected:
    // Expected texts are put together from the node's actual name, so they do not depend on how
    // the workspace names its objects.
    std::string Name(LuNode *node) { return LuTestText(node->GetName()); }
};

TEST_F(LuStateContainerTabsTest, PassesWithoutAContainerOfTheTypeHaveNoTab)
{
    EXPECT_EQ(LuStateTabPasses(effect, u"LuRenderStateBlock"),
              (std::vector<LuPass *>{pass0, pass1, pass2}));
    EXPECT_EQ(LuStateTabPasses(effect, u"LuTextureObject"),
              (std::vector<LuPass *>{pass0, pass1, pass2}));
    // Taking the block out of the middle pass shows that its tab goes while the others keep their
    // order.
    pass1->DeleteChild(block1);
    EXPECT_EQ(LuStateTabPasses(effect, u"LuRenderStateBlock"),
              (std::vector<LuPass *>{pass0, pass2}));
    // Neither null nor a node that is not an effect may yield tabs; both give an empty list.
    EXPECT_TRUE(LuStateTabPasses(nullptr, u"LuRenderStateBlock").empty());
    EXPECT_TRUE(LuStateTabPasses(pass0, u"LuRenderStateBlock").empty());
}

TEST_F(LuStateContainerTabsTest, TabNamesAreCutAndTipsNameTheChain)
{
    EXPECT_EQ(LuStateTestText(LuStateTabTip(pass2)),
              "Full Node Name: Effect Workspace.Group.Shiny.Pass 2");
    // 5000 letters exceed both limits, so the name is cut to 2047 characters and the longer tip to
    // 4095.
    std::u16string longName(5000, u'p');
    pass0->SetName(longName.c_str());
    EXPECT_EQ(LuStateTabName(pass0), longName.substr(0, 2047));
    EXPECT_EQ(LuStateTabTip(pass0).size(), 4095u);
}

// The cases fix an order of preference: the opened node, then the picked object if it belongs to
// the pass, then an object of the same stage and kind, then the pass's first object.
TEST_F(LuStateContainerTabsTest, ContainerChoiceKeepsTheStageAcrossPasses)
{
    const LuWChar *type = u"LuTextureObject";
    struct Case
    {
        const char *what;
        LuNode *node;
        LuPass *pass;
        LuTextureObject *picked;
        LuNode *expected;
    };
    // The expected first object of pass0 and pass2 is a pixel texture, although the strip test
    // below lists vertex objects first.
    const Case cases[] = {
        {"the opened node itself", texture2b, pass0, texture0, texture2b},
        {"the picked object in its pass", pass2, pass2, texture2b, texture2b},
        {"the same stage in another pass", nullptr, pass2, texture0, texture2},
        {"a vertex stage the pass lacks: its first object", nullptr, pass2, vertexTexture0,
         texture2},
        {"stage 1 that pass 1 lacks: its first object", nullptr, pass1, texture2b, texture1},
        {"nothing picked: the first object", nullptr, pass0, nullptr, texture0},
        {"a block for the render editor", block2, pass0, nullptr, block2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The type follows the opened node, so the block case asks for a render state block; a
        // null node or a pass falls back to texture objects.
        const LuWChar *nodeType =
            c.node && c.node->IsKindOf(u"LuRenderStateBlock") ? u"LuRenderStateBlock" : type;
        EXPECT_EQ(LuChooseStateContainer(c.node, nodeType, c.pass, c.picked), c.expected);
    }
    // With no block in the pass and nothing opened or picked, the choice has to be null.
    EXPECT_EQ(LuChooseStateContainer(nullptr, u"LuRenderStateBlock", pass3, nullptr), nullptr);
}

TEST_F(LuStateContainerTabsTest, StripListsVertexObjectsFirstWithTheirKindsAndMarks)
{
    Set(texture0, 1, 1, u"SAMPLER_STATE");
    std::vector<LuStateThumbnail> strip = LuStateThumbnails(pass0);
    ASSERT_EQ(strip.size(), 2u);
    EXPECT_EQ(strip[0].object, vertexTexture0);
    EXPECT_EQ(LuStateTestText(strip[0].text), Name(vertexTexture0) + ":\nNo Reference");
    EXPECT_EQ(strip[0].kind, LU_STATE_THUMB_OTHER);
    EXPECT_EQ(strip[0].texture, nullptr);
    EXPECT_EQ(strip[1].object, texture0);
    EXPECT_EQ(LuStateTestText(strip[1].text), Name(texture0) + ":\nbase");
    EXPECT_EQ(strip[1].kind, LU_STATE_THUMB_2D);
    EXPECT_EQ(strip[1].texture, base);
    // The numbers fit kinds 1 to 5 with 5 added for the shown container: a plain OTHER is 1, a
    // highlighted 2D texture 2 + 5 = 7, and the highlighted renderable below 5 + 5 = 10.
    EXPECT_EQ(LuStateThumbnailMark(strip[0], texture0), 1);
    EXPECT_EQ(LuStateThumbnailMark(strip[1], texture0), 7);

    std::vector<LuStateThumbnail> second = LuStateThumbnails(pass2);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].kind, LU_STATE_THUMB_CUBE);
    EXPECT_EQ(second[1].kind, LU_STATE_THUMB_RENDERABLE);
    EXPECT_EQ(second[1].texture, renderable);
    EXPECT_EQ(LuStateThumbnailMark(second[1], texture2b), 10);
    EXPECT_TRUE(LuStateThumbnails(nullptr).empty());
}

TEST_F(LuStateContainerTabsTest, HeaderDescribesTheShownContainer)
{
    LuTextureObject *dangling = new LuTextureObject(false, 1, u"D3D");
    // The object must be in the pass before the checks go on, hence an assertion that stops the
    // test.
    ASSERT_TRUE(pass1->AddChild(dangling));
    dangling->Initialize();
    // Confirms the starting point: the object has a reference node, but it resolves to nothing.
    // The header must tell this "[Invalid Reference]" from the "No Reference" of the vertex
    // texture.
    ASSERT_EQ(dangling->GetTextureReference()->GetReference(), nullptr);
    struct Case
    {
        const char *what;
        LuNode *container;
        std::string header;
    };
    const Case cases[] = {
        {"a 2D texture", texture0,
         "Current Texture Object: " + Name(texture0) + " (Stage0): base [Lu2DTextureVariable]"},
        {"a cube map at stage 1", texture2b,
         "Current Texture Object: " + Name(texture2b) + " (Stage1): target [LuRenderableTexture]"},
        {"no reference", vertexTexture0,
         "Current Vertex Texture Object: " + Name(vertexTexture0) + " (Stage0): No Reference"},
        {"a reference to nothing", dangling,
         "Current Texture Object: " + Name(dangling) + " (Stage1): basemap [Invalid Reference]"},
        {"a block", block0, "Render State: LuRenderStateBlock?"},
        {"none", nullptr, ""},
    };
    for (const Case &c : cases) {
        // Names the failing case in the output, since the cases share one expectation line.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LuStateTestText(LuStateContainerHeader(c.container)), c.header);
    }
}

} // namespace
