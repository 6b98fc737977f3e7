// Process set-up for devices inside Qt widgets, done once by the program before QApplication
// exists: Qt's X11 GL integration on EGL (so hidden EGL devices and the widgets' contexts live
// in one process), contexts shared between widgets (so a widget moved to another top-level
// window keeps its context) and, by default, an OpenGL 4.5 compatibility profile.
#pragma once

// False, changing nothing, when a QCoreApplication exists already (too late for all three).
// An integration the user chose through QT_XCB_GL_INTEGRATION is kept.
bool LuDx9PrepareQtProcess();
