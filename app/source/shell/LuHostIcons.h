// The host's icon set: 77 pictures addressed by index, drawn in code so that they stay sharp at
// both sizes the system asks for (16 and 32 pixels) and need no image files. The workspace
// tree, the Window menu, the command bars and the editors all show these.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <map>
#include <memory>
#include <string>

class LuHostIcons
{
public:
    // Pixels of an icon size: 0 small (16), 1 large (32); 0 for any other size.
    static int PixelSize(int size);
    // The picture of an icon at that many pixels (transparent background); a null image for an
    // index outside 0 to 76 or a size below 1.
    static QImage Draw(int iconIndex, int pixels);

    // The folder of the commands' scalable pictures (data/icons): the cut, copy and paste icons
    // (64, 65, 66) are drawn from the same pictures as the Edit menu's and the tool bar's, so
    // that the tree's menus show what the main menus show. Without it they are drawn in code.
    void SetPictureFolder(const std::u16string &folder) { pictureFolder = folder; }
    // The picture an icon shows at that many pixels (Draw, or the command's picture).
    QImage Picture(int iconIndex, int pixels) const;

    // The shared icon of that index and size (0 or 1), made on first use and kept until this
    // object goes; null for an index or size out of range. The caller must not delete it.
    const QIcon *Get(int iconIndex, int size);
    // A new icon the caller owns: a copy of the shared one (copy set), or the picture drawn on
    // an opaque square of the background colour. Null when Get gives null.
    QIcon *MakeImage(int iconIndex, int size, bool copy, const QColor &background);

private:
    std::map<int, std::unique_ptr<QIcon>> icons; // key: index * 2 + size
    std::u16string pictureFolder;
};
