// Where the Direct3D preview comes back: the user moves its frame, closes it and saves; the
// workspace opened again leaves it closed, and the Preview button opens it where it was. A
// frame closed maximised comes back maximised and keeps the place it had before, the place a
// restore goes back to.
#include "LuPreviewDx9ProgramTest.h"
#include "LuProgramCommandTable.h"
#include "LuProgramDriver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// The preview's entry among the workspace's window placements.
const char kPlacement[] = "LU_REGISTRY/LU_LOCAL/LU_PLUGIN/LuPreviewDx9Window/"
                          "EffectPlacementRepository/Textured.Textured.Textured_HLSL";

QJsonObject PreviewChild(LuProgramDriver &program)
{
    return program.MdiChild(kLuPreviewTitle);
}

QRect PreviewRect(LuProgramDriver &program)
{
    const QJsonArray rect = PreviewChild(program)[QStringLiteral("rect")].toArray();
    return rect.size() == 4
               ? QRect(rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt())
               : QRect();
}

// One value the placement entry holds ("X", "ShowStatus" ...); "" when there is none.
std::string Stored(LuProgramDriver &program, const std::string &key)
{
    const QString xml = QString::fromStdString(program.NodeXml(kPlacement));
    const QRegularExpression entry(
        QStringLiteral("NAME=\"%1\"[^>]*VALUE=\"(-?\\d+)\"")
            .arg(QRegularExpression::escape(QString::fromStdString(key))));
    const QRegularExpressionMatch match = entry.match(xml);
    return match.hasMatch() ? match.captured(1).toStdString() : std::string();
}

bool ClosePreview(LuProgramDriver &program)
{
    return program.ClickToolButton("Preview") &&
           program.WaitFor([&] { return !LuPreviewOpen(program); });
}

bool OpenPreview(LuProgramDriver &program)
{
    return program.ClickToolButton("Preview") &&
           program.WaitFor([&] { return LuPreviewOpen(program); });
}

TEST(LuPreviewDx9PlacementGuiTest, AClosedPreviewStaysClosedAndReopensWhereItWas)
{
    std::filesystem::path folder;
    QRect moved;
    {
        LuProgramDriver program("Textured.luw");
        ASSERT_TRUE(program.Start()) << program.Error();
        program.KeepFolder();
        folder = program.Folder();
        ASSERT_TRUE(program.WaitFor([&] { return LuPreviewOpen(program); }));
        // Dragged by its title bar to another place.
        const QRect first = PreviewRect(program);
        const QPoint title = first.topLeft() + QPoint(first.width() / 2, 8);
        ASSERT_TRUE(program.Drag(title, title + QPoint(90, 60))) << program.Error();
        ASSERT_TRUE(program.WaitFor([&] { return PreviewRect(program) != first; }));
        moved = PreviewRect(program);
        EXPECT_EQ(first.size(), moved.size());
        ASSERT_TRUE(ClosePreview(program)) << program.Error();
        EXPECT_EQ("0", Stored(program, "Visible")) << program.NodeXml(kPlacement);
        ASSERT_TRUE(program.ChooseMenu({"File", "Save"})) << program.Error();
        EXPECT_EQ("", LuCloseProgram(program));
    }

    LuProgramOptions again;
    again.folder = folder;
    again.workspace = "Textured.luw";
    LuProgramDriver program(again);
    ASSERT_TRUE(program.Start()) << program.Error();
    EXPECT_FALSE(program.WaitFor([&] { return LuPreviewOpen(program); }, 2))
        << "the preview closed when the workspace was saved opened by itself at "
        << PreviewRect(program).x() << ", " << PreviewRect(program).y();
    ASSERT_TRUE(OpenPreview(program)) << program.Error();
    EXPECT_EQ(moved, PreviewRect(program));
    program.Screenshot("LuPreviewDx9_placement_reopened");

    // Maximised (a double-click on the title bar) and closed: it comes back maximised, and
    // the place it shows when restored is still the one it had.
    const std::string x = Stored(program, "X"), y = Stored(program, "Y");
    const std::string width = Stored(program, "Width"), height = Stored(program, "Height");
    ASSERT_FALSE(x.empty()) << program.NodeXml(kPlacement);
    const QPoint title = moved.topLeft() + QPoint(moved.width() / 2, 8);
    ASSERT_TRUE(program.DoubleClickAt(title)) << program.Error();
    ASSERT_TRUE(program.WaitFor(
        [&] { return PreviewChild(program)[QStringLiteral("maximized")].toBool(); }));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "closed maximised" : "reopened maximised and closed again");
        ASSERT_TRUE(ClosePreview(program)) << program.Error();
        EXPECT_EQ("3", Stored(program, "ShowStatus"));
        EXPECT_EQ(x, Stored(program, "X"));
        EXPECT_EQ(y, Stored(program, "Y"));
        EXPECT_EQ(width, Stored(program, "Width"));
        EXPECT_EQ(height, Stored(program, "Height"));
        ASSERT_TRUE(OpenPreview(program)) << program.Error();
        EXPECT_TRUE(program.WaitFor(
            [&] { return PreviewChild(program)[QStringLiteral("maximized")].toBool(); }));
    }
    program.Screenshot("LuPreviewDx9_placement_maximised");
    EXPECT_EQ("", LuCloseProgram(program));
    std::filesystem::remove_all(folder);
}

} // namespace
