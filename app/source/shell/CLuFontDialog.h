// The font dialog the program shows for a font "with effects": the font chooser and, under it,
// the text colour picked from a list of named colours (the colour a font of the choice had
// stays in the list when it is none of them). OK keeps the choice, Cancel leaves it.
#pragma once

#include <QDialog>
#include <QFont>
#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QFontDialog;
struct LuFontChoice;

// The named colours the list offers, in order, as 0x00BBGGRR values.
struct LuFontDialogColor
{
    const char16_t *name;
    uint32_t color;
};
const std::vector<LuFontDialogColor> &LuFontDialogColors();

// Heights of a choice (negative: character pixels; positive: cell pixels) and the point sizes a
// font chooser shows, at a screen's pixels per inch. A point size read back gives the height it
// came from.
double LuFontChoicePoints(int height, double pixelsPerInch);
int LuFontChoiceHeight(double points, double pixelsPerInch);
// The font a chooser starts from, and a chosen font written back into a choice (its colour
// untouched).
QFont LuFontOfChoice(const LuFontChoice &choice, double pixelsPerInch);
void LuReadFontChoice(const QFont &font, double pixelsPerInch, LuFontChoice &choice);

class CLuFontDialog final : public QDialog
{
public:
    CLuFontDialog(const LuFontChoice &initial, double pixelsPerInch, QWidget *parent);

    // The choice as it stands in the dialog.
    void ReadChoice(LuFontChoice &choice) const;

private:
    QFontDialog *m_font = nullptr;
    QComboBox *m_color = nullptr;
    double m_pixelsPerInch;
    // The face the choice named and the family the chooser showed for it: a face the system
    // has under another name keeps its own name unless another family is chosen.
    std::u16string m_initialFace;
    QString m_shownFamily;
};
