// The workspace editor's page in the host's preferences sheet: the four view flags.
#pragma once

#include <QWidget>

class CLuWorkspacePlugIn;
class QCheckBox;

class CLuWorkspaceEditorPropertiesDlg final : public QWidget
{
    Q_OBJECT
public:
    CLuWorkspaceEditorPropertiesDlg(CLuWorkspacePlugIn *plugIn, QWidget *parent);

    // The sheet's OK: saves the four flags and rebuilds the tree, keeping its states, so they
    // show at once.
    void OnOK();

protected:
    // The sheet's buttons arrive as LU_WM_COMMAND with LU_IDOK or LU_IDCANCEL.
    void customEvent(QEvent *event) override;

private:
    CLuWorkspacePlugIn *plugIn;
    QCheckBox *expandActive;      // 1000
    QCheckBox *textureThumbnails; // 1001
    QCheckBox *filePaths;         // 1002
    QCheckBox *extendedView;      // 1003
};
