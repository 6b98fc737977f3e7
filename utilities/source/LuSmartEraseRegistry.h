// The smart-erase, include and exclude registrations. Widgets are followed with QPointer: a
// destroyed widget's records drop out at the next call and never match a new widget.
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <vector>

class LuSmartEraseRegistry
{
public:
    static LuSmartEraseRegistry &Instance();

    void Initialize();
    void Uninitialize();
    bool IsInitialized() const { return m_initialized; }

    void AddWindow(QWidget *window, const QColor &color, bool erase);
    void RemoveWindow(QWidget *window);
    bool IsWindow(QWidget *window);
    // The registered colour and erase flag; false when the window is not registered.
    bool GetWindow(QWidget *window, QColor &color, bool &erase);

    void AddCovered(bool include, QWidget *window, bool withChildren);
    void RemoveCovered(bool include, QWidget *window);
    bool IsCovered(bool include, QWidget *window);

    // The number of live records in each list.
    int WindowCount();
    int CoveredCount(bool include);

private:
    struct EraseRecord
    {
        QPointer<QWidget> window;
        QColor color;
        bool erase;
    };
    struct CoverRecord
    {
        QPointer<QWidget> window;
        bool withChildren;
    };

    void DropDestroyed();
    std::vector<CoverRecord> &Covered(bool include) { return include ? m_include : m_exclude; }
    static bool Covers(const CoverRecord &record, QWidget *window);

    bool m_initialized = false;
    std::vector<EraseRecord> m_windows;
    std::vector<CoverRecord> m_include;
    std::vector<CoverRecord> m_exclude;
};
