/*
 * Connects typing, caret moves and mouse events of the code control to member completion, call
 * tips and hover tips. Completion and function lookup share one parser: an edit only marks its
 * result as stale, and the next request that needs it parses the whole text again. The state of
 * the open call tips lives in a tip stack, which answers each event with an action that Apply()
 * turns into a change of the tip window. InitCompletion must run first, because it binds the frame
 * and makes the parser and that window.
 */
#include "CLuShaderHLSLCodeEditor.h"

#include "CLuShaderDisassemblerWindow.h"
#include "CLuShaderEditorCommonData.h"
#include "CLuShaderEditorIntelliTip.h"
#include "CLuShaderEditorKernel.h"
#include "CLuShaderHLSLCodeFrame.h"
#include "CLuShaderPageHLSL.h"
#include "ILuApplication.h"
#include "ILuUtilGLSLParser.h"
#include "ILuUtilHLSLParser.h"
#include "LuCommandIDs.h"
#include "LuHLShader.h"
#include "LuShaderFileSave.h"
#include "LuShaderMemberList.h"
#include "LuWindowMessage.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <Qsci/qsciscintillabase.h>

namespace {

// The one picture of the completion list (a member).
QPixmap MemberImage()
{
    // A new pixmap has undefined content, so it is cleared before the square is drawn.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 120, 215));
    painter.setPen(QColor(0, 60, 130));
    painter.drawRect(4, 4, 8, 8);
    return pixmap;
}

} // namespace

CLuShaderHLSLCodeEditor::CLuShaderHLSLCodeEditor(QWidget *parent)
    : CLuShaderCodeControl(parent)
{
    setObjectName(QStringLiteral("CLuShaderHLSLCodeEditor"));
}

CLuShaderHLSLCodeEditor::~CLuShaderHLSLCodeEditor()
{
    // The language is the one remembered when the parser was made, so this does not have to reach
    // through the frame and page, and the cast matches the factory that was used.
    if (parserIsGLSL) {
        ILuUtilGLSLParser *glsl = static_cast<ILuUtilGLSLParser *>(parser);
        ILuUtilGLSLParser::DestroyGLSLParser(glsl);
    } else {
        ILuUtilHLSLParser *hlsl = static_cast<ILuUtilHLSLParser *>(parser);
        ILuUtilHLSLParser::DestroyHLSLParser(hlsl);
    }
    delete tipWindow;
}

bool CLuShaderHLSLCodeEditor::IsOpenGL() const
{
    // A missing frame, page or shared data counts as not OpenGL. The page must therefore have its
    // shared data before InitCompletion runs, or a GLSL effect would get the HLSL parser.
    CLuShaderEditorCommonData *shared =
        codeFrame && codeFrame->GetPage() ? codeFrame->GetPage()->commonData : nullptr;
    return shared && shared->IsOpenGL();
}

void CLuShaderHLSLCodeEditor::InitCompletion(CLuShaderHLSLCodeFrame *frame)
{
    // Set first, because IsOpenGL() finds the effect through the frame.
    codeFrame = frame;
    parserIsGLSL = IsOpenGL();
    if (parserIsGLSL)
        parser = ILuUtilGLSLParser::CreateGLSLParser();
    else
        parser = ILuUtilHLSLParser::CreateHLSLParser();
    SetIntelliSenseImgList({MemberImage()});
    EnableToolTips(true);
    tipWindow = new CLuShaderEditorIntelliTip(this);
}

void CLuShaderHLSLCodeEditor::Reparse()
{
    if (parser)
        parser->Parse(GetWindowText().c_str());
    needsParse = false;
}

bool CLuShaderHLSLCodeEditor::OnFillIntelliSenseList(int offset,
                                                     std::vector<LuMFCIntelliSenseData> &list)
{
    // Parsing waits until a list is asked for, so a run of edits costs one parse instead of one
    // per key.
    if (needsParse)
        Reparse();
    std::vector<std::u16string> items;
    // On failure the caller's list is left untouched; it is cleared only once there are items to
    // replace it.
    if (!LuShaderMemberList(GetWindowText(), offset, parser, IsOpenGL(), items))
        return false;
    list.clear();
    for (const std::u16string &item : items)
        list.push_back({item, 0, 0});
    return true;
}

bool CLuShaderHLSLCodeEditor::OnGetTipText(std::u16string &text)
{
    std::u16string word;
    // The hover position is the last one recorded by mouseMoveEvent.
    if (!GetWordFromPoint(lastMouse, word) || word.empty())
        return false;
    return GetShaderEditorKernel().GetTips(IsOpenGL()).GetTipText(word, text);
}

void CLuShaderHLSLCodeEditor::OnAfterTextChanged(int offset, const std::u16string &text,
                                                 bool inserted)
{
    if (ILuApplication *app = getLuApp())
        app->SetModified(true);
    CLuShaderCodeControl::OnAfterTextChanged(offset, text, inserted);
    // Before InitCompletion there is no tab to update, and the parse flag already starts out as
    // true.
    if (codeFrame) {
        if (CLuShaderPageHLSL *page = codeFrame->GetPage())
            page->UpdateTabText();
        needsParse = true;
    }
}

void CLuShaderHLSLCodeEditor::OnSetCaret()
{
    if (codeFrame)
        codeFrame->UpdateCaretLine();
    // The whole text is fetched only while a tip is open, which keeps ordinary caret moves cheap.
    if (!tips.IsEmpty())
        Apply(tips.OnCaretMoved(GetWindowText(), GetCurOffset()));
    CLuShaderCodeControl::OnSetCaret();
}

bool CLuShaderHLSLCodeEditor::LookUpFunction(const std::u16string &name, std::u16string &title,
                                             std::vector<std::u16string> &parameters)
{
    // The built-in table is asked first, so an intrinsic wins over a function of the same name in
    // the text, and finding one needs no parse.
    if (const LuShaderTipEntry *entry = GetShaderEditorKernel().GetTips(IsOpenGL()).Find(name)) {
        title = entry->name;
        parameters = entry->parameters;
        return true;
    }
    if (needsParse)
        Reparse();
    const ILuUtilDeclParser::IFunction *function =
        parser ? parser->FindFunction(name.c_str()) : nullptr;
    if (!function)
        return false;
    title = LuStdString(function->GetName());
    parameters.clear();
    for (int i = 0; i < function->GetParameterCount(); ++i) {
        const ILuUtilDeclParser::IVariable *parameter = function->GetParameter(i);
        if (!parameter)
            continue;
        // Each entry is type, space, name: a parameter b of type float gives "float b". Without a
        // known type the entry starts with the space.
        std::u16string type = parameter->GetDataType()
                                  ? LuStdString(parameter->GetDataType()->GetName())
                                  : std::u16string();
        parameters.push_back(type + u" " + LuStdString(parameter->GetName()));
    }
    return true;
}

void CLuShaderHLSLCodeEditor::keyPressEvent(QKeyEvent *event)
{
    // The base class inserts the character first, so the text and caret offset read below already
    // include it.
    CLuShaderCodeControl::keyPressEvent(event);
    QString typed = event->text();
    // Keys are reduced to one character for the tip stack. Backspace, Escape and both Enter keys
    // get fixed codes whatever text the event carries. Keys without text, such as arrows or Shift,
    // leave 0 and are ignored here.
    char16_t c = 0;
    if (event->key() == Qt::Key_Backspace)
        c = 8;
    else if (event->key() == Qt::Key_Escape)
        c = LuShaderTipStack::kEscape;
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        c = LuShaderTipStack::kEnter;
    else if (typed.size() == 1)
        c = typed.at(0).unicode();
    if (c == 0)
        return;
    // The text is read only when a tip is open or may open; typing never parses.
    if (tips.IsEmpty() && c != u'(')
        return;
    // Hands the tip stack a way to find a function's parameters, so it needs no knowledge of the
    // parser or the intrinsic table.
    auto lookup = [this](const std::u16string &name, std::u16string &title,
                         std::vector<std::u16string> &parameters) {
        return LookUpFunction(name, title, parameters);
    };
    LuShaderTipAction action = tips.OnCharTyped(c, GetWindowText(), GetCurOffset(), lookup);
    Apply(action);
}

void CLuShaderHLSLCodeEditor::Apply(LuShaderTipAction action)
{
    // Caret and mouse events can come before InitCompletion has made the window.
    if (!tipWindow)
        return;
    switch (action) {
    case LU_TIP_SHOW:
        ShowTopTip(false);
        break;
    case LU_TIP_MOVE:
        ShowTopTip(true);
        break;
    case LU_TIP_HIDE:
        tipWindow->Hide();
        break;
    case LU_TIP_NONE:
        break;
    }
}

void CLuShaderHLSLCodeEditor::ShowTopTip(bool move)
{
    if (tips.IsEmpty()) {
        tipWindow->Hide();
        return;
    }
    const LuShaderTipRecord &top = tips.Top();
    QStringList parameters;
    for (const std::u16string &parameter : top.parameters)
        parameters << QString::fromStdU16String(parameter);
    QString title = QString::fromStdU16String(top.title);
    // Compared before SetTip replaces the old text. If the window shows "lerp(" with its
    // parameters and the top tip is still "lerp", only the highlight changes and the window stays
    // put; a hidden window, another function or a requested move places it anew.
    bool changed = tipWindow->isHidden() || move || title != tipWindow->Text().section(u'(', 0, 0);
    tipWindow->SetTip(title, parameters);
    tipWindow->SetHighlight(top.highlight);
    if (changed) {
        // One line below the caret.
        long pos = SendScintilla(SCI_GETCURRENTPOS);
        int x = static_cast<int>(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, pos));
        int y = static_cast<int>(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, pos));
        long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
        // The height of the caret's line is added to its top: with a top of 40 and a height of 16
        // the tip starts at 56, so it does not cover the line being typed. The coordinates belong
        // to the viewport, hence the mapping from there.
        int height =
            static_cast<int>(SendScintilla(SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
        tipWindow->SetPosition(viewport()->mapToGlobal(QPoint(x, y + height)));
    }
    tipWindow->Show();
}

void CLuShaderHLSLCodeEditor::mousePressEvent(QMouseEvent *event)
{
    // A click ends the tips before the base class handles it and can move the caret.
    Apply(tips.CloseAll());
    CLuShaderCodeControl::mousePressEvent(event);
}

void CLuShaderHLSLCodeEditor::mouseMoveEvent(QMouseEvent *event)
{
    lastMouse = event->position().toPoint();
    CLuShaderCodeControl::mouseMoveEvent(event);
}

void CLuShaderHLSLCodeEditor::EditPopupMenu(QMenu *menu)
{
    menu->addSeparator();
    QAction *save = menu->addAction(QStringLiteral("&Save..."));
    connect(save, &QAction::triggered, this, [this] { SaveCode(); });
    CLuShaderEditorCommonData *shared =
        codeFrame && codeFrame->GetPage() ? codeFrame->GetPage()->commonData : nullptr;
    if (shared && shared->IsDirectX()) {
        // Read once while the menu is built, so the action does what its label says.
        bool visible = shared->IsDisassemblyVisible();
        QAction *toggle = menu->addAction(visible ? QStringLiteral("Hide Disassembly code")
                                                  : QStringLiteral("Show Disassembly code"));
        connect(toggle, &QAction::triggered, this,
                [shared, visible] { shared->ShowDisassembly(!visible); });
    }
}

void CLuShaderHLSLCodeEditor::SaveCode()
{
    LuShader *shader = codeFrame ? codeFrame->GetShader() : nullptr;
    LuSaveShaderTextAs(LuShaderSaveKindOf(true, IsOpenGL(), shader && shader->IsPixelShader()),
                       [shader] {
                           // The node's code, not the control's: unsaved edits are not saved.
                           LuString<LuWChar> code = GetShaderEditorKernel().CopyShaderCode(shader);
                           return LuStdString(code);
                       });
}

LuString<LuWChar> CLuShaderHLSLCodeEditor::GetCodeTitle()
{
    LuShader *shader = codeFrame ? codeFrame->GetShader() : nullptr;
    return shader ? shader->GetNameChain() : LuString<LuWChar>();
}

bool CLuShaderHLSLCodeEditor::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        // Deleting a line arrives as a command message from the host, not as a key press; result 1
        // reports it as handled.
        if (message->Message() == LU_WM_COMMAND && message->WParam() == LU_CMD_DELETE_LINE) {
            DeleteCaretLine();
            message->SetResult(1);
            return true;
        }
    }
    return CLuShaderCodeControl::event(event);
}
