// The icon menu as data: items in order, commands found by id also inside submenus, popups
// found by their submenu, check marks and enabling, and menus that refer to themselves.
#include "LuIconMenuModel.h"

#include "CLuIconMenu.h"
#include "LuTestHost.h"

#include <gtest/gtest.h>

namespace {

// A root with "Clear" (20002), a separator and a "Float" popup holding two commands, one of
// them checked, and a "Matrix" popup holding a flag item.
struct MenuFixture
{
    // The popups refer to the models of these menus by address: the tests compare item->submenu
    // with &floats.Model(). The submenus must therefore live as long as root, and a copied fixture
    // would not be a separate tree.
    CLuIconMenu root;
    CLuIconMenu floats;
    CLuIconMenu matrices;

    MenuFixture()
    {
        floats.AppendMenuItem(u"fScale", 20003);
        // State type 0 is a check mark and starts checked here; type 1 on the next item is a flag.
        // Plain items such as fScale have type NONE.
        floats.AppendMenuWithValue(u"fBias", 20004, 0, true);
        matrices.AppendMenuWithValue(u"mWorld", 20005, 1, false);
        root.AppendMenuWithIconHandle(u"Clear", 20002, nullptr, false);
        root.AppendSeparator();
        root.AppendPopupWithIconHandle(u"Float", &floats, nullptr, false);
        root.AppendPopupMenu(u"Matrix", &matrices);
    }
};

TEST(LuIconMenuModelTest, ItemsKeepTheirOrderKindAndValues)
{
    MenuFixture menu;
    const LuIconMenuModel &model = menu.root.Model();
    ASSERT_EQ(4, model.GetCount());
    struct Expected
    {
        LuIconMenuItemKind kind;
        const char16_t *text;
        unsigned int id;
        const LuIconMenuModel *submenu;
    };
    // Separators and popups carry id 0 and commands carry a null submenu, so neither field
    // identifies an item without its kind.
    const Expected expected[] = {
        {LU_ICON_MENU_COMMAND, u"Clear", 20002, nullptr},
        {LU_ICON_MENU_SEPARATOR, u"", 0, nullptr},
        {LU_ICON_MENU_POPUP, u"Float", 0, &menu.floats.Model()},
        {LU_ICON_MENU_POPUP, u"Matrix", 0, &menu.matrices.Model()},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const LuIconMenuItem *item = model.GetItem(i);
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(expected[i].kind, item->kind);
        // Both sides go through LuTestText, which gives text that can be compared with, and
        // printed like, a narrow string.
        EXPECT_EQ(LuTestText(std::u16string(expected[i].text)), LuTestText(item->text));
        EXPECT_EQ(expected[i].id, item->id);
        EXPECT_EQ(expected[i].submenu, item->submenu);
        EXPECT_TRUE(item->enabled);
    }
    // Valid indexes here run from 0 to 3; one step outside at either end gives null.
    EXPECT_EQ(nullptr, model.GetItem(-1));
    EXPECT_EQ(nullptr, model.GetItem(4));

    const LuIconMenuItem *bias = menu.floats.Model().GetItem(1);
    EXPECT_EQ(LU_ICON_MENU_VALUE_CHECK, bias->valueType);
    EXPECT_TRUE(bias->checked);
    EXPECT_EQ(LU_ICON_MENU_VALUE_FLAG, menu.matrices.Model().GetItem(0)->valueType);
    EXPECT_EQ(LU_ICON_MENU_VALUE_NONE, menu.floats.Model().GetItem(0)->valueType);

    // Unknown state types show a check mark; a null submenu is refused.
    CLuIconMenu other;
    other.AppendMenuWithValue(u"odd", 1, 7, false);
    EXPECT_EQ(LU_ICON_MENU_VALUE_CHECK, other.Model().GetItem(0)->valueType);
    EXPECT_FALSE(other.AppendPopupMenu(u"none", nullptr));
    // The refused popup left nothing behind: the count is still the one odd item.
    EXPECT_EQ(1, other.GetMenuItemCount());
}

TEST(LuIconMenuModelTest, CommandsAreFoundInsideSubmenus)
{
    MenuFixture menu;
    // The id lives in the Matrix submenu, so the call on root has to descend. The state is stored
    // once, in the submenu's item, which is why root and matrices both report it.
    EXPECT_TRUE(menu.root.SetMenuItemValue(20005, true));
    EXPECT_TRUE(menu.root.GetMenuItemValue(20005));
    EXPECT_TRUE(menu.matrices.GetMenuItemValue(20005));
    EXPECT_TRUE(menu.root.GetMenuItemValue(20004));
    // False can mean unchecked, as here, or no such command, as for 99999 below. The setters tell
    // the two apart by their return value.
    EXPECT_FALSE(menu.root.GetMenuItemValue(20003));

    EXPECT_TRUE(menu.root.EnableMenuItem(20003, false));
    EXPECT_FALSE(menu.floats.Model().GetItem(0)->enabled);
    EXPECT_TRUE(menu.root.EnableMenuItem(20003, true));
    EXPECT_TRUE(menu.floats.Model().GetItem(0)->enabled);

    EXPECT_TRUE(menu.root.SetMenuItemText(20002, u"Clear All"));
    EXPECT_EQ("Clear All", LuTestText(menu.root.Model().GetItem(0)->text));

    // Ids that no command has, and the popups' zero ids, match nothing.
    EXPECT_FALSE(menu.root.EnableMenuItem(99999, false));
    EXPECT_FALSE(menu.root.SetMenuItemValue(0, true));
    EXPECT_FALSE(menu.root.GetMenuItemValue(99999));
}

// Popups have no id of their own, so this overload takes the submenu and compares it with what the
// popup items refer to. Index 3 is Matrix and index 2 is Float, which must stay enabled.
TEST(LuIconMenuModelTest, PopupsAreEnabledByTheirSubmenu)
{
    MenuFixture menu;
    EXPECT_TRUE(menu.root.EnableMenuItem(&menu.matrices, false));
    EXPECT_FALSE(menu.root.Model().GetItem(3)->enabled);
    EXPECT_TRUE(menu.root.Model().GetItem(2)->enabled);
    CLuIconMenu stranger;
    EXPECT_FALSE(menu.root.EnableMenuItem(&stranger, false));
    // Commands and separators have a null submenu too, so a plain comparison would match Clear. A
    // null argument has to find nothing.
    EXPECT_FALSE(menu.root.EnableMenuItem(static_cast<CLuIconMenu *>(nullptr), false));
}

TEST(LuIconMenuModelTest, ClearingEmptiesOnlyThatMenu)
{
    MenuFixture menu;
    menu.root.ClearMenu();
    EXPECT_EQ(0, menu.root.GetMenuItemCount());
    EXPECT_EQ(2, menu.floats.GetMenuItemCount());
    // fBias is still checked inside floats, but root no longer has a popup leading there, so the
    // search from root fails.
    EXPECT_FALSE(menu.root.GetMenuItemValue(20004));
}

TEST(LuIconMenuModelTest, AMenuInsideItselfIsSearchedToABoundedDepth)
{
    CLuIconMenu menu;
    menu.AppendMenuItem(u"a", 1);
    ASSERT_TRUE(menu.AppendPopupMenu(u"again", &menu));
    // Id 1 is found at the top level, before the search goes into the popup.
    EXPECT_TRUE(menu.EnableMenuItem(1, false));
    // An absent id is the hard case: the search follows the popup into the same menu again and
    // would never end without a depth limit.
    EXPECT_FALSE(menu.EnableMenuItem(2, false));
    EXPECT_TRUE(menu.EnableMenuItem(&menu, false));
}

TEST(LuIconMenuModelTest, BitmapItemsKeepTheirPictureAndSize)
{
    CLuIconMenu menu;
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Width and height 0 mean the picture's own size, so 64 by 32 is stored. The second item gives
    // 512 by 256, which is kept as the size to show. Both items have id 5658, and the duplicate is
    // accepted.
    menu.AppendMenuWithBitmapAndIconHandle(u"Preview: baseMap", 5658, nullptr, picture, 0, 0, true,
                                           true);
    menu.AppendMenuWithBitmapAndIconHandle(u"Large", 5658, nullptr, picture, 512, 256, true, true);
    EXPECT_EQ(64, menu.Model().GetItem(0)->bitmapWidth);
    EXPECT_EQ(32, menu.Model().GetItem(0)->bitmapHeight);
    EXPECT_EQ(512, menu.Model().GetItem(1)->bitmapWidth);
    EXPECT_FALSE(menu.Model().GetItem(1)->bitmap.isNull());
    // A negative maximum height is stored as 0.
    menu.SetMaxHeight(-4);
    EXPECT_EQ(0, menu.Model().GetMaxHeight());
    menu.SetMaxHeight(600);
    EXPECT_EQ(600, menu.Model().GetMaxHeight());
}

} // namespace
