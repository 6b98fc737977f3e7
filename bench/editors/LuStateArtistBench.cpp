// The state editor and the artist editor on a 30,000-node effect: the state list's texts of a
// container in the last of 250 passes (each row walks the earlier passes for its incoming
// value), and the artist editor's rebuild (collection over the effect's shader constants and
// texture objects, the panel list kept in step, and its sort).
#include "CLuStateManager.h"
#include "Lu2DTextureVariable.h"
#include "LuArtistCollection.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuFloatVariable.h"
#include "LuHLSLShader.h"
#include "LuPass.h"
#include "LuRenderStateBlock.h"
#include "LuShaderConstant.h"
#include "LuState.h"
#include "LuStateRows.h"
#include "LuTestHost.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuWorkspaceTestWorkspace.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

const int kPasses = 250;
const int kStatesPerPass = 40;
const int kVariables = 4000;
const int kConstantsPerPass = 60;

// One effect of about 30,000 nodes: variables (every other one artist-editable), passes with a
// render state block of 40 states, two shaders with 60 constants between them and a texture
// object; the state manager reads the shipped tables.
struct LuBenchEffect
{
    LuBenchEffect()
    {
        host = std::make_unique<LuTestHost>();
        LuEffectInit();
        LuPrepareWorkspaceHost(host.get());
        states.LoadStateTables(u"" LU_BENCH_DATA_DIR);

        workspace = new LuEffectWorkspace(u"Bench");
        host->workspace = workspace;
        LuEffectGroup *group = workspace->AddEffectGroup(u"Group");
        effect = new LuDirectXEffect(u"Big");
        group->AddChild(effect);
        for (int i = 0; i < kVariables; ++i) {
            LuFloatVariable *variable = new LuFloatVariable(float(i));
            std::string name = "v" + std::to_string(i);
            variable->SetName(std::u16string(name.begin(), name.end()).c_str());
            variable->SetIsArtistEditable(i % 2 == 0);
            effect->AddChild(variable);
            variables.push_back(variable);
        }
        Lu2DTextureVariable *texture = new Lu2DTextureVariable(u"base", u"");
        texture->SetIsArtistEditable(true);
        effect->AddChild(texture);
        LuStateTable render(&states, u"D3D", LU_STATE_TABLE_RENDER);
        for (int p = 0; p < kPasses; ++p) {
            LuPass *pass = new LuPass(u"Pass", p);
            effect->AddChild(pass);
            LuRenderStateBlock *block = new LuRenderStateBlock;
            pass->AddChild(block);
            for (int s = 0; s < kStatesPerPass; ++s)
                block->AddRenderState(new LuState(render.GetID((s * 3 + p) % render.GetNumStates()),
                                                  1, u"RENDER_STATE"));
            LuHLSLShader *vs = new LuHLSLShader(u"vs", false);
            LuHLSLShader *ps = new LuHLSLShader(u"ps", true);
            pass->AddVertexShader(vs);
            pass->AddPixelShader(ps);
            for (int c = 0; c < kConstantsPerPass; ++c)
                (c % 2 ? ps : vs)
                    ->AddChild(new LuShaderConstant(variables[(p * 7 + c * 13) % kVariables], c));
            LuTextureObject *object = new LuTextureObject(false, 0, u"D3D");
            pass->AddChild(object);
            object->Initialize();
            object->GetTextureReference()->SetReference(texture);
            last = block;
        }
        workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, nullptr);
    }
    ~LuBenchEffect()
    {
        host->workspace = nullptr;
        delete workspace;
        LuEffectUninitialize();
    }

    std::unique_ptr<LuTestHost> host;
    CLuStateManager states;
    LuEffectWorkspace *workspace = nullptr;
    LuEffect *effect = nullptr;
    LuRenderStateBlock *last = nullptr;
    std::vector<LuNode *> variables;
};

LuBenchEffect &Effect()
{
    static LuBenchEffect effect;
    return effect;
}

// Every text of every row, as the list shows and refreshes them.
void BM_StateListTexts(benchmark::State &state)
{
    LuBenchEffect &bench = Effect();
    for (auto _ : state) {
        LuStateRows rows(&bench.states, bench.last);
        size_t length = 0;
        for (int row = 0; row < rows.GetNumRows(); ++row)
            length += rows.GetName(row).size() + rows.GetValueText(row).size() +
                      rows.GetIncomingText(row).size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["nodes"] = bench.effect->GetNumDescendants();
}
BENCHMARK(BM_StateListTexts)->Unit(benchmark::kMillisecond);

void BM_ArtistCollection(benchmark::State &state)
{
    LuBenchEffect &bench = Effect();
    for (auto _ : state)
        benchmark::DoNotOptimize(LuCollectArtistVariables(bench.effect).size());
    state.counters["nodes"] = bench.effect->GetNumDescendants();
}
BENCHMARK(BM_ArtistCollection)->Unit(benchmark::kMillisecond);

// A rebuild that keeps every panel: collection, sweep and sort (by child position, as the
// host's order of siblings is).
void BM_ArtistRebuild(benchmark::State &state)
{
    LuBenchEffect &bench = Effect();
    struct Panel
    {
        explicit Panel(LuNode *) {}
    };
    LuArtistPanelList<Panel> panels;
    auto make = [](LuNode *node) { return new Panel(node); };
    LuNode *effect = bench.effect;
    auto compare = [effect](LuNode *a, LuNode *b) {
        int ia = effect->GetChildNodeIndex(a), ib = effect->GetChildNodeIndex(b);
        return ia < ib ? -1 : ia > ib ? 1 : 0;
    };
    panels.Collect(effect, make);
    for (auto _ : state) {
        panels.Collect(effect, make);
        panels.Sweep();
        panels.Sort(compare);
    }
    state.counters["panels"] = panels.GetCount();
}
BENCHMARK(BM_ArtistRebuild)->Unit(benchmark::kMillisecond);

} // namespace
