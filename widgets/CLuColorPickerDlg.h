// The colour picker as a window of its own: modeless, owned by its parent (it stays above it
// and goes with it), titled by the caller, and deleted when it is closed, so the caller keeps
// only its window (a QPointer) to find it again. It edits and announces like the picker control
// (CLuColorPickerCtrl): after each change the parent gets LU_WIN_MSG_COLOR_CHANGED (9133) with
// the dialog's window as wParam.
#pragma once

#include "CLuColorPickerCtrl.h"

class CLuColorPickerDlg : public CLuColorPickerCtrl
{
public:
    CLuColorPickerDlg();
    ~CLuColorPickerDlg() override;

    // parent: the owner that gets 9133; title: the window title (null: "Color Picker"); rgba,
    // packed, node, sender and hsvMode as for CLuColorPickerCtrl::Create; reserved is kept for
    // the callers' form and has no effect. The window is made but not shown. False for a null
    // parent or a second creation.
    bool Create(QWidget *parent, const char16_t *title, float *rgba, uint32_t *packed, LuNode *node,
                const LuPlugInID *sender, bool hsvMode, int reserved);

protected:
    // Escape closes the window (it has no buttons); the colour chosen so far stays, as every
    // change already went to its owner.
    void keyPressEvent(QKeyEvent *event) override;
};
