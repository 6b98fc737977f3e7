// The OpenGL viewer in the running program as its gui tests and its rows of the program's table
// of commands reach it: the Textured example's OpenGL effect made active from the workspace tree
// (F3) until its viewer shows the torus, and the viewer's picture read back and compared.
#pragma once

#include "LuProgramDriver.h"

#include <QImage>
#include <QPoint>
#include <string>

// The viewer's view, and the effect's row in the workspace tree.
extern const char kLuGLView[];
extern const char kLuGLEffectRow[];

// Clicks the effect's row, presses F3 and waits for the viewer's first picture of the torus
// (whatever the compile said when waitForLink is false). False with the reason in *why.
bool LuOpenOpenGLViewer(LuProgramDriver &program, std::string *why, bool waitForLink = true);
// The view's picture, and a point of the view in screen coordinates as a fraction of its size.
QImage LuGLViewPicture(LuProgramDriver &program);
QPoint LuGLViewPoint(LuProgramDriver &program, double fx, double fy);
// Waits until the view's picture differs from before in more than the pixels; the new picture.
QImage LuGLWaitForChange(LuProgramDriver &program, const QImage &before, int pixels = 200);

// Pixels whose channels differ by more than the tolerance (all when the sizes differ).
int LuGLCountDifferent(const QImage &a, const QImage &b, int tolerance = 6);
// Whether the pixel is the viewer's clear colour (black), and how many pixels are not.
bool LuGLIsClear(const QImage &image, QPoint at);
int LuGLCoveredPixels(const QImage &image);
