// Waits, without blocking, for the end of a program started with LuSpawnDetachedWatched and
// tells a failure: when the program ends with an exit code other than 0, the callback gets the
// last line it wrote to its error stream (or "it ended with code N" when it wrote none).
#pragma once

#include <QObject>
#include <functional>
#include <string>

class QSocketNotifier;

class LuExternalOpenerWatch final : public QObject
{
public:
    typedef std::function<void(const std::u16string &why)> Failure;

    // Takes the report pipe's read end (closed when the report is in, or with the watch).
    LuExternalOpenerWatch(int outcome, Failure failed);
    ~LuExternalOpenerWatch() override;

    // The report is in (the callback, if any, has run).
    bool IsDone() const { return fd < 0; }

    // What a report's error bytes tell: the last line that is not blank, else the exit code.
    static std::u16string Reason(int exitCode, const std::string &errors);

private:
    void Read();
    void Finish();

    int fd;
    Failure failed;
    QSocketNotifier *notifier = nullptr;
    std::string bytes;
};
