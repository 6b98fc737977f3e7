/*
 * Carries text between a string variable and an editor field, translating line ends both ways.
 * Commit compares first, so an unchanged text costs neither an undo record nor a broadcast.
 */
#include "LuNoteEditorModel.h"

#include "LuEditorModuleHost.h"
#include "LuEditorUndoRecorder.h"
#include "LuMessageType.h"

LuNoteEditorModel::LuNoteEditorModel(LuStringVariable *edited, LuEditorModuleHost *plugIn,
                                     LuEditorUndoRecorder *recorder)
    : note(edited)
    , owner(plugIn)
    , undo(recorder)
{}

void LuNoteEditorModel::Open()
{
    snapshot.Take(note);
}

namespace {

// The search resumes behind the inserted text, because "\r\n" itself contains "\n" and would be
// matched forever: in "a\nb" the match at 1 is replaced and the search goes on at 3.
std::u16string ReplaceAll(std::u16string text, const std::u16string &from, const std::u16string &to)
{
    for (size_t at = text.find(from); at != std::u16string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

std::u16string LuNoteEditorModel::GetText() const
{
    if (!note || !note->GetValue().GetBuffer())
        return std::u16string();
    return ReplaceAll(note->GetValue().GetBuffer(), u"\r\n", u"\n");
}

bool LuNoteEditorModel::Commit(const std::u16string &text)
{
    // Brought to "\n" first, so that a "\r\n" in the input does not become "\r\r\n" when written.
    const std::u16string lines = ReplaceAll(text, u"\r\n", u"\n");
    if (!note || lines == GetText())
        return false;
    // Must come while the note still holds its old text.
    if (undo)
        undo->BeforeChange(note, kTextField);
    note->SetValue(ReplaceAll(lines, u"\n", u"\r\n").c_str());
    if (owner)
        owner->BroadcastThrottled(LU_MSG_NODE_VALUE_CHANGED, note, false);
    return true;
}

void LuNoteEditorModel::Cancel()
{
    if (!note || !snapshot.IsTaken())
        return;
    if (undo)
        undo->Step(note, kCancelField);
    snapshot.Restore(note);
    if (owner)
        owner->BroadcastNow(LU_MSG_NODE_VALUE_CHANGED, note, false);
}
