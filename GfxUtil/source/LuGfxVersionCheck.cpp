/*
 * Decides whether the graphics layer is recent enough to start. LuGfxCheckDirectXVersion calls
 * LuGfxGetInstalledDirectXVersion, which runs the query it is given and packs the answer into one
 * comparable number. The query is a parameter, so the decision does not depend on how the version
 * is found.
 */
#include "LuGfxVersionCheck.h"

#include "LuDx9EglTarget.h"
#include "LuFormat.h"
#include "LuGfxContextScope.h"
#include "LuUiServices.h"

#include <string>

namespace {

constexpr uint32_t kLastRefusedVersion = 0x90002; // 9.0b

char16_t LowerLetter(char16_t letter)
{
    return (letter >= u'A' && letter <= u'Z') ? char16_t(letter - u'A' + u'a') : letter;
}

} // namespace

LuHResult LuGfxQueryDirectXVersion(int *major, int *minor, char16_t *letter)
{
    if (!major || !minor || !letter) {
        return LU_E_FAIL;
    }
    bool made = false;
    {
        // The probe is declared after keep and is therefore destroyed before it, while keep still
        // guards the caller's context.
        LuGfxContextScope keep(nullptr);
        LuDx9EglTarget probe;
        made = probe.Create(1, 1);
    }
    if (!made) {
        return LU_E_FAIL;
    }
    *major = 9;
    *minor = 0;
    *letter = u'c';
    return LU_D3D_OK;
}

uint32_t LuGfxPackDirectXVersion(int major, int minor, char16_t letter)
{
    const char16_t lower = LowerLetter(letter);
    // 9.0c gives (9 x 256 + 0) x 256 + 3 = 0x90003. The order of versions holds only while minor
    // stays below 256.
    uint32_t packed = (uint32_t(major) * 256u + uint32_t(minor)) * 256u;
    if (lower >= u'a' && lower <= u'z') {
        packed += uint32_t(lower - u'a' + 1);
    }
    return packed;
}

LuHResult LuGfxGetInstalledDirectXVersion(uint32_t *packed, char16_t *text, int capacity,
                                          LuGfxVersionQueryFunc query)
{
    if (packed) {
        *packed = 0;
    }
    if (text && capacity > 0) {
        text[0] = 0;
    }
    int major = 0;
    int minor = 0;
    // A query that leaves the letter alone reports a version without one, which is printed as
    // "9.0".
    char16_t letter = u' ';
    if (!query || LuFailed(query(&major, &minor, &letter))) {
        return LU_E_FAIL;
    }
    letter = LowerLetter(letter);
    if (packed) {
        *packed = LuGfxPackDirectXVersion(major, minor, letter);
    }
    if (text && capacity > 0) {
        if (letter == u' ') {
            LuFormat(text, capacity, u"%d.%d", major, minor);
        } else {
            LuFormat(text, capacity, u"%d.%d%c", major, minor, letter);
        }
        text[capacity - 1] = 0;
    }
    return LU_D3D_OK;
}

bool LuGfxCheckDirectXVersion(LuGfxVersionQueryFunc query)
{
    uint32_t packed = 0;
    char16_t text[10];
    // Plain 9.0 packs to 0x90000 and is refused; 10.0 packs to 0xA0000 and passes.
    if (LuSucceeded(LuGfxGetInstalledDirectXVersion(&packed, text, 10, query)) &&
        packed > kLastRefusedVersion) {
        return true;
    }
    std::u16string message = u"Lumora Requires ";
    message += u"DirectX 9.0c";
    message += u" to run. Your computer does not have matching DirectX version installed.\n";
    message += u"Please install ";
    message += u"DirectX 9.0c";
    message += u" in order to run Lumora. The application will now quit.\n";
    LuGetUiServices()->MessageBox(message, u"Lumora", LU_MB_ICONERROR);
    return false;
}
