/*
 * Builds the find or replace window from Qt widgets and turns its buttons into searches in one
 * editor. Each search button first runs StoreFields, which writes the texts and option bits to the
 * process-wide find state, and then calls the editor's model with that state. The texts outlive
 * the dialog there, so the next one opens with them. After construction, whether m_replaceEdit
 * exists tells the two modes apart. The editor is held through a QPointer and tested before each
 * search, because it can be destroyed first.
 */
#include "LuEditorFindDialog.h"

#include "LuEditorWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Cuts the text at 1023 units, which leaves the last of the 1024 places for the terminator. Units
// behind the terminator keep their old content, so the buffer has to be read as a zero-terminated
// string.
void CopyToBuffer(LuWChar (&buffer)[1024], const QString &text)
{
    const int length = std::min<int>(static_cast<int>(text.size()), 1023);
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    std::copy(units, units + length, buffer);
    buffer[length] = u'\0';
}

} // namespace

LuEditorFindDialog::LuEditorFindDialog(LuEditorWindow *editor, bool replace)
    : QDialog(editor, Qt::Dialog)
    , m_editor(editor)
{
    // Closing deletes the object, so it has to be created with new, and a plain pointer to it is
    // invalid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    const LuEditorFindState &find = LuEditorGetFindState();

    auto *fields = new QGridLayout;
    m_findEdit = new QLineEdit(QString::fromUtf16(find.findWhat));
    m_findEdit->setMaxLength(1023);
    auto *findLabel = new QLabel(QStringLiteral("Fi&nd what:"));
    findLabel->setBuddy(m_findEdit);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(m_findEdit, 0, 1);
    if (replace) {
        m_replaceEdit = new QLineEdit(QString::fromUtf16(find.replaceWith));
        m_replaceEdit->setMaxLength(1023);
        auto *replaceLabel = new QLabel(QStringLiteral("Re&place with:"));
        replaceLabel->setBuddy(m_replaceEdit);
        fields->addWidget(replaceLabel, 1, 0);
        fields->addWidget(m_replaceEdit, 1, 1);
    }

    m_wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"));
    m_matchCase = new QCheckBox(QStringLiteral("Match &case"));
    auto *options = new QVBoxLayout;
    options->addLayout(fields);
    auto *checks = new QHBoxLayout;
    auto *checkColumn = new QVBoxLayout;
    checkColumn->addWidget(m_wholeWord);
    checkColumn->addWidget(m_matchCase);
    checks->addLayout(checkColumn);
    m_up = new QRadioButton(QStringLiteral("&Up"));
    m_down = new QRadioButton(QStringLiteral("&Down"));
    m_down->setChecked(true);
    auto *direction = new QGroupBox(QStringLiteral("Direction"));
    // Both radio buttons become children of the group box through this layout, and Qt makes
    // sibling radio buttons exclude each other.
    auto *directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(m_down);
    // The replace dialog always searches downwards.
    direction->setVisible(!replace);
    checks->addWidget(direction);
    options->addLayout(checks);

    auto *buttons = new QVBoxLayout;
    m_findNext = new QPushButton(QStringLiteral("&Find Next"));
    m_findNext->setDefault(true);
    buttons->addWidget(m_findNext);
    connect(m_findNext, &QPushButton::clicked, this, &LuEditorFindDialog::OnFindNext);
    if (replace) {
        m_replace = new QPushButton(QStringLiteral("&Replace"));
        buttons->addWidget(m_replace);
        connect(m_replace, &QPushButton::clicked, this, &LuEditorFindDialog::OnReplace);
    }
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    buttons->addWidget(cancel);
    buttons->addStretch();
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(buttons);
}

LuEditorFindDialog::~LuEditorFindDialog()
{
    // Without this no find dialog could ever open again in the process.
    LuEditorFindState &find = LuEditorGetFindState();
    // The registration of another dialog is left alone.
    if (find.dialog == this) {
        find.dialog = nullptr;
    }
}

int LuEditorFindDialog::StoreFields()
{
    LuEditorFindState &find = LuEditorGetFindState();
    CopyToBuffer(find.findWhat, m_findEdit->text());
    if (m_replaceEdit) {
        CopyToBuffer(find.replaceWith, m_replaceEdit->text());
    }
    // Matching case while searching up, for example, gives 1 | 2 = 3.
    int options = 0;
    if (m_matchCase->isChecked()) {
        options |= LU_EDITOR_FIND_MATCH_CASE;
    }
    // The direction box is hidden in replace mode, so the upward bit is left out there whatever
    // m_up says.
    if (!m_replaceEdit && m_up->isChecked()) {
        options |= LU_EDITOR_FIND_UP;
    }
    if (m_wholeWord->isChecked()) {
        options |= LU_EDITOR_FIND_WHOLE_WORD;
    }
    find.options = options;
    return options;
}

void LuEditorFindDialog::OnFindNext()
{
    // The fields are stored even if the editor is gone, since the find state belongs to the
    // process.
    const int options = StoreFields();
    if (m_editor) {
        m_editor->Model().Find(LuEditorGetFindState().findWhat, options);
    }
}

void LuEditorFindDialog::OnReplace()
{
    const int options = StoreFields();
    if (m_editor) {
        const LuEditorFindState &find = LuEditorGetFindState();
        m_editor->Model().Replace(find.findWhat, find.replaceWith, options);
    }
}
