// The texture viewer's icon by texture kind and its layout: the control fills the pane above
// the buttons, which stay centred 4 pixels apart.
#include "CLuTextureViewerDlg.h"
#include "LuEditorTestFixture.h"
#include "LuTestHostMediaClasses.h"

#include <gtest/gtest.h>

namespace {

using LuTextureViewerTest = LuEditorTest;

TEST_F(LuTextureViewerTest, TheIconFollowsTheTexturesKind)
{
    struct Case
    {
        const char16_t *cls;
        int icon;
    };
    // A renderable texture is a 2D texture too: its own icon wins.
    const Case cases[] = {{u"LuRenderableTexture", 30},
                          {u"LuCubemapVariable", 21},
                          {u"Lu3DTextureVariable", 20},
                          {u"Lu2DTextureVariable", 19}};
    for (const Case &test : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(test.cls)));
        LuNode *node = host->CreateNode(test.cls);
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(test.icon, CLuTextureViewerDlg::IconIndexOf(node));
        delete node;
    }
    EXPECT_EQ(19, CLuTextureViewerDlg::IconIndexOf(nullptr));
}

TEST_F(LuTextureViewerTest, ButtonsStayCentredUnderTheControl)
{
    struct Case
    {
        QSize client;
        QRect control;
        QPoint ok, cancel;
    };
    const QSize button(75, 23);
    const Case cases[] = {
        {QSize(300, 250), QRect(0, 0, 300, 223), QPoint(73, 227), QPoint(152, 227)},
        {QSize(301, 100), QRect(0, 0, 301, 73), QPoint(73, 77), QPoint(152, 77)},
        // Too low for the buttons: the control gets nothing, the buttons still stand apart.
        {QSize(160, 20), QRect(0, 0, 160, 0), QPoint(3, -3), QPoint(82, -3)},
    };
    for (const Case &test : cases) {
        const CLuTextureViewerDlg::Layout layout =
            CLuTextureViewerDlg::LayoutFor(test.client, button);
        EXPECT_EQ(test.control, layout.control);
        EXPECT_EQ(test.ok, layout.ok);
        EXPECT_EQ(test.cancel, layout.cancel);
        EXPECT_EQ(4, layout.cancel.x() - (layout.ok.x() + button.width()));
    }
}

} // namespace
