/*
 * Lays out the dialog and carries values between its controls and the model. The constructor takes
 * the snapshot and builds the controls, then Create fills them from the texture and shows the
 * window. User input goes to the model, numbers when their edit loses the focus and the boxes and
 * the list at once, and what the texture then holds is written back where it may differ. The
 * closing flag, set by OnCancel, stops late input from reaching the restored texture.
 */
#include "CLuRenderableTextureEditorWindow.h"

#include "CLuNumericEdit.h"
#include "LuDialogUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

const int kIconIndex = 30;

} // namespace

// The model is given the base class's owner and undo recorder, which exist by then because the
// base is constructed before the members.
CLuRenderableTextureEditorWindow::CLuRenderableTextureEditorWindow(LuEditorModule *module,
                                                                   LuRenderableTexture *texture,
                                                                   QWidget *parent)
    : CLuFloatingEditorWindow(module, texture, u"LuRenderableTextureEditor",
                              u"Renderable Texture Editor", parent)
    , model(texture, link.GetOwner(), &undo)
{
    setObjectName(QStringLiteral("CLuRenderableTextureEditorWindow"));
    setWindowTitle(QStringLiteral("Renderable Texture Editor"));
    // The snapshot is taken with the window object, before the dialog exists.
    model.Open();
    // Dialog units follow the font, so the fixed size and the rectangles below scale together with
    // the text.
    const LuDialogUnits units(fontMetrics());
    setFixedSize(units.X(136), units.Y(202));

    auto *dimensions = new QGroupBox(QStringLiteral("Dimensions"), this);
    dimensions->setGeometry(units.Rect(7, 5, 122, 70));
    (new QLabel(QStringLiteral("Width:"), this))->setGeometry(units.Rect(14, 20, 34, 8));
    widthEdit = new CLuNumericEdit(this);
    widthEdit->setObjectName(QStringLiteral("width"));
    widthEdit->setGeometry(units.Rect(50, 18, 70, 12));
    (new QLabel(QStringLiteral("Height:"), this))->setGeometry(units.Rect(14, 36, 34, 8));
    heightEdit = new CLuNumericEdit(this);
    heightEdit->setObjectName(QStringLiteral("height"));
    heightEdit->setGeometry(units.Rect(50, 34, 70, 12));
    viewportBox = new QCheckBox(QStringLiteral("Use viewport dimensions"), this);
    viewportBox->setObjectName(QStringLiteral("useViewport"));
    viewportBox->setGeometry(units.Rect(14, 54, 110, 10));

    ratioGroup = new QGroupBox(QStringLiteral("Viewport Ratio"), this);
    ratioGroup->setGeometry(units.Rect(7, 78, 122, 44));
    ratioWidthLabel = new QLabel(QStringLiteral("Width:"), this);
    ratioWidthLabel->setGeometry(units.Rect(14, 93, 34, 8));
    widthRatioEdit = new CLuNumericEdit(this);
    widthRatioEdit->setObjectName(QStringLiteral("widthRatio"));
    widthRatioEdit->setGeometry(units.Rect(50, 91, 70, 12));
    ratioHeightLabel = new QLabel(QStringLiteral("Height:"), this);
    ratioHeightLabel->setGeometry(units.Rect(14, 107, 34, 8));
    heightRatioEdit = new CLuNumericEdit(this);
    heightRatioEdit->setObjectName(QStringLiteral("heightRatio"));
    heightRatioEdit->setGeometry(units.Rect(50, 105, 70, 12));

    mipMapBox = new QCheckBox(QStringLiteral("Auto-Generate Mip Map"), this);
    mipMapBox->setObjectName(QStringLiteral("mipMaps"));
    mipMapBox->setGeometry(units.Rect(10, 127, 118, 10));

    auto *format = new QGroupBox(QStringLiteral("Format"), this);
    format->setGeometry(units.Rect(7, 140, 122, 34));
    formatList = new QComboBox(this);
    formatList->setObjectName(QStringLiteral("format"));
    formatList->setGeometry(units.Rect(14, 153, 108, 14));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(units.Rect(18, 181, 50, 14));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(units.Rect(72, 181, 50, 14));
    SetButtons(ok, cancel);
    // The group boxes are siblings of the controls they frame, not their parents. Lowering them
    // keeps the frames behind the controls, so they neither cover them nor take their clicks.
    for (QGroupBox *group : {dimensions, ratioGroup, format})
        group->lower();
    // Without the filter, eventFilter would not see these edits lose the focus and a typed number
    // would not be committed.
    for (CLuNumericEdit *edit : {widthEdit, heightEdit, widthRatioEdit, heightRatioEdit})
        edit->installEventFilter(this);

    // The clicked signal comes from the user only, so setChecked in LoadControls does not call
    // back into the model. The controls are reloaded because the switch can also change the sizes
    // and the mip map flag.
    QObject::connect(viewportBox, &QCheckBox::clicked, this, [this](bool checked) {
        if (closing)
            return;
        model.SetUseViewport(checked);
        LoadControls();
    });
    QObject::connect(mipMapBox, &QCheckBox::clicked, this, [this](bool checked) {
        if (!closing)
            model.SetGenerateMipMaps(checked);
    });
    // The activated signal is likewise not sent by setCurrentIndex. The format code comes from the
    // item's data, where Create stored it, so the model does not depend on the list position.
    QObject::connect(formatList, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        if (!closing)
            model.SetFormat(formatList->currentData().toUInt());
    });
}

CLuRenderableTextureEditorWindow::~CLuRenderableTextureEditorWindow() = default;

// The order counts: the format list must have its items before LoadControls can select one, and
// the dialog is placed before it is shown. Without a texture it returns before anything is filled,
// shown or registered.
bool CLuRenderableTextureEditorWindow::Create()
{
    LuRenderableTexture *texture = model.GetTexture();
    if (!texture)
        return false;
    setWindowTitle(QString::fromUtf16(texture->GetName().GetBuffer()));
    for (int i = 0; i < LuRenderableTextureEditorModel::GetNumFormats(); ++i)
        formatList->addItem(QString::fromUtf16(LuRenderableTextureEditorModel::GetFormatName(i)),
                            LuRenderableTextureEditorModel::GetFormatCode(i));
    widthEdit->Init(static_cast<float>(texture->GetWidth()), 2, true);
    widthEdit->SetNumericDisplayType(true);
    heightEdit->Init(static_cast<float>(texture->GetHeight()), 2, true);
    heightEdit->SetNumericDisplayType(true);
    widthRatioEdit->Init(texture->GetWidthRatio(), 5, true);
    heightRatioEdit->Init(texture->GetHeightRatio(), 5, true);
    // Replaces the values just given to Init where the mode asks for others: with viewport
    // dimensions on, the two size edits show the model's saved size.
    LoadControls();
    PlaceFromSettings(false);
    show();
    // Listed without an icon; the window's own icon is the renderable texture's.
    Register(-1, kIconIndex);
    return true;
}

// The focus may be on a widget inside a numeric edit, so descendants count as well as the edit
// itself. A null widget gives false.
bool CLuRenderableTextureEditorWindow::IsValueField(QWidget *widget) const
{
    for (CLuNumericEdit *edit : {widthEdit, heightEdit, widthRatioEdit, heightRatioEdit})
        if (widget && (widget == edit || edit->isAncestorOf(widget)))
            return true;
    return false;
}

// Copies the texture's state into the controls without writing to the texture, so it can be called
// again after any change.
void CLuRenderableTextureEditorWindow::LoadControls()
{
    LuRenderableTexture *texture = model.GetTexture();
    if (!texture)
        return;
    // A format missing from the list shows as the first entry, while the texture keeps its own
    // format until the user picks one.
    formatList->setCurrentIndex(
        LuRenderableTextureEditorModel::GetFormatIndex(texture->GetFormat()));
    viewportBox->setChecked(texture->UseViewportDimensions());
    mipMapBox->setChecked(texture->GenerateMipMaps());
    // Fixed mode shows the fixed size the node keeps (or had before the viewport took over).
    if (texture->UseViewportDimensions()) {
        // For example, a 512 x 256 texture switched to viewport dimensions still shows 512 and 256
        // in the disabled edits, the size that switching back restores.
        widthEdit->SetNumericValue(static_cast<float>(model.GetSavedWidth()));
        heightEdit->SetNumericValue(static_cast<float>(model.GetSavedHeight()));
    } else {
        widthEdit->SetNumericValue(static_cast<float>(texture->GetWidth()));
        heightEdit->SetNumericValue(static_cast<float>(texture->GetHeight()));
    }
    widthRatioEdit->SetNumericValue(texture->GetWidthRatio());
    heightRatioEdit->SetNumericValue(texture->GetHeightRatio());
    // Must come after setChecked above, because it reads the mode from the check box and not from
    // the texture.
    EnableForMode();
}

void CLuRenderableTextureEditorWindow::EnableForMode()
{
    const bool viewport = viewportBox->isChecked();
    widthEdit->setEnabled(!viewport);
    heightEdit->setEnabled(!viewport);
    // The ratio controls are listed one by one because they are not children of the group box, so
    // disabling the box alone would leave them enabled.
    for (QWidget *ratio :
         {static_cast<QWidget *>(ratioGroup), static_cast<QWidget *>(ratioWidthLabel),
          static_cast<QWidget *>(ratioHeightLabel), static_cast<QWidget *>(widthRatioEdit),
          static_cast<QWidget *>(heightRatioEdit)})
        ratio->setEnabled(viewport);
}

// The width edit is disabled in viewport mode, so the width ratio takes its place as a control
// that can accept the focus.
QWidget *CLuRenderableTextureEditorWindow::FirstControl() const
{
    return widthEdit->isEnabled() ? static_cast<QWidget *>(widthEdit)
                                  : static_cast<QWidget *>(widthRatioEdit);
}

// The model returns what the texture holds after the edit, and that goes back into the field, so
// the user sees the corrected number: 5000 typed as the width becomes 2048, and 0 becomes 1. An
// object that is none of the four edits is ignored.
void CLuRenderableTextureEditorWindow::Commit(QObject *edit)
{
    if (closing || !model.GetTexture())
        return;
    if (edit == widthEdit)
        widthEdit->SetNumericValue(
            static_cast<float>(model.SetWidth(widthEdit->GetNumericValue())));
    else if (edit == heightEdit)
        heightEdit->SetNumericValue(
            static_cast<float>(model.SetHeight(heightEdit->GetNumericValue())));
    else if (edit == widthRatioEdit)
        widthRatioEdit->SetNumericValue(model.SetWidthRatio(widthRatioEdit->GetNumericValue()));
    else if (edit == heightRatioEdit)
        heightRatioEdit->SetNumericValue(model.SetHeightRatio(heightRatioEdit->GetNumericValue()));
}

bool CLuRenderableTextureEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A typed number counts once its edit is left.
    if (event->type() == QEvent::FocusOut)
        Commit(watched);
    // The event is passed on and not swallowed, so the edit still handles its own loss of focus.
    return CLuFloatingEditorWindow::eventFilter(watched, event);
}

void CLuRenderableTextureEditorWindow::OnCancel()
{
    if (closing)
        return;
    // Set before the restore and before the window ends, since a focus-out arriving in between
    // would otherwise commit the typed number over the restored texture. It also makes a second
    // call return early.
    closing = true;
    model.Cancel();
    EndWindow();
}
