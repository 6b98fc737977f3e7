/*
 * Builds the four pages of the fur generator's sheet and moves values between their controls and
 * the one parameter set the sheet owns. The sheet calls LoadParameters on each page before showing
 * it, and later calls UpdateParameters on the pages that have been shown. The Effect page does not
 * wait for that: its check boxes, tiling edits and length edit write the parameters and the
 * effect's variables as the user changes them. The General page hands generating and pass setup to
 * the sheet, which reads the pages back first.
 */
#include "CLuFurGeneratorPages.h"

#include "CLuFurGeneratorPropertySheet.h"
#include "CLuSliderEdit.h"
#include "LuEffect.h"
#include "LuFurEffectSetup.h"
#include "LuMFCMessages.h"
#include "LuPath.h"
#include "LuUiServices.h"
#include "LuWindowMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The slider's length in pixels, as the editors set their slider edits up.
const int kSliderLength = 300;

QString Text(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

QLabel *Label(const char *text, QWidget *parent)
{
    return new QLabel(QString::fromLatin1(text), parent);
}

// A right-aligned slider edit with its control id.
CLuSliderEdit *SliderEdit(QWidget *parent, int id, const char *name)
{
    auto *edit = new CLuSliderEdit(parent);
    edit->SetDlgCtrlID(id);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// value in [min, max]; counts show whole numbers, everything without exponent notation.
void InitEdit(CLuSliderEdit *edit, QWidget *notify, float value, float min, float max, bool clamp,
              bool wholeNumbers)
{
    // One flag picks both the 0 or 3 passed here and the display type below, so a count cannot end
    // up with the settings of a fraction.
    edit->Init(notify, value, min, max, clamp, kSliderLength, wholeNumbers ? 0 : 3, false);
    edit->SetNumericDisplayType(wholeNumbers);
}

// A folder typed relative is taken from the program's folder, canonicalised.
std::u16string AbsoluteFolder(const std::u16string &text)
{
    // An empty text stays empty instead of turning into the program's folder, so a folder that was
    // not set can still be told apart. A relative entry such as "fur" becomes the fur folder under
    // the program's folder.
    if (text.empty() || LuPathIsAbsolute(text))
        return text;
    return LuPathCanonicalize(LuPathCombine(LuPathGetModuleDirectory(), text));
}

// Fills the list with the powers of two from 2 up to largest: 2048 gives eleven items and 64 gives
// six.
QComboBox *SizeCombo(QWidget *parent, const char *name, int largest)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    for (int size = 2; size <= largest; size *= 2)
        combo->addItem(QString::number(size));
    return combo;
}

// Selects the first item that begins with the value's decimal text, as the list's own prefix
// search does (nothing selected when none does).
void SelectSize(QComboBox *combo, int value)
{
    // The ascending order of the items matters to the prefix search: 2 finds "2" before it could
    // reach "256" or "2048". For 300 no item matches, findText returns -1, and that index clears
    // the selection.
    combo->setCurrentIndex(combo->findText(QString::number(value), Qt::MatchStartsWith));
}

// The selected item's number; 0 when nothing is selected.
int ReadSize(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentText().toInt();
}

} // namespace

// The page starts without a Qt parent. The sheet's Create adds it to the tab widget, which takes
// ownership and deletes it together with the sheet.
CLuFurGeneratorPage::CLuFurGeneratorPage(CLuFurGeneratorPropertySheet *owner)
    : sheet(owner)
{}

void CLuFurGeneratorPage::showEvent(QShowEvent *event)
{
    // Set on the first show and not cleared again. The first tab is shown together with the sheet,
    // the others when the user selects them, so ReadPages skips the tabs that were not visited.
    opened = true;
    QWidget::showEvent(event);
}

// --- General ---

CLuFurGeneratorGeneralPage::CLuFurGeneratorGeneralPage(CLuFurGeneratorPropertySheet *owner)
    : CLuFurGeneratorPage(owner)
{
    setObjectName(QStringLiteral("GeneralPage"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(Label("Texture Output Directory", this), 0, 0);
    auto *browse = new QPushButton(QStringLiteral("Browse..."), this);
    browse->setObjectName(QStringLiteral("BrowseButton"));
    layout->addWidget(browse, 0, 1, Qt::AlignRight);
    directory = new QLineEdit(this);
    directory->setObjectName(QStringLiteral("DirectoryEdit"));
    // The same limit is applied again when UpdateParameters reads the text.
    directory->setMaxLength(2048);
    layout->addWidget(directory, 1, 0, 1, 2);
    layout->addWidget(Label("Fur Texture Filename Prefix", this), 2, 0, 1, 2);
    prefix = new QLineEdit(this);
    prefix->setObjectName(QStringLiteral("PrefixEdit"));
    prefix->setMaxLength(2048);
    layout->addWidget(prefix, 3, 0, 1, 2);
    auto *generate = new QPushButton(QStringLiteral("Generate Fur Textures"), this);
    generate->setObjectName(QStringLiteral("GenerateButton"));
    auto *setup = new QPushButton(QStringLiteral("Setup Render Passes"), this);
    setup->setObjectName(QStringLiteral("SetupButton"));
    layout->addWidget(generate, 4, 0);
    layout->addWidget(setup, 4, 1);
    layout->addWidget(Label("Fur Generator Messages:", this), 5, 0, 1, 2);
    messages = new QPlainTextEdit(this);
    messages->setObjectName(QStringLiteral("MessagesEdit"));
    messages->setReadOnly(true);
    layout->addWidget(messages, 6, 0, 1, 2);
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("ProgressBar"));
    // SetProgress passes its position on unscaled, so positions must be on this 0 to 100 scale;
    // QProgressBar ignores a value outside its range.
    progress->setRange(0, 100);
    progress->setValue(0);
    layout->addWidget(progress, 7, 0, 1, 2);
    // The message box takes all spare height when the sheet grows; the other rows keep theirs.
    layout->setRowStretch(6, 1);

    // Generating goes straight to the sheet, while pass setup first runs this page's own method,
    // which asks the user to confirm.
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    connect(generate, &QPushButton::clicked, this, [this] { sheet->GenerateFurTextures(); });
    connect(setup, &QPushButton::clicked, this, [this] { SetupRenderPasses(); });
}

void CLuFurGeneratorGeneralPage::LoadParameters()
{
    directory->setText(Text(sheet->parameters.directory));
    prefix->setText(Text(sheet->parameters.prefix));
}

void CLuFurGeneratorGeneralPage::UpdateParameters()
{
    // The 2048 limit applies to the typed text, before the program's folder is put in front, so
    // the resulting path can be longer. The edit keeps showing what was typed; only the parameter
    // becomes absolute.
    sheet->parameters.directory = AbsoluteFolder(directory->text().left(2048).toStdU16String());
    sheet->parameters.prefix = prefix->text().left(2048).toStdU16String();
}

void CLuFurGeneratorGeneralPage::Browse()
{
    // The dialog starts in the typed folder, made absolute the same way as when it is read back. A
    // choice changes just the edit, and the parameter follows at the next UpdateParameters. When
    // the dialog reports no choice, the text stays as it was.
    std::u16string chosen;
    if (LuGetUiServices()->BrowseForFolder(u"Please Select Fur Texture Directory:",
                                           AbsoluteFolder(directory->text().toStdU16String()),
                                           chosen))
        directory->setText(Text(LuPathAddSeparator(chosen)));
}

void CLuFurGeneratorGeneralPage::SetupRenderPasses()
{
    // Any answer other than Yes leaves the effect untouched, because the sheet's method is then
    // not called.
    if (LuGetUiServices()->MessageBox(u"Note: The generated effect will completely overwrite the "
                                      u"existing effect.\n\nDo you wish to continue?",
                                      u"Lumora", LU_MB_YESNO | LU_MB_ICONQUESTION) == LU_IDYES)
        sheet->SetupRenderPasses();
}

// --- Effect Properties ---

CLuFurGeneratorEffectPage::CLuFurGeneratorEffectPage(CLuFurGeneratorPropertySheet *owner)
    : CLuFurGeneratorPage(owner)
{
    setObjectName(QStringLiteral("EffectPage"));
    auto *layout = new QVBoxLayout(this);
    auto *setup = new QGroupBox(QStringLiteral("Fur Shader Effect Setup"), this);
    auto *setupGrid = new QGridLayout(setup);
    setupGrid->addWidget(Label("Number of Shells:", setup), 0, 0);
    // The event handler has no case for this id, so a new shell count does not reach the effect at
    // once. It is read by UpdateParameters and used when the passes are set up.
    shells = SliderEdit(setup, 1027, "ShellsEdit");
    setupGrid->addWidget(shells, 0, 1);
    layout->addWidget(setup);

    auto *interactive = new QGroupBox(QStringLiteral("Interactive Fur Properties"), this);
    auto *grid = new QGridLayout(interactive);
    anisotropic = new QCheckBox(QStringLiteral("Anisotropic Lighting"), interactive);
    anisotropic->setObjectName(QStringLiteral("AnisotropicCheck"));
    colorSourcing = new QCheckBox(QStringLiteral("Color Sourcing"), interactive);
    colorSourcing->setObjectName(QStringLiteral("ColorSourcingCheck"));
    furThinning = new QCheckBox(QStringLiteral("Fur Thinning"), interactive);
    furThinning->setObjectName(QStringLiteral("FurThinningCheck"));
    grid->addWidget(anisotropic, 0, 0, 1, 2);
    grid->addWidget(colorSourcing, 1, 0, 1, 2);
    grid->addWidget(furThinning, 2, 0, 1, 2);
    // The event handler recognises these four edits by their ids, so an id changed here must be
    // changed there too.
    tilingU = SliderEdit(interactive, 1033, "TilingUEdit");
    tilingV = SliderEdit(interactive, 1034, "TilingVEdit");
    finTiling = SliderEdit(interactive, 1043, "FinTilingEdit");
    furLength = SliderEdit(interactive, 1044, "FurLengthEdit");
    const struct
    {
        const char *label;
        CLuSliderEdit *edit;
    } rows[] = {{"Shell Tiling Factor U:", tilingU},
                {"Shell Tiling Factor V:", tilingV},
                {"Fin Tiling Factor:", finTiling},
                {"Fur Length:", furLength}};
    // The check boxes take rows 0 to 2, so the edits fill rows 3 to 6.
    int row = 3;
    for (const auto &r : rows) {
        grid->addWidget(Label(r.label, interactive), row, 0);
        grid->addWidget(r.edit, row++, 1);
    }
    layout->addWidget(interactive);
    layout->addStretch(1);

    // The clicked signal fires for the user's clicks but not for setChecked, so filling the page
    // in LoadParameters does not write these flags into the effect.
    connect(anisotropic, &QCheckBox::clicked, this,
            [this](bool checked) { FlagClicked(u"bAnisotropic", checked); });
    connect(colorSourcing, &QCheckBox::clicked, this,
            [this](bool checked) { FlagClicked(u"bColorSourcing", checked); });
    connect(furThinning, &QCheckBox::clicked, this,
            [this](bool checked) { FlagClicked(u"bFurThinning", checked); });
}

void CLuFurGeneratorEffectPage::LoadParameters()
{
    const LuFurParameters &p = sheet->parameters;
    // This is the page's own flag, separate from the private one in the base class that WasOpened
    // returns. While it is false, the event handler ignores tiling changes. It reads all three
    // tiling edits together, so a change message from the first would otherwise overwrite the
    // other two stored factors with edits that are not filled yet.
    opened = false;
    // The shell count is clamped to the allowed range; the tiling factors and the length below are
    // set up without clamping.
    InitEdit(shells, this, static_cast<float>(p.shellPasses),
             static_cast<float>(LU_FUR_MIN_SHELL_PASSES),
             static_cast<float>(LU_FUR_MAX_SHELL_PASSES), true, true);
    anisotropic->setChecked(p.anisotropic);
    colorSourcing->setChecked(p.colorSourcing);
    // Fur thinning is not kept with the parameters: it starts unchecked.
    furThinning->setChecked(false);
    // Keeps the sheet's copy in step with the box, since setChecked does not run FlagClicked.
    sheet->furThinning = false;
    InitEdit(tilingU, this, p.scaling[0], 1, 16, false, false);
    InitEdit(tilingV, this, p.scaling[1], 1, 16, false, false);
    InitEdit(finTiling, this, p.scaling[2], 1, 16, false, false);
    InitEdit(furLength, this, p.furLength, 0.01f, 10, false, false);
    // From here on, a tiling change by the user goes through to the effect.
    opened = true;
}

void CLuFurGeneratorEffectPage::UpdateParameters()
{
    LuFurParameters &p = sheet->parameters;
    // Adding a half before the cast rounds to the nearest whole number: 19.9999 gives 20, where
    // the bare cast would give 19. Fur thinning is not read here, because FlagClicked keeps it on
    // the sheet.
    p.shellPasses = static_cast<int>(shells->GetNumericValue() + 0.5f);
    p.furLength = furLength->GetNumericValue();
    p.colorSourcing = colorSourcing->isChecked();
    p.anisotropic = anisotropic->isChecked();
    // The order U, V, fin is fixed: loading, the event handler and this method must all use the
    // same indices.
    p.scaling[0] = tilingU->GetNumericValue();
    p.scaling[1] = tilingV->GetNumericValue();
    p.scaling[2] = finTiling->GetNumericValue();
}

void CLuFurGeneratorEffectPage::FlagClicked(const char16_t *variable, bool checked)
{
    // The variable's name does two jobs: it picks the field to update and names the variable to
    // set in the effect. Any name other than the first two lands in the sheet's furThinning, so a
    // new check box needs its own branch.
    LuFurParameters &p = sheet->parameters;
    if (std::u16string(variable) == u"bAnisotropic")
        p.anisotropic = checked;
    else if (std::u16string(variable) == u"bColorSourcing")
        p.colorSourcing = checked;
    else
        sheet->furThinning = checked;
    LuFurSetEffectFlag(sheet->GetEffect(), variable, checked, sheet->GetOwner());
}

bool CLuFurGeneratorEffectPage::event(QEvent *event)
{
    // The slider edits report changes as command messages whose WParam holds both the control id
    // and the notification code. Anything that is not a change notification goes on to QWidget,
    // which the page needs for its normal painting and input.
    LuMessageEvent *message = LuMessageEvent::FromEvent(event);
    if (!message || message->Message() != LU_WM_COMMAND ||
        LuMFCCommandCode(message->WParam()) != LU_MFC_EN_CHANGE)
        return QWidget::event(event);
    LuFurParameters &p = sheet->parameters;
    const int id = LuMFCCommandId(message->WParam());
    // A change to any one of the three edits reads them all, because the effect's scaling is set
    // from the whole array.
    if (opened && (id == 1033 || id == 1034 || id == 1043)) {
        p.scaling[0] = tilingU->GetNumericValue();
        p.scaling[1] = tilingV->GetNumericValue();
        p.scaling[2] = finTiling->GetNumericValue();
        LuFurSetEffectScaling(sheet->GetEffect(), p.scaling, sheet->GetOwner());
    } else if (id == 1044) {
        p.furLength = furLength->GetNumericValue();
        LuFurSetEffectLength(sheet->GetEffect(), p.furLength, sheet->GetOwner());
    }
    // Change notifications from other ids, such as the shell count, are also answered as handled,
    // though nothing is done for them here.
    message->SetResult(1);
    return true;
}

// --- Shells and Fins ---

CLuFurGeneratorShellsAndFinsPage::CLuFurGeneratorShellsAndFinsPage(
    CLuFurGeneratorPropertySheet *owner)
    : CLuFurGeneratorPage(owner)
{
    setObjectName(QStringLiteral("ShellsAndFinsPage"));
    auto *layout = new QVBoxLayout(this);
    auto *shell = new QGroupBox(QStringLiteral("Fur Shell Texture"), this);
    auto *shellGrid = new QGridLayout(shell);
    hairs = SliderEdit(shell, 1011, "HairsEdit");
    width = SizeCombo(shell, "WidthCombo", 2048);
    height = SizeCombo(shell, "HeightCombo", 2048);
    // Depth stops at 64, while the width and height lists go up to 2048.
    depth = SizeCombo(shell, "DepthCombo", 64);
    const struct
    {
        const char *label;
        QWidget *control;
    } shellRows[] = {{"Number of Hairs:", hairs},
                     {"Shell Texture Width:", width},
                     {"Shell Texture Height:", height},
                     {"Shell Texture Depth:", depth}};
    int row = 0;
    for (const auto &r : shellRows) {
        shellGrid->addWidget(Label(r.label, shell), row, 0);
        shellGrid->addWidget(r.control, row++, 1);
    }
    layout->addWidget(shell);
    auto *fin = new QGroupBox(QStringLiteral("Fur Fin Texture"), this);
    auto *finGrid = new QGridLayout(fin);
    finHairs = SliderEdit(fin, 1020, "FinHairsEdit");
    finWidth = SizeCombo(fin, "FinWidthCombo", 2048);
    finHeight = SizeCombo(fin, "FinHeightCombo", 2048);
    const struct
    {
        const char *label;
        QWidget *control;
    } finRows[] = {{"Number of Hairs:", finHairs},
                   {"Fin Texture Width:", finWidth},
                   {"Fin Texture Height:", finHeight}};
    // The fin group has a grid of its own, so its rows count from 0 again.
    row = 0;
    for (const auto &r : finRows) {
        finGrid->addWidget(Label(r.label, fin), row, 0);
        finGrid->addWidget(r.control, row++, 1);
    }
    layout->addWidget(fin);
    layout->addStretch(1);
}

void CLuFurGeneratorShellsAndFinsPage::LoadParameters()
{
    const LuFurSynthesisSettings &s = sheet->parameters.synthesis;
    // Both counts are clamped, to 20000 hairs for the shell texture and 100 for the fin texture.
    InitEdit(hairs, this, static_cast<float>(s.hairs), 0, 20000, true, true);
    InitEdit(finHairs, this, static_cast<float>(s.finHairs), 0, 100, true, true);
    // A stored size without a matching item leaves its list empty, and ReadSize would then return
    // 0 for it.
    SelectSize(width, s.width);
    SelectSize(height, s.height);
    SelectSize(depth, s.depth);
    SelectSize(finWidth, s.finWidth);
    SelectSize(finHeight, s.finHeight);
}

void CLuFurGeneratorShellsAndFinsPage::UpdateParameters()
{
    LuFurSynthesisSettings &s = sheet->parameters.synthesis;
    s.hairs = static_cast<int>(hairs->GetNumericValue());
    s.finHairs = static_cast<int>(finHairs->GetNumericValue());
    s.width = ReadSize(width);
    s.height = ReadSize(height);
    s.depth = ReadSize(depth);
    s.finWidth = ReadSize(finWidth);
    s.finHeight = ReadSize(finHeight);
}

// --- Fur Properties ---

CLuFurGeneratorFurPropertiesPage::CLuFurGeneratorFurPropertiesPage(
    CLuFurGeneratorPropertySheet *owner)
    : CLuFurGeneratorPage(owner)
{
    setObjectName(QStringLiteral("FurPropertiesPage"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(Label("Mean", this), 0, 1, Qt::AlignCenter);
    layout->addWidget(Label("Std. Deviation", this), 0, 2, Qt::AlignCenter);
    const char *rows[] = {"Start Diam:",  "End Diam:",  "Length:",     "X Direction:",
                          "Y Direction:", "Curliness:", "Curl Radius:"};
    // The ids run in the order of the edits and skip 1020, which the fin hair count on the Shells
    // and Fins page uses.
    const int ids[14] = {1012, 1013, 1014, 1015, 1016, 1017, 1018,
                         1019, 1021, 1022, 1023, 1024, 1025, 1026};
    for (int row = 0; row < 7; ++row) {
        layout->addWidget(Label(rows[row], this), row + 1, 0);
        for (int column = 0; column < 2; ++column) {
            // Means get even indices and deviations odd ones. The deviation of "Y Direction:" is
            // row 4, column 1, so index 9 and id 1022. LoadParameters and UpdateParameters rely on
            // this numbering.
            const int index = row * 2 + column;
            // The string must be a named local so that its characters outlive the call below;
            // SliderEdit copies them into a QString.
            const std::string name = "StatEdit" + std::to_string(ids[index]);
            edits[index] = SliderEdit(this, ids[index], name.c_str());
            layout->addWidget(edits[index], row + 1, column + 1);
        }
    }
    holeFilling = new QCheckBox(QStringLiteral("Enable Hole Filling"), this);
    holeFilling->setObjectName(QStringLiteral("HoleFillingCheck"));
    // Row 0 holds the column titles and rows 1 to 7 the statistics, which makes 8 the first free
    // row.
    layout->addWidget(holeFilling, 8, 0, 1, 3);
    layout->setRowStretch(9, 1);
}

void CLuFurGeneratorFurPropertiesPage::LoadParameters()
{
    const LuFurSynthesisSettings &s = sheet->parameters.synthesis;
    // The order must match the edits' indices, mean before deviation for each row, and the pointer
    // table in UpdateParameters must list the same fields in the same order.
    const float values[14] = {
        s.startDiamMean, s.startDiamStdDev, s.endDiamMean,       s.endDiamStdDev,      s.lengthMean,
        s.lengthStdDev,  s.dirXMean,        s.dirXStdDev,        s.dirYMean,           s.dirYStdDev,
        s.curlMean,      s.curlStdDev,      s.endCurlRadiusMean, s.endCurlRadiusStdDev};
    // Ranges by row: diameters and length 0 to 1, directions -2 to 2, curl 0 to 4, radius 0 to 8.
    const float ranges[7][2] = {{0, 1}, {0, 1}, {0, 1}, {-2, 2}, {-2, 2}, {0, 4}, {0, 8}};
    // Halving the index gives the row, so a mean and its deviation share one range: 8 and 9 both
    // give row 4, from -2 to 2, and 12 and 13 give row 6, from 0 to 8.
    for (int i = 0; i < 14; ++i)
        InitEdit(edits[i], this, values[i], ranges[i / 2][0], ranges[i / 2][1], false, false);
    // The setting is a number, and only 1 checks the box. Any other value shows unchecked and
    // becomes 0 when the page is read back.
    holeFilling->setChecked(s.holeFilling == 1);
}

void CLuFurGeneratorFurPropertiesPage::UpdateParameters()
{
    LuFurSynthesisSettings &s = sheet->parameters.synthesis;
    // Pointers to the fields let one loop write all fourteen values. Entry 9 is dirYStdDev, just
    // as in the table that LoadParameters fills the edits from.
    float *targets[14] = {&s.startDiamMean,     &s.startDiamStdDev,    &s.endDiamMean,
                          &s.endDiamStdDev,     &s.lengthMean,         &s.lengthStdDev,
                          &s.dirXMean,          &s.dirXStdDev,         &s.dirYMean,
                          &s.dirYStdDev,        &s.curlMean,           &s.curlStdDev,
                          &s.endCurlRadiusMean, &s.endCurlRadiusStdDev};
    for (int i = 0; i < 14; ++i)
        *targets[i] = edits[i]->GetNumericValue();
    s.holeFilling = holeFilling->isChecked() ? 1 : 0;
}
