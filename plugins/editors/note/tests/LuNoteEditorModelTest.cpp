// The note editor's edits: every keystroke in the note, announced at most once per 10 ticks and
// always finally; undo by burst; Cancel.
#include "LuNoteEditorModel.h"

#include "LuEditorModuleHost.h"
#include "LuEditorPlugInIDs.h"
#include "LuEditorTestFixture.h"
#include "LuEditorUndoRecorder.h"

#include <gtest/gtest.h>

namespace {

class LuNoteEditorModelTest : public LuEditorTest
{
protected:
    void SetUp() override
    {
        LuEditorTest::SetUp();
        owner.SetThrottleClock([this] { return now; }, [](uint32_t) {});
        note = nodes.hiddenString;
        note->SetValue(u"first line");
        model = std::make_unique<LuNoteEditorModel>(note, &owner, &undo);
        model->Open();
        ClearBroadcasts();
    }
    int Announcements() const { return CountBroadcasts(LU_MSG_NODE_VALUE_CHANGED, note); }

    uint32_t now = 1000;
    LuEditorModuleHost owner{LU_PLUGIN_ID_NOTE_EDITOR, false};
    LuEditorUndoRecorder undo{u"Note Editor"};
    LuStringVariable *note = nullptr;
    std::unique_ptr<LuNoteEditorModel> model;
};

TEST_F(LuNoteEditorModelTest, TypingWritesTheWholeTextAndTheLastKeystrokeIsAnnounced)
{
    const std::u16string typed[] = {u"first line\n", u"first line\ns", u"first line\nse",
                                    u"first line\nsec"};
    for (const std::u16string &text : typed) {
        now += 3;
        EXPECT_TRUE(model->Commit(text));
        EXPECT_EQ(text, model->GetText());
    }
    EXPECT_EQ(1, Announcements());
    now += 20;
    owner.GetThrottle().Flush();
    EXPECT_EQ(2, Announcements());
    EXPECT_EQ(nullptr, host->broadcasts.back().sender);
    // The same text again (the echo of an Undo, a commit on close): nothing.
    EXPECT_FALSE(model->Commit(u"first line\nsec"));
    // Case counts.
    now += 20;
    EXPECT_TRUE(model->Commit(u"First line\nsec"));
    EXPECT_EQ(1, host->GetNumUndoOps());
    EXPECT_TRUE(LuEditorTest::host->IsModified());
    host->Undo();
    EXPECT_EQ(u"first line", model->GetText());
}

// The note keeps "\r\n" line ends (its text block is read so); the field has "\n".
TEST_F(LuNoteEditorModelTest, LineEndsAreTheNotesInTheNoteAndTheFieldsInTheField)
{
    EXPECT_TRUE(model->Commit(u"a\nb"));
    EXPECT_EQ(u"a\r\nb", std::u16string(note->GetValue().GetBuffer()));
    EXPECT_EQ(u"a\nb", model->GetText());
    // The same lines again, however they end, change nothing.
    EXPECT_FALSE(model->Commit(u"a\r\nb"));
    note->SetValue(u"x\r\ny");
    EXPECT_EQ(u"x\ny", model->GetText());
}

TEST_F(LuNoteEditorModelTest, CancelRestoresTheTextTheNoteHadOnOpening)
{
    model->Commit(u"changed");
    ClearBroadcasts();
    model->Cancel();
    EXPECT_EQ(u"first line", model->GetText());
    EXPECT_EQ(1, Announcements());
}

} // namespace
