/*
 * Shows one texture variable as a preview, a description, a file name and an origin, and lets the
 * user change the file and the origin. Create builds the widgets and stores the pointer to the
 * variable, which must stay valid while the control is in use. UpdateTexture and UpdateOrigin copy
 * the variable's state into the widgets. A change by the user keeps a fixed order: RecordChange
 * while the old value is still there, then the change, then Announce.
 */
#include "CLuTextureEditCtrl.h"

#include "ILuApplication.h"
#include "Lu3DTexture.h"
#include "LuCalculateRelativePath.h"
#include "LuGfxThumbnail.h"
#include "LuMFCMessages.h"
#include "LuPath.h"
#include "LuRenderableTexture.h"
#include "LuSnapshotUndoOp.h"
#include "LuTexture.h"
#include "LuTextureVariable.h"
#include "LuUiServices.h"
#include "LuWindowMessage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {
const int kMargin = 4;
const int kRowHeight = 24;
// At this width the column beside the preview is 166 pixels wide: the 170 less the right margin of
// 4.
const int kMinWidth = kMargin * 2 + CLuTextureEditCtrl::kPreviewSize + 170;
// Pairs of a description and its patterns, separated by bars; a double bar ends the list.
const char16_t *const kFilter =
    u"Texture Files (*.bmp;*.dib;*.jpg;*.png;*.tga;*.dds)|*.bmp;*.dib;*.jpg;*.png;*.tga;*.dds|"
    u"All Files (*.*)|*.*||";
} // namespace

CLuTextureEditCtrl::CLuTextureEditCtrl() = default;

CLuTextureEditCtrl::~CLuTextureEditCtrl() = default;

bool CLuTextureEditCtrl::Create(QWidget *parent, LuTextureVariable *texture,
                                const LuPlugInID *sender)
{
    // A set m_texture marks a control that is already built, so a second call fails instead of
    // making the widgets twice.
    if (!parent || !texture || m_texture)
        return false;
    setParent(parent);
    m_texture = texture;
    // The sender is copied, so the caller's id need not outlive this call.
    m_hasSender = sender != nullptr;
    if (sender)
        m_sender = *sender;

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::Box);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("info"));
    m_info->setWordWrap(true);
    m_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_file = new QLineEdit(this);
    m_file->setReadOnly(true);
    m_browse = new QPushButton(QStringLiteral("Browse..."), this);
    QObject::connect(m_browse, &QPushButton::clicked, this, [this] { Browse(); });
    m_originLabel = new QLabel(QStringLiteral("Origin:"), this);
    m_origin = new QComboBox(this);
    m_origin->addItem(QStringLiteral("Top Left"));
    m_origin->addItem(QStringLiteral("Bottom Left"));
    // activated comes only from a choice by the user, but also when the current entry is picked
    // again. The comparison below keeps that from making an undo step and a broadcast.
    QObject::connect(m_origin, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        const LuTextureOrigin origin =
            index == 1 ? LU_TEXTURE_ORIGIN_BOTTOM_LEFT : LU_TEXTURE_ORIGIN_TOP_LEFT;
        if (m_texture->GetOrigin() == origin)
            return;
        // Recorded before SetOrigin, while the variable still has the old origin.
        RecordChange();
        m_texture->SetOrigin(origin);
        Announce();
    });

    // The height, kPreviewSize + 36, is the same one that event() reports as both minimum and
    // maximum.
    resize(kMinWidth + 40, kMargin * 3 + kPreviewSize + kRowHeight);
    UpdateTexture(true);
    UpdateOrigin();
    show();
    return true;
}

void CLuTextureEditCtrl::UpdateTexture(bool redraw)
{
    if (!m_texture)
        return;
    const QString file = QString::fromStdU16String(m_texture->GetFileName().GetBuffer());
    m_file->setText(file);
    m_file->setCursorPosition(file.size());
    // Without redraw, an unchanged file name skips the drawing. Callers pass true when the image
    // may differ under the same name; Create does so because m_shownFile starts out empty, just
    // like the name of a texture without a file.
    if (!redraw && file == m_shownFile)
        return;
    m_shownFile = file;

    // A cube map is drawn as its cross and a volume as its middle slice, fitted into the box
    // (a renderable texture is read back by the drawing, its size known only then).
    int width = 0, height = 0;
    if (LuGfxTexturePictureSize(m_texture->GetTexture(), &width, &height) &&
        (width > kPreviewSize || height > kPreviewSize)) {
        // The longer side becomes kPreviewSize and the other shrinks in proportion: 2048 by 1024
        // ends up twice as wide as high. Integer division could bring a very thin side to 0, so
        // each side is kept at 1 or more.
        const int longer = std::max(width, height);
        width = std::max(1, width * kPreviewSize / longer);
        height = std::max(1, height * kPreviewSize / longer);
    }
    const QImage picture =
        LuGfxCreateTextureBitmap(m_texture, width, height, Qt::white, false, 0, -1);
    const LuTexture *texture = m_texture->GetTexture();
    std::u16string kind, dimensions;
    const bool known = LuGfxDescribeTexture(
        texture, dynamic_cast<LuRenderableTexture *>(m_texture) != nullptr, &kind, &dimensions);
    if (picture.isNull()) {
        // "No Texture" only when there is neither a file nor an image (a generated texture has
        // an image and no file).
        m_preview->setPixmap(QPixmap());
        m_preview->setText(file.isEmpty() && !known ? QStringLiteral("No Texture")
                                                    : QStringLiteral("No Preview"));
    } else {
        // This also enlarges: a 16 by 16 picture is scaled up until it fills the box.
        m_preview->setPixmap(QPixmap::fromImage(picture.scaled(
            kPreviewSize, kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    QString info;
    if (known) {
        info = QString::fromStdU16String(kind + u": " + dimensions);
        // The volume type is checked before the cast to Lu3DTexture. Half the depth names the
        // middle slice: a depth of 32 gives slice 16.
        if (texture->GetTextureType() == LU_TEXTURE_VOLUME)
            info += QStringLiteral("\nslice %1 shown")
                        .arg(static_cast<const Lu3DTexture *>(texture)->GetDepth() / 2);
    } else if (!file.isEmpty() && (!texture || !m_texture->IsLoaded())) {
        info = QStringLiteral("Not loaded");
    }
    m_info->setText(info);
}

void CLuTextureEditCtrl::UpdateOrigin()
{
    if (!m_texture)
        return;
    const QSignalBlocker block(m_origin);
    // The index must match the order in which Create added the entries, and the handler there: 1
    // is bottom left, and any other origin shows as 0.
    m_origin->setCurrentIndex(m_texture->GetOrigin() == LU_TEXTURE_ORIGIN_BOTTOM_LEFT ? 1 : 0);
}

bool CLuTextureEditCtrl::Browse()
{
    if (!m_texture)
        return false;
    // The dialog starts in the texture's folder, or in the default texture folder when the
    // texture has none that exists; it is handed the path as this machine writes it.
    LuWChar full[2048] = {};
    // The buffer starts zeroed, so full[0] is 0 when no name was written, and the folder then
    // stays empty and falls back to the default.
    m_texture->GetFullFileName(full, 2048);
    std::u16string folder = full[0] ? LuPathGetDirectory(full) : std::u16string();
    if (folder.empty() || !LuPathIsDirectory(folder))
        folder = LuDefaultMediaFolder(false);
    if (!folder.empty())
        folder = LuPathFromNative(LuPathToNative(LuPathCanonicalize(folder)));
    std::u16string chosen;
    // Cancelling or an empty choice leaves the variable untouched.
    if (!LuGetUiServices()->GetOpenFileName(u"Select Texture File", kFilter, folder, chosen) ||
        chosen.empty())
        return false;
    // Stored as the tree stores media files: relative to the workspace's folder.
    const std::u16string stored = LuStoredMediaPath(chosen);
    // The comparison uses the stored form, so choosing the same file again makes no undo step and
    // no broadcast.
    if (stored == std::u16string(m_texture->GetFileName().GetBuffer()))
        return false;
    // Taken before the change, since what follows, the broadcast included, may resize the control;
    // Resized compares against it.
    const QSize before = size();
    RecordChange();
    m_texture->SetFileName(stored.c_str(), true);
    Announce();
    UpdateTexture(true);
    Resized(before);
    return true;
}

void CLuTextureEditCtrl::RecordChange()
{
    ILuApplication *app = getLuApp();
    if (!app || !m_texture)
        return;
    // The undo step is closed only if the application accepted the operation, but the document
    // counts as modified either way. Without an application nothing is recorded, and the callers
    // still make their change.
    if (app->AddUndoOp(new LuNodeValueChangeUndoOp(m_texture, u"Texture Change")))
        app->EndUndoOp();
    app->SetModified(true);
}

void CLuTextureEditCtrl::Announce()
{
    if (ILuApplication *app = getLuApp())
        app->Broadcast(LU_MSG_NODE_VALUE_CHANGED, reinterpret_cast<intptr_t>(m_texture), 0,
                       m_hasSender ? &m_sender : nullptr);
}

void CLuTextureEditCtrl::Resized(const QSize &before)
{
    // Sent only for a real change of size. A CLuScrollWnd as parent answers it by measuring its
    // child again and adjusting its scroll bars.
    if (size() != before)
        LuSendMessage(parentWidget(), LU_WIN_MSG_CHILD_RESIZED,
                      reinterpret_cast<intptr_t>(static_cast<QWidget *>(this)), 0);
}

void CLuTextureEditCtrl::LayoutChildren()
{
    // A resize can arrive before Create has made the widgets. Create makes them all before its own
    // resize, so testing one is enough.
    if (!m_preview)
        return;
    const int right = width() - kMargin;
    m_preview->setGeometry(kMargin, kMargin, kPreviewSize, kPreviewSize);
    const int x = kMargin * 2 + kPreviewSize;
    // A control narrower than the preview would give a negative width here, so it is held at 0.
    const int sideWidth = std::max(right - x, 0);
    m_browse->setGeometry(x, kMargin, std::min(sideWidth, 90), kRowHeight);
    const int labelWidth = std::min(m_originLabel->sizeHint().width(), sideWidth);
    m_originLabel->setGeometry(x, kMargin * 2 + kRowHeight, labelWidth, kRowHeight);
    m_origin->setGeometry(x + labelWidth + kMargin, kMargin * 2 + kRowHeight,
                          std::min(std::max(sideWidth - labelWidth - kMargin, 0), 110), kRowHeight);
    // Starts at y = 60, below the two rows, and is kPreviewSize - 56 high, so its lower edge lines
    // up with that of the preview at kPreviewSize + 4.
    m_info->setGeometry(x, kMargin * 3 + kRowHeight * 2, sideWidth,
                        std::max(kPreviewSize - kMargin * 2 - kRowHeight * 2, 0));
    m_file->setGeometry(kMargin, kMargin * 2 + kPreviewSize, std::max(right - kMargin, 0),
                        kRowHeight);
}

void CLuTextureEditCtrl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutChildren();
}

bool CLuTextureEditCtrl::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        // LParam carries the address of the sender's structure, which is filled in place; a
        // message without one goes on to QWidget. Equal minimum and maximum heights fix the
        // height, while the width may grow freely.
        if (message->Message() == LU_MFC_WM_GETMINMAXINFO && message->LParam()) {
            auto *info = reinterpret_cast<LuMinMaxInfo *>(message->LParam());
            info->minWidth = kMinWidth;
            info->minHeight = info->maxHeight = kMargin * 3 + kPreviewSize + kRowHeight;
            info->maxWidth = QWIDGETSIZE_MAX;
            message->SetResult(0);
            return true;
        }
    }
    return QWidget::event(event);
}
