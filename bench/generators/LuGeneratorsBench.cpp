// The generators' costly steps: growing the fur shells (the default 128 x 128 x 16 with 5000
// hairs, and 256 x 256 x 32 with 20000), filling their holes, the fins, writing the Targa set,
// and packing texture-shader results into Direct3D formats through GL.
#include "LuDx9EglTarget.h"
#include "LuDx9TextureFill.h"
#include "LuFurRandom.h"
#include "LuFurTextureGenerator.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Drops all progress reports, so that no output is mixed into the timings.
class LuQuietProgress : public ILuFurProgress
{
public:
    void SetProgress(int) override {}
    void SetMessage(const std::string &) override {}
};

void Shells(benchmark::State &state)
{
    // Declared before the generator, which is given its address, so that it is destroyed after it.
    LuQuietProgress quiet;
    LuFurTextureGenerator generator;
    generator.SetProgressReport(&quiet);
    LuFurSynthesisSettings &s = generator.settings;
    s.width = s.height = static_cast<int>(state.range(0));
    s.depth = static_cast<int>(state.range(1));
    s.hairs = static_cast<int>(state.range(2));
    s.holeFilling = static_cast<int>(state.range(3));
    for (auto _ : state) {
        // Restarts the random sequence, so each iteration grows the same hairs and does comparable
        // work.
        LuFurSetRandomState(0);
        if (!generator.FurGenerateShells())
            state.SkipWithError("the shells were not generated");
    }
    // Counts hairs, so the rate can be compared between 5000 and 20,000 of them.
    state.SetItemsProcessed(state.iterations() * s.hairs);
}
// Arguments: edge, depth, hairs, hole filling. The first two cases differ only in the last, so
// their difference is the cost of filling holes.
BENCHMARK(Shells)
    ->Args({128, 16, 5000, 0})
    ->Args({128, 16, 5000, 1})
    ->Args({256, 32, 20000, 1})
    ->Unit(benchmark::kMillisecond);

// The shells are grown once, with the default settings and outside the loop; only the fins and the
// file writing are timed.
void FinsAndFiles(benchmark::State &state)
{
    LuQuietProgress quiet;
    LuFurTextureGenerator generator;
    generator.SetProgressReport(&quiet);
    if (!generator.FurGenerateShells()) {
        state.SkipWithError("the shells were not generated");
        return;
    }
    // A writable array, because mkdtemp replaces the X's in place; afterwards it holds the real
    // folder name.
    char pattern[] = "/tmp/lufurbenchXXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string base = std::string(pattern) + "/FurTex";
    for (auto _ : state) {
        // The files are written only if the fins succeeded.
        if (!generator.FurGenerateFins() || !generator.FurSaveTextures(base))
            state.SkipWithError("the fins or the files failed");
    }
    std::filesystem::remove_all(pattern);
}
BENCHMARK(FinsAndFiles)->Unit(benchmark::kMillisecond);

// Float texels of one level packed into a Direct3D format by GL (A8R8G8B8, R5G6B5, DXT1).
void PackTexels(benchmark::State &state)
{
    // Packing needs a current GL context, not a surface of the texels' size, so 4 x 4 is enough
    // whatever the edge.
    LuDx9EglTarget target;
    std::string error;
    if (!target.Create(4, 4, &error) || !target.MakeCurrent()) {
        state.SkipWithError(("no EGL context: " + error).c_str());
        return;
    }
    const unsigned edge = static_cast<unsigned>(state.range(0));
    const LuD3DFormat formats[] = {LU_D3DFMT_A8R8G8B8, LU_D3DFMT_R5G6B5, LU_D3DFMT_DXT1};
    // The second argument indexes the table above and must stay between 0 and 2.
    const LuD3DFormat format = formats[state.range(1)];
    std::vector<float> rgba(static_cast<size_t>(edge) * edge * 4);
    // Repeating ramp over the full range: 0 / 256 = 0 up to 256 / 256 = 1.
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<float>(i % 257) / 256.0f;
    std::vector<uint8_t> bytes;
    for (auto _ : state)
        if (!LuDx9PackTexels(format, edge, edge, rgba.data(), &bytes))
            state.SkipWithError("the texels were not packed");
    // Counts texels: an edge of 1024 gives 1,048,576 per iteration.
    state.SetItemsProcessed(state.iterations() * edge * edge);
}
// The first two cases compare sizes, sixteen times apart in texels; the last three compare formats
// at one size.
BENCHMARK(PackTexels)
    ->Args({256, 0})
    ->Args({1024, 0})
    ->Args({1024, 1})
    ->Args({1024, 2})
    ->Unit(benchmark::kMillisecond);

} // namespace
