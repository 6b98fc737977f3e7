/*
 * Builds the preference controls, fills them from the application's record and hands the edited
 * record to the apply function. Exchange carries the data both ways: the constructor loads with
 * false, OnApply saves with true. A save starts from a freshly fetched record, so a value that
 * cannot be read from its control keeps what the application holds. The changed flag decides
 * whether a save does anything; user edits, a chosen folder and a confirm from inside a text field
 * set it, while loading leaves it alone.
 */
#include "CLuGeneralPropertyPage.h"

#include "ILuApplication.h"
#include "LuFormat.h"
#include "LuPath.h"
#include "LuUiServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The numeric fields show three digits after the point and read back what the user typed,
// independently of the locale; text that is no number keeps the value the field had.
void SetNumeric(QLineEdit *edit, float value)
{
    // The largest float needs 39 digits, a point, three decimals and perhaps a sign, 44 characters
    // in all, so 64 leaves room for the terminator.
    char16_t text[64];
    LuFormat(text, 64, u"%.3f", static_cast<double>(value));
    edit->setText(QString::fromUtf16(text));
}

float GetNumeric(QLineEdit *edit, float previous)
{
    bool ok = false;
    // toFloat reads the C locale's format: " 2.5 " gives 2.5 after trimming, while "1,5" or an
    // empty field fails and returns previous.
    float value = edit->text().trimmed().toFloat(&ok);
    return ok ? value : previous;
}

QLineEdit *NumericEdit(const char *id, QWidget *parent)
{
    QLineEdit *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setMaximumWidth(edit->fontMetrics().averageCharWidth() * 12);
    return edit;
}

// The field must hold at least 260 units: up to 259 of text and the terminator. Exchange passes
// only names that DirectoryText accepted, so the cut does not shorten them.
void CopyField(const std::u16string &text, char16_t *field)
{
    size_t count = std::min(text.size(), static_cast<size_t>(259));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count), field);
    field[count] = 0;
}

} // namespace

CLuGeneralPropertyPage::CLuGeneralPropertyPage(ILuApplication *app, ApplyFunction applyFunction,
                                               QWidget *parent)
    : CLuPropertyPage(parent)
    , application(app)
    , apply(std::move(applyFunction))
{
    setObjectName(QStringLiteral("CLuGeneralPropertyPage"));
    restoreDocking = new QCheckBox(QStringLiteral("Restore docking window settings"), this);
    restoreDocking->setObjectName(QStringLiteral("1026"));
    timeCycle = NumericEdit("1008", this);

    QGroupBox *refresh = new QGroupBox(QStringLiteral("Auto Refresh"), this);
    textureRefresh = new QCheckBox(QStringLiteral("Textures"), refresh);
    textureRefresh->setObjectName(QStringLiteral("1006"));
    texturePeriodLabel = new QLabel(QStringLiteral("Refresh period (sec):"), refresh);
    texturePeriodLabel->setObjectName(QStringLiteral("1010"));
    texturePeriod = NumericEdit("1007", refresh);
    modelRefresh = new QCheckBox(QStringLiteral("Models"), refresh);
    modelRefresh->setObjectName(QStringLiteral("1004"));
    modelPeriodLabel = new QLabel(QStringLiteral("Refresh period (sec):"), refresh);
    modelPeriodLabel->setObjectName(QStringLiteral("1009"));
    modelPeriod = NumericEdit("1005", refresh);
    QGridLayout *refreshLayout = new QGridLayout(refresh);
    refreshLayout->addWidget(textureRefresh, 0, 0);
    refreshLayout->addWidget(texturePeriodLabel, 0, 1);
    refreshLayout->addWidget(texturePeriod, 0, 2);
    refreshLayout->addWidget(modelRefresh, 1, 0);
    refreshLayout->addWidget(modelPeriodLabel, 1, 1);
    refreshLayout->addWidget(modelPeriod, 1, 2);
    // Column 3 holds no widget; it takes the spare width so that the three used columns stay
    // together.
    refreshLayout->setColumnStretch(3, 1);

    QGroupBox *folders = new QGroupBox(QStringLiteral("Default Directories"), this);
    textureDirectory = new QLineEdit(folders);
    textureDirectory->setObjectName(QStringLiteral("1011"));
    QPushButton *browseTextures = new QPushButton(QStringLiteral("Browse"), folders);
    browseTextures->setObjectName(QStringLiteral("1012"));
    modelDirectory = new QLineEdit(folders);
    modelDirectory->setObjectName(QStringLiteral("1013"));
    QPushButton *browseModels = new QPushButton(QStringLiteral("Browse"), folders);
    browseModels->setObjectName(QStringLiteral("1014"));
    QGridLayout *folderLayout = new QGridLayout(folders);
    folderLayout->addWidget(new QLabel(QStringLiteral("Textures:"), folders), 0, 0);
    folderLayout->addWidget(textureDirectory, 0, 1);
    folderLayout->addWidget(browseTextures, 0, 2);
    folderLayout->addWidget(new QLabel(QStringLiteral("Models:"), folders), 1, 0);
    folderLayout->addWidget(modelDirectory, 1, 1);
    folderLayout->addWidget(browseModels, 1, 2);

    orientation = new QComboBox(this);
    orientation->setObjectName(QStringLiteral("1024"));
    // The item data, not the position, is what the record stores. Exchange looks items up by it,
    // so they can be reordered here but their numbers must stay.
    orientation->addItem(QStringLiteral("LHS"), 0);
    orientation->addItem(QStringLiteral("RHS"), 1);
    origin = new QComboBox(this);
    origin->setObjectName(QStringLiteral("1025"));
    origin->addItem(QStringLiteral("Top Left"), 0);
    origin->addItem(QStringLiteral("Bottom Left"), 1);
    resetCamera = new QCheckBox(QStringLiteral("Reset Camera on Effect Change"), this);
    resetCamera->setObjectName(QStringLiteral("1016"));

    QGridLayout *top = new QGridLayout;
    top->addWidget(
        new QLabel(QStringLiteral("Cycle time for pre-defined 'time' variable (sec):"), this), 0,
        0);
    top->addWidget(timeCycle, 0, 1);
    top->setColumnStretch(2, 1);
    QGridLayout *conventions = new QGridLayout;
    conventions->addWidget(new QLabel(QStringLiteral("Default Model Orientation:"), this), 0, 0);
    conventions->addWidget(orientation, 0, 1);
    conventions->addWidget(new QLabel(QStringLiteral("Default Texture Origin"), this), 1, 0);
    conventions->addWidget(origin, 1, 1);
    conventions->setColumnStretch(2, 1);
    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->addWidget(restoreDocking);
    layout->addLayout(top);
    layout->addWidget(refresh);
    layout->addWidget(folders);
    layout->addLayout(conventions);
    layout->addWidget(resetCamera);
    layout->addStretch(1);
    // Wide enough for a folder name of some length (the page is 224 dialog units wide).
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);

    // Only the user's own changes count: loading the controls does not.
    for (QLineEdit *edit :
         {timeCycle, texturePeriod, modelPeriod, textureDirectory, modelDirectory})
        connect(edit, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
    for (QCheckBox *box : {textureRefresh, modelRefresh})
        connect(box, &QCheckBox::clicked, this, [this] {
            MarkChanged();
            UpdateEnabledStates();
        });
    for (QCheckBox *box : {restoreDocking, resetCamera})
        connect(box, &QCheckBox::clicked, this, [this] { MarkChanged(); });
    // The activated signal comes from the user and not from setCurrentIndex. It also fires when
    // the item already shown is picked again, which then counts as a change.
    for (QComboBox *list : {orientation, origin})
        connect(list, QOverload<int>::of(&QComboBox::activated), this, [this] { MarkChanged(); });
    connect(browseTextures, &QPushButton::clicked, this,
            [this] { Browse(textureDirectory, u"Please Select Default Texture Directory:"); });
    connect(browseModels, &QPushButton::clicked, this,
            [this] { Browse(modelDirectory, u"Please Select Default Model Directory:"); });

    Exchange(false);
    // setChecked emits no clicked signal, so the period fields have to be matched to the loaded
    // check boxes once by hand.
    UpdateEnabledStates();
}

// SetModified informs the base page, while changed is what Exchange tests. Nothing in this class
// resets the flag, so it stays set for the life of the page.
void CLuGeneralPropertyPage::MarkChanged()
{
    SetModified();
    changed = true;
}

// Disabling a period field keeps its text, and Exchange still saves it, so switching a refresh off
// does not lose its period.
void CLuGeneralPropertyPage::UpdateEnabledStates()
{
    bool textures = textureRefresh->isChecked();
    texturePeriodLabel->setEnabled(textures);
    texturePeriod->setEnabled(textures);
    bool models = modelRefresh->isChecked();
    modelPeriodLabel->setEnabled(models);
    modelPeriod->setEnabled(models);
}

bool CLuGeneralPropertyPage::DirectoryText(QLineEdit *edit, std::u16string &text)
{
    // The length is checked after the separator is added: a name of 259 characters that gains one
    // reaches 260 and is refused.
    text = LuPathAddSeparator(edit->text().toStdU16String());
    if (text.size() <= static_cast<size_t>(kMaxDirectory))
        return true;
    // At most 300 characters of the name are quoted, which together with the fixed text fits the
    // 512-unit buffer.
    char16_t message[512];
    LuFormat(message, 512, u"The folder name is longer than %d characters:\n%s", kMaxDirectory,
             text.substr(0, 300).c_str());
    LuGetUiServices()->MessageBox(message, u"Lumora", LU_MB_OK | LU_MB_ICONWARNING);
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

bool CLuGeneralPropertyPage::Exchange(bool save)
{
    LuGeneralPreferenceData record;
    // Without an application, loading counts as done and leaves the controls as they are, but
    // saving reports failure.
    if (!application)
        return !save;
    // The record is filled (with defaults where nothing is stored) even without a section.
    application->GetGeneralPreferences(&record);
    if (!save) {
        SetNumeric(timeCycle, record.timeCycle);
        SetNumeric(texturePeriod, record.textureRefreshPeriod);
        SetNumeric(modelPeriod, record.modelRefreshPeriod);
        textureRefresh->setChecked(record.textureRefresh != 0);
        modelRefresh->setChecked(record.modelRefresh != 0);
        resetCamera->setChecked(record.resetCameraOnEffectChange != 0);
        restoreDocking->setChecked(record.restoreDockingWindowSettings != 0);
        textureDirectory->setText(QString::fromUtf16(record.defaultTextureDirectory));
        modelDirectory->setText(QString::fromUtf16(record.defaultModelDirectory));
        // findData gives -1 for a stored value that is not in the list, which leaves the box with
        // no selection; the save below then keeps that stored value.
        orientation->setCurrentIndex(orientation->findData(record.modelOrientation));
        origin->setCurrentIndex(origin->findData(record.textureOrigin));
        return true;
    }
    // Success without calling apply: an unchanged page has nothing to write.
    if (!changed)
        return true;
    std::u16string textures, models;
    // Both names are checked before the record is touched. The second check is skipped when the
    // first fails, so the user gets one message at a time.
    if (!DirectoryText(textureDirectory, textures) || !DirectoryText(modelDirectory, models))
        return false;
    record.timeCycle = GetNumeric(timeCycle, record.timeCycle);
    record.textureRefreshPeriod = GetNumeric(texturePeriod, record.textureRefreshPeriod);
    record.modelRefreshPeriod = GetNumeric(modelPeriod, record.modelRefreshPeriod);
    record.textureRefresh = textureRefresh->isChecked() ? 1 : 0;
    record.modelRefresh = modelRefresh->isChecked() ? 1 : 0;
    record.resetCameraOnEffectChange = resetCamera->isChecked() ? 1 : 0;
    record.restoreDockingWindowSettings = restoreDocking->isChecked() ? 1 : 0;
    CopyField(textures, record.defaultTextureDirectory);
    CopyField(models, record.defaultModelDirectory);
    // With no selection, currentData is invalid and toInt would yield 0, silently replacing the
    // stored value with LHS; hence the index test.
    if (orientation->currentIndex() >= 0)
        record.modelOrientation = orientation->currentData().toInt();
    if (origin->currentIndex() >= 0)
        record.textureOrigin = origin->currentData().toInt();
    // Calling an empty std::function throws, so a page made without an apply function skips the
    // call and still reports success.
    if (apply)
        apply(record);
    return true;
}

// A confirm while one of the five text fields has the focus does not save: it marks the page
// changed, even if nothing was typed, commits the field and returns false. Saving takes a call
// made when the focus is elsewhere.
bool CLuGeneralPropertyPage::OnApply()
{
    QWidget *focus = QApplication::focusWidget();
    for (QLineEdit *edit :
         {textureDirectory, modelDirectory, texturePeriod, modelPeriod, timeCycle}) {
        if (focus == edit) {
            MarkChanged();
            CommitFocusedEdit(focus);
            return false;
        }
    }
    return Exchange(true);
}

void CLuGeneralPropertyPage::Browse(QLineEdit *edit, const char16_t *title)
{
    std::u16string start = edit->text().left(2048).toStdU16String();
    // The folder picker is given an absolute start: a relative entry is resolved against the
    // current directory.
    if (LuPathIsRelative(start))
        start = LuPathCanonicalize(LuPathCombine(LuPathGetCurrentDirectory(), start));
    std::u16string chosen;
    // A cancelled or empty choice leaves both the field and the changed flag as they were.
    if (!LuGetUiServices()->BrowseForFolder(title, start, chosen) || chosen.empty())
        return;
    edit->setText(QString::fromStdU16String(LuPathAddSeparator(chosen)));
    // setText does not emit textEdited, so the connection made in the constructor would miss this
    // change.
    MarkChanged();
}
