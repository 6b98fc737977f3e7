// The artist editor's window in the host's docking pane 1001: a scroll host around the list of
// panels, one per artist-editable variable of the active effect. It follows the host's
// broadcasts (LuArtistMessageSteps): rebuilding the panels when nodes come, go or change, only
// reloading values when a value changed, and staying covered during the host's message block,
// at whose end it rebuilds once.
#pragma once

#include "ILuPlugIn.h"
#include "LuSuspendRedrawWindow.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class CLuArtistEditorItemListWnd;
class CLuScrollWnd;
class LuNode;

class CLuArtistEditorWnd final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPaneID = 1001;
    // The host's icon of the pane.
    static constexpr int kPaneIcon = 57;

    // sender: the plug-in's id, which the panels' broadcasts carry.
    explicit CLuArtistEditorWnd(const LuPlugInID &sender);
    // Unregisters the pane host and the window from the host.
    ~CLuArtistEditorWnd() override;

    // Makes the window inside the pane's host window, registers both with the host and fills
    // the panels. False without a host window.
    bool AttachToPane(QWidget *paneHost);
    // A host broadcast. Always 0.
    int MessageHandler(int message, intptr_t param1, intptr_t param2, const LuPlugInID *sender);

    CLuArtistEditorItemListWnd *List() const { return list; }
    CLuScrollWnd *ScrollHost() const { return scrollHost; }
    bool IsPending() const { return pending; }
    bool IsCovered() const { return cover != nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    // The active workspace's active effect; null when there is none.
    static LuNode *ActiveEffect();
    // Keys of the host's menus and tool bar run the host's command first, as accelerators do,
    // except the editing keys of a focused text field.
    bool TranslateHostAccelerator(QKeyEvent *event);

    LuPlugInID sender;
    QPointer<QWidget> paneHost;
    CLuScrollWnd *scrollHost = nullptr;
    CLuArtistEditorItemListWnd *list = nullptr;
    bool pending = false;
    std::unique_ptr<LuSuspendRedrawWindow> cover;
};

// Covers the artist editor window for its lifetime (nothing for a null window); the window is
// repainted at once, with all its children, when the cover goes.
class CLuSuspendArtistEditorRedrawWindow
{
public:
    explicit CLuSuspendArtistEditorRedrawWindow(QWidget *window);
    virtual ~CLuSuspendArtistEditorRedrawWindow();
    CLuSuspendArtistEditorRedrawWindow(const CLuSuspendArtistEditorRedrawWindow &) = delete;
    CLuSuspendArtistEditorRedrawWindow &
    operator=(const CLuSuspendArtistEditorRedrawWindow &) = delete;

private:
    QPointer<QWidget> window;
    std::unique_ptr<LuSuspendRedrawWindow> suspension;
};
