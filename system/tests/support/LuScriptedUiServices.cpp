/*
 * Answers dialog, message-box and clipboard requests from memory, without showing a window. Each
 * request is appended to m_calls before its answer is looked up, so cancelled and refused requests
 * are on record too. Answers leave their queues first in, first out; there is one queue per kind
 * of dialog, and both open-file methods draw on m_openFiles. The file and folder dialogs share
 * Answer, while message boxes and fonts read their own queues. The clipboard needs no prepared
 * answers: it is a map that gives back what was stored under the same format.
 */
#include "LuScriptedUiServices.h"

LuScriptedUiServices::LuScriptedUiServices() = default;

LuScriptedUiServices::~LuScriptedUiServices() = default;

void LuScriptedUiServices::QueueMessageBoxResult(int result)
{
    m_messageResults.push_back(result);
}

void LuScriptedUiServices::SetUnansweredResult(int result)
{
    m_unansweredResult = result;
}

void LuScriptedUiServices::QueueOpenFileName(const std::u16string &path, bool accept)
{
    m_openFiles.push_back({path, accept});
}

void LuScriptedUiServices::QueueOpenFileFilter(int filterIndex)
{
    m_openFilters.push_back(filterIndex);
}

void LuScriptedUiServices::QueueSaveFileName(const std::u16string &path, bool accept)
{
    m_saveFiles.push_back({path, accept});
}

void LuScriptedUiServices::QueueFolder(const std::u16string &path, bool accept)
{
    m_folders.push_back({path, accept});
}

void LuScriptedUiServices::QueueFont(const LuFontChoice &font, bool accept)
{
    m_fonts.emplace_back(font, accept);
}

// Refers to the live record, which grows with each later request; copy what must outlast the next
// request or ClearCalls.
const std::vector<LuUiCall> &LuScriptedUiServices::GetCalls() const
{
    return m_calls;
}

std::vector<LuUiCall> LuScriptedUiServices::GetMessageBoxes() const
{
    std::vector<LuUiCall> boxes;
    for (const LuUiCall &call : m_calls) {
        if (call.type == LU_UI_MESSAGE_BOX) {
            boxes.push_back(call);
        }
    }
    return boxes;
}

void LuScriptedUiServices::ClearCalls()
{
    m_calls.clear();
}

size_t LuScriptedUiServices::GetPendingAnswerCount() const
{
    return m_messageResults.size() + m_openFiles.size() + m_saveFiles.size() + m_folders.size() +
           m_fonts.size();
}

int LuScriptedUiServices::MessageBox(const std::u16string &text, const std::u16string &caption,
                                     unsigned int flags)
{
    LuUiCall call{LU_UI_MESSAGE_BOX, text, caption, flags, {}, {}};
    m_calls.push_back(call);
    if (!m_messageResults.empty()) {
        int result = m_messageResults.front();
        m_messageResults.pop_front();
        return result;
    }
    // 0 marks that no result was set, so SetUnansweredResult(0) brings back the default button. A
    // queued 0 is different: it was returned above as it is.
    return m_unansweredResult != 0 ? m_unansweredResult : LuMessageBoxDefaultResult(flags);
}

// Uses up one queued answer per call, a refusal included. chosen is written only on acceptance, so
// after a cancel the caller still has its old value.
bool LuScriptedUiServices::Answer(std::deque<Choice> &queue, std::u16string &chosen)
{
    if (queue.empty()) {
        return false;
    }
    // Copied, because pop_front destroys the element that front refers to.
    Choice choice = queue.front();
    queue.pop_front();
    if (choice.accept) {
        chosen = choice.path;
    }
    return choice.accept;
}

bool LuScriptedUiServices::GetOpenFileName(const std::u16string &title,
                                           const std::u16string &filter,
                                           const std::u16string &initialDir, std::u16string &chosen)
{
    // Leaves m_openFilters alone: a queued filter entry waits for GetOpenFileNameWithFilter.
    m_calls.push_back({LU_UI_OPEN_FILE, title, {}, 0, filter, initialDir});
    return Answer(m_openFiles, chosen);
}

bool LuScriptedUiServices::GetOpenFileNameWithFilter(const std::u16string &title,
                                                     const std::u16string &filter,
                                                     const std::u16string &initialPath,
                                                     int &filterIndex, std::u16string &chosen)
{
    LuUiCall call{LU_UI_OPEN_FILE, title, {}, 0, filter, initialPath};
    // Must come before the answer, which may overwrite filterIndex; the record holds the starting
    // entry.
    call.filterIndex = filterIndex;
    m_calls.push_back(call);
    const bool accepted = Answer(m_openFiles, chosen);
    // A cancelled dialog uses no filter entry. With a cancel, an accepted path and filter 2
    // queued, the first call returns false and keeps the 2, and the second returns true with
    // filterIndex 2.
    if (accepted && !m_openFilters.empty()) {
        filterIndex = m_openFilters.front();
        m_openFilters.pop_front();
    }
    return accepted;
}

bool LuScriptedUiServices::GetSaveFileName(const std::u16string &title,
                                           const std::u16string &filter,
                                           const std::u16string &initialDir, std::u16string &chosen)
{
    m_calls.push_back({LU_UI_SAVE_FILE, title, {}, 0, filter, initialDir});
    return Answer(m_saveFiles, chosen);
}

bool LuScriptedUiServices::BrowseForFolder(const std::u16string &title,
                                           const std::u16string &initialDir, std::u16string &chosen)
{
    m_calls.push_back({LU_UI_BROWSE_FOLDER, title, {}, 0, {}, initialDir});
    return Answer(m_folders, chosen);
}

bool LuScriptedUiServices::ChooseFont(LuFontChoice &font)
{
    // font is input and output at once, so its starting face name is recorded before an accepted
    // answer replaces it.
    m_calls.push_back({LU_UI_CHOOSE_FONT, font.faceName, {}, 0, {}, {}});
    if (m_fonts.empty()) {
        return false;
    }
    std::pair<LuFontChoice, bool> answer = m_fonts.front();
    m_fonts.pop_front();
    if (answer.second) {
        font = answer.first;
    }
    return answer.second;
}

bool LuScriptedUiServices::SetClipboardData(const std::u16string &format, const std::string &bytes)
{
    m_calls.push_back({LU_UI_SET_CLIPBOARD, format, {}, 0, {}, {}});
    if (format.empty()) {
        return false;
    }
    // Replaces earlier bytes of this format and leaves other formats in place.
    m_clipboard[format] = bytes;
    return true;
}

bool LuScriptedUiServices::GetClipboardData(const std::u16string &format, std::string &bytes)
{
    m_calls.push_back({LU_UI_GET_CLIPBOARD, format, {}, 0, {}, {}});
    // find adds no entry for an unknown format, so a format never stored stays distinct from one
    // stored with empty bytes.
    auto found = m_clipboard.find(format);
    if (found == m_clipboard.end()) {
        return false;
    }
    bytes = found->second;
    return true;
}
