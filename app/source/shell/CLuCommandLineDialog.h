// The command-line options dialog that /? and /HELP show at start-up.
#pragma once

#include <QDialog>

class CLuCommandLineDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit CLuCommandLineDialog(QWidget *parent = nullptr);
};
