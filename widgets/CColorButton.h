// A push button that shows a colour swatch (0xAARRGGBB, as the render targets keep colours):
// the colour fills the button's face inside a small margin, its left half opaque and its right
// half over a checkerboard at the colour's alpha. Clicks are the button's own (clicked()).
#pragma once

#include <QPushButton>
#include <cstdint>

class CColorButton : public QPushButton
{
public:
    explicit CColorButton(QWidget *parent = nullptr);
    ~CColorButton() override;

    // The button shows one swatch, number 0; any other number is refused (false).
    bool SetColor(int index, uint32_t color);
    uint32_t GetColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    uint32_t m_color = 0xFF000000u;
};
