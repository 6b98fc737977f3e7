/*
 * Measures and paints a one-line function tip. Setting the text or the position runs Layout, which
 * resizes the window and asks for a repaint, while a new highlight only repaints because the width
 * already has room for bold. Visibility is separate: Show and Hide change neither the text nor the
 * place.
 */
#include "CLuShaderEditorIntelliTip.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QColor kBackground(255, 255, 200);

} // namespace

CLuShaderEditorIntelliTip::CLuShaderEditorIntelliTip(QWidget *ownerWidget)
    : QWidget(ownerWidget, Qt::ToolTip | Qt::FramelessWindowHint)
    , regular(QStringLiteral("Arial"))
    , bold(QStringLiteral("Arial"))
{
    setObjectName(QStringLiteral("CLuShaderEditorIntelliTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    regular.setPixelSize(15);
    bold.setPixelSize(15);
    bold.setWeight(QFont::Bold);
    hide();
}

CLuShaderEditorIntelliTip::~CLuShaderEditorIntelliTip() = default;

void CLuShaderEditorIntelliTip::SetTip(const QString &name, const QStringList &list)
{
    title = name;
    parameters = list;
    Layout();
}

void CLuShaderEditorIntelliTip::SetPosition(const QPoint &globalPoint)
{
    position = globalPoint;
    Layout();
}

void CLuShaderEditorIntelliTip::SetHighlight(int index)
{
    if (highlight == index)
        return;
    highlight = index;
    update();
}

void CLuShaderEditorIntelliTip::Show()
{
    show();
    raise();
}

void CLuShaderEditorIntelliTip::Hide()
{
    hide();
}

QString CLuShaderEditorIntelliTip::Text() const
{
    return title + QStringLiteral("(") + parameters.join(QStringLiteral(", ")) +
           QStringLiteral(")");
}

void CLuShaderEditorIntelliTip::Layout()
{
    QFontMetrics metrics(regular);
    QFontMetrics boldMetrics(bold);
    // Room for the widest case: any one piece may be drawn bold.
    int width = metrics.horizontalAdvance(Text()) +
                (boldMetrics.horizontalAdvance(Text()) - metrics.horizontalAdvance(Text()));
    // The sum above comes down to the bold width: 200 regular and 220 bold give 200 + 20 = 220, so
    // the window is 230 wide. The two extra rows leave one above and one below the text for the
    // border.
    setGeometry(position.x(), position.y(), width + 10, metrics.height() + 2);
    update();
}

void CLuShaderEditorIntelliTip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.setPen(Qt::black);
    int x = 2;
    int baseline = 1 + QFontMetrics(regular).ascent();
    // Draws one piece and moves x on by its width in the font used, so the next piece joins on
    // whether or not this one is bold.
    auto draw = [&](const QString &text, bool strong) {
        painter.setFont(strong ? bold : regular);
        painter.drawText(x, baseline, text);
        x += QFontMetrics(strong ? bold : regular).horizontalAdvance(text);
    };
    draw(title, highlight == 0);
    draw(QStringLiteral("("), false);
    for (int i = 0; i < parameters.size(); ++i) {
        if (i > 0)
            draw(QStringLiteral(", "), false);
        // Index 0 belongs to the title, so highlight 2 makes parameters[1] bold. An index past the
        // list makes nothing bold.
        draw(parameters[i], i + 1 == highlight);
    }
    draw(QStringLiteral(")"), false);
    painter.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom edges just outside the given rectangle, so it is
    // shrunk by one to keep them in the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
