/*
 * Paints the small square pictures of the strip with QPainter. A marked picture starts from the
 * object's own picture, or from the checkerboard when that is null, is brought to the full square,
 * and then gets its badge and, for the shown container, a frame.
 */
#include "LuStateThumbnailPictures.h"

#include "LuStateContainerTabs.h"

#include <QPainter>

namespace {

const char *MarkText(int kind)
{
    switch (kind) {
    case LU_STATE_THUMB_2D:
        return "2D";
    case LU_STATE_THUMB_CUBE:
        return "CUBE";
    case LU_STATE_THUMB_VOLUME:
        return "3D";
    case LU_STATE_THUMB_RENDERABLE:
        return "RT";
    default:
        return "--";
    }
}

} // namespace

QImage LuStateFixedPicture(bool renderable)
{
    // A new QImage holds undefined pixels, so both branches below must paint the whole square.
    QImage image(LU_STATE_THUMB_SIZE, LU_STATE_THUMB_SIZE, QImage::Format_ARGB32);
    QPainter painter(&image);
    if (renderable) {
        painter.fillRect(image.rect(), QColor(40, 60, 110));
        painter.setPen(QColor(200, 210, 240));
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(18);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("RT"));
    } else {
        // A checkerboard: a texture that has nothing to show.
        const int cell = 8;
        // Cells alternate by the parity of their column plus row: at x 8, y 0 the sum is 1 and the
        // cell grey; at 8, 8 it is 2 and white.
        for (int y = 0; y < LU_STATE_THUMB_SIZE; y += cell)
            for (int x = 0; x < LU_STATE_THUMB_SIZE; x += cell)
                painter.fillRect(x, y, cell, cell,
                                 ((x + y) / cell) % 2 ? QColor(200, 200, 200) : Qt::white);
    }
    painter.setPen(Qt::black);
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

QImage LuStateMarkedPicture(const QImage &picture, int kind, bool current)
{
    QImage image =
        picture.isNull()
            ? LuStateFixedPicture(false)
            : picture.scaled(LU_STATE_THUMB_SIZE, LU_STATE_THUMB_SIZE, Qt::KeepAspectRatio)
                  .convertToFormat(QImage::Format_ARGB32);
    // Scaling keeps the proportions, so a 128 x 64 picture arrives here as 64 x 32 and is centred
    // on white with its top at (64 - 32) / 2 = 16.
    if (image.size() != QSize(LU_STATE_THUMB_SIZE, LU_STATE_THUMB_SIZE)) {
        QImage framed(LU_STATE_THUMB_SIZE, LU_STATE_THUMB_SIZE, QImage::Format_ARGB32);
        framed.fill(Qt::white);
        QPainter place(&framed);
        place.drawImage((LU_STATE_THUMB_SIZE - image.width()) / 2,
                        (LU_STATE_THUMB_SIZE - image.height()) / 2, image);
        image = framed;
    }
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    QRect badge(1, LU_STATE_THUMB_SIZE - 15, 30, 14);
    painter.fillRect(badge, current ? QColor(255, 160, 0) : QColor(90, 90, 90));
    painter.setPen(current ? Qt::black : Qt::white);
    painter.drawText(badge, Qt::AlignCenter, QString::fromLatin1(MarkText(kind)));
    if (current) {
        painter.setPen(QPen(QColor(255, 160, 0), 3));
        // The 3 pixel pen reaches one pixel to either side of its line; lines at 1 and 62
        // therefore cover 0 to 2 and 61 to 63, just inside the picture.
        painter.drawRect(image.rect().adjusted(1, 1, -2, -2));
    }
    return image;
}
