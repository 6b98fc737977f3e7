/*
 * Checks the replaceable user-interface services: the rule for a message box's default answer, the
 * headless services in use when none are installed, and the scripted ones that tests install. The
 * scripted object answers from queues filled beforehand, falls back when a queue is empty, and
 * records the calls in order for later comparison. The installed service is shared by the whole
 * process, so a test that sets one must reset it to null before its object goes away.
 */
#include "LuScriptedUiServices.h"

#include <gtest/gtest.h>

namespace {

TEST(LuUiServices, DefaultButtons)
{
    // The default-button flag counts positions within the box: the second button is Cancel for
    // OK/Cancel but Retry for Abort/Retry/Ignore. Icon flags leave the answer alone. A position
    // past the last button falls back to the first button, not to the last.
    struct Case
    {
        unsigned int flags;
        int expected;
    } cases[] = {
        {LU_MB_OK, LU_IDOK},
        {LU_MB_OK | LU_MB_ICONERROR, LU_IDOK},
        {LU_MB_OKCANCEL | LU_MB_ICONEXCLAMATION, LU_IDOK},
        {LU_MB_OKCANCEL | LU_MB_DEFBUTTON2, LU_IDCANCEL},
        {LU_MB_YESNO | LU_MB_ICONQUESTION, LU_IDYES},
        {LU_MB_YESNO | LU_MB_DEFBUTTON2, LU_IDNO},
        {LU_MB_YESNOCANCEL, LU_IDYES},
        {LU_MB_YESNOCANCEL | LU_MB_DEFBUTTON3, LU_IDCANCEL},
        {LU_MB_ABORTRETRYIGNORE | LU_MB_DEFBUTTON2, LU_IDRETRY},
        {LU_MB_RETRYCANCEL, LU_IDRETRY},
        {LU_MB_YESNO | LU_MB_DEFBUTTON3, LU_IDYES}, // a button the box lacks: the first
        {LU_MB_OK | LU_MB_DEFBUTTON2, LU_IDOK},
        {0xE, LU_IDOK}, // unknown box: OK
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(LuMessageBoxDefaultResult(c.flags), c.expected);
    }
}

TEST(LuUiServices, HeadlessDefaultAndInstallation)
{
    // Kept so that the end of the test can show that null brings back this very object.
    ILuUiServices *headless = LuGetUiServices();
    ASSERT_NE(headless, nullptr);
    // The headless box answers at once with the default button and writes caption and text to the
    // error stream, which is captured here.
    testing::internal::CaptureStderr();
    int result = headless->MessageBox(u"Save changes?", u"Lumora", LU_MB_YESNOCANCEL);
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, LU_IDYES);
    EXPECT_NE(written.find("Lumora"), std::string::npos);
    EXPECT_NE(written.find("Save changes?"), std::string::npos);

    // Preset so that the checks show a refused dialog leaves the caller's variable alone.
    std::u16string chosen = u"unchanged";
    EXPECT_FALSE(headless->GetOpenFileName(u"Open", u"*.luw||", u"/", chosen));
    EXPECT_FALSE(headless->GetSaveFileName(u"Save", u"*.luw||", u"/", chosen));
    EXPECT_FALSE(headless->BrowseForFolder(u"Folder", u"/", chosen));
    EXPECT_EQ(chosen, u"unchanged");

    // The headless clipboard keeps each format apart; setting one leaves the others.
    std::string bytes;
    // The format name has to be one that nothing earlier in the process has set, since the
    // clipboard lives in the shared headless object.
    EXPECT_FALSE(headless->GetClipboardData(u"LuHeadlessTestFormat", bytes));
    // The explicit length keeps the zero byte and the "b" after it. Clipboard data is counted, not
    // terminated, and must come back with all three bytes.
    EXPECT_TRUE(headless->SetClipboardData(u"LuHeadlessTestFormat", std::string("a\0b", 3)));
    EXPECT_TRUE(headless->SetClipboardData(u"LuHeadlessOtherFormat", "other"));
    EXPECT_TRUE(headless->GetClipboardData(u"LuHeadlessTestFormat", bytes));
    EXPECT_EQ(bytes, std::string("a\0b", 3));
    EXPECT_FALSE(headless->SetClipboardData(u"", "x"));

    LuScriptedUiServices scripted;
    // The service is held by address, as the next check shows, so the local object must be
    // uninstalled before it goes out of scope.
    LuSetUiServices(&scripted);
    EXPECT_EQ(LuGetUiServices(), &scripted);
    LuSetUiServices(nullptr);
    EXPECT_EQ(LuGetUiServices(), headless);
}

TEST(LuUiServices, ScriptedAnswersAndRecord)
{
    LuScriptedUiServices scripted;
    scripted.QueueMessageBoxResult(LU_IDNO);
    scripted.QueueOpenFileName(u"/ws/a.luw");
    // A queued cancel is an answer like the others and counts towards the five.
    scripted.QueueOpenFileName(u"", false);
    scripted.QueueSaveFileName(u"/ws/b.luw");
    scripted.QueueFolder(u"/media/");
    EXPECT_EQ(scripted.GetPendingAnswerCount(), 5u);

    EXPECT_EQ(scripted.MessageBox(u"Save?", u"Lumora", LU_MB_YESNO | LU_MB_ICONQUESTION), LU_IDNO);
    // Unanswered: the box's default button, then the configured result.
    EXPECT_EQ(scripted.MessageBox(u"Sure?", u"Lumora", LU_MB_OKCANCEL | LU_MB_DEFBUTTON2),
              LU_IDCANCEL);
    // From here on the configured result replaces the default-button rule. LU_IDOK is returned
    // even though a Yes/No box has no such button.
    scripted.SetUnansweredResult(LU_IDOK);
    EXPECT_EQ(scripted.MessageBox(u"Again?", u"Lumora", LU_MB_YESNO), LU_IDOK);

    std::u16string chosen;
    EXPECT_TRUE(scripted.GetOpenFileName(u"Open", u"Lumora (*.luw)|*.luw||", u"/ws/", chosen));
    EXPECT_EQ(chosen, u"/ws/a.luw");
    EXPECT_FALSE(scripted.GetOpenFileName(u"Open", u"f", u"d", chosen)); // cancelled
    EXPECT_FALSE(scripted.GetOpenFileName(u"Open", u"f", u"d", chosen)); // nothing queued
    // Neither the cancelled nor the unanswered dialog touched the earlier choice. To the caller
    // the two look the same.
    EXPECT_EQ(chosen, u"/ws/a.luw");
    EXPECT_TRUE(scripted.GetSaveFileName(u"Save As", u"f", u"/ws/", chosen));
    EXPECT_EQ(chosen, u"/ws/b.luw");
    EXPECT_TRUE(scripted.BrowseForFolder(u"Search", u"/", chosen));
    EXPECT_EQ(chosen, u"/media/");
    EXPECT_FALSE(scripted.BrowseForFolder(u"Search", u"/", chosen));
    EXPECT_EQ(scripted.GetPendingAnswerCount(), 0u);

    std::string bytes;
    EXPECT_FALSE(scripted.GetClipboardData(u"LuClipboardNode", bytes));
    EXPECT_TRUE(scripted.SetClipboardData(u"LuClipboardNode", "<LUMORA/>"));
    EXPECT_TRUE(scripted.SetClipboardData(u"Text", "t"));
    EXPECT_TRUE(scripted.GetClipboardData(u"LuClipboardNode", bytes));
    EXPECT_EQ(bytes, "<LUMORA/>");

    const std::vector<LuUiCall> &calls = scripted.GetCalls();
    // The meaning of text depends on the call: the message, the dialog title or the clipboard
    // format. Caption and flags are filled for message boxes alone. Calls that failed or had no
    // answer are recorded too, so the list follows the calls above one by one.
    struct Expected
    {
        LuUiCallType type;
        std::u16string text;
        std::u16string caption;
        unsigned int flags;
        std::u16string initialDir;
    } expected[] = {
        {LU_UI_MESSAGE_BOX, u"Save?", u"Lumora", LU_MB_YESNO | LU_MB_ICONQUESTION, u""},
        {LU_UI_MESSAGE_BOX, u"Sure?", u"Lumora", LU_MB_OKCANCEL | LU_MB_DEFBUTTON2, u""},
        {LU_UI_MESSAGE_BOX, u"Again?", u"Lumora", LU_MB_YESNO, u""},
        {LU_UI_OPEN_FILE, u"Open", u"", 0, u"/ws/"},
        {LU_UI_OPEN_FILE, u"Open", u"", 0, u"d"},
        {LU_UI_OPEN_FILE, u"Open", u"", 0, u"d"},
        {LU_UI_SAVE_FILE, u"Save As", u"", 0, u"/ws/"},
        {LU_UI_BROWSE_FOLDER, u"Search", u"", 0, u"/"},
        {LU_UI_BROWSE_FOLDER, u"Search", u"", 0, u"/"},
        {LU_UI_GET_CLIPBOARD, u"LuClipboardNode", u"", 0, u""},
        {LU_UI_SET_CLIPBOARD, u"LuClipboardNode", u"", 0, u""},
        {LU_UI_SET_CLIPBOARD, u"Text", u"", 0, u""},
        {LU_UI_GET_CLIPBOARD, u"LuClipboardNode", u"", 0, u""},
    };
    // This has to stop the test on a mismatch, because the loop indexes both lists by the same
    // count.
    ASSERT_EQ(calls.size(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].type, expected[i].type);
        EXPECT_EQ(calls[i].text, expected[i].text);
        EXPECT_EQ(calls[i].caption, expected[i].caption);
        EXPECT_EQ(calls[i].flags, expected[i].flags);
        EXPECT_EQ(calls[i].initialDir, expected[i].initialDir);
    }
    // Index 3 is the first file dialog, after the three message boxes. The filter is not part of
    // the table.
    EXPECT_EQ(calls[3].filter, u"Lumora (*.luw)|*.luw||");
    EXPECT_EQ(scripted.GetMessageBoxes().size(), 3u);
    scripted.ClearCalls();
    EXPECT_TRUE(scripted.GetCalls().empty());
}

} // namespace
