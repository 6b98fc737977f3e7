/*
 * Makes the picker control a window by running the shared Setup with the dialog flag, then adding
 * a title, deletion on close and an Escape key. Because closing deletes it, the object must be
 * created with new.
 */
#include "CLuColorPickerDlg.h"

#include <QKeyEvent>

CLuColorPickerDlg::CLuColorPickerDlg() = default;

CLuColorPickerDlg::~CLuColorPickerDlg() = default;

bool CLuColorPickerDlg::Create(QWidget *parent, const char16_t *title, float *rgba,
                               uint32_t *packed, LuNode *node, const LuPlugInID *sender,
                               bool hsvMode, int)
{
    if (!Setup(parent, Qt::Dialog, rgba, packed, node, sender, hsvMode, true))
        return false;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title ? QString::fromStdU16String(title) : QStringLiteral("Color Picker"));
    return true;
}

void CLuColorPickerDlg::keyPressEvent(QKeyEvent *event)
{
    // Escape with a modifier goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    CLuColorPickerCtrl::keyPressEvent(event);
}
