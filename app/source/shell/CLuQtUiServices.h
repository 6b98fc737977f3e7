// The program's UI services over Qt: message boxes, file and folder dialogs, and the clipboard
// with the program's own formats as MIME types ("application/x-lumora-<format>").
#pragma once

#include "LuUiServices.h"

class QString;
class QWidget;

class CLuQtUiServices final : public ILuUiServices
{
public:
    int MessageBox(const std::u16string &text, const std::u16string &caption,
                   unsigned int flags) override;
    bool GetOpenFileName(const std::u16string &title, const std::u16string &filter,
                         const std::u16string &initialDir, std::u16string &chosen) override;
    bool GetOpenFileNameWithFilter(const std::u16string &title, const std::u16string &filter,
                                   const std::u16string &initialPath, int &filterIndex,
                                   std::u16string &chosen) override;
    bool GetSaveFileName(const std::u16string &title, const std::u16string &filter,
                         const std::u16string &initialDir, std::u16string &chosen) override;
    bool BrowseForFolder(const std::u16string &title, const std::u16string &initialDir,
                         std::u16string &chosen) override;
    bool ChooseFont(LuFontChoice &font) override;
    bool SetClipboardData(const std::u16string &format, const std::string &bytes) override;
    bool GetClipboardData(const std::u16string &format, std::string &bytes) override;
};

// The "description|pattern|...||" filter as Qt's name filters ("description (*.a *.b)").
QString LuQtNameFilters(const std::u16string &filter);
// The MIME type of a clipboard format name: the program's own formats become
// "application/x-lumora-<name>"; a name that is a MIME type stays as it is.
QString LuClipboardMimeType(const std::u16string &format);
