// What a view costs besides drawing its frame, in a file of its own: epoxy's GL header must come
// before any other, which Qt's GL headers do not allow beside them.
#pragma once

class QImage;

// Waits until the frame drawn in the current context is complete.
void LuBenchFinishFrame();
// The view's copy of a presented frame: the framebuffer read back into an image of its size, top
// row first, and that image drawn into a window-sized one, as a window system's backing store
// takes it.
void LuBenchCopyPixels(unsigned framebuffer, QImage &image, QImage &window);
