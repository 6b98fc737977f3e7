// A small progress window that a long operation opens, updates and closes itself: a caption,
// a picture, a text line and a bar from 0 to 100. Each change repaints the window at once, so
// the progress shows while the caller's loop runs without the event loop. Every function
// accepts a null handle (and a widget that is not a progress window) without effect.
#pragma once

#include "LuUtilAPI.h"

class QWidget;

// Creates and shows the window "Lumora Progress" (its title becomes caption unless caption is
// null) above parent; the bar starts at 0.
LU_UTIL_API QWidget *LuProgressBarCreate(QWidget *parent, const LuWChar *caption);
// The bar shows percent truncated toward zero (99.9 shows 99).
LU_UTIL_API void LuProgressBarUpdate(QWidget *window, float percent);
LU_UTIL_API void LuProgressBarInc(QWidget *window, float delta);
// Sets the text line.
LU_UTIL_API void LuProgressBarSetCaption(QWidget *window, const LuWChar *text);
LU_UTIL_API void LuProgressBarDestroy(QWidget *window);
