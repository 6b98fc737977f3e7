/*
 * Finds the picture file of a command id and draws it into an icon. LuLoadCommandIcon looks the id
 * up in the table, joins the file name to the icon folder and calls LuRenderCommandIcon once per
 * size. The table is the only shared state; it is built on first use and stays constant
 * afterwards. A command gets a button picture only if its id has a row there.
 */
#include "LuCommandIcons.h"

#include "LuCommandIDs.h"
#include "LuPath.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

const std::vector<LuCommandIconFile> &LuCommandIconFiles()
{
    static const std::vector<LuCommandIconFile> files = {
        {LU_CMD_FILE_NEW, "file_new.svg"},
        {LU_CMD_FILE_OPEN, "file_open.svg"},
        {LU_CMD_FILE_SAVE, "file_save.svg"},
        {LU_CMD_CUT, "edit_cut.svg"},
        {LU_CMD_COPY, "edit_copy.svg"},
        {LU_CMD_PASTE, "edit_paste.svg"},
        {LU_CMD_VIEW_WORKSPACE, "view_workspace.svg"},
        {LU_CMD_VIEW_OUTPUT, "view_output.svg"},
        {LU_CMD_VIEW_PREVIEW, "view_preview.svg"},
        {LU_CMD_VIEW_ARTIST_EDITOR, "view_artist.svg"},
        {LU_CMD_COMPILE_SHADER, "compile_shader.svg"},
        {LU_CMD_COMPILE_EFFECT, "compile_effect.svg"},
        {LU_CMD_COMPILE_ALL, "compile_all.svg"},
        {LU_CMD_CAMERA_ROTATE, "camera_rotate.svg"},
        {LU_CMD_CAMERA_MOVE, "camera_move.svg"},
        {LU_CMD_CAMERA_ZOOM, "camera_zoom.svg"},
        {LU_CMD_CAMERA_HOME, "camera_home.svg"},
        {LU_CMD_CAMERA_OVERLOADED, "camera_overloaded.svg"},
        {LU_CMD_CAMERA_MOUSE_INPUT, "camera_mouse.svg"},
    };
    return files;
}

QImage LuRenderCommandIcon(const std::u16string &file, int pixels)
{
    if (pixels < 1)
        return QImage();
    QSvgRenderer renderer(QString::fromStdString(LuPathToNative(file)));
    if (!renderer.isValid())
        return QImage();
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so without the fill the areas the picture leaves open
    // would show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The picture is fitted to the whole square, so one that is not square would be stretched.
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    return image;
}

QIcon LuLoadCommandIcon(const std::u16string &iconFolder, int commandID)
{
    for (const LuCommandIconFile &entry : LuCommandIconFiles()) {
        if (entry.id != commandID)
            continue;
        std::u16string file = LuPathCombine(iconFolder, LuUtf8ToUtf16(entry.file));
        QIcon icon;
        // The sizes menus and tool bars ask for, each drawn from the picture itself rather than
        // scaled from another size.
        for (int pixels : {16, 20, 24, 32, 40, 48}) {
            QImage image = LuRenderCommandIcon(file, pixels);
            // One failed size gives up the whole icon: callers get either all six sizes or a null
            // icon.
            if (image.isNull())
                return QIcon();
            icon.addPixmap(QPixmap::fromImage(image));
        }
        return icon;
    }
    return QIcon();
}
