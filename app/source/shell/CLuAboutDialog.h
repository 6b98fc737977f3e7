// The About box (dialog 108): the program's icon, its name and version (control 1003) and an
// OK button, centred on the screen.
#pragma once

#include <QDialog>

class QIcon;

class CLuAboutDialog final : public QDialog
{
    Q_OBJECT

public:
    // icon may be null.
    CLuAboutDialog(QWidget *parent, const QIcon *icon);

    // "Lumora Version 1.6": the text of control 1003.
    static QString VersionText();
};
