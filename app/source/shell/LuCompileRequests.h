// The compile commands as the fixed sequences of steps the shader editors and effect viewers
// rely on: editors write their pending text on LU_MSG_COMMIT_BEFORE_COMPILE, everybody hears
// LU_MSG_COMPILE_BEGIN and LU_MSG_COMPILE_END, and only the effect viewers are sent
// LU_MSG_COMPILE. The output window is shown and cleared between them, so what the viewers
// write while compiling is all it holds afterwards.
#pragma once

class LuNode;

// What a compile sequence does, step by step; the application answers with its broadcasts,
// its output window and the keyboard focus.
class ILuCompileSteps
{
public:
    virtual ~ILuCompileSteps() = default;

    // Remembers the window with the keyboard focus and shows the wait cursor.
    virtual void BeginCompile() = 0;
    // Gives the focus back to the remembered window (when it still exists) and ends the wait
    // cursor.
    virtual void EndCompile() = 0;
    // A broadcast to every plug-in, without sender.
    virtual void Broadcast(int message, LuNode *node) = 0;
    // A broadcast to the effect viewers only, without sender.
    virtual void BroadcastToViewers(int message, LuNode *node) = 0;
    // Creates the output pane when it does not exist, and shows it.
    virtual void ShowOutput() = 0;
    virtual void ClearOutput() = 0;
};

// Compiling one shader or every shader of one effect: 62, 50, show and clear the output, 49 to
// the viewers, 51. A null node does nothing.
void LuRunCompileRequest(ILuCompileSteps &steps, LuNode *node);

// Compiling every shader of the workspace: the output is shown and cleared first, then with a
// null node 50, 62, 49 to the viewers and 51.
void LuRunCompileAllRequest(ILuCompileSteps &steps);
