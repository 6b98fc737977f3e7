// The editor window's C interface: each function finds the window's model and forwards to it.
#include "LuEditor.h"

#include "LuEditorWindow.h"

namespace {

// The model of an editor window; null for anything else, including an editor whose destruction
// has begun (its type is then no longer LuEditorWindow).
LuEditorModel *Model(QWidget *hwnd)
{
    // qobject_cast gives null for a null hwnd too, so the functions below that take one accept it:
    // commands do nothing and queries return a fallback.
    auto *editor = qobject_cast<LuEditorWindow *>(hwnd);
    if (!editor || editor->Model().GetSignature() != LU_EDITOR_SIGNATURE) {
        return nullptr;
    }
    return &editor->Model();
}

} // namespace

// The argument is ignored and nothing is recorded, so repeated calls change nothing. The returned
// literal lives as long as the program.
const LuWChar *LuRegisterEditorWindow(void *)
{
    return u"LuEditor";
}

QWidget *LuEditorCreateWindow(QWidget *parent, unsigned int style)
{
    LuRegisterEditorWindow(nullptr);
    auto *editor = new LuEditorWindow(parent);
    editor->setGeometry(0, 0, 100, 100);
    // Only this style bit is looked at. Without it show() is not called here, though Qt still
    // shows a child along with its parent if it was created before the parent first appeared.
    if (style & LU_WS_VISIBLE) {
        editor->show();
    }
    return editor;
}

void LuEditorAddText(QWidget *hwnd, const LuWChar *text)
{
    if (LuEditorModel *model = Model(hwnd)) {
        // Only the window is checked here; the text goes to the model as it is, null included.
        model->AddText(text);
    }
}

void LuEditorSetContent(QWidget *hwnd, const LuWChar *text)
{
    if (LuEditorModel *model = Model(hwnd)) {
        model->SetContent(text);
    }
}

void LuEditorClearContent(QWidget *hwnd)
{
    if (LuEditorModel *model = Model(hwnd)) {
        model->ClearContent();
    }
}

void LuEditorOpenFile(QWidget *hwnd, const LuWChar *path)
{
    if (LuEditorModel *model = Model(hwnd)) {
        // There is no result, so the caller does not learn from this call whether the file was
        // opened.
        model->OpenFile(path);
    }
}

const LuWChar *LuEditorGetFilename(QWidget *hwnd)
{
    LuEditorModel *model = Model(hwnd);
    return model ? model->GetFilename() : nullptr;
}

void LuEditorGetContent(QWidget *hwnd, LuWChar *buffer, int bufferSize)
{
    // For a window that is not an editor the buffer is left untouched, so the caller should
    // initialise it before reading it back.
    if (LuEditorModel *model = Model(hwnd)) {
        model->GetContent(buffer, bufferSize);
    }
}

int LuEditorGetContentSize(QWidget *hwnd)
{
    LuEditorModel *model = Model(hwnd);
    // A window that is not an editor looks the same as a model reporting size 0.
    return model ? model->GetContentSize() : 0;
}

const LuWChar *LuEditorGetLine(QWidget *hwnd, int line)
{
    LuEditorModel *model = Model(hwnd);
    // Null covers both a missing editor and a line the model does not return. The text comes from
    // the model's own record, with no copy made here.
    const LuEditorLine *record = model ? model->GetLine(line) : nullptr;
    return record ? record->text : nullptr;
}

int LuEditorFindLine(QWidget *hwnd, int after, const LuWChar *text)
{
    LuEditorModel *model = Model(hwnd);
    // The fallback is -1 here, unlike the 0 used by the size and modified queries.
    return model ? model->FindLine(after, text) : -1;
}

void LuEditorEmulateDblClick(QWidget *hwnd, int line)
{
    if (LuEditorModel *model = Model(hwnd)) {
        model->EmulateDoubleClick(line);
    }
}

void LuEditorSelectAll(QWidget *hwnd)
{
    if (LuEditorModel *model = Model(hwnd)) {
        model->SelectAll();
    }
}

void LuEditorSetCursorPos(QWidget *hwnd, int line, int column)
{
    if (LuEditorModel *model = Model(hwnd)) {
        // Line and column are passed on unchecked, so any range handling is up to the model.
        model->SetCursorPos(line, column);
    }
}

void LuEditorHighlightLine(QWidget *hwnd, int line, LuColorRef color)
{
    if (LuEditorModel *model = Model(hwnd)) {
        model->HighlightLine(line, color);
    }
}

void LuEditorClearLineHighlight(QWidget *hwnd, int line)
{
    if (LuEditorModel *model = Model(hwnd)) {
        model->ClearLineHighlight(line);
    }
}

void LuEditorClearHighlights(QWidget *hwnd)
{
    if (LuEditorModel *model = Model(hwnd)) {
        model->ClearHighlights();
    }
}

void LuEditorSetMarginWidth(QWidget *hwnd, int pixels)
{
    if (LuEditorModel *model = Model(hwnd)) {
        model->SetMarginWidth(pixels);
    }
}

void LuEditorSyntaxColor(QWidget *hwnd, int flag)
{
    if (LuEditorModel *model = Model(hwnd)) {
        // The flag is forwarded as given, not reduced to 0 or 1.
        model->SetSyntaxColor(flag);
    }
}

void LuEditorSetEditable(QWidget *hwnd, int flag)
{
    if (LuEditorModel *model = Model(hwnd)) {
        model->SetEditable(flag);
    }
}

void LuEditorFlagModified(QWidget *hwnd, int flag)
{
    if (LuEditorModel *model = Model(hwnd)) {
        model->SetModified(flag);
    }
}

int LuEditorIsModified(QWidget *hwnd)
{
    LuEditorModel *model = Model(hwnd);
    // A result of 0 means either that the model reports no change or that the window is not an
    // editor.
    return model ? model->IsModified() : 0;
}

void LuEditorRegisterCallback(QWidget *hwnd, LuEditorCallback callback)
{
    if (LuEditorModel *model = Model(hwnd)) {
        // The callback belongs to this one window's model, so each editor needs its own
        // registration. If the window is not an editor, the request is dropped without notice.
        model->SetChangeCallback(callback);
    }
}

void LuEditorRegisterDoubleClickCB(QWidget *hwnd, LuEditorCallback callback)
{
    if (LuEditorModel *model = Model(hwnd)) {
        // Uses the same callback type as LuEditorRegisterCallback but goes to a different setter.
        model->SetDoubleClickCallback(callback);
    }
}

void LuEditorAddKeyword(QWidget *hwnd, const LuWChar *text, LuColorRef color)
{
    if (LuEditorModel *model = Model(hwnd)) {
        model->AddKeyword(text, color);
    }
}

void LuEditorRemoveKeyword(QWidget *hwnd, const LuWChar *text)
{
    if (LuEditorModel *model = Model(hwnd)) {
        // Nothing is returned, so the caller cannot tell whether the keyword was present.
        model->RemoveKeyword(text);
    }
}

void LuEditorClearKeywords(QWidget *hwnd)
{
    if (LuEditorModel *model = Model(hwnd)) {
        model->ClearKeywords();
    }
}

void LuEditorClearBindings(QWidget *hwnd)
{
    if (LuEditorModel *model = Model(hwnd)) {
        model->ClearBindings();
    }
}

void LuEditorAddBinding(QWidget *hwnd, int key, int action)
{
    if (LuEditorModel *model = Model(hwnd)) {
        // Key and action are passed on without checks; which values have a meaning is decided by
        // the model.
        model->AddBinding(key, action);
    }
}
