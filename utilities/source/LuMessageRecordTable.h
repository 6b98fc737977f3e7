// The registrations of message interception: which window and message are watched and what
// happens to a match. Windows are kept as object identities only; the table never touches them.
#pragma once

#include "LuMessageInterception.h"

#include <vector>

class QObject;

struct LuMessageRecord
{
    QObject *window = nullptr; // null: every window
    unsigned int message = 0;  // 0: every message
    LuMessageHandler handler = nullptr;
    void *userData = nullptr;
    QObject *target = nullptr;
    unsigned int targetMessage = 0;
    bool callOriginal = false;     // the window's own handling runs too
    bool useHandlerStruct = false; // handler and target get an LuMessageHandlerStruct
};

class LuMessageRecordTable
{
public:
    // Replaces the record of exactly the same window and message, or appends the record. A
    // wildcard record is never overwritten by a specific one, nor the other way round.
    void Register(const LuMessageRecord &record);
    // Removes the records of exactly this window and message; true when one was removed.
    bool Remove(QObject *window, unsigned int message);
    // Removes every record whose window or target is the object; true when one was removed.
    bool Purge(QObject *object);
    void Clear() { m_records.clear(); }

    // The most specific record for a message to a window (see LuMessageInterception.h), or
    // null. The pointer is valid until the table next changes.
    const LuMessageRecord *Find(QObject *window, unsigned int message) const;
    // True when a record names the object as window or target.
    bool References(QObject *object) const;

    bool IsEmpty() const { return m_records.empty(); }
    int Count() const { return static_cast<int>(m_records.size()); }
    const std::vector<LuMessageRecord> &Records() const { return m_records; }

private:
    std::vector<LuMessageRecord> m_records; // in registration order
};
