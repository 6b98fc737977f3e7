/*
 * Lays out the preferences page and moves two program paths between its edit fields and the
 * settings. The constructor fills the fields from the stored paths; Browse changes only a field's
 * text, so nothing reaches the settings until event gets the accepting command and calls Store.
 * The node type names used as keys here must match those OpenEditor reads with, or a stored
 * program is not found.
 */
#include "CLuExternalFileEditorDlg.h"

#include "LuDialogUnits.h"
#include "LuExternalFileSettings.h"
#include "LuPath.h"
#include "LuUiServices.h"
#include "LuWindowMessage.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Counted in UTF-16 units, as QString::left cuts: a path of 2050 units is stored as its first
// 2047.
const int kMaxPath = 2047;
// Programs have no extension of their own here: the first entry lists every file.
const char16_t kFilter[] = u"Applications (*)|*|All Files (*.*)|*.*||";

} // namespace

CLuExternalFileEditorDlg::CLuExternalFileEditorDlg(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CLuExternalFileEditorDlg"));
    // Positions are in dialog units scaled by the page's font. No layout is installed, so the
    // widgets keep these places when the page is resized.
    const LuDialogUnits units(fontMetrics());
    resize(units.X(220), units.Y(111));
    auto *text = new QLabel(QStringLiteral("Please select the appropriate default executable that "
                                           "will be able to edit the following node types:"),
                            this);
    text->setWordWrap(true);
    text->setGeometry(units.Rect(7, 7, 206, 20));
    auto *textureGroup = new QGroupBox(QStringLiteral("Textures"), this);
    textureGroup->setGeometry(units.Rect(7, 30, 206, 34));
    textures = new QLineEdit(this);
    textures->setObjectName(QStringLiteral("texturesProgram"));
    textures->setGeometry(units.Rect(14, 43, 140, 13));
    auto *browseTextures = new QPushButton(QStringLiteral("Browse"), this);
    browseTextures->setObjectName(QStringLiteral("browseTextures"));
    browseTextures->setGeometry(units.Rect(158, 42, 48, 14));
    auto *modelGroup = new QGroupBox(QStringLiteral("Models"), this);
    modelGroup->setGeometry(units.Rect(7, 70, 206, 34));
    models = new QLineEdit(this);
    models->setObjectName(QStringLiteral("modelsProgram"));
    models->setGeometry(units.Rect(14, 83, 140, 13));
    auto *browseModels = new QPushButton(QStringLiteral("Browse"), this);
    browseModels->setObjectName(QStringLiteral("browseModels"));
    browseModels->setGeometry(units.Rect(158, 82, 48, 14));
    // The edits and buttons are siblings of the group boxes, not children. Lowering the boxes
    // keeps them beneath those widgets, so they cannot cover them or take their clicks.
    textureGroup->lower();
    modelGroup->lower();
    QObject::connect(browseTextures, &QPushButton::clicked, this,
                     [this] { Browse(textures, u"External Texture Editor"); });
    QObject::connect(browseModels, &QPushButton::clicked, this,
                     [this] { Browse(models, u"External Model Editor"); });

    std::u16string path;
    // Both reads share path, so it is used only after a read that succeeded; otherwise the field
    // stays empty.
    if (LuReadExternalProgram(u"LuTextureVariable", &path))
        textures->setText(QString::fromStdU16String(path));
    if (LuReadExternalProgram(u"LuModelData", &path))
        models->setText(QString::fromStdU16String(path));
}

CLuExternalFileEditorDlg::~CLuExternalFileEditorDlg() = default;

void CLuExternalFileEditorDlg::Browse(QLineEdit *edit, const char16_t *caption)
{
    // Starts in the folder of the path typed, proposing its file name.
    const std::u16string typed = edit->text().toStdU16String();
    std::u16string start =
        typed.empty() ? std::u16string() : LuPathFromNative(LuPathToNative(typed));
    int filterIndex = 1;
    std::u16string chosen;
    // When the call returns false, the typed path stays as it was.
    if (LuGetUiServices()->GetOpenFileNameWithFilter(caption, kFilter, start, filterIndex, chosen))
        edit->setText(QString::fromStdU16String(chosen));
}

void CLuExternalFileEditorDlg::Store()
{
    // An emptied field is stored as an empty path, not skipped: OpenEditor takes that as no
    // program chosen and turns to the desktop's opener.
    LuWriteExternalProgram(u"LuTextureVariable", textures->text().left(kMaxPath).toStdU16String());
    LuWriteExternalProgram(u"LuModelData", models->text().left(kMaxPath).toStdU16String());
}

bool CLuExternalFileEditorDlg::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        if (message->Message() == LU_WM_COMMAND) {
            if (message->WParam() == 1) // the preferences were accepted
                Store();
            // A command is answered with 1 and goes no further, whether or not it stored anything.
            message->SetResult(1);
            return true;
        }
    }
    return QWidget::event(event);
}
