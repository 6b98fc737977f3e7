/*
 * Builds the preferences page in code, fills it from the shader editor kernel's settings and hands
 * the values back when the host's accept command reaches event(). Until then number and radio
 * edits live only in their controls, while the chosen font lives in a separate spec, because its
 * boxes are mere displays. A flag set by the font dialog decides whether that spec is written back
 * at all.
 */
#include "CLuShaderEditorPropertyDlg.h"

#include "CLuShaderEditorKernel.h"
#include "LuUiServices.h"
#include "LuWindowMessage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CLuShaderEditorPropertyDlg::CLuShaderEditorPropertyDlg(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CLuShaderEditorPropertyDlg"));
    QVBoxLayout *layout = new QVBoxLayout(this);

    QGroupBox *tabs = new QGroupBox(QStringLiteral("Tabs"), this);
    QGridLayout *tabGrid = new QGridLayout(tabs);
    tabSize = new QLineEdit(tabs);
    tabSize->setObjectName(QStringLiteral("TabSizeEdit"));
    // The validator has no range, so negative numbers pass. An empty box or a lone "-" can also be
    // left behind; toInt() then gives 0 in OnOK.
    tabSize->setValidator(new QIntValidator(tabSize));
    indentSize = new QLineEdit(tabs);
    indentSize->setObjectName(QStringLiteral("IndentSizeEdit"));
    indentSize->setValidator(new QIntValidator(indentSize));
    // Radio buttons with the same parent exclude each other, so this one and "Keep Tabs" form a
    // pair and OnOK needs to read only one of them.
    insertSpaces = new QRadioButton(QStringLiteral("Insert Spaces"), tabs);
    insertSpaces->setObjectName(QStringLiteral("InsertSpacesRadio"));
    keepTabs = new QRadioButton(QStringLiteral("Keep Tabs"), tabs);
    keepTabs->setObjectName(QStringLiteral("KeepTabsRadio"));
    tabGrid->addWidget(new QLabel(QStringLiteral("Tab Size"), tabs), 0, 0);
    tabGrid->addWidget(tabSize, 0, 1);
    tabGrid->addWidget(new QLabel(QStringLiteral("Indent Size"), tabs), 1, 0);
    tabGrid->addWidget(indentSize, 1, 1);
    tabGrid->addWidget(insertSpaces, 0, 2);
    tabGrid->addWidget(keepTabs, 1, 2);
    layout->addWidget(tabs);

    QGroupBox *fontBox = new QGroupBox(QStringLiteral("Font"), this);
    QGridLayout *fontGrid = new QGridLayout(fontBox);
    fontName = new QLineEdit(fontBox);
    fontName->setObjectName(QStringLiteral("FontNameEdit"));
    fontName->setReadOnly(true);
    QPushButton *select = new QPushButton(QStringLiteral("Select..."), fontBox);
    select->setObjectName(QStringLiteral("SelectFontButton"));
    fontSize = new QLineEdit(fontBox);
    fontSize->setObjectName(QStringLiteral("FontSizeEdit"));
    fontSize->setReadOnly(true);
    italic = new QCheckBox(QStringLiteral("Italic"), fontBox);
    // Disabled on purpose: italic and bold show the chosen font and change only through the font
    // dialog.
    italic->setEnabled(false);
    bold = new QCheckBox(QStringLiteral("Bold"), fontBox);
    bold->setEnabled(false);
    fontGrid->addWidget(new QLabel(QStringLiteral("Font"), fontBox), 0, 0);
    fontGrid->addWidget(fontName, 0, 1);
    fontGrid->addWidget(select, 0, 2);
    fontGrid->addWidget(new QLabel(QStringLiteral("Font Size"), fontBox), 1, 0);
    fontGrid->addWidget(fontSize, 1, 1);
    fontGrid->addWidget(italic, 2, 1);
    fontGrid->addWidget(bold, 2, 2);
    layout->addWidget(fontBox);
    layout->addStretch(1);
    connect(select, &QPushButton::clicked, this, [this] { OnSelectFont(); });
    // Must stay last, since it writes into the controls created above.
    OnInitDialog();
}

CLuShaderEditorPropertyDlg::~CLuShaderEditorPropertyDlg() = default;

void CLuShaderEditorPropertyDlg::OnInitDialog()
{
    CLuShaderEditorKernel &kernel = GetShaderEditorKernel();
    tabSize->setText(QString::number(kernel.GetTabSize()));
    indentSize->setText(QString::number(kernel.GetIndentSize()));
    insertSpaces->setChecked(kernel.GetUseSpacesForTabs());
    keepTabs->setChecked(!kernel.GetUseSpacesForTabs());
    // The spec below is the kernel's own font again, so nothing is left to write back.
    fontChanged = false;
    font = kernel.GetFontSpec();
    ShowFont();
}

void CLuShaderEditorPropertyDlg::ShowFont()
{
    fontName->setText(QString::fromStdU16String(font.faceName));
    italic->setChecked(font.italic);
    bold->setChecked(font.IsBold());
    // The spec stores a height, so the point size is worked out from the screen's pixels per inch.
    fontSize->setText(
        QString::number(font.PointSize(CLuShaderEditorKernel::ScreenPixelsPerInch())));
}

void CLuShaderEditorPropertyDlg::OnSelectFont()
{
    LuFontChoice choice;
    choice.faceName = font.faceName;
    choice.height = font.height;
    choice.italic = font.italic;
    choice.weight = font.weight;
    // On cancel the edited font and its flag stay as they were.
    if (!LuGetUiServices()->ChooseFont(choice))
        return;
    // Longer face names are cut to the limit of the spec; shorter ones pass whole.
    font.faceName = choice.faceName.substr(0, LuShaderFontSpec::kMaxFaceName);
    font.height = choice.height;
    font.italic = choice.italic;
    font.weight = choice.weight;
    fontChanged = true;
    ShowFont();
}

void CLuShaderEditorPropertyDlg::OnOK()
{
    CLuShaderEditorKernel &kernel = GetShaderEditorKernel();
    // Any signed number is accepted here; the kernel keeps widths of at least 1.
    kernel.SetTabSize(tabSize->text().toInt());
    kernel.SetIndentSize(indentSize->text().toInt());
    kernel.SetUseSpacesForTabs(insertSpaces->isChecked());
    // Without a choice in the font dialog the kernel's font is not set again.
    if (fontChanged)
        kernel.SetEditorFont(font);
}

bool CLuShaderEditorPropertyDlg::event(QEvent *event)
{
    // Only the accept command is consumed, with result 1 as the answer to the sender; any other
    // event goes on to QWidget.
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        if (message->Message() == LU_WM_COMMAND && message->WParam() == LU_IDOK) {
            OnOK();
            message->SetResult(1);
            return true;
        }
    }
    return QWidget::event(event);
}
