/*
 * Gives callers a splitter as a plain QWidget and casts it back on each call. Setters change the
 * model first and then call ApplyGeometry, since the model alone moves nothing. A null or other
 * widget is ignored.
 */
#include "LuSplitter.h"

#include "LuSplitterWindow.h"

// The first number of the registered-message range: the library registers no other message.
const int LU_WIN_MSG_SPLITTER = 0xC000;

namespace {

LuSplitterWindow *AsSplitter(QWidget *widget)
{
    return dynamic_cast<LuSplitterWindow *>(widget);
}

} // namespace

QWidget *LuSplitterCreateWindow(QWidget *parent, int vertical, int position)
{
    // The window's constructor reads the parent's size, so a parent is required.
    if (!parent)
        return nullptr;
    LuSplitterWindow *splitter = new LuSplitterWindow(parent, vertical != 0, position);
    splitter->show();
    return splitter;
}

// 0 is also a valid position, so it does not prove that the widget is no splitter.
int LuSplitterGetPos(QWidget *splitter)
{
    LuSplitterWindow *window = AsSplitter(splitter);
    return window ? window->Model().GetPosition() : 0;
}

// The position is taken unclamped and the parent gets no message. During a drag, the release
// replaces it with the dragged position.
void LuSplitterSetPos(QWidget *splitter, int position)
{
    if (LuSplitterWindow *window = AsSplitter(splitter)) {
        window->Model().SetPosition(position);
        window->ApplyGeometry();
    }
}

void LuSplitterSetRange(QWidget *splitter, int minPosition, int maxPosition, int spanStart,
                        int spanEnd)
{
    if (LuSplitterWindow *window = AsSplitter(splitter)) {
        window->Model().SetRange(minPosition, maxPosition, spanStart, spanEnd);
        window->ApplyGeometry();
    }
}

void LuSplitterSetWidth(QWidget *splitter, int thickness)
{
    if (LuSplitterWindow *window = AsSplitter(splitter)) {
        window->Model().SetThickness(thickness);
        window->ApplyGeometry();
    }
}
