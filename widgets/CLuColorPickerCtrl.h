// A colour picker placed inside a window: the utility library's colour wheel with its sliders
// and fields, editing the caller's four floats in place or the caller's packed colour. After
// each change made by the user it announces the change (value changed for the given node, with
// the given sender, when a node is given; held back by the drag throttle LuBroadcastThrottle)
// and sends LU_WIN_MSG_COLOR_CHANGED (9133) to its parent with its own window as wParam and the
// four floats as lParam. Receiving 9133 from its parent it shows the colour again (taking the
// four floats at lParam when they are not its own).
#pragma once

#include "ILuPlugIn.h"
#include "LuColorEditTarget.h"
#include "LuColorMessage.h"
#include "LuMFCMessages.h"

#include <QWidget>

class LuColorPicker;
class LuNode;
class QRect;

class CLuColorPickerCtrl : public QWidget, public ILuColorMessageReceiver
{
public:
    // The picker's own size when no rectangle is given.
    static constexpr int kDefaultWidth = 275;
    static constexpr int kDefaultHeight = 350;

    CLuColorPickerCtrl();
    ~CLuColorPickerCtrl() override;

    // parent: the window inside which the picker lives and which gets 9133. rect: its place in
    // the parent (null: at (0, 0) in its own size). rgba: four floats to edit in place; packed:
    // a colour 0xAARRGGBB to edit instead when rgba is null. node and sender: the value-changed
    // broadcast after each change (none without a node). hsvMode: the rows start as hue,
    // saturation and value instead of red, green and blue. reserved and reservedFlag are kept
    // for the callers' form and have no effect. swatch: the picker shows the colour as a swatch.
    // False for a null parent or a second creation.
    bool Create(QWidget *parent, const QRect *rect, float *rgba, uint32_t *packed, LuNode *node,
                const LuPlugInID *sender, bool hsvMode, int reserved, bool reservedFlag,
                bool swatch);

    // The floats being edited (the caller's, or the picker's own for a packed colour).
    float *GetColor() { return m_target.GetFloats(); }
    LuColorPicker *Picker() const { return m_picker; }
    // The limits of the picker's size.
    void GetMinMaxInfo(LuMinMaxInfo &info) const;

    intptr_t ReceiveColorMessage(unsigned message, intptr_t wParam, intptr_t lParam) override;

protected:
    // The parts shared with the dialog form: window flags decide child or own window.
    bool Setup(QWidget *parent, Qt::WindowFlags flags, float *rgba, uint32_t *packed, LuNode *node,
               const LuPlugInID *sender, bool hsvMode, bool swatch);
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The user changed the colour (or perhaps did, after a typed field): announce it when the
    // floats differ from the ones announced last.
    void Changed();
    void Remember();

    LuColorEditTarget m_target;
    LuColorPicker *m_picker = nullptr;
    LuNode *m_node = nullptr;
    LuPlugInID m_sender{};
    bool m_hasSender = false;
    float m_last[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
