/*
 * Runs a colour picker widget: a painted wheel with sliders, number fields and an RGB/HSV mode box
 * around it. The model holds the colour and the layout, and the widget only passes input to it and
 * shows what it returns. Slider messages, wheel drags and committed fields each change the model
 * first, and Refresh then redraws everything from it. Slider moves and wheel picks also notify the
 * owner afterwards, so the owner reads the new colour. Part numbers index the label, field and
 * slider arrays alike, with brightness having a slider only.
 */
#include "LuColorPicker.h"

#include "LuColorSlider.h"
#include "LuWindowMessage.h"

#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace {

QString ToQString(const std::u16string &text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The length is passed explicitly, and the characters are copied, so the result does not depend on
// the QString's lifetime.
std::u16string FromQString(const QString &text)
{
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()),
                          static_cast<size_t>(text.size()));
}

// Red goes in the lowest byte and blue in the third, the reverse of QRgb: pure red is 0x0000FF and
// pure blue 0xFF0000.
uint32_t ColorRefFromQColor(const QColor &color)
{
    return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
           (static_cast<uint32_t>(color.blue()) << 16);
}

void Place(QWidget *widget, const LuColorRect &rect)
{
    widget->setGeometry(rect.x, rect.y, rect.width, rect.height);
}

bool IsHsvPart(int part)
{
    return part == LU_COLOR_PART_HUE || part == LU_COLOR_PART_SATURATION ||
           part == LU_COLOR_PART_VALUE;
}

} // namespace

// The owner is also the Qt parent, so the picker is destroyed along with it. A null color makes
// the model use its own storage; otherwise the model writes straight into the caller's four
// floats, which must outlive their use here.
LuColorPicker::LuColorPicker(QWidget *owner, float *color, bool child)
    : QWidget(owner, child ? Qt::Widget : Qt::Window)
    , m_owner(owner)
    , m_model(color)
{
    setWindowTitle(QStringLiteral("Color Picker"));
    // A click on the picker itself takes the focus, which makes a field being edited commit its
    // number.
    setFocusPolicy(Qt::ClickFocus);
    // Qt skips erasing the background, which works because the rendered image covers the whole
    // widget, background included.
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto *brightness = new LuColorSlider(1, true, this);
    brightness->setGeometry(230, 35, 20, 180);
    brightness->Model().SetColor(1, 0xFFFFFF);
    m_sliders[LU_COLOR_PART_BRIGHTNESS] = brightness;

    // The order must follow the part numbers, since each name is looked up by its part.
    const char16_t *names[kLuColorRowParts] = {u"R", u"G", u"B", u"A", u"H", u"S", u"V"};
    for (int part = 0; part < kLuColorRowParts; ++part)
        CreateRow(static_cast<LuColorPickerPart>(part), names[part]);
    m_sliders[LU_COLOR_PART_RED]->Model().SetColor(1, 0x0000FF);
    m_sliders[LU_COLOR_PART_GREEN]->Model().SetColor(1, 0x00FF00);
    m_sliders[LU_COLOR_PART_BLUE]->Model().SetColor(1, 0xFF0000);
    m_sliders[LU_COLOR_PART_ALPHA]->Model().SetColor(1, 0x000000);
    m_sliders[LU_COLOR_PART_HUE]->Model().SetColors(
        {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0x0000FF});

    m_modeBox = new QComboBox(this);
    m_modeBox->addItem(QStringLiteral("RGB"));
    m_modeBox->addItem(QStringLiteral("HSV"));
    // Set before the signal is connected, so the handler does not run while the picker is still
    // being built.
    m_modeBox->setCurrentIndex(m_model.GetMode());
    QObject::connect(m_modeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                     [this](int index) {
                         m_model.SetMode(index);
                         Refresh();
                         ShowModeRows();
                     });

    resize(275, 350);
    // Qt holds back the resize event of a hidden widget until it is shown, so the model is sized
    // here to give PlaceChildren a layout now. At 275 by 350 the wheel gets radius 100 and centre
    // (130, 110).
    m_model.Resize(width(), height());
    PlaceChildren();
    ShowModeRows();
    Refresh();
}

void LuColorPicker::CreateRow(LuColorPickerPart part, const char16_t *name)
{
    auto *label = new QLabel(ToQString(name), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_labels[part] = label;

    auto *field = new QLineEdit(this);
    // Channels are whole numbers of up to three digits; hue, saturation and value are
    // fractions with at most one decimal point.
    if (IsHsvPart(part)) {
        // Both patterns also match empty text, so a cleared field still counts as acceptable input
        // and can finish editing.
        field->setMaxLength(32);
        field->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), field));
    } else {
        field->setMaxLength(3);
        field->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    }
    field->installEventFilter(this);
    QObject::connect(field, &QLineEdit::editingFinished, this, [this, part] { CommitField(part); });
    m_fields[part] = field;

    m_sliders[part] = new LuColorSlider(0, false, this);
}

// Brightness has no row, so asking for its field gives null; the same holds for Label.
QLineEdit *LuColorPicker::Field(LuColorPickerPart part) const
{
    return part < kLuColorRowParts ? m_fields[part] : nullptr;
}

QLabel *LuColorPicker::Label(LuColorPickerPart part) const
{
    return part < kLuColorRowParts ? m_labels[part] : nullptr;
}

void LuColorPicker::PlaceChildren()
{
    const LuColorPickerLayout &layout = m_model.GetLayout();
    for (int part = 0; part < kLuColorRowParts; ++part) {
        Place(m_labels[part], layout.label[part]);
        Place(m_fields[part], layout.field[part]);
        Place(m_sliders[part], layout.slider[part]);
    }
    Place(m_sliders[LU_COLOR_PART_BRIGHTNESS], layout.slider[LU_COLOR_PART_BRIGHTNESS]);
    // The layout's box height is the dropped-down list's; the closed box keeps its own height,
    // and grows wider when the style needs more room to show "RGB" beside its arrow.
    const QSize hint = m_modeBox->sizeHint();
    m_modeBox->setGeometry(layout.modeBox.x, layout.modeBox.y,
                           std::max(layout.modeBox.width, hint.width()), hint.height());
}

void LuColorPicker::ShowModeRows()
{
    for (int part = 0; part < kLuColorRowParts; ++part) {
        const bool visible = m_model.IsPartVisible(static_cast<LuColorPickerPart>(part));
        m_labels[part]->setVisible(visible);
        m_fields[part]->setVisible(visible);
        m_sliders[part]->setVisible(visible);
    }
}

void LuColorPicker::RefreshSliders()
{
    for (int part = 0; part < LU_COLOR_PART_COUNT; ++part) {
        const LuColorSliderView view = m_model.GetSliderView(static_cast<LuColorPickerPart>(part));
        m_sliders[part]->SetView(view.position, view.colors);
    }
}

void LuColorPicker::RefreshFields()
{
    for (int part = 0; part < kLuColorRowParts; ++part) {
        m_fields[part]->setText(
            ToQString(m_model.GetFieldText(static_cast<LuColorPickerPart>(part))));
        // A number wider than its field shows its beginning, not its last digits.
        m_fields[part]->setCursorPosition(0);
    }
}

// The three steps only read the model, so this can follow a change of any kind. Setting a field's
// text does not emit editingFinished, so no commit is triggered from here.
void LuColorPicker::Refresh()
{
    RefreshSliders();
    RefreshFields();
    update();
}

void LuColorPicker::CommitField(LuColorPickerPart part)
{
    m_model.FieldCommitted(part, FromQString(m_fields[part]->text()));
    // The fields are shown again too, so that a number limited to its range reads as it counts.
    Refresh();
}

void LuColorPicker::NotifyOwner()
{
    // The cast to QWidget comes before the cast to an integer because the receiver turns the
    // number back into a QWidget pointer, and another base class may sit at a different address.
    LuColorSendMessage(m_owner, LU_COLOR_PICKER_CHANGED,
                       reinterpret_cast<intptr_t>(static_cast<QWidget *>(this)),
                       reinterpret_cast<intptr_t>(m_model.GetColor()));
}

// The sender is matched by address to find its part; a widget that is not one of the picker's
// sliders changes nothing. The model is updated before the owner is told, because the message
// carries a pointer to the model's live colour.
void LuColorPicker::SliderChanged(QWidget *slider, float position)
{
    for (int part = 0; part < LU_COLOR_PART_COUNT; ++part) {
        if (m_sliders[part] != slider)
            continue;
        m_model.SliderMoved(static_cast<LuColorPickerPart>(part), position);
        Refresh();
        NotifyOwner();
        return;
    }
}

// Serves both direct calls and messages arriving through event(). Requests that set the colour
// refresh the picker but do not notify the owner, so a set made by the owner does not echo back to
// it.
intptr_t LuColorPicker::ReceiveColorMessage(unsigned message, intptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case LU_COLOR_SLIDER_POS_CHANGED:
        SliderChanged(reinterpret_cast<QWidget *>(lParam), LuColorParamToFloat(wParam));
        return 0;
    case LU_COLOR_PICKER_GET:
        m_model.CopyColor(reinterpret_cast<float *>(lParam));
        return 0;
    case LU_COLOR_PICKER_GET_PACKED:
        // Red is the lowest byte and alpha the highest, so opaque red is returned as 0xFF0000FF.
        return static_cast<intptr_t>(m_model.GetPacked());
    case LU_COLOR_PICKER_SET:
        m_model.SetColor(reinterpret_cast<const float *>(lParam));
        Refresh();
        return 0;
    case LU_COLOR_PICKER_SET_PACKED:
        m_model.SetPacked(static_cast<uint32_t>(lParam));
        Refresh();
        return 0;
    case LU_COLOR_PICKER_SET_TARGET:
        // From here on edits write into the given floats, so they must stay alive while they are
        // the target; null switches back to the model's own storage.
        m_model.SetTarget(reinterpret_cast<float *>(lParam));
        Refresh();
        return 0;
    case LU_COLOR_PICKER_REFRESH:
        Refresh();
        return 0;
    case LU_COLOR_PICKER_SET_SWATCH:
        // Only the value 1 turns the swatch on; any other number turns it off.
        m_model.SetSwatch(lParam == 1);
        Refresh();
        return 0;
    default:
        return 0;
    }
}

void LuColorPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QImage image = m_model.Render(ColorRefFromQColor(palette().color(QPalette::Window)));
    if (!image.isNull())
        painter.drawImage(0, 0, image);
}

void LuColorPicker::resizeEvent(QResizeEvent *)
{
    // The model must be resized first, since PlaceChildren reads the layout computed there.
    m_model.Resize(width(), height());
    PlaceChildren();
}

void LuColorPicker::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // The hit test is the square around the wheel, not the hexagon: with centre (130, 110) and
    // radius 100 it accepts x from 30 to 230 and y from 10 to 210. Points beyond the hexagon pick
    // with saturation limited to 1.
    if (event->button() != Qt::LeftButton || !m_model.WheelContains(p.x(), p.y()))
        return;
    m_dragging = true;
    m_model.PickAt(p.x(), p.y());
    Refresh();
    NotifyOwner();
}

void LuColorPicker::mouseMoveEvent(QMouseEvent *event)
{
    // The position is not tested again, so a drag begun on the wheel may leave it and keeps
    // picking the edge colour in that direction. A press that began elsewhere never sets the flag
    // and is ignored.
    if (!m_dragging)
        return;
    const QPoint p = event->position().toPoint();
    m_model.PickAt(p.x(), p.y());
    Refresh();
    NotifyOwner();
}

void LuColorPicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

bool LuColorPicker::eventFilter(QObject *watched, QEvent *event)
{
    // Enter and Tab in a field hand the focus to the picker, so that the field commits its
    // number as it loses the focus.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
            key == Qt::Key_Backtab) {
            setFocus(Qt::OtherFocusReason);
            // The key is consumed, otherwise the field would also handle Enter itself, or Tab
            // would move the focus on to another widget.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int LuColorWheelInit()
{
    return 0;
}

QWidget *LuColorWheelCreate(QWidget *parent, uint32_t style, float *color)
{
    LuColorWheelInit();
    const bool child = (style & LU_COLOR_WS_CHILD) != 0;
    auto *picker = new LuColorPicker(parent, color, child);
    // The cursor position is in screen coordinates, which suit only a top-level window; a child
    // stays where it is until its creator places it.
    if (!child)
        picker->move(QCursor::pos());
    if (style & LU_COLOR_WS_VISIBLE)
        picker->show();
    return picker;
}

// Numbered messages arrive as events; the answer is stored in the event itself, where the sender
// can read it, and other events take the normal Qt path.
bool LuColorPicker::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        message->SetResult(
            ReceiveColorMessage(message->Message(), message->WParam(), message->LParam()));
        return true;
    }
    return QWidget::event(event);
}
