// The plug-in wizard's dialog: the kind of plug-in (combo box 1022, the six kinds in their
// order, the first selected) and its name (edit 1023), with OK and Cancel.
#pragma once

#include <QDialog>
#include <string>

class QComboBox;
class QLineEdit;

class CLuPlugInWizardDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit CLuPlugInWizardDialog(QWidget *parent);

    int GetKind() const { return kind; }
    const std::u16string &GetName() const { return name; }

    void accept() override;

private:
    QComboBox *kindList;
    QLineEdit *nameEdit;
    int kind = 0;
    std::u16string name;
};
