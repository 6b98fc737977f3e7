// What the Direct3D preview's tests in the running program share: the view's selector, whether
// the preview frame is open, and measures of its pictures (lit pixels, differences, the lit
// area, a picture once it changed or settled).
#pragma once

#include "LuMessageType.h"
#include "LuProgramDriver.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <cstdlib>
#include <string>

const char kLuPreviewView[] = "DirectX 9.0 Preview Window";
const char kLuPreviewTitle[] = "DirectX 9.0 Preview: Textured_HLSL effect";

inline bool LuPreviewOpen(LuProgramDriver &program)
{
    for (const QJsonValue &child : program.MdiChildren())
        if (child.toObject()[QStringLiteral("title")].toString().toStdString() == kLuPreviewTitle &&
            child.toObject()[QStringLiteral("visible")].toBool())
            return true;
    return false;
}

inline bool LuPreviewDark(QRgb pixel, int tolerance = 24)
{
    return qRed(pixel) <= tolerance && qGreen(pixel) <= tolerance && qBlue(pixel) <= tolerance;
}

// Pixels of the region that are not (nearly) black.
inline int LuPreviewLit(const QImage &image, QRect region = QRect())
{
    if (region.isNull())
        region = image.rect();
    region &= image.rect();
    int lit = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            lit += !LuPreviewDark(image.pixel(x, y));
    return lit;
}

// Pixels that differ by more than the tolerance in some channel.
inline int LuPreviewDiffering(const QImage &a, const QImage &b, int tolerance = 24)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            count += std::abs(qRed(p) - qRed(q)) > tolerance ||
                     std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                     std::abs(qBlue(p) - qBlue(q)) > tolerance;
        }
    return count;
}

// The preview's picture once it has changed from `before` (or the last one after 10 s).
inline QImage LuPreviewChangedPicture(LuProgramDriver &program, const QImage &before)
{
    QImage now;
    program.WaitFor([&] {
        now = program.Grab(kLuPreviewView);
        return LuPreviewDiffering(now, before) > 50;
    });
    return now;
}

// The preview's picture once two grabs in a row agree (the frame after an input is drawn); the
// same of another viewer's view.
inline QImage LuPreviewSteadyPicture(LuProgramDriver &program, const char *view = kLuPreviewView)
{
    QImage last = program.Grab(view), now;
    program.WaitFor([&] {
        now = program.Grab(view);
        bool same = LuPreviewDiffering(now, last, 2) == 0;
        last = now;
        return same;
    });
    return now;
}

// The smallest rectangle holding every lit pixel.
inline QRect LuPreviewLitBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!LuPreviewDark(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The go-to-line records broadcast since the last call.
inline QJsonArray LuPreviewGotoRecords(LuProgramDriver &program)
{
    QJsonArray records;
    for (const QJsonValue &entry : program.Ask("messages")[QStringLiteral("messages")].toArray())
        if (entry[QStringLiteral("message")].toInt() == LU_MSG_GOTO_SHADER_LINE)
            records.append(entry);
    return records;
}
