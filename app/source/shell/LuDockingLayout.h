// The arrangement of the main frame's docking panes as one line of text, kept in a settings
// branch's text block (application-wide and per workspace). A pane is a dock widget named
// "pane_<id>" (ids 1000 to 1999); the text names every pane with its title and carries the main
// window's own saved state, so that a restore can first create the panes the state refers to.
//
// Text form: "LUMORA_DOCKING_LAYOUT 1", then " pane:<id>:<title>" per pane, then " state:<state>",
// where title (UTF-8) and state are Base64. Reading is strict and bounded: anything else is
// refused and changes nothing.
#pragma once

#include <QByteArray>
#include <string>
#include <vector>

class QDockWidget;
class QMainWindow;
class QString;

struct LuDockingLayoutPane
{
    int paneID = 0;
    std::u16string title;
};

struct LuDockingLayoutData
{
    std::vector<LuDockingLayoutPane> panes;
    QByteArray state;
};

// What saving and restoring a layout need from the main frame and the panes' owners.
class ILuDockingLayoutSite
{
public:
    virtual ~ILuDockingLayoutSite() = default;

    // The window whose panes are arranged; null when there is none.
    virtual QMainWindow *GetLayoutWindow() = 0;
    // Destroys the panes with ids from 1100 (pluginPanesOnly) or from 1000 up, with their
    // content.
    virtual void DestroyPanes(bool pluginPanesOnly) = 0;
    // Creates the pane with an empty host window; false when it cannot be made.
    virtual bool CreateEmptyPane(int paneID, const std::u16string &title) = 0;
    // Has the pane's owner rebuild its window inside the pane's host (the output pane is the
    // application's own; every other pane is announced to the plug-ins). True when the host
    // holds a window afterwards.
    virtual bool RestorePaneContent(int paneID) = 0;
    virtual void DestroyPane(int paneID) = 0;
};

class LuDockingLayout
{
public:
    static const int kFirstPaneID = 1000;
    static const int kFirstPlugInPaneID = 1100;
    static const int kLastPaneID = 1999;
    // Bounds of what a layout text may hold.
    static const size_t kMaxTextChars = 1 << 20;
    static const size_t kMaxTitleChars = 127;

    // The pane id in a dock widget's object name "pane_<id>"; -1 for any other name.
    static int PaneIDFromName(const QString &name);
    static QString PaneName(int paneID);
    // The window's dock widget for the pane, or null.
    static QDockWidget *FindPaneDock(QMainWindow *window, int paneID);
    // The window's panes in id order.
    static std::vector<LuDockingLayoutPane> ListPanes(QMainWindow *window);

    static std::u16string Encode(const LuDockingLayoutData &data);
    // False (data untouched) for a text that is not a complete, well-formed layout.
    static bool Decode(const std::u16string &text, LuDockingLayoutData *data);

    // The current layout of the site's window as text; empty without a window. An
    // application-wide layout holds only the standard panes: the plug-ins' panes are destroyed
    // first.
    static std::u16string Save(ILuDockingLayoutSite &site, bool applicationWide);
    // Replaces every pane by the ones the text names, arranged as saved, then has their owners
    // fill them; a pane whose owner leaves it empty is destroyed. False (nothing changed) for a
    // malformed text or without a window.
    static bool Restore(ILuDockingLayoutSite &site, const std::u16string &text);
};
