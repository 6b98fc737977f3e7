#include "LuErrorLog.h"

#include "LuClock.h"
#include "LuFormat.h"
#include "LuPath.h"
#include "LuShell.h"
#include "LuUnicode.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// Messages and lines are cut to this many units, as a fixed line buffer would.
constexpr int kMaxMessageUnits = 4095;

void SystemClock(LuErrorLogTime *now)
{
    const LuLocalTime local = LuGetLocalTime();
    now->year = static_cast<unsigned>(local.year);
    now->month = static_cast<unsigned>(local.month);
    now->day = static_cast<unsigned>(local.day);
    now->hour = static_cast<unsigned>(local.hour);
    now->minute = static_cast<unsigned>(local.minute);
}

// The log's process-wide state; it lives from the loading of the library to its unloading.
struct ErrorLogState
{
    std::u16string fileName = u"Error.txt";
    std::u16string path;      // formed when the file is created
    bool firstMessage = true; // until the file has been created in this process
    std::u16string prefix;
    bool record = false;
    bool plain = false;
    bool showLog = false; // once any set-up asked for recording
    bool recording = false;
    std::u16string recordText;
    LuErrorLogClockFunc clock = SystemClock;
};

ErrorLogState &State()
{
    static ErrorLogState state;
    return state;
}

bool IsNameSeparator(LuWChar c)
{
    return c == u'\\' || c == u'/' || c == u':';
}

// Cuts a text to at most max units without leaving half a surrogate pair at its end.
void CutTo(std::u16string &text, size_t max)
{
    if (text.size() <= max)
        return;
    text.resize(max);
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF)
        text.pop_back();
}

std::string HeaderText(const LuErrorLogTime &now)
{
    const char *rule = "//=====================================================\n";
    unsigned hour12 = now.hour % 12;
    if (hour12 == 0)
        hour12 = 12;
    char dated[128];
    std::snprintf(dated, sizeof(dated), "// Lumora Error Log Created %u/%u/%u %u:%02u %s\n",
                  now.month, now.day, now.year, hour12, now.minute, now.hour < 12 ? "am" : "pm");
    return std::string(rule) + dated + rule;
}

// Creates the file afresh with its header; null when it cannot be created.
FILE *CreateLogFile(ErrorLogState &state)
{
    // Absolute names ("\x", "/x", "C:x") stand as they are; relative ones lie in the current
    // directory. The path is formed anew each time, so a recreated file keeps its place.
    state.path = state.fileName;
    FILE *file = LuPathOpenFile(state.path, "w");
    if (!file) {
        // No file with a header lies at the path: the next message tries to create it again.
        state.firstMessage = true;
        return nullptr;
    }
    state.firstMessage = false;
    LuErrorLogTime now = {};
    state.clock(&now);
    const std::string header = HeaderText(now);
    std::fwrite(header.data(), 1, header.size(), file);
    return file;
}

// Opens the file for the next entry, creating it on the first message of the process.
FILE *OpenLogFile(ErrorLogState &state)
{
    if (!state.firstMessage)
        return LuPathOpenFile(state.path, "a");
    return CreateLogFile(state);
}

void WriteMessage(std::u16string message)
{
    ErrorLogState &state = State();
    CutTo(message, kMaxMessageUnits);
    std::u16string line = state.plain ? message : state.prefix + message;
    CutTo(line, kMaxMessageUnits);
    const std::string bytes = LuUtf16ToUtf8(line);

    // A log file that cannot be written does not swallow the message: it is still echoed and
    // recorded.
    if (FILE *file = OpenLogFile(state)) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);

    if (state.recording && state.record)
        state.recordText += state.prefix + message;
}

} // namespace

bool LuSetupErrorLog(const LuWChar *sourceFile, int line, bool record, bool plain)
{
    ErrorLogState &state = State();
    state.record = record;
    state.plain = plain;
    if (record)
        state.showLog = true;
    if (!sourceFile || !sourceFile[0]) {
        state.prefix.clear();
        return false;
    }

    // The short name follows the last separator; one in the first place stays part of it.
    const std::u16string name(sourceFile);
    size_t start = 0;
    for (size_t i = name.size() - 1; i > 0; --i) {
        if (IsNameSeparator(name[i])) {
            start = i + 1;
            break;
        }
    }
    char number[32];
    std::snprintf(number, sizeof(number), "%4d", line);
    state.prefix = u"[" + name.substr(start) + u"] (line " + LuUtf8ToUtf16(number) + u"): ";
    return false;
}

void LuErrorLogExact(const LuWChar *format, ...)
{
    if (!format) {
        // Recreate the file with its header and write nothing else.
        ErrorLogState &state = State();
        if (FILE *file = CreateLogFile(state))
            std::fclose(file);
        return;
    }

    std::u16string message(kMaxMessageUnits + 1, u'\0');
    va_list args;
    va_start(args, format);
    const int needed = LuFormatV(&message[0], kMaxMessageUnits + 1, format, args);
    va_end(args);
    message.resize(needed < 0 ? 0 : (needed > kMaxMessageUnits ? kMaxMessageUnits : needed));
    WriteMessage(message);
}

void LuErrorLogText(const LuWChar *text)
{
    if (text)
        WriteMessage(text);
}

void LuErrorLogRecordStart()
{
    ErrorLogState &state = State();
    state.recordText.clear();
    state.recording = true;
}

void LuErrorLogRecordStop()
{
    State().recording = false;
}

const LuWChar *LuGetErrorLogRecord()
{
    return State().recordText.c_str();
}

void LuSetErrorLogFileName(const LuWChar *name)
{
    if (!name || !name[0])
        return;
    ErrorLogState &state = State();
    if (state.fileName != name) {
        // A log at a new place starts with its own header on the next message.
        state.fileName = name;
        state.firstMessage = true;
    }
}

void LuSpawnErrorLog()
{
    ErrorLogState &state = State();
    LuShellOpen(state.path.empty() ? state.fileName : state.path);
}

void LuSpawnErrorLogIfNeeded()
{
    if (State().showLog)
        LuSpawnErrorLog();
}

void LuSetErrorLogClock(LuErrorLogClockFunc clock)
{
    State().clock = clock ? clock : SystemClock;
}
