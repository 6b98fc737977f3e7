// UI services for tests: every call is recorded, and answers come from queues the test fills
// beforehand. Install with LuSetUiServices(&scripted) and uninstall with LuSetUiServices(nullptr)
// before the object goes away.
#pragma once

#include "LuUiServices.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

enum LuUiCallType {
    LU_UI_MESSAGE_BOX,
    LU_UI_OPEN_FILE,
    LU_UI_SAVE_FILE,
    LU_UI_BROWSE_FOLDER,
    LU_UI_CHOOSE_FONT,
    LU_UI_SET_CLIPBOARD,
    LU_UI_GET_CLIPBOARD,
};

// One recorded call.
struct LuUiCall
{
    LuUiCallType type;
    std::u16string text;       // message text, dialog title, or clipboard format
    std::u16string caption;    // message caption
    unsigned int flags = 0;    // message-box flags
    std::u16string filter;     // file dialog filter
    std::u16string initialDir; // dialog start folder
    int filterIndex = 0;       // the filter entry an open dialog started with (0: none given)
};

class LU_WIN32_API LuScriptedUiServices : public ILuUiServices
{
public:
    LuScriptedUiServices();
    ~LuScriptedUiServices() override;

    // The next message box returns result. Without a queued result a message box returns the
    // unanswered result (see SetUnansweredResult).
    void QueueMessageBoxResult(int result);
    // Result of a message box with no queued answer; 0 (the default) means the box's default
    // button (LuMessageBoxDefaultResult).
    void SetUnansweredResult(int result);

    // The next open, save or folder dialog chooses path (accept true) or is cancelled (accept
    // false). A dialog with no queued answer is cancelled.
    void QueueOpenFileName(const std::u16string &path, bool accept = true);
    // The filter entry (from 1) the next open dialog with a filter choice ends on; without one
    // queued, the entry it started with.
    void QueueOpenFileFilter(int filterIndex);
    void QueueSaveFileName(const std::u16string &path, bool accept = true);
    void QueueFolder(const std::u16string &path, bool accept = true);
    // The next font dialog chooses font (accept true) or is cancelled; without a queued answer
    // it is cancelled.
    void QueueFont(const LuFontChoice &font, bool accept = true);

    // Every call so far, oldest first.
    const std::vector<LuUiCall> &GetCalls() const;
    // The recorded message boxes only.
    std::vector<LuUiCall> GetMessageBoxes() const;
    // Forgets the record (queues and clipboard stay).
    void ClearCalls();
    // Answers still queued, to check that a test used all it prepared.
    size_t GetPendingAnswerCount() const;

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
    // Recorded with the starting face name as its text.
    bool ChooseFont(LuFontChoice &font) override;
    bool SetClipboardData(const std::u16string &format, const std::string &bytes) override;
    bool GetClipboardData(const std::u16string &format, std::string &bytes) override;

private:
    struct Choice
    {
        std::u16string path;
        bool accept;
    };
    bool Answer(std::deque<Choice> &queue, std::u16string &chosen);

    std::deque<int> m_messageResults;
    int m_unansweredResult = 0;
    std::deque<Choice> m_openFiles;
    std::deque<int> m_openFilters;
    std::deque<Choice> m_saveFiles;
    std::deque<Choice> m_folders;
    std::deque<std::pair<LuFontChoice, bool>> m_fonts;
    std::map<std::u16string, std::string> m_clipboard;
    std::vector<LuUiCall> m_calls;
};
