/*
 * Converts between a font choice, with its height in pixels, and the point-sized QFont that Qt's
 * chooser works with, and puts that chooser and a colour list into one dialog. The constructor
 * turns the initial choice into a font and selects or adds its colour; ReadChoice goes the other
 * way with the same pixels-per-inch value. The dialog never writes to the caller's choice by
 * itself, so the caller has to call ReadChoice once the dialog is accepted.
 */
#include "CLuFontDialog.h"

#include "LuUiServices.h"

#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Red sits in the low byte: 0x000080 gives red 128, green 0 and blue 0, the list's Maroon.
QColor ColorOf(uint32_t colorref)
{
    return QColor(int(colorref & 0xFF), int((colorref >> 8) & 0xFF), int((colorref >> 16) & 0xFF));
}

QIcon Swatch(uint32_t colorref)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(ColorOf(colorref));
    return QIcon(pixmap);
}

} // namespace

const std::vector<LuFontDialogColor> &LuFontDialogColors()
{
    static const std::vector<LuFontDialogColor> colors = {
        {u"Black", 0x000000},  {u"Maroon", 0x000080},  {u"Green", 0x008000}, {u"Olive", 0x008080},
        {u"Navy", 0x800000},   {u"Purple", 0x800080},  {u"Teal", 0x808000},  {u"Gray", 0x808080},
        {u"Silver", 0xC0C0C0}, {u"Red", 0x0000FF},     {u"Lime", 0x00FF00},  {u"Yellow", 0x00FFFF},
        {u"Blue", 0xFF0000},   {u"Fuchsia", 0xFF00FF}, {u"Aqua", 0xFFFF00},  {u"White", 0xFFFFFF}};
    return colors;
}

// The sign is dropped: at 96 pixels per inch both -16 and 16 give 12 points.
double LuFontChoicePoints(int height, double pixelsPerInch)
{
    if (pixelsPerInch <= 0.0)
        pixelsPerInch = 96.0;
    return std::abs(height) * 72.0 / pixelsPerInch;
}

// Rounds to the nearest pixel and gives the negative, character-pixel form: 12 points at 96 pixels
// per inch become -16. A positive height therefore comes back negative.
int LuFontChoiceHeight(double points, double pixelsPerInch)
{
    if (pixelsPerInch <= 0.0)
        pixelsPerInch = 96.0;
    return -static_cast<int>(std::lround(points * pixelsPerInch / 72.0));
}

QFont LuFontOfChoice(const LuFontChoice &choice, double pixelsPerInch)
{
    QFont font(QString::fromStdU16String(choice.faceName));
    // Height 0 leaves the size at the QFont default, and a weight of 0 or less does the same for
    // the weight.
    if (choice.height != 0)
        font.setPointSizeF(LuFontChoicePoints(choice.height, pixelsPerInch));
    font.setItalic(choice.italic);
    if (choice.weight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::min(choice.weight, 1000)));
    return font;
}

void LuReadFontChoice(const QFont &font, double pixelsPerInch, LuFontChoice &choice)
{
    choice.faceName = font.family().toStdU16String();
    // pointSizeF is -1 for a font sized in pixels; 10 points then stand in, which is height -13 at
    // 96 pixels per inch.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    choice.height = LuFontChoiceHeight(points, pixelsPerInch);
    choice.italic = font.italic();
    // Normal weight is stored as 0, so a choice that came in with 400 goes out with 0.
    choice.weight = font.weight() == QFont::Normal ? 0 : static_cast<int>(font.weight());
}

CLuFontDialog::CLuFontDialog(const LuFontChoice &initial, double pixelsPerInch, QWidget *parent)
    : QDialog(parent)
    , m_pixelsPerInch(pixelsPerInch)
{
    setObjectName(QStringLiteral("CLuFontDialog"));
    setWindowTitle(QStringLiteral("Font"));
    m_font = new QFontDialog(LuFontOfChoice(initial, pixelsPerInch), this);
    // A QFontDialog is a window of its own by default; the plain widget flag lets the layout embed
    // it.
    m_font->setWindowFlags(Qt::Widget);
    m_font->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_initialFace = initial.faceName;
    // Read back from the chooser, not from the choice, so that ReadChoice compares two names the
    // chooser itself reported.
    m_shownFamily = m_font->currentFont().family();

    m_color = new QComboBox(this);
    m_color->setObjectName(QStringLiteral("Color"));
    bool listed = false;
    for (const LuFontDialogColor &entry : LuFontDialogColors()) {
        m_color->addItem(Swatch(entry.color), QString::fromStdU16String(entry.name),
                         QVariant::fromValue(uint(entry.color)));
        if (entry.color == initial.color) {
            m_color->setCurrentIndex(m_color->count() - 1);
            listed = true;
        }
    }
    if (!listed) {
        m_color->addItem(Swatch(initial.color), QStringLiteral("Custom"),
                         QVariant::fromValue(uint(initial.color & 0xFFFFFF)));
        m_color->setCurrentIndex(m_color->count() - 1);
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(QStringLiteral("Color:"), this));
    colorRow->addWidget(m_color, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_font);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
}

void CLuFontDialog::ReadChoice(LuFontChoice &choice) const
{
    LuReadFontChoice(m_font->currentFont(), m_pixelsPerInch, choice);
    // Picking another family and then returning to the first also brings the original face name
    // back.
    if (m_font->currentFont().family() == m_shownFamily)
        choice.faceName = m_initialFace;
    choice.color = m_color->currentData().toUInt();
}
