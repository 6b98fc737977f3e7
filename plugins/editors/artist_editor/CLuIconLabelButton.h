// The owner-drawn button at the top of an artist editor panel: an icon (optionally in a 3D box),
// a label, and two small swatches (a colour variable) or two small pictures (a texture) at the
// right end. The panel uses its down look for "expanded" and its selected look for the selected
// variable, and asks HitTest which part a click fell on.
#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QString>

class CLuIconLabelButton final : public QAbstractButton
{
    Q_OBJECT

public:
    // Parts of the button under a point (HitTest).
    enum Part { kOutside = 0, kIcon = 1, kLabel = 2, kRight = 3 };
    static constexpr int kIconSize = 16;

    explicit CLuIconLabelButton(QWidget *parent);

    // The icon (not owned: the button keeps a copy), the label and the looks.
    void SetContent(const QIcon &icon, const QString &label, bool edge, bool iconBox);
    // Sets the content, then places the button at (x, y) in its ideal size.
    void Create(const QIcon &icon, const QString &label, bool edge, bool iconBox, int x, int y);
    // The size the content needs.
    QSize GetIdealSize() const;
    // Which part of the button a point in screen coordinates falls on.
    int HitTest(const QPoint &global) const;

    void SetSelected(bool selected);
    bool IsSelected() const { return selected; }
    void SetDown(bool down);
    bool IsDown() const { return down; }
    void SetSwatches(bool on) { swatch = on; }
    void SetThumbnails(bool on) { thumbnail = on; }
    bool HasSwatches() const { return swatch; }
    bool HasThumbnails() const { return thumbnail; }
    // 0xRRGGBB colours of the two swatches.
    void SetColors(uint32_t first, uint32_t second);
    uint32_t GetColor(int index) const { return index == 0 ? colors[0] : colors[1]; }
    // The two pictures (either may be null).
    void SetBitmaps(const QImage &first, const QImage &second);
    const QImage &GetBitmap(int index) const { return index == 0 ? bitmaps[0] : bitmaps[1]; }
    const QString &GetLabel() const { return label; }
    // The label's area as last drawn, in the button's coordinates.
    QRect GetLabelRect() const;

    QSize sizeHint() const override { return GetIdealSize(); }

Q_SIGNALS:
    // A double click (the second press of one); the first press and release clicked already.
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QIcon icon;
    QString label;
    bool edge = false;
    bool selected = false;
    bool down = false;
    bool iconBox = false;
    bool swatch = false;
    bool thumbnail = false;
    uint32_t colors[2] = {0, 0};
    QImage bitmaps[2];
};
