// What the artist editor window does with a broadcast of the host, as a list of steps that the
// window (CLuArtistEditorWnd) carries out in this order. While the host's message block is open
// most rebuilds wait: the window stays covered and rebuilds once when the block ends, reloading
// every panel when a shown variable changed meanwhile.
#pragma once

struct LuArtistSteps
{
    bool setPending = false;     // remember that a shown variable changed inside the block
    bool rebuild = false;        // RebuildPanels with the active effect
    bool force = false;          //   reloading every panel
    bool withNode = false;       //   passing the message's node
    bool refreshPanel = false;   // then the node's panel reloads everything
    bool updateValues = false;   // the node's panel reloads its values
    bool beginCover = false;     // cover the window until the block ends
    bool endBlock = false;       // rebuild (forced when pending), clear pending, uncover
    bool selectFromHost = false; // mark the node's panel and scroll it into view
    bool hidePane = false;       // hide the artist editor's pane
};

// hasPanel: whether the message's node has a panel; inBlock: whether the host's message block
// is open.
LuArtistSteps LuArtistMessageSteps(int message, bool inBlock, bool hasPanel);
