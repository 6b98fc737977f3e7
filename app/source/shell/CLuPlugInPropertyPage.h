// The preferences page of a plug-in: an empty page in which the plug-in creates its own settings
// window (ILuPlugIn::AddPropertyDlg). The page takes the size of that window and only ever grows;
// the sheet's OK and Cancel reach the window as the commands IDOK and IDCANCEL.
#pragma once

#include "CLuPropertyPage.h"

#include <QPointer>

class ILuPlugIn;

class CLuPlugInPropertyPage final : public CLuPropertyPage
{
    Q_OBJECT

public:
    // Creates the plug-in's window at once. A window that is not a child of the page (a
    // top-level window) is destroyed and the page stays empty.
    explicit CLuPlugInPropertyPage(ILuPlugIn *plugIn, QWidget *parent = nullptr);

    QWidget *GetPlugInWindow() const { return dialog; }
    bool OnApply() override;
    void OnCancel() override;

private:
    ILuPlugIn *plugIn;
    QPointer<QWidget> dialog;
};
