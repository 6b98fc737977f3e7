// The numbered messages of the colour slider and the colour picker, and the one path on which
// they travel between windows. The picker and its sliders answer these numbers; the picker tells
// its owner about every change made with the wheel or a slider (LU_COLOR_PICKER_CHANGED).
//
// Every message a colour window sends goes through LuColorSendMessage, and every message it
// receives arrives at ILuColorMessageReceiver::ReceiveColorMessage, so the windows stay
// independent of how numbered messages are delivered in the rest of the program.
#pragma once

#include "LuUtilAPI.h"

#include <cstdint>
#include <cstring>

class QWidget;

enum LuColorMessageType : unsigned {
    // Slider messages (wParam, lParam).
    LU_COLOR_SLIDER_GET_START = 7000,   // result: gradient colour 0
    LU_COLOR_SLIDER_GET_END = 7001,     // result: gradient colour 1
    LU_COLOR_SLIDER_READ_POS = 7002,    // writes the position into the float at lParam
    LU_COLOR_SLIDER_SET_START = 7003,   // gradient colour 0 = lParam
    LU_COLOR_SLIDER_SET_END = 7004,     // gradient colour 1 = lParam
    LU_COLOR_SLIDER_SET_POS = 7005,     // position = the float whose bits are lParam
    LU_COLOR_SLIDER_POS_CHANGED = 7006, // to the parent: wParam the float bits, lParam the slider
    LU_COLOR_SLIDER_GET_COUNT = 7007,   // result: number of gradient colours
    LU_COLOR_SLIDER_SET_COUNT = 7008,   // number of gradient colours = lParam (2 ... 31)
    LU_COLOR_SLIDER_GET_COLOR = 7009,   // result: gradient colour wParam
    LU_COLOR_SLIDER_SET_COLOR = 7010,   // gradient colour wParam = lParam

    // Picker messages.
    LU_COLOR_PICKER_CHANGED = 8100,    // to the owner: wParam the picker, lParam the float[4]
    LU_COLOR_PICKER_GET = 8101,        // copies the colour to the float[4] at lParam
    LU_COLOR_PICKER_GET_PACKED = 8102, // result: the colour as 0xAABBGGRR
    LU_COLOR_PICKER_SET = 8103,        // colour = the float[4] at lParam
    LU_COLOR_PICKER_SET_PACKED = 8104, // colour = the packed 0xAABBGGRR in lParam
    LU_COLOR_PICKER_SET_TARGET = 8105, // edit the float[4] at lParam from now on (null: own)
    LU_COLOR_PICKER_REFRESH = 8106,    // refresh sliders and fields from the colour
    LU_COLOR_PICKER_SET_SWATCH = 8107, // swatch flag = lParam
};

// A window that answers numbered colour messages.
class LU_UTIL_API ILuColorMessageReceiver
{
public:
    virtual ~ILuColorMessageReceiver() = default;
    virtual intptr_t ReceiveColorMessage(unsigned message, intptr_t wParam, intptr_t lParam) = 0;
};

// Delivers a numbered message to a window at once and returns its answer; 0 when the window is
// null or does not answer colour messages.
LU_UTIL_API intptr_t LuColorSendMessage(QWidget *target, unsigned message, intptr_t wParam,
                                        intptr_t lParam);

// A float travels in a message parameter as its 32 bits.
inline intptr_t LuColorFloatToParam(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<intptr_t>(bits);
}
inline float LuColorParamToFloat(intptr_t param)
{
    const uint32_t bits = static_cast<uint32_t>(param);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
