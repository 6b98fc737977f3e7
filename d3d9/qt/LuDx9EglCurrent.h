// The EGL context current on this thread (null when none), kept apart from the Qt sources so
// that EGL's headers and Qt's GL headers never meet in one file.
#pragma once

void *LuDx9CurrentEglContext();
