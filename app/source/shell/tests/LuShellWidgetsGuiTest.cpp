// The shell's own widgets and Qt services under Xvfb: the command-line options dialog and the
// clipboard with the program's formats.
#include "CLuCommandLineDialog.h"
#include "CLuQtUiServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

// The one QApplication of the process, made on the first call and returned again on later ones,
// since Qt allows only one at a time. Each test that touches widgets or the clipboard calls this
// first. It is never deleted.
QApplication *App()
{
    // QApplication keeps references to argc and argv, so they are static and outlive this call.
    static int argc = 1;
    static char name[] = "LuShellWidgetsGuiTests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return app;
}

} // namespace

TEST(LuShellWidgetsGuiTest, CommandLineDialogListsTheThreeOptions)
{
    App();
    CLuCommandLineDialog dialog;
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lumora Command Line Options"));
    QStringList texts;
    for (QLabel *label : dialog.findChildren<QLabel *>())
        texts << label->text();
    // The comparison covers order and count as well as wording: a label added, dropped or created
    // in another order fails it.
    const QStringList expected = {
        QStringLiteral("/OPEN <filename>"), QStringLiteral(": Open a workspace at launch"),
        QStringLiteral("/NOLOGO"),          QStringLiteral(": No splash screen"),
        QStringLiteral("/? or /HELP"),      QStringLiteral(": Show this message"),
    };
    EXPECT_EQ(texts, expected);
    // QPixmap::save does not create missing folders.
    QDir().mkpath(QStringLiteral(LU_SCREENSHOT_DIR));
    dialog.grab().save(QStringLiteral(LU_SCREENSHOT_DIR "/Lumora_command_line_dialog.png"));
}

TEST(LuShellWidgetsGuiTest, ClipboardKeepsEachFormatApart)
{
    App();
    CLuQtUiServices services;
    // Start from an empty clipboard, so that the first read has to fail.
    QApplication::clipboard()->clear();
    std::string bytes;
    EXPECT_FALSE(services.GetClipboardData(u"LuClipboardNode", bytes));
    ASSERT_TRUE(services.SetClipboardData(u"LuClipboardNode", "<LuNode/>"));
    // The length is given because a plain literal would end at the zero byte and leave only "a".
    // Setting this format must also leave the node format readable.
    ASSERT_TRUE(services.SetClipboardData(u"Other", std::string("a\0b", 3)));
    ASSERT_TRUE(services.GetClipboardData(u"LuClipboardNode", bytes));
    EXPECT_EQ(bytes, "<LuNode/>");
    ASSERT_TRUE(services.GetClipboardData(u"Other", bytes));
    EXPECT_EQ(bytes, std::string("a\0b", 3));
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(
        QStringLiteral("application/x-lumora-LuClipboardNode")));
    EXPECT_FALSE(services.GetClipboardData(u"Missing", bytes));

    // Text is text for everyone: what Qt's controls and other programs copy is read, and what
    // the program copies is readable as plain text.
    QApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
    ASSERT_TRUE(services.GetClipboardData(u"text/plain", bytes));
    EXPECT_EQ(bytes, "from elsewhere");
    ASSERT_TRUE(services.SetClipboardData(u"text/plain", "from Lumora"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("from Lumora"));
}

TEST(LuShellWidgetsGuiTest, FileFiltersBecomeQtNameFilters)
{
    struct Case
    {
        const char16_t *filter;
        const char *expected;
    };
    // The input is caption|patterns pairs closed by "||". A caption already holding its patterns
    // stays as it is; "Images" has none, so "*.bmp;*.png" is appended as "(*.bmp *.png)", with
    // spaces for semicolons.
    const Case cases[] = {
        {u"Lumora (*.luw)|*.luw|All Files (*.*)|*.*||", "Lumora (*.luw);;All Files (*.*)"},
        {u"Images|*.bmp;*.png||", "Images (*.bmp *.png)"},
        {u"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(LuQtNameFilters(c.filter).toStdString(), c.expected);
    }
}
