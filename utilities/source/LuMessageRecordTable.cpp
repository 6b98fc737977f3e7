/*
 * Keeps at most one registration per pair of window and message and finds the most specific one
 * for an arriving message. A null window or message 0 is a wildcard in Find, but Register and
 * Remove compare them literally, so a wildcard record is replaced or removed only by naming it the
 * same way.
 */
#include "LuMessageRecordTable.h"

#include <algorithm>

void LuMessageRecordTable::Register(const LuMessageRecord &record)
{
    for (LuMessageRecord &existing : m_records) {
        if (existing.window == record.window && existing.message == record.message) {
            existing = record;
            return;
        }
    }
    m_records.push_back(record);
}

bool LuMessageRecordTable::Remove(QObject *window, unsigned int message)
{
    auto end = std::remove_if(m_records.begin(), m_records.end(), [&](const LuMessageRecord &r) {
        return r.window == window && r.message == message;
    });
    bool removed = end != m_records.end();
    m_records.erase(end, m_records.end());
    return removed;
}

bool LuMessageRecordTable::Purge(QObject *object)
{
    // Null stands for every window or for no target, so purging it would drop unrelated records.
    if (!object)
        return false;
    auto end = std::remove_if(m_records.begin(), m_records.end(), [&](const LuMessageRecord &r) {
        return r.window == object || r.target == object;
    });
    bool removed = end != m_records.end();
    m_records.erase(end, m_records.end());
    return removed;
}

const LuMessageRecord *LuMessageRecordTable::Find(QObject *window, unsigned int message) const
{
    // Rank: 3 exact, 2 window with any message, 1 any window with the message, 0 both wild.
    const LuMessageRecord *best = nullptr;
    int bestRank = -1;
    for (const LuMessageRecord &r : m_records) {
        bool windowMatches = !r.window || r.window == window;
        bool messageMatches = r.message == 0 || r.message == message;
        if (!windowMatches || !messageMatches)
            continue;
        // The window weighs more: a record for this window and every message (2) beats one for
        // every window and this message (1).
        int rank = (r.window ? 2 : 0) + (r.message ? 1 : 0);
        if (rank > bestRank) {
            best = &r;
            bestRank = rank;
        }
    }
    // The pointer leads into m_records and may dangle after a change, so Dispatch copies the
    // record before running a handler.
    return best;
}

bool LuMessageRecordTable::References(QObject *object) const
{
    return std::any_of(m_records.begin(), m_records.end(), [&](const LuMessageRecord &r) {
        return r.window == object || r.target == object;
    });
}
