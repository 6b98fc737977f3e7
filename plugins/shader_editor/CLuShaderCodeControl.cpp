/*
 * Adds key handling, line deletion and kernel-driven setup to the text control. ApplySyntax and
 * ApplySettings both read from the shared shader editor kernel and push the values into the
 * control, so they have to be called again when the kernel's values change.
 */
#include "CLuShaderCodeControl.h"

#include "LuMFCShaderColorBlock.h"
#include "LuMFCShaderSyntaxParser.h"

#include <QKeyEvent>
#include <Qsci/qsciscintillabase.h>

CLuShaderCodeControl::CLuShaderCodeControl(QWidget *parent)
    : LuMFCShaderEditorTextCtrl(parent)
{}

CLuShaderCodeControl::~CLuShaderCodeControl() = default;

bool CLuShaderCodeControl::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        QKeyEvent *key = static_cast<QKeyEvent *>(event);
        // The keypad bit is masked out, and Ctrl must then be the only modifier: Ctrl+Shift+Tab
        // still goes to the base class. Returning here keeps the base class from accepting the
        // override and claiming the key.
        bool control = (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
        if (control && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_L)) {
            // Not ours: the main frame's shortcut runs.
            event->ignore();
            return true;
        }
    }
    return LuMFCShaderEditorTextCtrl::event(event);
}

void CLuShaderCodeControl::DeleteCaretLine()
{
    long line = SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS));
    long lines = SendScintilla(SCI_GETLINECOUNT);
    long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // The last line has no following line, so its end is the end of the text and the break before
    // it stays. If that line is empty, start equals end and nothing is deleted.
    long end = line + 1 < lines
                   ? SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1))
                   : SendScintilla(SCI_GETLENGTH);
    if (end <= start)
        return;
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), end);
    SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(start), end - start);
}

void CLuShaderCodeControl::ApplySyntax(LuShaderSyntaxKind kind)
{
    CLuShaderEditorKernel &kernel = GetShaderEditorKernel();
    const LuMFCShaderSyntaxParser *parser = kernel.GetSyntaxParser(kind);
    LoadParsingRule(kernel.GetParsingRuleFile(kind).c_str());
    LoadKeywords(parser);
    // The comment colour is set after the rule file is loaded, so that it lands on the blocks of
    // the new rule.
    for (LuMFCShaderColorBlock *block : GetBlcokList())
        if (block->GetOpenText() == u"//" || block->GetOpenText() == u"/*")
            block->SetColor(parser->GetCommentColor());
}

void CLuShaderCodeControl::ApplySettings()
{
    CLuShaderEditorKernel &kernel = GetShaderEditorKernel();
    SetTabSize(kernel.GetTabSize());
    UseSpaceForTabs(kernel.GetUseSpacesForTabs());
    SetIndentSize(kernel.GetIndentSize());
    SetActiveFont(kernel.GetEditorFont());
}
