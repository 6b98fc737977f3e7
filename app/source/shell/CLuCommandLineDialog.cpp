/*
 * Lays out a fixed two-column table of command-line switches and their meanings above an OK
 * button; it displays text and does not parse arguments itself.
 */
#include "CLuCommandLineDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

CLuCommandLineDialog::CLuCommandLineDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Lumora Command Line Options"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // The loop below takes its length from this array, so a new switch needs just another pair
    // here.
    const char16_t *rows[][2] = {
        {u"/OPEN <filename>", u": Open a workspace at launch"},
        {u"/NOLOGO", u": No splash screen"},
        {u"/? or /HELP", u": Show this message"},
    };
    int row = 0;
    for (const auto &texts : rows) {
        grid->addWidget(new QLabel(QString::fromUtf16(texts[0]), this), row, 0);
        grid->addWidget(new QLabel(QString::fromUtf16(texts[1]), this), row, 1);
        ++row;
    }
    layout->addLayout(grid);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
