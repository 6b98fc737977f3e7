/*
 * Asks for a kind and a name and keeps both answers in plain members, which the caller reads once
 * the dialog has closed. The combo box rows are added in the order of LU_PLUGIN_WIZARD_KINDS, so a
 * row's index is the kind itself. The members change only on OK; Cancel leaves them as they were,
 * at first kind 0 and an empty name.
 */
#include "CLuPlugInWizardDialog.h"

#include "CLuPlugInWizardManager.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CLuPlugInWizardDialog::CLuPlugInWizardDialog(QWidget *parent)
    : QDialog(parent)
    , kindList(new QComboBox(this))
    , nameEdit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("PlugIn Wizard"));
    kindList->setObjectName(QStringLiteral("1022"));
    nameEdit->setObjectName(QStringLiteral("1023"));
    for (const LuPlugInWizardKind &entry : LU_PLUGIN_WIZARD_KINDS)
        kindList->addItem(QString::fromUtf16(entry.text));
    kindList->setCurrentIndex(0);

    QFormLayout *fields = new QFormLayout;
    fields->addRow(QStringLiteral("PlugIn Type"), kindList);
    fields->addRow(QStringLiteral("PlugIn Name"), nameEdit);
    QDialogButtonBox *buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    // About 271 x 99 dialog units: wide enough for a long name.
    setMinimumWidth(fontMetrics().averageCharWidth() * 68);
}

void CLuPlugInWizardDialog::accept()
{
    // currentIndex is -1 when no row is selected; kind then keeps its earlier value.
    int index = kindList->currentIndex();
    if (index >= 0 && index < LU_PLUGIN_WIZARD_KIND_COUNT)
        kind = index;
    name = nameEdit->text().toStdU16String();
    QDialog::accept();
}
