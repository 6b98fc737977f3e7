// The modeless find and replace dialog of the editor windows. At most one is open in the
// process; it is registered in the shared find state while it exists and deletes itself when
// closed, which clears that registration so another dialog can open.
#pragma once

#include <QDialog>
#include <QPointer>

class LuEditorWindow;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class LuEditorFindDialog final : public QDialog
{
    Q_OBJECT
public:
    // Shows the search text of the shared find state; replace adds the replacement field.
    LuEditorFindDialog(LuEditorWindow *editor, bool replace);
    ~LuEditorFindDialog() override;

    QLineEdit *FindEdit() const { return m_findEdit; }
    QLineEdit *ReplaceEdit() const { return m_replaceEdit; }
    QCheckBox *MatchCase() const { return m_matchCase; }
    QCheckBox *WholeWord() const { return m_wholeWord; }
    QRadioButton *Upwards() const { return m_up; }
    QPushButton *FindNextButton() const { return m_findNext; }
    QPushButton *ReplaceButton() const { return m_replace; }

private:
    // Copies the fields into the shared find state and returns the option bits.
    int StoreFields();
    void OnFindNext();
    void OnReplace();

    QPointer<LuEditorWindow> m_editor;
    QLineEdit *m_findEdit = nullptr;
    QLineEdit *m_replaceEdit = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QCheckBox *m_wholeWord = nullptr;
    QRadioButton *m_up = nullptr;
    QRadioButton *m_down = nullptr;
    QPushButton *m_findNext = nullptr;
    QPushButton *m_replace = nullptr;
};
