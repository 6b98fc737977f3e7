/*
 * Hosts a LuColorPicker in a widget and keeps it, the bound colour and the parent in step. User
 * changes arrive through ReceiveColorMessage or a field's editingFinished; both call Changed,
 * which commits the floats, broadcasts for the node and messages the parent. A colour message
 * received in event runs the other way, into the floats and the picker. Both paths end up in
 * Remember, whose copy in m_last tells a real change from a repeated notice. Setup has to succeed
 * before any of this works.
 */
#include "CLuColorPickerCtrl.h"

#include "LuBroadcastThrottle.h"
#include "LuColorPicker.h"
#include "LuWindowMessage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRect>
#include <cstring>

namespace {
const int kMinWidth = 250;
const int kMinHeight = 300;
} // namespace

CLuColorPickerCtrl::CLuColorPickerCtrl() = default;

CLuColorPickerCtrl::~CLuColorPickerCtrl() = default;

bool CLuColorPickerCtrl::Create(QWidget *parent, const QRect *rect, float *rgba, uint32_t *packed,
                                LuNode *node, const LuPlugInID *sender, bool hsvMode, int, bool,
                                bool swatch)
{
    if (!Setup(parent, Qt::Widget, rgba, packed, node, sender, hsvMode, swatch))
        return false;
    if (rect)
        setGeometry(*rect);
    // Qt leaves a widget hidden after setParent, so it has to be shown explicitly.
    show();
    return true;
}

bool CLuColorPickerCtrl::Setup(QWidget *parent, Qt::WindowFlags flags, float *rgba,
                               uint32_t *packed, LuNode *node, const LuPlugInID *sender,
                               bool hsvMode, bool swatch)
{
    // An existing picker marks a finished creation; refusing here leaves the first binding
    // untouched.
    if (!parent || m_picker)
        return false;
    setParent(parent, flags);
    m_target.Bind(rgba, packed);
    m_node = node;
    // The sender is copied, so the caller's ID need not outlive this call; the flag keeps the
    // difference between no sender and an empty one.
    m_hasSender = sender != nullptr;
    if (sender)
        m_sender = *sender;

    // The target must be bound first, since the picker is given the pointer to its floats and
    // edits them in place.
    m_picker = new LuColorPicker(this, m_target.GetFloats(), true);
    if (hsvMode && m_picker->ModeBox())
        m_picker->ModeBox()->setCurrentIndex(1);
    m_picker->Model().SetSwatch(swatch);
    // The picker tells its owner about the wheel and the sliders; a typed field only commits
    // when it loses the focus, which is noticed here.
    for (int part = 0; part < kLuColorRowParts; ++part) {
        if (QLineEdit *field = m_picker->Field(static_cast<LuColorPickerPart>(part)))
            QObject::connect(field, &QLineEdit::editingFinished, this, [this] { Changed(); });
    }
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kDefaultWidth, kDefaultHeight);
    m_picker->setGeometry(0, 0, kDefaultWidth, kDefaultHeight);
    m_picker->Refresh();
    m_picker->show();
    // Sets the starting colour as already announced, so leaving a field without an edit reports
    // nothing.
    Remember();
    return true;
}

void CLuColorPickerCtrl::GetMinMaxInfo(LuMinMaxInfo &info) const
{
    info.minWidth = kMinWidth;
    info.minHeight = kMinHeight;
    info.maxWidth = QWIDGETSIZE_MAX;
    info.maxHeight = QWIDGETSIZE_MAX;
}

void CLuColorPickerCtrl::Remember()
{
    std::memcpy(m_last, m_target.GetFloats(), sizeof m_last);
}

void CLuColorPickerCtrl::Changed()
{
    // editingFinished also comes when a field loses the focus unedited; equal bytes end the call
    // here.
    if (std::memcmp(m_last, m_target.GetFloats(), sizeof m_last) == 0)
        return;
    // Stored before anyone is told, so a listener that leads back into Changed finds no difference
    // and the announcement does not repeat.
    Remember();
    m_target.Commit();
    if (m_node)
        LuBroadcastThrottle::BroadcastValueChanged(m_node, m_hasSender ? &m_sender : nullptr);
    LuSendMessage(parentWidget(), LU_WIN_MSG_COLOR_CHANGED,
                  reinterpret_cast<intptr_t>(static_cast<QWidget *>(this)),
                  reinterpret_cast<intptr_t>(m_target.GetFloats()));
}

intptr_t CLuColorPickerCtrl::ReceiveColorMessage(unsigned message, intptr_t, intptr_t)
{
    if (message == LU_COLOR_PICKER_CHANGED)
        Changed();
    return 0;
}

bool CLuColorPickerCtrl::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        if (message->Message() == LU_WIN_MSG_COLOR_CHANGED && m_picker) {
            const auto *floats = reinterpret_cast<const float *>(message->LParam());
            // A foreign pointer brings a new colour to copy. Null or the control's own floats
            // leave nothing to copy, so the target is reloaded instead.
            if (floats && floats != m_target.GetFloats()) {
                std::memcpy(m_target.GetFloats(), floats, 4 * sizeof(float));
                m_target.Commit();
            } else {
                m_target.Reload();
            }
            m_picker->Model().SetTarget(m_target.GetFloats());
            m_picker->Refresh();
            // A colour that came from outside counts as announced; otherwise the next notice from
            // the picker would send it back as the user's change.
            Remember();
            message->SetResult(1);
            return true;
        }
        if (message->Message() == LU_MFC_WM_GETMINMAXINFO && message->LParam()) {
            GetMinMaxInfo(*reinterpret_cast<LuMinMaxInfo *>(message->LParam()));
            message->SetResult(0);
            return true;
        }
    }
    return QWidget::event(event);
}

void CLuColorPickerCtrl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The picker is null until Setup has made it, and a resize can come earlier.
    if (m_picker)
        m_picker->setGeometry(rect());
}
