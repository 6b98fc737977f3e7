// Which handler each host message and each key of the viewer reaches, with handlers that count.
#include "LuPreviewDx9Dispatch.h"

#include "LuEffect.h"
#include "LuFloatVariable.h"
#include "LuMessageType.h"
#include "LuRenderableTexture.h"
#include "LuTestHost.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// Records which handler a dispatched message or key ends up in. Each counted handler raises an
// entry in calls under a short name, and those with an argument also keep it in lastNode or
// lastValue. The tests send one message or key at a time through the dispatch functions and
// compare the counts with a table. Tables use a fresh object per row, while the effect test keeps
// one object, so its counts add up from step to step.
class CountingHandlers final : public ILuPreviewDx9Handlers
{
public:
    std::map<std::string, int> calls;
    LuNode *lastNode = nullptr;
    // Shared by three handlers: the message of a node change, the cleanup mode and the camera
    // mode. It is -1 until one of them has run, and the latest call wins.
    int lastValue = -1;
    // The answer HasDevice gives; a test sets it to false to play a viewer without a device.
    bool device = true;

    // Sums all the counters, which lets a test show that nothing besides the expected handler ran.
    int Total() const
    {
        int total = 0;
        for (const auto &entry : calls)
            total += entry.second;
        return total;
    }

    void OnNodeChanged(LuNode *node, int message) override
    {
        ++calls["changed"];
        lastNode = node;
        lastValue = message;
    }
    void OnNodeAddedOrRemoved(LuNode *node) override
    {
        ++calls["removed"];
        lastNode = node;
    }
    void OnSemanticChanged() override { ++calls["semantic"]; }
    void OnMessageBlockEnd() override { ++calls["blockEnd"]; }
    void Cleanup(int mode) override
    {
        ++calls["cleanup"];
        lastValue = mode;
    }
    void OnWorkspaceReset() override { ++calls["reset"]; }
    // Not counted, because it is a question and not an action; a count here would upset the totals
    // when the dispatcher asks.
    bool HasDevice() override { return device; }
    void ShowEffect(LuNode *effect) override
    {
        ++calls["show"];
        lastNode = effect;
    }
    void ReloadTextures() override { ++calls["textures"]; }
    void ReloadModels() override { ++calls["models"]; }
    void CompileShaders(LuNode *node) override
    {
        ++calls["compile"];
        lastNode = node;
    }
    void SetCameraMode(int mode) override
    {
        ++calls["cameraMode"];
        lastValue = mode;
    }
    void ResetCamera() override { ++calls["home"]; }
    void ReadBack(LuNode *texture) override
    {
        ++calls["readBack"];
        lastNode = texture;
    }
    void OnWindowsTiled() override { ++calls["tiled"]; }
    void RequestFrame() override { ++calls["frame"]; }
    void ToggleTriad() override { ++calls["triad"]; }
    void ToggleBoundingBox() override { ++calls["box"]; }
    void ShowHelp() override { ++calls["help"]; }
    void RequestSnapshot() override { ++calls["snapshot"]; }
    void TogglePassArray() override { ++calls["passArray"]; }
    void ToggleThumbnails() override { ++calls["thumbnails"]; }
    void ToggleStatistics() override { ++calls["statistics"]; }
    void RebuildAll() override { ++calls["rebuild"]; }
};

using LuPreviewDispatchTest = LuHostTest;

// Runs one row per message and checks both the return value and the handler reached. Rows with a
// zero parameter show that node messages without a node are accepted with result 1 but reach no
// handler, whereas a compile request without a node still reaches its own.
TEST_F(LuPreviewDispatchTest, MessagesReachTheirHandler)
{
    LuFloatVariable variable;
    // The messages carry the node as an integer. This node is a float variable and not a
    // renderable texture, which is why the read-back row expects no handler and result 0.
    intptr_t node = reinterpret_cast<intptr_t>(&variable);
    const struct
    {
        int message;
        intptr_t param;
        const char *handler; // null: no handler
        int result;
    } cases[] = {
        {LU_MSG_NODE_UPDATED, node, "changed", 1},
        {LU_MSG_NODE_ADDED, node, "changed", 1},
        {LU_MSG_NODE_RENAMED, node, "changed", 1},
        {LU_MSG_NODE_VALUE_CHANGED, node, "changed", 1},
        {LU_MSG_MODEL_ORIENTATION_CHANGED, node, "changed", 1},
        {LU_MSG_TEXTURE_ORIGIN_CHANGED, node, "changed", 1},
        {LU_MSG_NODE_UPDATED, 0, nullptr, 1},
        {LU_MSG_NODE_REMOVING, node, "removed", 1},
        {LU_MSG_NODE_REMOVED, node, "removed", 1},
        {LU_MSG_NODE_REMOVED, 0, nullptr, 1},
        {LU_MSG_SEMANTIC_CHANGED, node, "semantic", 1},
        {LU_MSG_END_MESSAGE_BLOCK, 0, "blockEnd", 1},
        {LU_MSG_BEGIN_MESSAGE_BLOCK, 0, nullptr, 1},
        {LU_MSG_APPLICATION_CLOSING, 0, "cleanup", 1},
        {LU_MSG_CLOSE_EDITORS, 0, "cleanup", 1},
        {LU_MSG_WORKSPACE_RESET, 0, "reset", 1},
        {LU_MSG_WORKSPACE_LOADED, 0, "reset", 1},
        {LU_MSG_WORKSPACE_OPENED, 0, nullptr, 1},
        {LU_MSG_REFRESH_TEXTURES, 0, "textures", 1},
        {LU_MSG_REFRESH_MODELS, 0, "models", 1},
        {LU_MSG_COMPILE, 0, "compile", 1},
        {LU_MSG_COMPILE, node, "compile", 1},
        {LU_MSG_CAMERA_MODE, 3, "cameraMode", 1},
        {LU_MSG_CAMERA_HOME, 0, "home", 1},
        {LU_MSG_READ_BACK_RENDERABLE_TEXTURE, node, nullptr, 0},
        {LU_MSG_WINDOWS_TILED_VERTICALLY, 0, "tiled", 1},
        {LU_MSG_WINDOWS_TILED_HORIZONTALLY, 0, "tiled", 1},
        {LU_MSG_RENDER_NOW, 0, nullptr, 1},
        {LU_MSG_SAVE_STATE, 0, nullptr, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // New for each row, so counts from earlier messages cannot leak in.
        CountingHandlers handlers;
        EXPECT_EQ(c.result, LuPreviewDispatchMessage(handlers, c.message, c.param, 0));
        if (c.handler) {
            // A total of 1 and a named count of 1 together prove that this handler ran once and no
            // other ran.
            EXPECT_EQ(1, handlers.Total());
            EXPECT_EQ(1, handlers.calls[c.handler]);
        } else {
            EXPECT_EQ(0, handlers.Total());
        }
    }
}

// The steps depend on their order because one handlers object serves them all: cleanup is expected
// at 1 after the OpenGL effect and at 2 after the null effect.
TEST_F(LuPreviewDispatchTest, ShowingAnEffect)
{
    LuDirectXEffect direct;
    LuOpenGLEffect openGL;
    LuRenderableTexture texture;
    CountingHandlers handlers;
    // A Direct3D effect is shown; anything else empties the preview (mode 1).
    EXPECT_EQ(1, LuPreviewDispatchMessage(handlers, LU_MSG_SHOW_EFFECT,
                                          reinterpret_cast<intptr_t>(&direct), 0));
    EXPECT_EQ(1, handlers.calls["show"]);
    EXPECT_EQ(&direct, handlers.lastNode);
    EXPECT_EQ(1, LuPreviewDispatchMessage(handlers, LU_MSG_SET_EFFECT,
                                          reinterpret_cast<intptr_t>(&openGL), 0));
    EXPECT_EQ(1, handlers.calls["cleanup"]);
    // Right after a cleanup, lastValue holds the mode that was passed to it.
    EXPECT_EQ(1, handlers.lastValue);
    EXPECT_EQ(1, LuPreviewDispatchMessage(handlers, LU_MSG_SHOW_EFFECT, 0, 0));
    EXPECT_EQ(2, handlers.calls["cleanup"]);
    // Without a device a Direct3D effect is refused.
    handlers.device = false;
    EXPECT_EQ(0, LuPreviewDispatchMessage(handlers, LU_MSG_SET_EFFECT,
                                          reinterpret_cast<intptr_t>(&direct), 0));
    // Still 1 from the first step, so the refused effect did not reach ShowEffect.
    EXPECT_EQ(1, handlers.calls["show"]);
    // Reading back takes renderable textures only.
    EXPECT_EQ(1, LuPreviewDispatchMessage(handlers, LU_MSG_READ_BACK_RENDERABLE_TEXTURE,
                                          reinterpret_cast<intptr_t>(&texture), 0));
    // The texture arrives as the same node that was sent, in contrast to the float variable in the
    // table test, which is turned away.
    EXPECT_EQ(&texture, handlers.lastNode);
}

// Keys are matched as capital letters: 'A' reaches a handler, 'a' does not. The return value must
// say whether the key was used, so keys without a handler expect false and a total of 0.
TEST(LuPreviewKeyTest, KeysReachTheirHandler)
{
    const struct
    {
        int key;
        const char *handler;
    } cases[] = {{' ', "frame"},      {'A', "triad"},    {'B', "box"},       {'H', "help"},
                 {'I', "snapshot"},   {'M', "models"},   {'P', "passArray"}, {'R', "thumbnails"},
                 {'S', "statistics"}, {'T', "textures"}, {'U', "rebuild"},   {'C', nullptr},
                 {'a', nullptr},      {'Z', nullptr},    {0, nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        CountingHandlers handlers;
        EXPECT_EQ(c.handler != nullptr, LuPreviewDispatchKey(handlers, c.key));
        EXPECT_EQ(c.handler ? 1 : 0, handlers.Total());
        // The guard is needed because a null name cannot be turned into the string key of the map.
        if (c.handler) {
            EXPECT_EQ(1, handlers.calls[c.handler]);
        }
    }
}

} // namespace
