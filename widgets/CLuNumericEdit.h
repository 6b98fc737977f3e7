// An edit box holding one float. It shows the number with the model's settings (decimals,
// exponent notation, whole numbers), reads what the user types, and tells its parent about
// every edit the user makes with a command message carrying EN_CHANGE and its control id.
// Numbers set by the program send nothing. Leaving the box (or Enter) shows the value again
// in the box's own format.
#pragma once

#include "LuNumericEditModel.h"

#include <QLineEdit>

class CLuNumericEdit : public QLineEdit
{
public:
    explicit CLuNumericEdit(QWidget *parent = nullptr);
    ~CLuNumericEdit() override;

    // value, the number of decimals shown and whether exponent notation may be used.
    void Init(float value, int digits, bool scientific);
    // Shows a value.
    void SetNumericValue(float value);
    // The number the user typed (the last one that read as a number), or the value set.
    float GetNumericValue() const { return m_model.GetValue(); }
    // True: whole numbers.
    void SetNumericDisplayType(bool integer);
    void SetScientificDisplay(bool scientific);

    // The id the command messages carry (the dialog's control id).
    void SetDlgCtrlID(int id) { m_id = id; }
    int GetDlgCtrlID() const { return m_id; }

    const LuNumericEditModel &Model() const { return m_model; }

protected:
    // Shows the model's value (keeping the box's own text while it reads as the same number,
    // so that typing is not disturbed).
    void ShowValue(bool force);
    // The user's text changed: the model reads it; true when the number changed.
    virtual void OnUserText(bool numberChanged);
    // Sends the parent its command message with EN_CHANGE.
    void NotifyChange();

    bool event(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    LuNumericEditModel m_model;

private:
    int m_id = 0;
};
