/*
 * Brings the OpenGL viewer up in the driven program and judges its pictures pixel by pixel.
 * Opening goes in stages, each waiting for the one before: the view's widget, the link message,
 * then a centre pixel that is not black. The picture helpers keep no state, so callers hold the
 * earlier picture and pass it back for comparison.
 */
#include "LuPreviewGLProgram.h"

#include <QRect>
#include <cstdlib>

const char kLuGLView[] = "OpenGL Preview Window";
const char kLuGLEffectRow[] = "Textured/Textured/Textured_GLSL";

namespace {

const char kTree[] = "@pane:1000 > CLuWorkspaceEditorTreeCtrl";

// In the view's own coordinates, to index a grabbed picture; LuGLViewPoint gives screen
// coordinates instead.
QPoint Centre(LuProgramDriver &program)
{
    return QRect(QPoint(0, 0), program.WidgetRect(kLuGLView).size()).center();
}

bool Fail(std::string *why, const std::string &reason)
{
    if (why)
        *why = reason;
    return false;
}

} // namespace

bool LuOpenOpenGLViewer(LuProgramDriver &program, std::string *why, bool waitForLink)
{
    if (!program.ClickItem(kTree, kLuGLEffectRow) || !program.Key("F3"))
        return Fail(why, program.Error());
    if (!program.WaitFor([&] { return program.WidgetExists(kLuGLView); }))
        return Fail(why, std::string("no OpenGL viewer after F3 on ") + kLuGLEffectRow);
    // Without waitForLink, success means only that the view exists; its picture may still be
    // empty.
    if (waitForLink && !program.WaitFor([&] {
            return program.OutputText().find("Linking program ... success") != std::string::npos;
        }))
        return Fail(why, "the program never linked:\n" + program.OutputText());
    if (waitForLink &&
        !program.WaitFor([&] { return !LuGLIsClear(LuGLViewPicture(program), Centre(program)); }))
        return Fail(why, "the torus never showed");
    return true;
}

QImage LuGLViewPicture(LuProgramDriver &program)
{
    return program.Grab(kLuGLView);
}

QPoint LuGLViewPoint(LuProgramDriver &program, double fx, double fy)
{
    const QRect rect = program.WidgetRect(kLuGLView);
    // Fractions truncate to whole pixels, and 1.0 lands just past the right or bottom edge.
    return rect.topLeft() + QPoint(int(rect.width() * fx), int(rect.height() * fy));
}

QImage LuGLWaitForChange(LuProgramDriver &program, const QImage &before, int pixels)
{
    QImage now;
    // The result is dropped: after a timeout the last picture grabbed is returned, so callers must
    // compare it again.
    program.WaitFor([&] {
        now = LuGLViewPicture(program);
        return LuGLCountDifferent(now, before) > pixels;
    });
    return now;
}

int LuGLCountDifferent(const QImage &a, const QImage &b, int tolerance)
{
    // The count is a's area, so a null a gives 0.
    if (a.size() != b.size())
        return a.width() * a.height();
    int different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // One channel is enough: at tolerance 6, 100 against 106 matches and 107 differs.
            if (std::abs(qRed(p) - qRed(q)) > tolerance ||
                std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++different;
        }
    return different;
}

bool LuGLIsClear(const QImage &image, QPoint at)
{
    const QRgb p = image.pixel(at);
    return qRed(p) < 8 && qGreen(p) < 8 && qBlue(p) < 8;
}

int LuGLCoveredPixels(const QImage &image)
{
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            covered += !LuGLIsClear(image, QPoint(x, y));
    return covered;
}
