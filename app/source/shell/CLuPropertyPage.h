// A page of the preferences sheet. The sheet asks every page to apply when the user confirms; a
// page may refuse once (the sheet then stays open), for example to let the focused edit commit
// its text first.
#pragma once

#include <QWidget>

class CLuPropertyPage : public QWidget
{
public:
    explicit CLuPropertyPage(QWidget *parent = nullptr)
        : QWidget(parent)
    {}

    // The user confirmed: true to accept, false to keep the sheet open.
    virtual bool OnApply() = 0;
    // The user cancelled.
    virtual void OnCancel() {}
    // The sheet's OK button, where a page moves the focus to make an edit commit.
    void SetOkButton(QWidget *button) { okButton = button; }
    // Set by a page whose data the user changed.
    bool IsModified() const { return modified; }

protected:
    void SetModified() { modified = true; }
    // Moves the focus to the OK button and back, so the focused control commits its edit.
    void CommitFocusedEdit(QWidget *focus)
    {
        if (okButton)
            okButton->setFocus(Qt::OtherFocusReason);
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
    }

private:
    QWidget *okButton = nullptr;
    bool modified = false;
};
