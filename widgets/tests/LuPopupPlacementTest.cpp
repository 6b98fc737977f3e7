// Where a slider edit's slider pops up: below its edit when that place is free, else in the
// first free place around the edit or its editor, always whole on the screen.
#include "LuPopupPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(LuPopupPlacementTest, TheFirstFreePlaceOnTheScreen)
{
    const QRect screen(0, 0, 1280, 1024);
    const QSize slider(300, 22);
    // A pane's editor at the screen's right edge: an edit at its top, OK and Cancel below it.
    const QRect editor(1000, 100, 280, 200);
    const QRect edit(1010, 110, 100, 20);
    const QRect buttons(1010, 135, 200, 24);
    const struct
    {
        const char *name;
        QRect edit;
        QRect editor;
        std::vector<QRect> controls;
        QPoint expected;
    } cases[] = {
        // Below the edit, moved left so its right end stays on the screen.
        {"free below", edit, editor, {}, {980, 130}},
        // The buttons below: above the edit.
        {"buttons below", edit, editor, {buttons}, {980, 88}},
        // Rows of edits above and below (a matrix's middle row): below the whole editor.
        {"rows around", edit, editor, {QRect(1010, 80, 100, 20), buttons}, {980, 300}},
        // An editor at the screen's bottom with controls above and below: above the editor.
        {"editor at the bottom",
         QRect(1010, 990, 100, 20),
         QRect(1000, 900, 280, 124),
         {QRect(1010, 960, 100, 20)},
         {980, 878}},
        // An editor filling the screen's height with controls all round: beside it, at the edit's
        // height, on its left as its right is off the screen.
        {"tall editor",
         QRect(1010, 500, 100, 20),
         QRect(1000, 0, 280, 1024),
         {QRect(1010, 470, 100, 20), QRect(1010, 530, 100, 20), QRect(1010, 5, 100, 20),
          QRect(1010, 1000, 100, 20)},
         {700, 500}},
        // Nowhere free: below the edit, on the screen.
        {"nowhere free", edit, QRect(0, 0, 1280, 1024), {QRect(0, 0, 1280, 1024)}, {980, 130}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = LuPlacePopup(c.edit, slider, c.editor, screen, c.controls);
        EXPECT_EQ(c.expected, at);
        EXPECT_TRUE(screen.contains(QRect(at, slider)));
    }
}

} // namespace
