// The base of the shader editor's code controls: a code control that lets the host's editor
// keys (Ctrl+Tab and Ctrl+L) through to the main frame, which sends them to the focused window
// as commands, instead of taking them as keys of its own.
#pragma once

#include "CLuShaderEditorKernel.h"

#include <QtCore/qobjectdefs.h>

// The editing component's headers use Qt's plain signals and slots keywords, which this library
// keeps off; they are lent for those headers only.
#if defined(QT_NO_KEYWORDS) && !defined(signals)
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include "LuMFCShaderEditorTextCtrl.h"
#undef signals
#undef slots
#else
#include "LuMFCShaderEditorTextCtrl.h"
#endif

class CLuShaderCodeControl : public LuMFCShaderEditorTextCtrl
{
    Q_OBJECT
    // The code as the user reads it (for tools that look at the window).
    Q_PROPERTY(QString text READ text)

public:
    explicit CLuShaderCodeControl(QWidget *parent = nullptr);
    ~CLuShaderCodeControl() override;

    // Deletes the caret's line with its line break.
    void DeleteCaretLine();
    // Colours the control for the syntax: its rule file, the kernel's keywords, and the
    // keyword holder's comment colour on the rule's comment blocks.
    void ApplySyntax(LuShaderSyntaxKind kind);
    // The kernel's tab, indent, spaces and font settings.
    void ApplySettings();

protected:
    bool event(QEvent *event) override;
};
