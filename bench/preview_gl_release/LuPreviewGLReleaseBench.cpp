// Taking out a group of textured variables while the OpenGL viewer holds a texture for each: a
// group with an effect whose passes sample N textures (each 4 x 4, 16 a pass) is shown, then removed from
// the workspace as the tree removes it (node removing, taken out, node removed). The time per
// texture released stays the same from 500 to 4,000 textures ("per_texture" in microseconds;
// the fitted complexity is reported as BigO), where a release that walked the whole workspace
// grew with the square of the count.
#include "Lu2DTexture.h"
#include "Lu2DTextureVariable.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuGLPass.h"
#include "LuMessageType.h"
#include "LuPreviewGLManager.h"
#include "LuPreviewGLTestWorld.h"
#include "LuSurface.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuUnicode.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

struct World
{
    LuPreviewGLTestWorld world;
    bool ready = false;
    std::string error;
    World()
    {
        if (!world.Create(&error))
            return;
        // The window opens on an empty effect of the world's own group; the groups under test
        // come and go beside it.
        LuOpenGLEffect *idle = new LuOpenGLEffect(u"Idle");
        world.group->AddEffect(idle);
        world.workspace->SetActiveEffect(idle);
        ready = world.OpenWindow(idle, 64, 64, &error) != nullptr;
    }
};

World &GetWorld()
{
    static World world;
    return world;
}

// A group holding an effect whose passes sample count textures, 16 a pass (a pass has 16
// texture stages), each pass holding the textures it samples (so that a reference finds its
// texture at once while the group is built).
LuEffectGroup *TexturedGroup(LuEffectWorkspace *workspace, int count)
{
    LuEffectGroup *group = new LuEffectGroup(u"Textures");
    LuEffect *effect = new LuOpenGLEffect(u"Textured");
    group->AddEffect(effect);
    for (int first = 0; first < count; first += 16) {
        const std::u16string passName = u"Pass " + LuIntToUtf16(first / 16);
        LuGLPass *pass = new LuGLPass(passName.c_str(), first / 16);
        for (int i = first; i < count && i < first + 16; ++i) {
            const std::u16string name = u"texture" + LuIntToUtf16(i);
            Lu2DTextureVariable *texture = new Lu2DTextureVariable(name.c_str(), u"");
            texture->Get2DTexture()->Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 4, 1);
            pass->AddChild(texture);
            LuTextureObject *object = new LuTextureObject(false, i - first, u"OpenGL");
            object->SetName(name.c_str());
            pass->AddChild(object);
            LuTextureReference *reference = new LuTextureReference(name.c_str());
            object->AddTextureReference(reference);
            reference->SetReference(texture);
        }
        effect->AddPass(pass);
    }
    workspace->AddChild(group);
    return group;
}

void BM_RemoveTexturedGroup(benchmark::State &state)
{
    World &w = GetWorld();
    if (!w.ready) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    const int count = static_cast<int>(state.range(0));
    LuPreviewGLManager *manager = w.world.window->GetManager();
    double seconds = 0.0;
    double released = 0.0;
    bool failed = false;
    for (auto _ : state) {
        state.PauseTiming();
        LuEffectGroup *group = TexturedGroup(w.world.workspace, count);
        LuEffect *effect = group->GetEffect(0);
        w.world.workspace->SetActiveEffect(effect);
        w.world.Send(LU_MSG_SHOW_EFFECT, effect);
        const size_t held = manager->GetNumTextureResources();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        w.world.Send(LU_MSG_NODE_REMOVING, group);
        w.world.workspace->RemoveChild(group);
        w.world.Send(LU_MSG_NODE_REMOVED, group);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        failed = failed || held < static_cast<size_t>(count) * 9 / 10 ||
                 manager->GetNumTextureResources() != 0;
        released += static_cast<double>(held);
        delete group;
        state.ResumeTiming();
    }
    if (failed)
        state.SkipWithError("the viewer held too few textures, or kept some of the removed ones");
    state.SetComplexityN(count);
    state.counters["per_texture"] = benchmark::Counter(seconds * 1e6 / std::max(released, 1.0));
}
BENCHMARK(BM_RemoveTexturedGroup)
    ->RangeMultiplier(2)
    ->Range(500, 4000)
    // Making the group and its textures is the slow part (and not timed): a few removals each.
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
