// The process-wide error log: diagnostic lines tagged with the source file and line that produced
// them, appended to a text file ("Error.txt" in the current directory by default, UTF-8) and echoed
// to standard output. A diagnostic is two calls in a row:
//
//     if (!LuSetupErrorLog(u"" __FILE__, __LINE__, true, false))
//         LuErrorLogExact(u"Could not load %s\n", fileName);
//
// Every caller names itself the same way, with u"" __FILE__: the log keeps the file's name
// without its folders, so a line leads straight to the source file that wrote it.
//
// Outside text (names, paths, compiler messages) is only ever an argument of a format, or is
// written with LuErrorLogText; it is never passed as the format itself.
#pragma once

#include "LuCoreAPI.h"

// Prepares the next message: stores the record and plain flags (record also sets the show-log flag
// for good) and forms the prefix "[name] (line %4d): " from the source file's name without its
// folders; an empty or null source file name gives an empty prefix. Always false.
LU_CORE_API bool LuSetupErrorLog(const LuWChar *sourceFile, int line, bool record, bool plain);

// Formats one message (UTF-16 printf conventions: %s UTF-16 text, %S UTF-8 text; at most 4,095
// units) and appends it, after the prefix unless plain mode is set. The first message of the
// process creates the file with its three header lines; a null format (re)creates the file and
// writes nothing else. A file that cannot be opened drops the message silently.
LU_CORE_API void LuErrorLogExact(const LuWChar *format, ...);

// As LuErrorLogExact, but the text is written as it stands: no '%' in it is ever interpreted. A
// null text writes nothing.
LU_CORE_API void LuErrorLogText(const LuWChar *text);

// Empties the record and starts recording: while recording, every message set up with the record
// flag is also appended to the record, always with its prefix.
LU_CORE_API void LuErrorLogRecordStart();
// Stops recording; the record keeps its text.
LU_CORE_API void LuErrorLogRecordStop();
// The recorded text (empty when nothing was recorded); valid until the next message or start.
LU_CORE_API const LuWChar *LuGetErrorLogRecord();

// Sets the log file's name or path. A name that begins with '\' or '/' or whose second character is
// ':' is used as it stands; any other name lies in the current directory. Null or empty names are
// ignored. Takes effect when the file is next created.
LU_CORE_API void LuSetErrorLogFileName(const LuWChar *name);

// Opens the log file with the desktop's text viewer, without waiting; failures are silent.
LU_CORE_API void LuSpawnErrorLog();
// As LuSpawnErrorLog, but only once some set-up has asked for recording.
LU_CORE_API void LuSpawnErrorLogIfNeeded();

// Local time as the header shows it.
struct LuErrorLogTime
{
    unsigned year;
    unsigned month;  // 1 to 12
    unsigned day;    // 1 to 31
    unsigned hour;   // 0 to 23
    unsigned minute; // 0 to 59
};
typedef void (*LuErrorLogClockFunc)(LuErrorLogTime *now);

// Replaces the clock the header is dated with (tests fix the time); null restores the local time of
// the system.
LU_CORE_API void LuSetErrorLogClock(LuErrorLogClockFunc clock);
