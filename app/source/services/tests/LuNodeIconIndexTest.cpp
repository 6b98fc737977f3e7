// The icon each kind of node shows, and the cases decided by a node's state.
#include "LuNodeIconIndex.h"

#include "Lu2DTextureVariable.h"
#include "LuBooleanVariable.h"
#include "LuCamera.h"
#include "LuDynamicVariable.h"
#include "LuEffect.h"
#include "LuHLSLShader.h"
#include "LuRegistryBranch.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuTestHost.h"
#include "LuTestHostEffectClasses.h"
#include "LuTestHostMediaClasses.h"
#include "LuTestHostShaderClasses.h"
#include "LuTestHostVariables.h"
#include "LuTextureObject.h"
#include "LuUnicode.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks the number GetNodeIconIndex gives for a node in three ways: from the class alone, from
// the state of a single node, and from the shape of a dynamic table. SetUp registers the node
// classes in the test host, and Make then creates nodes from the host's factory by class name, so
// the first test can run over a table of names. The other two tests build their nodes directly,
// because they need constructor arguments or setters before asking for the icon.
class LuNodeIconIndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, but TearDown still runs.
        ASSERT_TRUE(LuEffectInit());
        LuAddEffectNodeClasses(&host);
        LuAddVariableNodeClasses(host);
        LuAddMediaNodeClasses(host);
        LuAddShaderNodeClasses(host);
        host.AddNodeClass<LuRegistryBranch>(u"LuRegistryBranch");
        host.DeclareChildRules(LuTestHost::StandardChildRules());
    }
    void TearDown() override { LuEffectUninitialize(); }
    std::unique_ptr<LuNode> Make(const std::u16string &type)
    {
        // A class name that was not registered gives a null pointer instead of a call through the
        // end iterator, so the caller can report which class is absent.
        auto creator = host.factory.find(type);
        return std::unique_ptr<LuNode>(creator == host.factory.end() ? nullptr : creator->second());
    }

    LuTestHost host;
};

TEST_F(LuNodeIconIndexTest, EveryNodeClassHasItsIcon)
{
    struct Case
    {
        const char16_t *type;
        int icon;
    } cases[] = {
        {u"LuNode", 1},
        {u"LuEffectWorkspace", 2},
        {u"LuRegistryBranch", 3},
        {u"LuOpenGLEffect", 6},
        {u"LuDirectXEffect", 7},
        {u"LuDynamicVariable", 9},
        {u"LuColorVariable", 10},
        {u"LuFloatVariable", 11},
        {u"LuVectorVariable", 14},
        {u"LuMatrixVariable", 17},
        {u"LuIntegerVariable", 18},
        {u"Lu2DTextureVariable", 19},
        {u"Lu3DTextureVariable", 20},
        {u"LuCubemapVariable", 21},
        {u"LuLightVariable", 22},
        {u"LuMaterialVariable", 23},
        {u"LuPass", 24},
        {u"LuGLPass", 24},
        {u"LuModelData", 26},
        {u"LuModelReference", 27},
        {u"LuStreamMap", 28},
        {u"LuStreamMapReference", 29},
        {u"LuRenderableTexture", 30}, // not 19, although a kind of 2D texture
        {u"LuRenderTarget", 31},
        {u"LuRenderStateBlock", 32},
        {u"LuState", 33},
        {u"LuTextureReference", 36},
        {u"LuLightObject", 37},
        {u"LuLightReference", 38},
        {u"LuMaterialObject", 39},
        {u"LuMaterialReference", 40},
        {u"LuStream", 41},
        {u"LuStreamChannel", 42},
        {u"LuStringVariable", 43},
        {u"LuShaderConstant", 44},
        {u"LuSampler", 45},
        {u"LuCamera", 49}, // outside any effect
        {u"LuCameraReference", 50},
        {u"LuShader", 51},
        {u"LuHLSLShader", 51},
        {u"LuEffectGroup", 69},
    };
    // The nodes come straight from the factory with no setter called, so these are the icons of
    // default state. The trace names the class, since the icon number alone would not tell which
    // row failed.
    for (const Case &c : cases) {
        SCOPED_TRACE(LuUtf16ToUtf8(c.type));
        std::unique_ptr<LuNode> node = Make(c.type);
        // A class that cannot be created ends the test, while a wrong icon only marks it failed
        // and the loop goes on.
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(GetNodeIconIndex(node.get()), c.icon);
    }
    // Null is accepted and gets the same icon as a plain LuNode.
    EXPECT_EQ(GetNodeIconIndex(nullptr), 1);
}

TEST_F(LuNodeIconIndexTest, StateDecidesSomeIcons)
{
    // LuBooleanVariable is not in the class table above because its value picks between two icons.
    LuBooleanVariable on(true);
    EXPECT_EQ(GetNodeIconIndex(&on), 54);
    LuBooleanVariable off(false);
    EXPECT_EQ(GetNodeIconIndex(&off), 55);
    // The constructor's second argument makes the difference here: a default LuHLSLShader shows
    // 51, this one 52.
    LuHLSLShader pixel(u"ps", true);
    EXPECT_EQ(GetNodeIconIndex(&pixel), 52);
    LuTextureObject vertexTexture(true, 0, u"D3D");
    EXPECT_EQ(GetNodeIconIndex(&vertexTexture), 34);
    LuRenderTarget screen;
    screen.SetRenderToScreen(true);
    EXPECT_EQ(GetNodeIconIndex(&screen), 53);

    LuDirectXEffect effect;
    LuCamera *camera = new LuCamera;
    ASSERT_TRUE(effect.AddChild(camera));
    // A camera outside an effect shows 49. The same class shows 56 once it is a child of an effect
    // and set as its active camera.
    effect.SetActiveCamera(camera);
    EXPECT_EQ(GetNodeIconIndex(camera), 56);
}

// Fixed tables borrow the icon of the variable they resemble: 4x1 floats show 14 like
// LuVectorVariable, and a 1x1 integer shows 18 like LuIntegerVariable. A 2x3 table matches no such
// shape and keeps the general table icon 9. The 1x1 boolean has no value set and shows 55, the
// icon of false.
TEST_F(LuNodeIconIndexTest, FixedTablesShowTheirShape)
{
    struct Case
    {
        int rows, columns;
        LuDynamicVariable::DynamicVariableType type;
        bool fixed;
        int icon;
    } cases[] = {
        {1, 3, LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, true, 13},
        {4, 1, LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, true, 14},
        {2, 3, LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, true, 9},
        {3, 3, LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, true, 16},
        {1, 1, LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, true, 11},
        {1, 1, LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER, true, 18},
        {1, 1, LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN, true, 55},
        {1, 3, LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, false, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns));
        LuDynamicVariable table;
        ASSERT_TRUE(table.SetDynamicVariableType(c.type));
        ASSERT_TRUE(table.SetNumRows(c.rows));
        ASSERT_TRUE(table.SetNumColumns(c.columns));
        // The flag alone separates the first and last rows: both are 1x3 floats, but the fixed one
        // shows 13 and the other 9.
        table.SetIsFixedSize(c.fixed);
        EXPECT_EQ(GetNodeIconIndex(&table), c.icon);
    }
}

} // namespace
