/*
 * Keeps three lists of widgets: erase records with colour and flag, and include and exclude
 * records that may extend to descendants. Additions, removals and queries do nothing, or answer
 * false, until Initialize has run. Destroyed widgets leave null QPointers behind, so the methods
 * call DropDestroyed before they follow a stored pointer. The two cover lists share their code,
 * with a bool choosing between them.
 */
#include "LuSmartEraseRegistry.h"

#include <algorithm>

LuSmartEraseRegistry &LuSmartEraseRegistry::Instance()
{
    static LuSmartEraseRegistry registry;
    return registry;
}

void LuSmartEraseRegistry::Initialize()
{
    m_initialized = true;
}

void LuSmartEraseRegistry::Uninitialize()
{
    m_windows.clear();
    m_include.clear();
    m_exclude.clear();
    m_initialized = false;
}

void LuSmartEraseRegistry::DropDestroyed()
{
    // Generic, because the erase and cover records are different types that both have a window
    // member.
    auto isGone = [](const auto &record) { return record.window.isNull(); };
    m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(), isGone), m_windows.end());
    m_include.erase(std::remove_if(m_include.begin(), m_include.end(), isGone), m_include.end());
    m_exclude.erase(std::remove_if(m_exclude.begin(), m_exclude.end(), isGone), m_exclude.end());
}

void LuSmartEraseRegistry::AddWindow(QWidget *window, const QColor &color, bool erase)
{
    if (!m_initialized || !window)
        return;
    // Registering a window ends its exclusion, including one that comes from an ancestor's record.
    // This call also drops the records of destroyed widgets.
    RemoveCovered(false, window);
    for (EraseRecord &record : m_windows) {
        // An existing record is updated in place, so a window has at most one and a single removal
        // is enough.
        if (record.window == window) {
            record.color = color;
            record.erase = erase;
            return;
        }
    }
    m_windows.push_back(EraseRecord{window, color, erase});
}

void LuSmartEraseRegistry::RemoveWindow(QWidget *window)
{
    if (!m_initialized || !window)
        return;
    DropDestroyed();
    m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(),
                                   [window](const EraseRecord &record) {
                                       // Descendants go too. isAncestorOf looks only within the
                                       // same top-level window, so a child dialog keeps its
                                       // record.
                                       return record.window == window ||
                                              window->isAncestorOf(record.window);
                                   }),
                    m_windows.end());
}

bool LuSmartEraseRegistry::IsWindow(QWidget *window)
{
    // Both are only there to satisfy GetWindow and are never read.
    QColor color;
    bool erase;
    return GetWindow(window, color, erase);
}

// Matches the window itself, not its ancestors. The output arguments are left untouched when the
// result is false.
bool LuSmartEraseRegistry::GetWindow(QWidget *window, QColor &color, bool &erase)
{
    if (!m_initialized || !window)
        return false;
    DropDestroyed();
    for (const EraseRecord &record : m_windows) {
        if (record.window == window) {
            color = record.color;
            erase = record.erase;
            return true;
        }
    }
    return false;
}

// The record's widget must still exist, as it is dereferenced here; callers run DropDestroyed
// first. With withChildren set, a record for a panel also covers a button inside it, but never the
// panel's own parent.
bool LuSmartEraseRegistry::Covers(const CoverRecord &record, QWidget *window)
{
    return record.window == window || (record.withChildren && record.window->isAncestorOf(window));
}

void LuSmartEraseRegistry::AddCovered(bool include, QWidget *window, bool withChildren)
{
    if (!m_initialized || !window)
        return;
    DropDestroyed();
    // Compares the widget itself rather than using Covers, so a child can have its own record
    // beside one of its parent.
    for (CoverRecord &record : Covered(include)) {
        if (record.window == window) {
            record.withChildren = withChildren;
            return;
        }
    }
    Covered(include).push_back(CoverRecord{window, withChildren});
}

void LuSmartEraseRegistry::RemoveCovered(bool include, QWidget *window)
{
    if (!m_initialized || !window)
        return;
    DropDestroyed();
    std::vector<CoverRecord> &records = Covered(include);
    records.erase(
        std::remove_if(records.begin(), records.end(),
                       [window](const CoverRecord &record) { return Covers(record, window); }),
        records.end());
}

bool LuSmartEraseRegistry::IsCovered(bool include, QWidget *window)
{
    if (!m_initialized || !window)
        return false;
    DropDestroyed();
    const std::vector<CoverRecord> &records = Covered(include);
    return std::any_of(records.begin(), records.end(),
                       [window](const CoverRecord &record) { return Covers(record, window); });
}

// Needs no check for initialization: the lists are empty then, because Uninitialize clears them
// and additions are refused.
int LuSmartEraseRegistry::WindowCount()
{
    DropDestroyed();
    return static_cast<int>(m_windows.size());
}

int LuSmartEraseRegistry::CoveredCount(bool include)
{
    DropDestroyed();
    return static_cast<int>(Covered(include).size());
}
