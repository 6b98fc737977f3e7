/*
 * Collects a started program's report from a pipe as the event loop signals data, then calls the
 * failure callback at most once. Read gathers bytes until the pipe ends, and Finish splits them
 * into the outcome record and the error text that Reason shortens.
 */
#include "LuExternalOpenerWatch.h"

#include "LuShell.h"
#include "LuUnicode.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <unistd.h>

LuExternalOpenerWatch::LuExternalOpenerWatch(int outcome, Failure callback)
    : fd(outcome)
    , failed(std::move(callback))
{
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] { Read(); });
}

LuExternalOpenerWatch::~LuExternalOpenerWatch()
{
    if (fd >= 0)
        close(fd);
}

void LuExternalOpenerWatch::Read()
{
    char buffer[1024];
    ssize_t got = read(fd, buffer, sizeof(buffer));
    // Nothing was read, but the pipe is still open: wait for the next signal.
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    // The report is short (a record and a bounded tail); anything beyond it is not ours.
    if (got > 0 && bytes.size() < sizeof(LuSpawnOutcome) + LU_SPAWN_ERROR_TAIL) {
        bytes.append(buffer, static_cast<size_t>(got));
        return;
    }
    Finish();
}

void LuExternalOpenerWatch::Finish()
{
    // The notifier is stopped before its descriptor is closed. Setting fd to -1 before the
    // callback makes IsDone true and keeps the destructor from closing it twice.
    notifier->setEnabled(false);
    close(fd);
    fd = -1;
    LuSpawnOutcome record{0, 0};
    // Too short for a record: the exit code is unknown, so nothing is told.
    if (bytes.size() < sizeof(record))
        return;
    std::memcpy(&record, bytes.data(), sizeof(record));
    if (record.exitCode != 0 && failed)
        failed(Reason(record.exitCode, bytes.substr(sizeof(record))));
}

std::u16string LuExternalOpenerWatch::Reason(int exitCode, const std::string &errors)
{
    size_t end = errors.find_last_not_of(" \t\r\n");
    if (end != std::string::npos) {
        // For "first\n  error: second  \n\n", end is the final 'd', and start moves past the line
        // break and blanks to give "error: second".
        size_t start = errors.find_last_of('\n', end);
        start = start == std::string::npos ? 0 : start + 1;
        start = errors.find_first_not_of(" \t\r", start);
        return LuUtf8ToUtf16(errors.substr(start, end + 1 - start));
    }
    return u"it ended with code " + LuIntToUtf16(exitCode);
}
