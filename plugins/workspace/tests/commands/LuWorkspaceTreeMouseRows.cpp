// The workspace tree's mouse and menus in the running program (LuProgramCommandTable.h): the right
// button selects at its press and opens the menu at its release, a band dragged over empty space
// selects the rows it crosses (with Ctrl it adds them), texture targets of a reference list show
// their picture, and a new texture or model stores its file relative to the workspace folder.
#include "LuShellRows.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <set>

namespace {

using namespace LuTextured;

// Rows are addressed by their slash-separated path from the tree's root. This one lies under the
// pass row and the next one inside this one, so the pass and then this row must be expanded before
// a click can reach the reference.
const char kObjectRow[] = "Textured/Textured/Textured_HLSL/Pass 0/baseMap";
const char kReferenceRow[] = "Textured/Textured/Textured_HLSL/Pass 0/baseMap/baseMap";

// Reads x, y, width and height in that order. A missing value or one that is not an array turns
// into an empty array, so the result is a null rectangle, which callers detect with isValid().
QRect RectOf(const QJsonValue &value)
{
    QJsonArray r = value.toArray();
    return r.size() == 4 ? QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()) : QRect();
}

// Invalid when the row's entry carries no rectangle, so a caller tests the result before it
// computes mouse points from it.
QRect RowRect(LuProgramDriver &program, const std::string &path)
{
    return RectOf(LuTreeRow(program, path)[QStringLiteral("rect")]);
}

// The first rows below the effect, in the order the tree shows them.
std::vector<std::string> FirstChildRows(LuProgramDriver &program, size_t count)
{
    std::vector<std::string> rows;
    // The trailing slash keeps out the effect's own row and neighbours whose names merely begin
    // with the effect's name.
    std::string prefix = std::string(kEffectRow) + "/";
    for (const QJsonValue &row : program.ViewRows(kLuTreeView)) {
        std::string path = row[QStringLiteral("path")].toString().toStdString();
        // rfind from position 0 is a starts-with test. The second search begins behind the prefix,
        // so a direct child "effect/a" is kept while a grandchild "effect/a/b" is dropped. Fewer
        // rows than asked for can come back, which is why callers assert the size.
        if (path.rfind(prefix, 0) == 0 && path.find('/', prefix.size()) == std::string::npos &&
            rows.size() < count)
            rows.push_back(path);
    }
    return rows;
}

// The last rows the tree shows, top to bottom.
std::vector<std::string> LastRows(LuProgramDriver &program, size_t count)
{
    // Rows without a rectangle are left out, since a drag could not be aimed at them.
    std::vector<std::string> rows;
    for (const QJsonValue &row : program.ViewRows(kLuTreeView))
        if (row[QStringLiteral("rect")].isArray())
            rows.push_back(row[QStringLiteral("path")].toString().toStdString());
    // Cuts from the front: of 5 rows with a count of 3 the first 2 go. The test also keeps the
    // iterator from running before begin() when there are fewer rows than the count; they are then
    // returned as they are.
    if (rows.size() > count)
        rows.erase(rows.begin(), rows.end() - static_cast<std::ptrdiff_t>(count));
    return rows;
}

// Works on its own copy, so the caller's list keeps its order. Comparing sorted lists makes the
// band checks independent of the order in which the selection is reported.
std::vector<std::string> Sorted(std::vector<std::string> rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Asks the program afresh at each call, so the conditions given to WaitFor can poll it. With no
// menu open the array is empty.
QJsonArray OpenMenus(LuProgramDriver &program)
{
    return program.Menus()[QStringLiteral("open")].toArray();
}

// The texts of the items of the newest open menu.
std::vector<std::string> MenuTexts(LuProgramDriver &program)
{
    std::vector<std::string> texts;
    // One snapshot serves both the empty test and last(), which must not be called on an empty
    // array.
    QJsonArray open = OpenMenus(program);
    if (open.isEmpty())
        return texts;
    // Separators are skipped so that a whole menu can be compared with a plain list of texts.
    for (const QJsonValue &item : open.last()[QStringLiteral("items")].toArray())
        if (!item[QStringLiteral("separator")].toBool())
            texts.push_back(item[QStringLiteral("text")].toString().toStdString());
    return texts;
}

// Searches the open menus from the oldest to the newest and takes the first exact match, so a text
// found in a parent menu wins over the same text in its submenu. An empty object means no such
// item yet, which the waiting callers rely on.
QJsonObject MenuItem(LuProgramDriver &program, const std::string &text)
{
    for (const QJsonValue &menu : OpenMenus(program))
        for (const QJsonValue &item : menu[QStringLiteral("items")].toArray())
            if (item[QStringLiteral("text")].toString().toStdString() == text)
                return item.toObject();
    return QJsonObject();
}

bool Expand(LuProgramDriver &program, const std::string &row)
{
    // The click makes the row the one Ctrl+E acts on. The wait matters because child rows can be
    // clicked once the tree has really opened the row; the chain stops at the first step that
    // fails.
    return program.ClickItem(kLuTreeView, row) && program.Key("Ctrl+E") && program.WaitFor([&] {
        return LuTreeRow(program, row)[QStringLiteral("expanded")].toBool();
    });
}

// A point of the tree's empty space: the branch area left of a row's icon (the row has no
// children, so no expand button is there).
QPoint EmptyBeside(const QRect &row)
{
    // Six pixels left of the row's rectangle at half its height, so a band that begins here still
    // starts level with the row.
    return QPoint(row.left() - 6, row.center().y());
}

// The band from the empty space beside the first row to the label of the last.
bool BandOver(LuProgramDriver &program, const std::vector<std::string> &rows, int button,
              const std::string &modifiers)
{
    // The list must not be empty, as front() and back() need an element; the callers assert its
    // size first.
    QRect first = RowRect(program, rows.front());
    QRect last = RowRect(program, rows.back());
    // Without this test a row that is not shown would yield points near the window's origin, and
    // the drag would select something unrelated.
    if (!first.isValid() || !last.isValid())
        return false;
    // The drag ends 24 pixels inside the last row at mid-height, so the band reaches that row
    // without touching the one below.
    return program.Drag(EmptyBeside(first), QPoint(last.left() + 24, last.center().y()), button,
                        modifiers);
}

// Presses a button at one point and moves to another in small steps, the button still down.
bool PressAndMove(LuProgramDriver &program, QPoint from, QPoint to, int button)
{
    program.Input().MoveTo(from.x(), from.y());
    // The pointer's arrival reaches the window before the press does.
    program.Settle();
    program.Input().ButtonDown(button);
    program.Settle();
    const int steps = 6;
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing makes the last step land exactly on the target despite
        // integer division. From 0 to 100 the six steps give 16, 33, 50, 66, 83 and 100.
        program.Input().MoveTo(from.x() + (to.x() - from.x()) * step / steps,
                               from.y() + (to.y() - from.y()) * step / steps);
        program.Settle(10);
    }
    // The caller owes the matching ButtonUp; until then it can look at the state in the middle of
    // the drag.
    return true;
}

// The mean colour of a rectangle of a picture.
QColor Mean(const QImage &image, const QRect &rect)
{
    long r = 0, g = 0, b = 0, n = 0;
    // Clipping keeps pixel() inside the picture. If nothing overlaps, the area is empty, the loops
    // do not run and n stays 0.
    QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            QRgb pixel = image.pixel(x, y);
            r += qRed(pixel);
            g += qGreen(pixel);
            b += qBlue(pixel);
            ++n;
        }
    // Guards the division. The invalid colour returned for an empty area has zero channels, so a
    // caller that expects a dominant red fails instead of passing by accident.
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

// The Textured example with its Direct3D effect's transform left to a predefined variable that
// the effect does not have yet: the vertex shader names WorldViewProjection, and the variable
// that fed it is gone, so the preview draws nothing.
void WithoutTheTransform(const std::filesystem::path &folder)
{
    QFile file(QString::fromStdString((folder / "Examples" / "Textured.luw").string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is read without text translation and split at the line feed alone, so carriage
    // returns stay on their lines and the later join gives back the same line ends.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The same QFile is opened again for writing below, and open() fails on a file that is still
    // open.
    file.close();
    const int before = static_cast<int>(lines.size());
    // The variable's line has to go before the renaming further down. Renamed first, it would no
    // longer match this filter, and the effect would keep a variable of the new name.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QString &line) {
                                   return line.contains(QStringLiteral(
                                       "<LuMatrixVariable NAME=\"matViewProjection\""));
                               }),
                lines.end());
    // Exactly one line must have matched. Otherwise the example has changed and the row would
    // start from a different state than it assumes. A failing ASSERT leaves this function alone,
    // not the code that called it.
    ASSERT_EQ(before - 1, static_cast<int>(lines.size()));
    QString text = lines.join(QLatin1Char('\n'));
    // Makes sure the shader really uses the old name, since replace() would do nothing silently if
    // it did not.
    ASSERT_TRUE(text.contains(QStringLiteral("mul(matViewProjection, Input.Position)")));
    text.replace(QStringLiteral("matViewProjection"), QStringLiteral("WorldViewProjection"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The QFile's destructor flushes and closes the file when the function returns.
    file.write(text.toUtf8());
}

// Pixels of the preview's middle, where the example's quad lies (the viewer's messages stand
// above it), that are not (nearly) black.
int LitPixels(const QImage &image)
{
    int lit = 0;
    // The middle half in both directions: in a 640 x 480 picture x runs from 160 to 479 and y from
    // 120 to 359, 76800 pixels in all. A null picture has no size and counts 0.
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
        for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x) {
            QRgb pixel = image.pixel(x, y);
            // The condition adds 1 when at least one channel exceeds 24, so near-black noise from
            // the background is not counted.
            lit += qRed(pixel) > 24 || qGreen(pixel) > 24 || qBlue(pixel) > 24;
        }
    return lit;
}

const char kPredefinedRow[] = "Textured/Textured/Textured_HLSL/matViewProjection";
// Compared as a whole with the status text, so a change to the wording in the program must be made
// here too.
const char kPredefinedStatus[] =
    "No editor: matViewProjection is a predefined variable; the previews set its value.";
// Entry texts are the name, five spaces and the semantic in brackets. This one doubles as the mark
// by which OpenFloatPredefined recognises the right submenu among the open ones.
const char kLastFloatEntry[] = "ViewUpVector     (Semantic: ViewUpVector)";

std::string Status(LuProgramDriver &program)
{
    return program.State()[QStringLiteral("status")].toString().toStdString();
}

// The Float > Predefined submenu of the effect's menu, open; its menu entry (title, rect,
// items), empty when it did not open.
QJsonObject OpenFloatPredefined(LuProgramDriver &program)
{
    // Button 3 opens the effect's menu; the popup path then walks down to the submenu without
    // choosing an entry in it.
    if (!program.ClickItem(kLuTreeView, kEffectRow, 3) ||
        !program.ChoosePopupItem({"Add Variable", "Float", "Predefined"}))
        return QJsonObject();
    QJsonObject found;
    // The result of the wait is not needed: after a timeout the object is still empty, and that is
    // what callers test.
    program.WaitFor([&] {
        for (const QJsonValue &menu : OpenMenus(program))
            for (const QJsonValue &item : menu[QStringLiteral("items")].toArray())
                if (item[QStringLiteral("text")].toString().toStdString() == kLastFloatEntry)
                    found = menu.toObject();
        return !found.isEmpty();
    });
    return found;
}

// The open menu holding the item, as the program shows it now.
QJsonObject MenuHolding(LuProgramDriver &program, const std::string &text)
{
    // Finds the menu where MenuItem finds the entry. Both are asked again after each scroll step,
    // because scrolling changes the entries' rectangles.
    for (const QJsonValue &menu : OpenMenus(program))
        for (const QJsonValue &item : menu[QStringLiteral("items")].toArray())
            if (item[QStringLiteral("text")].toString().toStdString() == text)
                return menu.toObject();
    return QJsonObject();
}

// Chooses an entry of the open submenu, which may be longer than the screen: the keys walk it
// from its end (End, then Up) until the entry is in view, and a click takes it.
bool ChooseEntryInView(LuProgramDriver &program, const std::string &text)
{
    if (!program.Key("End"))
        return false;
    // The bound ends the walk if the entry never comes into view, for example because no open menu
    // has that text.
    for (int step = 0; step < 100; ++step) {
        const QRect shown = RectOf(MenuHolding(program, text)[QStringLiteral("rect")]);
        const QRect item = RectOf(MenuItem(program, text)[QStringLiteral("rect")]);
        // The entry must lie inside the menu as a whole, so a half-scrolled one is not clicked.
        // contains() is false for a null rectangle, which covers an entry that has no position.
        if (shown.isValid() && shown.contains(item))
            return program.ClickAt(item.center());
        if (!program.Key("Up"))
            return false;
    }
    return false;
}

} // namespace

LU_PROGRAM_COMMAND_ROWS(WorkspaceTreeMouseRows)
{
    // Each row is put together by chained calls: what has focus, what is prepared, what is
    // expected. The rows that add nodes to the effect also carry AnswerSaveWith("No"); the others
    // add none.
    std::vector<LuCommandRow> rows;
    rows.push_back(
        LuCommandRow("Tree_RightButton_SelectsAtThePressAndOpensTheMenuAtTheRelease")
            .FocusTree(kCameraRow)
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                QRect light = RowRect(program, kLightRow);
                ASSERT_TRUE(light.isValid());
                program.Input().MoveTo(light.left() + 20, light.center().y());
                program.Settle();
                // Press and release are sent apart, since a complete click would leave no moment
                // in which to see that the row is selected but no menu is open.
                program.Input().ButtonDown(3);
                program.Settle();
                // The light row alone: the camera row that had the focus must have lost its
                // selection.
                EXPECT_EQ(program.SelectedItems(kLuTreeView), std::vector<std::string>{kLightRow});
                EXPECT_TRUE(OpenMenus(program).isEmpty()) << "the menu opened at the press";
                program.Input().ButtonUp(3);
                // The menu may appear some time after the release, so it is waited for, whereas
                // the check after the press looks once the program has settled.
                ASSERT_TRUE(program.WaitFor([&] { return !OpenMenus(program).isEmpty(); }))
                    << "no menu at the release";
                std::vector<std::string> texts = MenuTexts(program);
                EXPECT_NE(std::find(texts.begin(), texts.end(), "Artist Variable"), texts.end());
                program.ScreenshotScreen("Lumora_tree_menu_on_release");
                // The menu is closed and its disappearance awaited, so that no popup is left to
                // take later input.
                ASSERT_TRUE(program.Key("Esc"));
                EXPECT_TRUE(program.WaitFor([&] { return OpenMenus(program).isEmpty(); }));
            }));
    rows.push_back(
        LuCommandRow("Tree_RightButton_OnASelectedRow_KeepsTheSelectionForItsMenu")
            .FocusTree(kCameraRow)
            .Prepare([](LuProgramDriver &program) {
                // The Ctrl click adds the light to the focused camera row. Checking for two
                // selected rows here keeps the expectation below from running on a wrong start.
                return program.ClickItem(kLuTreeView, kLightRow, 1, "Ctrl") &&
                       program.SelectedItems(kLuTreeView).size() == 2;
            })
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                ASSERT_TRUE(program.ClickItem(kLuTreeView, kLightRow, 3));
                ASSERT_TRUE(program.WaitFor([&] { return !OpenMenus(program).isEmpty(); }));
                // Two nodes: the clipboard items alone.
                EXPECT_EQ(MenuTexts(program), (std::vector<std::string>{"Cut", "Copy", "Delete"}));
                ASSERT_TRUE(program.Key("Esc"));
                // A right click on a row outside the selection selects that row alone, as the row
                // before shows; on a selected row both rows must survive the press and the closing
                // of the menu.
                EXPECT_EQ(program.SelectedItems(kLuTreeView), before.selected);
            }));
    rows.push_back(LuCommandRow("Tree_BandDrag_OverThreeRows_SelectsThem")
                       .FocusTree(kCameraRow)
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           // The last rows are used because the empty space where the drag starts
                           // lies directly below them.
                           std::vector<std::string> three = LastRows(program, 3);
                           ASSERT_EQ(three.size(), 3u);
                           QRect first = RowRect(program, three.front());
                           QRect last = RowRect(program, three.back());
                           // From the empty space below the rows up over the last three, the
                           // button still down: the band is drawn over what it selects.
                           QPoint start(last.left() + 120, last.bottom() + 40);
                           // Ending at the first row's mid-height crosses that row but stops short
                           // of the one above it, so exactly three rows are expected.
                           QPoint end(first.left() + 20, first.center().y());
                           ASSERT_TRUE(PressAndMove(program, start, end, 1));
                           // Checked while the button is still down: the selection has to follow
                           // the band during the drag, not just at its end.
                           EXPECT_EQ(Sorted(program.SelectedItems(kLuTreeView)), Sorted(three));
                           program.Screenshot("Lumora_tree_band", kLuTreeView);
                           program.Input().ButtonUp(1);
                           program.Settle();
                           // The release must leave the band's selection alone. The row focused
                           // before is not among the expected ones, as this drag was made without
                           // Ctrl.
                           EXPECT_EQ(Sorted(program.SelectedItems(kLuTreeView)), Sorted(three))
                               << "the press on empty space dropped " << before.selected.front();
                           EXPECT_TRUE(OpenMenus(program).isEmpty());
                           LuExpectTreeUnchanged(program, before);
                       }));
    rows.push_back(LuCommandRow("Tree_CtrlBandDrag_AddsTheRowsToTheSelection")
                       .FocusTree(kPassRow)
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           std::vector<std::string> three = FirstChildRows(program, 3);
                           ASSERT_EQ(three.size(), 3u);
                           ASSERT_TRUE(BandOver(program, three, 1, "Ctrl")) << program.Error();
                           // The pass row had the focus and must stay selected beside the three
                           // new ones. This holds as long as the pass is not itself among the
                           // effect's first three children, for the second band would then take it
                           // out.
                           std::vector<std::string> expected = three;
                           expected.push_back(kPassRow);
                           EXPECT_EQ(Sorted(program.SelectedItems(kLuTreeView)), Sorted(expected));
                           // A Ctrl band over selected rows takes them out again.
                           ASSERT_TRUE(BandOver(program, three, 1, "Ctrl")) << program.Error();
                           EXPECT_EQ(program.SelectedItems(kLuTreeView),
                                     std::vector<std::string>{kPassRow});
                       }));
    rows.push_back(
        LuCommandRow("Tree_RightButtonBand_EndsInTheMenuOfWhatItSelected")
            .FocusTree(kPassRow)
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                std::vector<std::string> two = FirstChildRows(program, 2);
                ASSERT_EQ(two.size(), 2u);
                // Dragged with button 3 and without Ctrl, so the pass row selected before is
                // replaced; the final check expects the two crossed rows alone.
                ASSERT_TRUE(BandOver(program, two, 3, "")) << program.Error();
                ASSERT_TRUE(program.WaitFor([&] { return !OpenMenus(program).isEmpty(); }));
                EXPECT_EQ(MenuTexts(program), (std::vector<std::string>{"Cut", "Copy", "Delete"}));
                ASSERT_TRUE(program.Key("Esc"));
                EXPECT_EQ(Sorted(program.SelectedItems(kLuTreeView)), Sorted(two));
            }));
    rows.push_back(
        LuCommandRow("Tree_ReferenceNodeMenu_ShowsTheTextureWithItsPicture")
            .Prepare([](LuProgramDriver &program) {
                // From the outside in: the object's row can be clicked once the pass is expanded,
                // and the reference's row once the object is.
                return Expand(program, kPassRow) && Expand(program, kObjectRow);
            })
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                ASSERT_TRUE(program.ClickItem(kLuTreeView, kReferenceRow, 3)) << program.Error();
                ASSERT_TRUE(program.WaitFor([&] { return !OpenMenus(program).isEmpty(); }));
                // The referenced texture is loaded: its preview item has the picture, not the
                // disabled placeholder.
                QJsonObject preview;
                // The lambda fills preview by reference, so after the wait it holds the item of
                // the poll that succeeded.
                ASSERT_TRUE(program.WaitFor([&] {
                    preview = MenuItem(program, "Preview: baseMap");
                    return !preview.isEmpty();
                }));
                EXPECT_TRUE(preview[QStringLiteral("enabled")].toBool());
                EXPECT_FALSE(preview[QStringLiteral("icon")].toBool()) << "a picture item";
                ASSERT_TRUE(program.ChoosePopupItem({"Reference Node"})) << program.Error();
                QJsonObject target;
                // Waits for a rectangle and not just for the entry, since the picture is located
                // from it below. The exact text match keeps "Preview: baseMap" in the parent menu
                // from being taken for the target.
                ASSERT_TRUE(program.WaitFor([&] {
                    target = MenuItem(program, "baseMap");
                    return target[QStringLiteral("rect")].isArray();
                }));
                EXPECT_TRUE(target[QStringLiteral("checked")].toBool()) << "the current target";
                program.ScreenshotScreen("Lumora_tree_reference_thumbnail");
                // The picture left of the name: the example's bricks, red on the menu's grey.
                QRect item = RectOf(target[QStringLiteral("rect")]);
                // The item's rectangle and the popup's share one coordinate system, while the
                // grabbed picture starts at the popup's own corner. The popup's left and top are
                // therefore subtracted below.
                QRect popup = program.WidgetRect("@popup");
                QImage menu = program.Grab("@popup");
                ASSERT_FALSE(menu.isNull());
                EXPECT_GE(item.height(), 32) << "room for a 32 x 32 picture";
                QColor mean =
                    Mean(menu, QRect(item.left() - popup.left() + 26,
                                     item.top() - popup.top() + item.height() / 2 - 12, 24, 24));
                // Grey has equal channels, so the margin of 30 fails when the patch shows bare
                // menu instead of the picture.
                EXPECT_GT(mean.red(), mean.blue() + 30) << mean.name().toStdString();
                // One Esc for the submenu and one for the menu it came from.
                ASSERT_TRUE(program.Key("Esc"));
                ASSERT_TRUE(program.Key("Esc"));
            }));
    rows.push_back(
        LuCommandRow("Tree_AddTextureAndModel_StoreTheirFilesRelativeToTheWorkspace")
            .FocusTree(kEffectRow)
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                ASSERT_TRUE(program.ClickItem(kLuTreeView, kEffectRow, 3)) << program.Error();
                ASSERT_TRUE(program.ChoosePopupItem({"Add Texture", "Add 2DTexture", "2DTexture"}))
                    << program.Error();
                // Clicks take the row path in the tree, while node queries take the path in the
                // workspace, hence the two effect constants.
                const std::string texture = std::string(kEffectNode) + "/my2DTexture";
                EXPECT_TRUE(program.WaitFor([&] { return program.NodeExists(texture); }))
                    << program.WorkspaceTree();
                // The stored path starts with ".\" and uses backslashes; an absolute path would
                // fail here.
                EXPECT_EQ(program.NodeAttribute(texture, "FILE_NAME"),
                          ".\\Media\\Textures\\base.tga");

                ASSERT_TRUE(program.ClickItem(kLuTreeView, kEffectRow, 3)) << program.Error();
                ASSERT_TRUE(program.ChoosePopupItem({"Add Model", "Model"})) << program.Error();
                std::string model;
                // The number behind the new model's name is not fixed, so three names are tried
                // and the one found is kept for the attribute check. If none appears, model stays
                // empty.
                EXPECT_TRUE(program.WaitFor([&] {
                    for (const char *name : {"myModel1", "myModel2", "myModel3"})
                        if (program.NodeExists(std::string(kEffectNode) + "/" + name))
                            model = std::string(kEffectNode) + "/" + name;
                    return !model.empty();
                })) << program.WorkspaceTree();
                EXPECT_EQ(program.NodeAttribute(model, "FILE_NAME"), ".\\Media\\Models\\Torus.x");
            })
            .AnswerSaveWith("No"));
    rows.push_back(
        LuCommandRow("Tree_AddPredefinedVariable_KeepsTheEntrysSemanticThroughTheTemplate")
            .PrepareFolder(WithoutTheTransform)
            .FocusTree(kEffectRow)
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                const char view[] = "DirectX 9.0 Preview Window";
                ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists(view); }));
                // Establishes the dark start, so that the lit pixels counted at the end can be put
                // down to the variables added in between.
                EXPECT_EQ(0, LitPixels(program.Grab(view))) << "the quad drawn without transform";
                struct Entry
                {
                    const char *kind; // the Add Variable submenu
                    const char *name; // the entry's name and semantic
                };
                // The first entry supplies the name the altered shader multiplies by. The others
                // check the same route for another matrix and for two entries of the Float
                // submenu.
                const Entry entries[] = {{"Matrix", "WorldViewProjection"},
                                         {"Matrix", "World"},
                                         {"Float", "ViewPosition"},
                                         {"Float", "Time0_X"}};
                for (const Entry &entry : entries) {
                    // Adds the entry's name to each failure message inside the loop, which
                    // otherwise would not tell the four passes apart.
                    SCOPED_TRACE(entry.name);
                    ASSERT_TRUE(program.ClickItem(kLuTreeView, kEffectRow, 3)) << program.Error();
                    // For World this gives "World     (Semantic: World)". Entries are matched by
                    // their whole text, so it cannot hit WorldViewProjection.
                    const std::string item =
                        std::string(entry.name) + "     (Semantic: " + entry.name + ")";
                    ASSERT_TRUE(program.ChoosePopupItem({"Add Variable", entry.kind, "Predefined"}))
                        << program.Error();
                    ASSERT_TRUE(ChooseEntryInView(program, item)) << program.Error();
                    const std::string node = std::string(kEffectNode) + "/" + entry.name;
                    ASSERT_TRUE(program.WaitFor([&] { return program.NodeExists(node); }))
                        << program.WorkspaceTree();
                    // The name and the semantic are the same word for these entries, so one field
                    // serves for the node's path and for this check.
                    EXPECT_EQ(entry.name, program.NodeAttribute(node, "VARIABLE_SEMANTIC"));
                    EXPECT_EQ("FALSE", program.NodeAttribute(node, "ARTIST_EDITABLE"));
                }
                // The viewer now writes the transform: the quad shows.
                EXPECT_TRUE(program.WaitFor([&] { return LitPixels(program.Grab(view)) > 1000; }))
                    << LitPixels(program.Grab(view));
                program.Screenshot("Lumora_tree_predefined_transform", view);
            })
            .AnswerSaveWith("No"));
    // A target named with '&' reads so in a reference's list (not as a mnemonic's mark).
    rows.push_back(
        LuCommandRow("Tree_ReferenceNodeMenu_ShowsAnAmpersandInAName")
            .PrepareFolder([](const std::filesystem::path &folder) {
                // The workspace file is XML, where an ampersand in an attribute is written as an
                // entity. Once loaded the name is plain "R&D", which is how the row path and the
                // menu text below spell it.
                LuReplaceInExample(folder, "Textured.luw", "NAME=\"Cube\"", "NAME=\"R&amp;D\"");
            })
            .Prepare([](LuProgramDriver &program) { return Expand(program, kPassRow); })
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                ASSERT_TRUE(program.ClickItem(kLuTreeView, std::string(kPassRow) + "/R&D", 3))
                    << program.Error();
                ASSERT_TRUE(program.ChoosePopupItem({"Reference Node"})) << program.Error();
                // The match is exact, so neither a doubled ampersand nor a swallowed one would be
                // found.
                EXPECT_TRUE(program.WaitFor([&] { return !MenuItem(program, "R&D").isEmpty(); }))
                    << program.Error();
                program.ScreenshotScreen("Lumora_tree_reference_ampersand");
                ASSERT_TRUE(program.Key("Esc"));
                ASSERT_TRUE(program.Key("Esc"));
            }));
    // A predefined variable has no editor: Enter and a double-click say so on the status bar.
    rows.push_back(LuCommandRow("Tree_Enter_OnAPredefinedVariable_SaysWhyNoEditorOpens")
                       .FocusTree(kPredefinedRow)
                       .Keys("Return")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           // The message is polled, as it may reach the status bar after the key
                           // has been handled.
                           EXPECT_TRUE(program.WaitFor([&] {
                               return Status(program) == kPredefinedStatus;
                           })) << Status(program);
                           LuExpectTreeUnchanged(program, before);
                       }));
    rows.push_back(LuCommandRow("Tree_DoubleClick_OnAPredefinedVariable_SaysWhyNoEditorOpens")
                       .FocusTree(kCameraRow)
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           // Rules out that the message already stands there, for then the wait
                           // after the double-click would prove nothing.
                           ASSERT_NE(kPredefinedStatus, Status(program));
                           ASSERT_TRUE(program.DoubleClickItem(kLuTreeView, kPredefinedRow));
                           EXPECT_TRUE(program.WaitFor([&] {
                               return Status(program) == kPredefinedStatus;
                           })) << Status(program);
                           // No editor window may have opened beside the previews; the message
                           // alone would not show that.
                           EXPECT_TRUE(program.MdiTitlesBesidePreviews().empty());
                           LuExpectTreeUnchanged(program, before);
                       }));
    // The Float > Predefined submenu is longer than the screen is high: it fits the screen
    // (1280 x 1024 here) and scrolls, with the wheel to its last entry, which a click adds.
    rows.push_back(
        LuCommandRow("Tree_FloatPredefinedMenu_FitsTheScreenAndScrollsToItsLastEntry")
            .FocusTree(kEffectRow)
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                QJsonObject menu = OpenFloatPredefined(program);
                ASSERT_FALSE(menu.isEmpty()) << program.Error();
                const QRect screen(0, 0, 1280, 1024);
                EXPECT_TRUE(screen.contains(RectOf(menu[QStringLiteral("rect")])));
                program.ScreenshotScreen("Lumora_tree_predefined_menu");
                // The wheel over the menu until the last entry lies inside it: every entry is
                // seen whole on the way.
                std::set<std::string> unseen;
                // Collects the texts before the first turn of the wheel. Entries are struck off as
                // they come into view, and whatever remains at the end was skipped by the
                // scrolling.
                for (const QJsonValue &entry : menu[QStringLiteral("items")].toArray())
                    if (!entry[QStringLiteral("separator")].toBool())
                        unseen.insert(entry[QStringLiteral("text")].toString().toStdString());
                QRect item;
                // An invalid item stands for "last entry not yet in view" and keeps the loop
                // going. The limit of 40 turns ends it if the menu does not scroll.
                for (int turn = 0; turn < 40 && !item.isValid(); ++turn) {
                    // The menu is read again at each turn, because the rectangles from before the
                    // wheel no longer fit.
                    menu = MenuHolding(program, kLastFloatEntry);
                    const QRect shown = RectOf(menu[QStringLiteral("rect")]);
                    // An entry cut off at the menu's edge does not count as seen; its whole
                    // rectangle has to lie inside.
                    for (const QJsonValue &entry : menu[QStringLiteral("items")].toArray())
                        if (shown.contains(RectOf(entry[QStringLiteral("rect")])))
                            unseen.erase(entry[QStringLiteral("text")].toString().toStdString());
                    // The last entry can have a rectangle while it is still outside the visible
                    // part. It is then reset to a null one, so that the loop continues and no
                    // click goes outside the menu.
                    item = RectOf(MenuItem(program, kLastFloatEntry)[QStringLiteral("rect")]);
                    if (!shown.contains(item))
                        item = QRect();
                    // Puts the pointer over the middle of the menu before the wheel turns, and
                    // lets its arrival be handled first.
                    program.Input().MoveTo(shown.center().x(), shown.center().y());
                    program.Settle();
                    ASSERT_TRUE(program.Wheel("@popup", -3));
                }
                // The streamed message is evaluated on failure alone, so begin() is dereferenced
                // just when the set has an element.
                EXPECT_TRUE(unseen.empty())
                    << unseen.size() << " entries never shown, as " << *unseen.begin();
                ASSERT_TRUE(item.isValid()) << "the last entry never came into the menu";
                program.ScreenshotScreen("Lumora_tree_predefined_menu_scrolled");
                ASSERT_TRUE(program.ClickAt(item.center()));
                EXPECT_TRUE(program.WaitFor([&] {
                    return program.NodeExists(std::string(kEffectNode) + "/ViewUpVector");
                })) << program.WorkspaceTree();
            })
            .AnswerSaveWith("No"));
    // The same entry reached with the keys: End, then Enter.
    rows.push_back(LuCommandRow("Tree_FloatPredefinedMenu_EndAndEnterAddItsLastEntry")
                       .FocusTree(kEffectRow)
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           // Here the submenu's contents do not matter, just that it opened, since
                           // the keys must go to it and not to the tree.
                           ASSERT_FALSE(OpenFloatPredefined(program).isEmpty()) << program.Error();
                           // End makes the last entry current even though it lies beyond the
                           // visible part, and Return then takes it without a position or a click.
                           ASSERT_TRUE(program.Key("End"));
                           ASSERT_TRUE(program.Key("Return"));
                           EXPECT_TRUE(program.WaitFor([&] {
                               return program.NodeExists(std::string(kEffectNode) +
                                                         "/ViewUpVector");
                           })) << program.WorkspaceTree();
                       })
                       .AnswerSaveWith("No"));
    return rows;
}
