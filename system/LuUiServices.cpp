/*
 * Holds one process-wide pointer to the user-interface services and supplies the fallback used
 * while that pointer is null. LuGetUiServices returns the installed object or the headless one, so
 * callers need no null check. The headless object answers message boxes through
 * LuMessageBoxDefaultResult, which derives the button from the flags alone. The pointer is a plain
 * variable without a lock, so installing and using services must not overlap on different threads.
 */
#include "LuUiServices.h"

#include <cstdio>
#include <map>

namespace {

// Without a user interface: messages go to standard error, every question gets its default
// answer, dialogs are cancelled, and the clipboard lives in this process.
class LuHeadlessUiServices final : public ILuUiServices
{
public:
    int MessageBox(const std::u16string &text, const std::u16string &caption,
                   unsigned int flags) override
    {
        fprintf(stderr, "%s: %s\n", LuUtf16ToUtf8(caption).c_str(), LuUtf16ToUtf8(text).c_str());
        return LuMessageBoxDefaultResult(flags);
    }

    bool GetOpenFileName(const std::u16string &, const std::u16string &, const std::u16string &,
                         std::u16string &) override
    {
        return false;
    }

    bool GetSaveFileName(const std::u16string &, const std::u16string &, const std::u16string &,
                         std::u16string &) override
    {
        return false;
    }

    bool BrowseForFolder(const std::u16string &, const std::u16string &, std::u16string &) override
    {
        return false;
    }

    bool ChooseFont(LuFontChoice &) override { return false; }

    bool SetClipboardData(const std::u16string &format, const std::string &bytes) override
    {
        if (format.empty()) {
            return false;
        }
        // An earlier entry of the same format is replaced. Empty bytes are stored too, so a later
        // get then succeeds with an empty string.
        m_clipboard[format] = bytes;
        return true;
    }

    bool GetClipboardData(const std::u16string &format, std::string &bytes) override
    {
        auto found = m_clipboard.find(format);
        if (found == m_clipboard.end()) {
            return false;
        }
        bytes = found->second;
        return true;
    }

private:
    std::map<std::u16string, std::string> m_clipboard;
};

LuHeadlessUiServices &Headless()
{
    // Built on the first call and kept afterwards, so its clipboard contents survive while other
    // services are installed and are there again once null is restored.
    static LuHeadlessUiServices services;
    return services;
}

ILuUiServices *g_services = nullptr;

} // namespace

ILuUiServices::~ILuUiServices() = default;

int LuMessageBoxDefaultResult(unsigned int flags)
{
    // The buttons of each box in order; 0 where a box has fewer than three. A default button
    // the box does not have falls back to the first.
    static const int kButtons[][3] = {
        {LU_IDOK, 0, 0},                       // LU_MB_OK
        {LU_IDOK, LU_IDCANCEL, 0},             // LU_MB_OKCANCEL
        {LU_IDABORT, LU_IDRETRY, LU_IDIGNORE}, // LU_MB_ABORTRETRYIGNORE
        {LU_IDYES, LU_IDNO, LU_IDCANCEL},      // LU_MB_YESNOCANCEL
        {LU_IDYES, LU_IDNO, 0},                // LU_MB_YESNO
        {LU_IDRETRY, LU_IDCANCEL, 0},          // LU_MB_RETRYCANCEL
    };
    unsigned int type = flags & LU_MB_TYPEMASK;
    // Values 6 to 15 pass the mask but have no row, so they are treated as LU_MB_OK instead of
    // indexing past the table.
    if (type >= sizeof(kButtons) / sizeof(kButtons[0])) {
        type = 0;
    }
    // Flags 0x104 give row 4 and button 1, LU_IDNO. Flags 0x201 give row 1 and button 2, whose
    // entry is 0, so the result is LU_IDOK. The range test must come first because it guards the
    // array read.
    unsigned int button = (flags & LU_MB_DEFMASK) >> 8;
    if (button > 2 || kButtons[type][button] == 0) {
        button = 0;
    }
    return kButtons[type][button];
}

ILuUiServices *LuGetUiServices()
{
    return g_services ? g_services : &Headless();
}

void LuSetUiServices(ILuUiServices *services)
{
    g_services = services;
}

bool ILuUiServices::GetOpenFileNameWithFilter(const std::u16string &title,
                                              const std::u16string &filter,
                                              const std::u16string &initialPath, int &,
                                              std::u16string &chosen)
{
    return GetOpenFileName(title, filter, initialPath, chosen);
}
