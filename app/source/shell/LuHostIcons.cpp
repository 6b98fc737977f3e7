/*
 * Turns an icon index into a picture, drawn with QPainter calls, and keeps the finished icons for
 * reuse. Get checks the index and size and, the first time a pair is asked for, calls Picture,
 * which tries a command's picture file for cut, copy and paste and otherwise falls back to Draw.
 * Draw prepares a scaled painter and hands it to DrawIcon, whose switch composes the small shape
 * helpers. The helpers share that one painter and leave their pen, brush and font set, so a case
 * must set what it needs, and later shapes cover earlier ones. MakeImage validates through Get,
 * then gives the caller an icon of its own.
 */
#include "LuHostIcons.h"

#include "LuCommandIDs.h"
#include "LuCommandIcons.h"
#include "LuNodeIconIndex.h"
#include "LuPath.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QRadialGradient>

namespace {

// Every picture is drawn on a 16 by 16 grid and scaled, so both sizes show the same art.
// Families share a colour: variables violet, textures checkered, shaders and constants orange,
// objects of the scene drawn as the thing itself, references with the shortcut arrow.
const QColor kOutline(40, 40, 48);
const QColor kVariable(112, 72, 168);
const QColor kShader(214, 110, 24);
const QColor kEffectDX(38, 96, 190);
const QColor kEffectGL(40, 140, 64);
const QColor kSpare(150, 150, 150);

// The plate's edges lie on half units because a pen one unit wide is centred on its path: an edge
// at 1.5 covers 1 to 2, exactly one pixel at 16 pixels. Most outlines below use the same offsets
// to stay crisp.
void Tile(QPainter &p, const QColor &fill, const QString &text)
{
    p.setPen(QPen(fill.darker(150), 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
    QFont font(QStringLiteral("Sans"));
    font.setBold(true);
    // The font shrinks as the text grows: "f" gets 11, "VS" gets 8, and the three characters of "[
    // ]" get 6. Sizes are in grid units, not points, so the text scales with the painter like the
    // shapes do.
    font.setPixelSize(text.size() == 1 ? 11 : text.size() == 2 ? 8 : 6);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, text);
}

// Fills r with cells by cells squares, colour a at the top left, then frames it. The cells value
// is a count per side and has to be at least 1, since the cell size is divided by it.
void Checker(QPainter &p, const QRectF &r, int cells, const QColor &a, const QColor &b)
{
    // A side of 13 with 4 cells gives squares of 3.25 units, so the size has to stay fractional.
    double w = r.width() / cells, h = r.height() / cells;
    p.setPen(Qt::NoPen);
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            p.setBrush((x + y) % 2 ? b : a);
            p.drawRect(QRectF(r.left() + x * w, r.top() + y * h, w, h));
        }
    // The frame comes after the squares, which would otherwise cover the inner half of its line.
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void Texture2D(QPainter &p)
{
    Checker(p, QRectF(1.5, 1.5, 13, 13), 4, QColor(250, 250, 250), QColor(60, 120, 200));
}

// Draws n cells per side, which takes n - 1 inner lines each way. With n = 4 the lines fall at
// 4.75, 8 and 11.25; with n = 2 there is a single line at 8.
void Grid(QPainter &p, int n)
{
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(QColor(235, 228, 250));
    QRectF r(1.5, 1.5, 13, 13);
    p.drawRect(r);
    p.setPen(QPen(kVariable, 1.0));
    for (int i = 1; i < n; ++i) {
        double t = r.left() + r.width() * i / n;
        p.drawLine(QPointF(t, r.top()), QPointF(t, r.bottom()));
        double u = r.top() + r.height() * i / n;
        p.drawLine(QPointF(r.left(), u), QPointF(r.right(), u));
    }
}

// The offsets move the whole bulb, including the centre of its gradient, because a gradient is
// placed in painter coordinates and does not follow the shape it fills.
void Bulb(QPainter &p, double dx = 0, double dy = 0)
{
    p.setPen(QPen(QColor(150, 110, 0), 1.0));
    // The bright centre lies one unit up and left of the glass's own centre at (8, 6), which makes
    // the bulb look lit from that side.
    QRadialGradient glow(QPointF(7 + dx, 5 + dy), 6);
    glow.setColorAt(0, QColor(255, 255, 200));
    glow.setColorAt(1, QColor(250, 200, 20));
    p.setBrush(glow);
    p.drawEllipse(QPointF(8 + dx, 6 + dy), 5, 5);
    p.setBrush(QColor(120, 120, 130));
    p.setPen(QPen(kOutline, 1.0));
    p.drawRect(QRectF(6 + dx, 11 + dy, 4, 3));
}

void Sphere(QPainter &p)
{
    // As with the bulb, the highlight sits off centre, two units up and left of the middle, so the
    // dark end of the gradient falls on the lower right rim.
    QRadialGradient shade(QPointF(6, 6), 9);
    shade.setColorAt(0, QColor(255, 240, 240));
    shade.setColorAt(0.4, QColor(220, 80, 60));
    shade.setColorAt(1, QColor(90, 20, 10));
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(shade);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
}

void Camera(QPainter &p)
{
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(QColor(70, 70, 80));
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 8), 1.5, 1.5);
    p.drawRect(QRectF(4.5, 3.5, 4, 2));
    p.setBrush(QColor(120, 180, 240));
    p.drawEllipse(QPointF(8, 9.5), 3, 3);
}

void Mesh(QPainter &p)
{
    QPolygonF outer;
    outer << QPointF(8, 1.5) << QPointF(14.5, 13.5) << QPointF(1.5, 13.5);
    p.setPen(QPen(QColor(20, 90, 110), 1.0));
    p.setBrush(QColor(150, 215, 225));
    p.drawPolygon(outer);
    // The inner points are the midpoints of the outer sides, for example (8 + 1.5) / 2 = 4.75 and
    // (1.5 + 13.5) / 2 = 7.5, so three lines split the triangle into four. Moving an outer corner
    // means recomputing them.
    p.drawLine(QPointF(4.75, 7.5), QPointF(11.25, 7.5));
    p.drawLine(QPointF(4.75, 7.5), QPointF(8, 13.5));
    p.drawLine(QPointF(11.25, 7.5), QPointF(8, 13.5));
}

// A single bar is 5 high and centred, from 5.5 to 10.5. Three bars start at 1.5, 6 and 10.5 with a
// height of 3.5, which leaves gaps of one unit. The colours wrap after three, but a fourth bar
// would run from 15 to 18.5 and leave the grid.
void Bars(QPainter &p, int count)
{
    const QColor colours[] = {QColor(220, 60, 60), QColor(60, 170, 60), QColor(60, 100, 220)};
    p.setPen(QPen(kOutline, 1.0));
    for (int i = 0; i < count; ++i) {
        p.setBrush(colours[i % 3]);
        double y = count == 1 ? 5.5 : 1.5 + i * 4.5;
        p.drawRect(QRectF(1.5, y, 13, count == 1 ? 5 : 3.5));
    }
}

void Folder(QPainter &p, const QColor &colour)
{
    QPainterPath path;
    path.moveTo(1.5, 3.5);
    path.lineTo(6, 3.5);
    path.lineTo(7.5, 5);
    path.lineTo(14.5, 5);
    path.lineTo(14.5, 13.5);
    path.lineTo(1.5, 13.5);
    path.closeSubpath();
    p.setPen(QPen(colour.darker(170), 1.0));
    p.setBrush(colour);
    p.drawPath(path);
    // The lighter front panel covers the lower part of the outline just drawn, so only the tab and
    // a strip of the darker back remain visible above it.
    p.setBrush(colour.lighter(125));
    p.drawRect(QRectF(1.5, 6.5, 13, 7));
}

void Page(QPainter &p)
{
    QPolygonF page;
    page << QPointF(3.5, 1.5) << QPointF(10, 1.5) << QPointF(12.5, 4) << QPointF(12.5, 14.5)
         << QPointF(3.5, 14.5);
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(Qt::white);
    p.drawPolygon(page);
    p.setPen(QPen(QColor(140, 140, 150), 1.0));
    // Gives four text lines, at 6, 8.5, 11 and 13.5. Steps of 2.5 are exact in binary, so the
    // floating-point counter cannot drift and add or lose a line.
    for (double y = 6; y < 14; y += 2.5)
        p.drawLine(QPointF(5, y), QPointF(11, y));
}

void Gear(QPainter &p)
{
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(QColor(160, 160, 170));
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        // Each tooth is the same rectangle above the origin, turned by 45 degrees times i around
        // the middle of the grid. Saving and restoring keeps the moves and turns from adding up
        // from one tooth to the next, and leaves the disc below unrotated.
        p.save();
        p.translate(8, 8);
        p.rotate(45.0 * i);
        p.drawRect(QRectF(-1.5, -7, 3, 3));
        p.restore();
    }
    // The disc of radius 5 is drawn over the teeth, which reach from 4 to 7 units out, so it hides
    // their inner ends and they seem to grow from its rim.
    p.drawEllipse(QPointF(8, 8), 5, 5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 2, 2);
}

// The shortcut arrow of references, in the lower left corner.
void ReferenceArrow(QPainter &p)
{
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(Qt::white);
    // The white box is opaque and covers the corner from 0.5 to 7.5 across and 8.5 to 15.5 down,
    // so the arrow has to be drawn after the picture it marks.
    p.drawRect(QRectF(0.5, 8.5, 7, 7));
    p.setPen(QPen(QColor(0, 90, 200), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(2.5, 13.5), QPointF(5.5, 10.5));
    p.drawLine(QPointF(3.5, 10.5), QPointF(5.5, 10.5));
    p.drawLine(QPointF(5.5, 10.5), QPointF(5.5, 12.5));
}

// A round letter mark: badges of kinds sit at the lower right; the marks the workspace tree
// lays over a node's own icon (icons 58 to 63) sit at the lower left, the rest transparent.
void LetterMark(QPainter &p, const QColor &colour, const QString &letter, const QPointF &centre)
{
    // The white pen does two jobs: it rings the disc, which separates the mark from the picture
    // beneath, and it colours the letter, because drawText uses the current pen.
    p.setPen(QPen(Qt::white, 1.0));
    p.setBrush(colour);
    p.drawEllipse(centre, 3.6, 3.6);
    QFont font(QStringLiteral("Sans"));
    font.setBold(true);
    font.setPixelSize(6);
    p.setFont(font);
    // The text box is the square around the disc, 7.2 being twice the radius of 3.6, so centring
    // the letter in it centres it on the disc. A change of radius has to be made in both calls.
    p.drawText(QRectF(centre.x() - 3.6, centre.y() - 3.6, 7.2, 7.2), Qt::AlignCenter, letter);
}

void Badge(QPainter &p, const QColor &colour, const QString &letter)
{
    LetterMark(p, colour, letter, QPointF(12, 12));
}

void OverlayMark(QPainter &p, const QColor &colour, const QString &letter)
{
    LetterMark(p, colour, letter, QPointF(4, 12));
}

void Window(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setBrush(QColor(40, 90, 170));
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 2));
}

// Only the left-pointing arrow is described by coordinates; the right-pointing one is its mirror
// image. The flip stays on the painter afterwards, so whatever a caller drew next would be
// mirrored too.
void CurvedArrow(QPainter &p, bool left)
{
    if (!left) {
        // Moving by 16 and then scaling x by -1 maps x to 16 - x, so the arrow head's outermost
        // point goes from 1.5 to 14.5. The scale alone would put the arrow left of the grid.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    p.setPen(QPen(QColor(30, 110, 200), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(4, 7);
    arc.cubicTo(7, 3, 14, 4, 13, 10);
    arc.cubicTo(12.5, 13, 9, 14, 7, 13);
    p.drawPath(arc);
    QPolygonF head;
    head << QPointF(1.5, 8.5) << QPointF(6.5, 9) << QPointF(4.5, 4);
    p.setBrush(QColor(30, 110, 200));
    // The head is filled without a pen, as the wide round pen of the arc would swell it and blunt
    // its points.
    p.setPen(Qt::NoPen);
    p.drawPolygon(head);
}

void Cross(QPainter &p, const QColor &colour, double width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

void CheckBox(QPainter &p, bool value)
{
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    if (value) {
        p.setPen(QPen(QColor(30, 150, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPolygonF tick;
        tick << QPointF(4, 8) << QPointF(7, 11.5) << QPointF(12.5, 4.5);
        p.drawPolyline(tick);
    } else {
        Cross(p, QColor(200, 30, 30), 2.0);
    }
}

// Expects a painter already scaled to the 16-unit grid and draws over whatever is there, without
// clearing. An index that has no case, 64 to 66 among them, gets the neutral mark of the default
// branch.
void DrawIcon(QPainter &p, int index)
{
    switch (index) {
    case 0: { // the program
        QRadialGradient g(QPointF(6, 5), 10);
        g.setColorAt(0, QColor(255, 220, 140));
        g.setColorAt(0.5, QColor(230, 110, 40));
        g.setColorAt(1, QColor(120, 30, 90));
        p.setPen(QPen(kOutline, 1.0));
        p.setBrush(g);
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        QFont font(QStringLiteral("Sans"));
        font.setBold(true);
        font.setPixelSize(10);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("L"));
        break;
    }
    case 1: // generic node, clipboard node
        Page(p);
        break;
    case 2: // workspace
        Folder(p, QColor(240, 200, 80));
        break;
    case 3: // settings branch
        Gear(p);
        break;
    case 6:
        Tile(p, kEffectGL, QStringLiteral("GL"));
        break;
    case 7:
        Tile(p, kEffectDX, QStringLiteral("DX"));
        break;
    case 9: // dynamic variable: a table of values
        Tile(p, kVariable, QStringLiteral("[ ]"));
        break;
    case 10: { // colour
        const QColor quarters[] = {QColor(230, 50, 50), QColor(60, 180, 60), QColor(60, 90, 230),
                                   QColor(250, 210, 40)};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(quarters[i]);
            // drawPie takes angles in sixteenths of a degree, counted counterclockwise from three
            // o'clock. Each slice spans 90 * 16 = 1440, so the first colour, red, fills the upper
            // right quarter.
            p.drawPie(QRectF(1.5, 1.5, 13, 13), i * 90 * 16, 90 * 16);
        }
        p.setPen(QPen(kOutline, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        break;
    }
    case 11:
        Tile(p, kVariable, QStringLiteral("f"));
        break;
    case 12:
    case 13:
    case 14:
        // The label follows from the index: 12, 13 and 14 give v2, v3 and v4, so these cases have
        // to stay consecutive.
        Tile(p, kVariable, QStringLiteral("v%1").arg(index - 10));
        break;
    case 15:
    case 16:
    case 17:
        // Indices 15, 16 and 17 give grids of 2, 3 and 4 cells per side.
        Grid(p, index - 13);
        break;
    case 18:
        Tile(p, kVariable, QStringLiteral("#"));
        break;
    case 19:
        Texture2D(p);
        break;
    case 20: // volume: slices one behind the other
        // Drawn from back to front, each slice 2.5 units further left and down, so that the
        // nearest one covers the others.
        Checker(p, QRectF(5.5, 0.5, 10, 10), 3, QColor(250, 250, 250), QColor(60, 120, 200));
        Checker(p, QRectF(3.0, 3.0, 10, 10), 3, QColor(250, 250, 250), QColor(60, 120, 200));
        Checker(p, QRectF(0.5, 5.5, 10, 10), 3, QColor(250, 250, 250), QColor(60, 120, 200));
        break;
    case 21: { // cube map
        QPolygonF top, left, right;
        // The three faces share the corner at (8, 7.5) and meet along common edges; moving one of
        // these points means changing it in each face that uses it.
        top << QPointF(8, 1.5) << QPointF(14.5, 4.5) << QPointF(8, 7.5) << QPointF(1.5, 4.5);
        left << QPointF(1.5, 4.5) << QPointF(8, 7.5) << QPointF(8, 14.5) << QPointF(1.5, 11.5);
        right << QPointF(14.5, 4.5) << QPointF(8, 7.5) << QPointF(8, 14.5) << QPointF(14.5, 11.5);
        p.setPen(QPen(kOutline, 1.0));
        p.setBrush(QColor(170, 205, 245));
        p.drawPolygon(top);
        p.setBrush(QColor(60, 120, 200));
        p.drawPolygon(left);
        p.setBrush(QColor(250, 250, 250));
        p.drawPolygon(right);
        break;
    }
    case 22: // light variable
        Tile(p, kVariable, QString());
        Bulb(p);
        break;
    case 23: // material variable
        Tile(p, kVariable, QString());
        p.save();
        // Scales around the middle of the grid: move the centre to the origin, shrink, move back.
        // The point (8, 8) stays put and the radius drops from 6.5 to about 4.9, which leaves a
        // border of the violet plate visible.
        p.translate(8, 8);
        p.scale(0.75, 0.75);
        p.translate(-8, -8);
        Sphere(p);
        p.restore();
        break;
    case 24: { // pass: stacked layers
        p.setPen(QPen(kOutline, 1.0));
        for (int i = 0; i < 3; ++i) {
            QPolygonF layer;
            // The layers start at 9.5, 6 and 2.5, lowest first, so each higher and lighter one
            // overlaps the one beneath.
            double y = 9.5 - i * 3.5;
            layer << QPointF(4, y) << QPointF(14.5, y) << QPointF(12, y + 4.5)
                  << QPointF(1.5, y + 4.5);
            p.setBrush(QColor(90 + 50 * i, 170 + 30 * i, 230));
            p.drawPolygon(layer);
        }
        break;
    }
    case 26:
        Mesh(p);
        break;
    case 27:
        Mesh(p);
        ReferenceArrow(p);
        break;
    case 28:
        Bars(p, 3);
        break;
    case 29:
        Bars(p, 3);
        ReferenceArrow(p);
        break;
    case 30: // renderable texture: a texture being recorded into
        Texture2D(p);
        p.setPen(QPen(Qt::white, 1.0));
        p.setBrush(QColor(220, 30, 30));
        p.drawEllipse(QPointF(11.5, 11.5), 3.5, 3.5);
        break;
    case 31: // render target
        p.setPen(QPen(kOutline, 1.0));
        for (int i = 0; i < 3; ++i) {
            p.setBrush(i % 2 ? Qt::white : QColor(210, 40, 40));
            // The radii are 6.5, 4.3 and 2.1. Each full disc covers the middle of the one before,
            // which leaves a red ring, a white ring and a red centre.
            p.drawEllipse(QPointF(8, 8), 6.5 - i * 2.2, 6.5 - i * 2.2);
        }
        break;
    case 32:   // render-state block: a panel of switches
    case 33: { // one state: a single switch
        int rows = index == 32 ? 3 : 1;
        p.setPen(QPen(kOutline, 1.0));
        p.setBrush(QColor(225, 225, 230));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
        for (int i = 0; i < rows; ++i) {
            // Three rows sit at 4.5, 8 and 11.5; a lone row goes to the middle at 8.
            double y = rows == 1 ? 8 : 4.5 + i * 3.5;
            p.setPen(QPen(QColor(90, 90, 100), 1.0));
            p.drawLine(QPointF(3.5, y), QPointF(12.5, y));
            p.setPen(QPen(kOutline, 1.0));
            p.setBrush(QColor(40, 120, 200));
            // The middle knob of three sits at the left and the others at the right, so the panel
            // shows switches in both positions. The single switch has i = 0, so its knob is at the
            // right, and larger.
            p.drawEllipse(QPointF(i == 1 ? 5.5 : 10.5, y), rows == 1 ? 2.5 : 1.6,
                          rows == 1 ? 2.5 : 1.6);
        }
        break;
    }
    case 34: // vertex texture object
    case 35: // texture object: a texture in a frame
        p.setPen(QPen(QColor(60, 60, 70), 1.0));
        p.setBrush(QColor(190, 150, 90));
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        Checker(p, QRectF(3.5, 3.5, 9, 9), 3, QColor(250, 250, 250), QColor(60, 120, 200));
        if (index == 34)
            Badge(p, kShader, QStringLiteral("V"));
        break;
    case 36:
        Texture2D(p);
        ReferenceArrow(p);
        break;
    case 37:
        Bulb(p);
        break;
    case 38:
        // The shift of 2 moves the bulb's base to 8 through 12, clear of the arrow box that ends
        // at 7.5.
        Bulb(p, 2, 0);
        ReferenceArrow(p);
        break;
    case 39:
        Sphere(p);
        break;
    case 40:
        Sphere(p);
        ReferenceArrow(p);
        break;
    case 41: // stream: one row of vertex data
        Bars(p, 1);
        p.setPen(QPen(kOutline, 1.0));
        // The dividers run from 5.5 to 10.5, the exact height of the single bar that Bars draws
        // for a count of 1.
        p.drawLine(QPointF(6, 5.5), QPointF(6, 10.5));
        p.drawLine(QPointF(10, 5.5), QPointF(10, 10.5));
        break;
    case 42: // stream channel: one element of a row
        p.setPen(QPen(kOutline, 1.0));
        p.setBrush(QColor(200, 200, 205));
        p.drawRect(QRectF(1.5, 5.5, 13, 5));
        p.setBrush(QColor(60, 170, 60));
        p.drawRect(QRectF(5.5, 3.5, 5, 9));
        break;
    case 43:
        Tile(p, kVariable, QStringLiteral("ab"));
        break;
    case 44:
        Tile(p, kShader, QStringLiteral("c"));
        break;
    case 45: // sampler: a lens over a texture
        Checker(p, QRectF(0.5, 0.5, 11, 11), 3, QColor(250, 250, 250), QColor(60, 120, 200));
        p.setPen(QPen(kOutline, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 11), QPointF(14.5, 14.5));
        p.setPen(QPen(kOutline, 1.2));
        // An alpha of 170 keeps the lens translucent, so the checker stays visible through it.
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(QPointF(8.5, 8.5), 3.5, 3.5);
        break;
    case 48: { // output window
        p.setPen(QPen(kOutline, 1.0));
        p.setBrush(QColor(30, 30, 36));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(QPen(QColor(90, 230, 90), 1.2));
        p.drawLine(QPointF(3.5, 5.5), QPointF(5.5, 7.5));
        p.drawLine(QPointF(5.5, 7.5), QPointF(3.5, 9.5));
        p.drawLine(QPointF(7, 10.5), QPointF(12, 10.5));
        break;
    }
    case 49:
        Camera(p);
        break;
    case 50:
        p.save();
        // The camera moves up and right to make room for the arrow. The restore has to come before
        // ReferenceArrow, or the arrow would move along and no longer sit where the other
        // references have it.
        p.translate(1, -1);
        Camera(p);
        p.restore();
        ReferenceArrow(p);
        break;
    case 51:
        Tile(p, kShader, QStringLiteral("VS"));
        break;
    case 52:
        Tile(p, kShader, QStringLiteral("PS"));
        break;
    case 53: // render target that is the screen
        p.setPen(QPen(kOutline, 1.0));
        p.setBrush(QColor(70, 70, 80));
        p.drawRect(QRectF(1.5, 1.5, 13, 10));
        p.setBrush(QColor(110, 180, 240));
        p.drawRect(QRectF(3, 3, 10, 7));
        p.setBrush(QColor(120, 120, 130));
        p.drawRect(QRectF(5.5, 11.5, 5, 3));
        break;
    case 54:
        CheckBox(p, true);
        break;
    case 55:
        CheckBox(p, false);
        break;
    case 56: // the active camera of its effect
        Camera(p);
        p.setPen(QPen(Qt::white, 1.0));
        p.setBrush(QColor(40, 200, 60));
        p.drawEllipse(QPointF(12.5, 3.5), 3, 3);
        break;
    case 58: // overlay: artist-editable
        OverlayMark(p, QColor(40, 160, 70), QStringLiteral("A"));
        break;
    case 59: // overlay: not valid, or a disabled pass
        // The same cross is drawn twice, white at width 3 and then red at 1.6. This leaves a white
        // rim of 0.7 on each side, which keeps the mark readable on top of a node's icon of any
        // colour.
        p.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(1.5, 9.5), QPointF(6.5, 14.5));
        p.drawLine(QPointF(6.5, 9.5), QPointF(1.5, 14.5));
        p.setPen(QPen(QColor(210, 30, 30), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(1.5, 9.5), QPointF(6.5, 14.5));
        p.drawLine(QPointF(6.5, 9.5), QPointF(1.5, 14.5));
        break;
    case 60: // overlay: a Direct3D high-level shader
        OverlayMark(p, QColor(40, 100, 200), QStringLiteral("H"));
        break;
    case 61: // overlay: a shader of another API
        OverlayMark(p, QColor(30, 140, 120), QStringLiteral("G"));
        break;
    case 62: // overlay: a predefined variable
        OverlayMark(p, QColor(220, 120, 20), QStringLiteral("P"));
        break;
    case 63: // overlay: a prelinked variable
        OverlayMark(p, QColor(130, 60, 180), QStringLiteral("L"));
        break;
    case 67: // delete
        Cross(p, QColor(200, 30, 30), 3.0);
        break;
    case 69: // effect group
        Folder(p, QColor(120, 170, 230));
        break;
    case 70: // undo
        CurvedArrow(p, true);
        break;
    case 71: // redo
        CurvedArrow(p, false);
        break;
    case 72: { // about
        p.setPen(QPen(kOutline, 1.0));
        p.setBrush(QColor(40, 100, 200));
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 4.5), 1.3, 1.3);
        p.drawRect(QRectF(7, 6.8, 2, 6));
        break;
    }
    case 73: // cascade
        // Back to front, each window 3 units right and 3.5 down from the last, so the title bars
        // of the covered ones stay visible.
        Window(p, QRectF(0.5, 0.5, 9, 7));
        Window(p, QRectF(3.5, 4.0, 9, 7));
        Window(p, QRectF(6.5, 7.5, 9, 7));
        break;
    case 74: // tile horizontally: one above the other
        Window(p, QRectF(1.5, 0.5, 13, 7));
        Window(p, QRectF(1.5, 8.5, 13, 7));
        break;
    case 75: // tile vertically: side by side
        Window(p, QRectF(0.5, 1.5, 7, 13));
        Window(p, QRectF(8.5, 1.5, 7, 13));
        break;
    case 76: { // plug-in data: a plug
        p.setPen(QPen(kOutline, 1.0));
        p.setBrush(QColor(90, 90, 100));
        p.drawRect(QRectF(4.5, 1.5, 2, 4));
        p.drawRect(QRectF(9.5, 1.5, 2, 4));
        p.setBrush(QColor(60, 150, 90));
        p.drawRoundedRect(QRectF(2.5, 5.5, 11, 6), 2, 2);
        p.drawRect(QRectF(6.5, 11.5, 3, 3.5));
        break;
    }
    default: // indices without a meaning of their own share a neutral mark
        p.setPen(QPen(kSpare, 1.0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kSpare);
        p.drawEllipse(QPointF(8, 8), 2.5, 2.5);
        break;
    }
}

} // namespace

int LuHostIcons::PixelSize(int size)
{
    return size == 0 ? 16 : size == 1 ? 32 : 0;
}

QImage LuHostIcons::Draw(int iconIndex, int pixels)
{
    if (iconIndex < 0 || iconIndex >= LU_HOST_ICON_COUNT || pixels < 1)
        return QImage();
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is blended onto
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // From here on the drawing code works in grid units. At 32 pixels the factor is 2, so an edge
    // at 1.5 lands on pixel 3 and a pen of width 1 becomes two pixels wide.
    painter.scale(pixels / 16.0, pixels / 16.0);
    DrawIcon(painter, iconIndex);
    painter.end();
    return image;
}

// Falls back to Draw whenever the file route yields nothing: no folder set, another icon index, no
// entry for the command, or a picture that comes back null. An index out of range therefore ends
// as Draw's null image.
QImage LuHostIcons::Picture(int iconIndex, int pixels) const
{
    // Pairs an icon index with the command whose picture it borrows. The files are listed by
    // command id, so the index has to be translated first.
    const std::pair<int, int> commands[] = {
        {64, LU_CMD_CUT}, {65, LU_CMD_COPY}, {66, LU_CMD_PASTE}};
    if (!pictureFolder.empty())
        for (const auto &command : commands)
            if (command.first == iconIndex)
                for (const LuCommandIconFile &entry : LuCommandIconFiles())
                    if (entry.id == command.second) {
                        QImage picture = LuRenderCommandIcon(
                            LuPathCombine(pictureFolder, LuUtf8ToUtf16(entry.file)), pixels);
                        if (!picture.isNull())
                            return picture;
                    }
    return Draw(iconIndex, pixels);
}

const QIcon *LuHostIcons::Get(int iconIndex, int size)
{
    int pixels = PixelSize(size);
    // The size has to be rejected before the key is built: size 2 of icon 0 would give key 2,
    // which belongs to icon 1 at size 0.
    if (iconIndex < 0 || iconIndex >= LU_HOST_ICON_COUNT || pixels == 0)
        return nullptr;
    // Indexing the map adds an empty pointer for a new key, and the reference lets the code below
    // fill it in place. A filled entry is not drawn again, so the picture folder has to be set
    // before icons 64 to 66 are first asked for.
    std::unique_ptr<QIcon> &icon = icons[iconIndex * 2 + size];
    if (!icon)
        icon.reset(new QIcon(QPixmap::fromImage(Picture(iconIndex, pixels))));
    return icon.get();
}

QIcon *LuHostIcons::MakeImage(int iconIndex, int size, bool copy, const QColor &background)
{
    // Called on both paths, as its null result is the range check for index and size; it also
    // fills the cache when only the opaque variant is wanted.
    const QIcon *shared = Get(iconIndex, size);
    if (!shared)
        return nullptr;
    // The copy is a separate QIcon object, so the caller can delete it while the shared one stays
    // in the cache.
    if (copy)
        return new QIcon(*shared);
    int pixels = PixelSize(size);
    QImage image(pixels, pixels, QImage::Format_RGB32);
    QColor opaque = background;
    // Drops any transparency of the colour passed in, so that the square is solid whatever alpha
    // it carried.
    opaque.setAlpha(255);
    image.fill(opaque);
    QPainter painter(&image);
    // The picture is drawn afresh at the same pixel size, so nothing is scaled, and its soft edges
    // blend into the background colour.
    painter.drawImage(0, 0, Picture(iconIndex, pixels));
    painter.end();
    return new QIcon(QPixmap::fromImage(image));
}
