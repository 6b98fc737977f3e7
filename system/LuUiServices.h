// The one interface through which every library talks to the user outside its own windows:
// message boxes, file and folder dialogs and the clipboard. The program installs its Qt
// implementation at start-up; tests install LuScriptedUiServices and answer from a script.
// All calls are made on the user-interface thread.
#pragma once

#include "LuUnicode.h"

#include <cstdint>
#include <string>

// Message-box buttons (the low four bits of the flags).
const unsigned int LU_MB_OK = 0x0;
const unsigned int LU_MB_OKCANCEL = 0x1;
const unsigned int LU_MB_ABORTRETRYIGNORE = 0x2;
const unsigned int LU_MB_YESNOCANCEL = 0x3;
const unsigned int LU_MB_YESNO = 0x4;
const unsigned int LU_MB_RETRYCANCEL = 0x5;
const unsigned int LU_MB_TYPEMASK = 0xF;
// Icons.
const unsigned int LU_MB_ICONERROR = 0x10;
const unsigned int LU_MB_ICONQUESTION = 0x20;
const unsigned int LU_MB_ICONWARNING = 0x30;
const unsigned int LU_MB_ICONEXCLAMATION = 0x30;
const unsigned int LU_MB_ICONINFORMATION = 0x40;
const unsigned int LU_MB_ICONMASK = 0xF0;
// Default button: the first unless one of these says otherwise.
const unsigned int LU_MB_DEFBUTTON2 = 0x100;
const unsigned int LU_MB_DEFBUTTON3 = 0x200;
const unsigned int LU_MB_DEFMASK = 0xF00;

// Message-box results: the button pressed.
const int LU_IDOK = 1;
const int LU_IDCANCEL = 2;
const int LU_IDABORT = 3;
const int LU_IDRETRY = 4;
const int LU_IDIGNORE = 5;
const int LU_IDYES = 6;
const int LU_IDNO = 7;

// A font as the font dialog edits it.
struct LuFontChoice
{
    std::u16string faceName;
    int height = 0;      // negative: the character height in pixels; positive: the cell height
    bool italic = false; //
    int weight = 0;      // 0 the face's normal weight, 700 bold
    // The dialog also offers the text's colour (a font chosen "with effects").
    bool withColor = false;
    uint32_t color = 0; // 0x00BBGGRR, used when withColor
};

class LU_WIN32_API ILuUiServices
{
public:
    virtual ~ILuUiServices();

    // Shows a modal message box and returns the button pressed (LU_ID...).
    virtual int MessageBox(const std::u16string &text, const std::u16string &caption,
                           unsigned int flags) = 0;
    // File dialogs. filter holds pairs of description and pattern, each followed by '|', closed
    // by one more '|' ("Lumora (*.luw)|*.luw|All Files (*.*)|*.*||"). True with the chosen
    // path in chosen; false when the user cancels (chosen unchanged).
    virtual bool GetOpenFileName(const std::u16string &title, const std::u16string &filter,
                                 const std::u16string &initialDir, std::u16string &chosen) = 0;
    // The same, starting at initialPath (a folder, or a file there to propose) with the
    // filter entry filterIndex (from 1) chosen; filterIndex then holds the entry the user
    // chose. Services without filter choice use GetOpenFileName and leave filterIndex as it is.
    virtual bool GetOpenFileNameWithFilter(const std::u16string &title,
                                           const std::u16string &filter,
                                           const std::u16string &initialPath, int &filterIndex,
                                           std::u16string &chosen);
    virtual bool GetSaveFileName(const std::u16string &title, const std::u16string &filter,
                                 const std::u16string &initialDir, std::u16string &chosen) = 0;
    // Folder dialog; chosen gets the folder on success.
    virtual bool BrowseForFolder(const std::u16string &title, const std::u16string &initialDir,
                                 std::u16string &chosen) = 0;
    // Font dialog started from font; true with the chosen font in font, false (font unchanged)
    // when the user cancels.
    virtual bool ChooseFont(LuFontChoice &font) = 0;
    // The clipboard, by format name. Setting one format leaves the data of other formats on
    // the clipboard. Getting fails when the clipboard holds nothing in that format.
    virtual bool SetClipboardData(const std::u16string &format, const std::string &bytes) = 0;
    virtual bool GetClipboardData(const std::u16string &format, std::string &bytes) = 0;
};

// The button a message box with these flags has as its default (LU_MB_DEFBUTTON2/3 choose the
// second or third button; otherwise the first: LU_IDOK, LU_IDYES, LU_IDABORT or LU_IDRETRY).
LU_WIN32_API int LuMessageBoxDefaultResult(unsigned int flags);

// The services in use; never null. Until the program installs its own, a headless
// implementation writes each message to standard error and answers with the default button,
// refuses every file, folder and font dialog, and keeps a clipboard inside the process.
LU_WIN32_API ILuUiServices *LuGetUiServices();
// Installs services (the caller keeps ownership and must uninstall them before destroying
// them); null restores the headless implementation.
LU_WIN32_API void LuSetUiServices(ILuUiServices *services);
