#include "LuCompileRequests.h"

#include "LuMessageType.h"

void LuRunCompileRequest(ILuCompileSteps &steps, LuNode *node)
{
    if (!node)
        return;
    steps.BeginCompile();
    steps.Broadcast(LU_MSG_COMMIT_BEFORE_COMPILE, node);
    steps.Broadcast(LU_MSG_COMPILE_BEGIN, node);
    steps.ShowOutput();
    steps.ClearOutput();
    steps.BroadcastToViewers(LU_MSG_COMPILE, node);
    steps.Broadcast(LU_MSG_COMPILE_END, node);
    steps.EndCompile();
}

void LuRunCompileAllRequest(ILuCompileSteps &steps)
{
    steps.BeginCompile();
    steps.ShowOutput();
    steps.ClearOutput();
    // Here compile-begin comes before commit-before-compile, and the output is cleared before
    // either: what listeners of 50 write stays in the output.
    steps.Broadcast(LU_MSG_COMPILE_BEGIN, nullptr);
    steps.Broadcast(LU_MSG_COMMIT_BEFORE_COMPILE, nullptr);
    steps.BroadcastToViewers(LU_MSG_COMPILE, nullptr);
    steps.Broadcast(LU_MSG_COMPILE_END, nullptr);
    steps.EndCompile();
}
