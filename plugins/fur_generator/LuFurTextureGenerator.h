// Fur texture synthesis: random hairs grown through a stack of shell layers and through a fin
// texture, written per texel as eight byte channels, the gaps around the hairs filled so that
// mip maps stay clean, and saved four channels to a file as 32-bit Targa images: one pair of
// files per shell layer ("<base>Aniso-eNN.tga", "<base>Offset-eNN.tga") and one pair for the
// fins ("<base>AnisoFin.tga", "<base>OffsetFin.tga"). The fur effect's shaders read them.
//
// Channels, by index (0 means an empty texel):
//   0 opacity (accumulated hair coverage)   1, 2 offset of the strand from its root (0.5 none)
//   3, 4, 5 strand direction mapped to 0..1   6 density threshold (1 - hair index / hair count)
//   7 length threshold (0 at the root, 1 at the full length)
// The aniso files hold channels 3, 4, 5, 0 as red, green, blue, alpha; the offset files 1, 2,
// 6, 7.
//
// Randomness comes from one generator for the whole library (LuFurRandom.h), so consecutive
// generations continue one sequence. Everything is plain computation on memory buffers on the
// calling thread; progress goes to an ILuFurProgress.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where the generator reports: the sheet's progress bar and messages window.
class ILuFurProgress
{
public:
    virtual ~ILuFurProgress() = default;
    // 0 to 100.
    virtual void SetProgress(int position) = 0;
    // Replaces the shown text and repaints at once.
    virtual void SetMessage(const std::string &text) = 0;
};

// The hair statistics and texture sizes (rows 8 to 29 of the fur parameter set).
struct LuFurSynthesisSettings
{
    int finHairs = 25;
    int finWidth = 32;
    int finHeight = 32;
    int width = 128;  // shell texture
    int height = 128; // shell texture
    int depth = 16;   // shell layers
    int hairs = 5000; // shell hairs
    float startDiamMean = 0.8f;
    float startDiamStdDev = 0.1f;
    float endDiamMean = 0.3f;
    float endDiamStdDev = 0.1f;
    float lengthMean = 0.5f;
    float lengthStdDev = 0.3f;
    float dirXMean = 0.0f;
    float dirXStdDev = 0.1f;
    float dirYMean = 0.0f;
    float dirYStdDev = 0.1f;
    float curlMean = 0.3f;
    float curlStdDev = 0.3f;
    float endCurlRadiusMean = 0.3f;
    float endCurlRadiusStdDev = 0.3f;
    int holeFilling = 1;
};

const int LU_FUR_CHANNELS = 8;

struct LuFurHair;

// The largest size of any texture side and layer count the generator accepts.
const int LU_FUR_MAX_SIZE = 2048;

class LuFurTextureGenerator
{
public:
    LuFurTextureGenerator();
    ~LuFurTextureGenerator();
    LuFurTextureGenerator(const LuFurTextureGenerator &) = delete;
    LuFurTextureGenerator &operator=(const LuFurTextureGenerator &) = delete;

    LuFurSynthesisSettings settings;

    // Progress and messages go here (not owned; null writes messages to standard output).
    void SetProgressReport(ILuFurProgress *report) { progress = report; }
    int GetProgress() const { return progressPosition; }

    // Grows the shell hairs into new channels of width x height x depth texels, then fills the
    // holes of every channel but opacity when hole filling is on. False, with a message and
    // nothing generated, when a size is not a power of two from 1 to 2048 (the channels wrap
    // with a bit mask) or the buffers cannot be allocated.
    bool FurGenerateShells();
    // The same for the fin texture (fin width x fin height, one layer). Fin offsets in u are
    // measured in shell texels, so the shell width is checked as well.
    bool FurGenerateFins();
    // Writes every Targa file (LuFurTextureFileNames); basePath is the output folder and the
    // file name prefix joined ("/fur/FurTex"), UTF-8. Every write is attempted; false when one
    // failed or nothing has been generated.
    bool FurSaveTextures(const std::string &basePath);

    // The channel buffers of the last generation (null before one): index x + width *
    // (y + height * z).
    const uint8_t *ShellChannel(int index) const;
    const uint8_t *FinChannel(int index) const;

    // Formats (printf style, locale-independent numbers) into a buffer of 2048 characters,
    // moves the progress bar to the current position and shows the text.
    void FurReportProgress(const char *format, ...);

private:
    struct Channel
    {
        std::unique_ptr<uint8_t[]> data;
    };
    // What the splats write into: one channel and its sizes.
    struct View
    {
        int width = 0, height = 0, depth = 0;
        uint8_t *data = nullptr;
    };

    bool Allocate(Channel (&channels)[LU_FUR_CHANNELS], int width, int height, int depth);
    void FurSplatPoint(float x, float y, float z, float value, int mode);
    void FurDrawSegment(float x0, float y0, float z0, float x1, float y1, float z1,
                        float startValue, float endValue, int mode);
    bool FurFillHoles(int radius);
    // Grows one hair segment by segment into the shell channels, or down the fin rows.
    void DrawHair(const LuFurHair &hair, bool fin);
    // Every thousandth hair: the stage's percentage and the bar's first half.
    void ReportHairProgress(const char *stage, int index, int count);
    // Fills the holes of every channel but opacity when hole filling is on.
    void FillAllHoles(Channel (&channels)[LU_FUR_CHANNELS], int width, int height, int depth);
    void PointAt(Channel &channel, int width, int height, int depth);
    // Interleaves four channels into the packed buffer and writes depth images of
    // width x height from it; false when a write failed.
    bool SaveLayers(const Channel (&channels)[LU_FUR_CHANNELS], const int order[4], int width,
                    int height, int depth, const std::string &base, const char *kind,
                    bool numbered);

    ILuFurProgress *progress = nullptr;
    int progressPosition = 0;
    int currentChannel = 0;
    View view;
    Channel shells[LU_FUR_CHANNELS];
    Channel fins[LU_FUR_CHANNELS];
    // The sizes the channels were made with.
    int shellWidth = 0, shellHeight = 0, shellDepth = 0;
    int finWidth = 0, finHeight = 0;
};

// The file one Targa image of the fur goes to: basePath, the kind ("Aniso", "Offset",
// "AnisoFin", "OffsetFin") and, for a shell layer (layer 0 or more), "-e" and the layer in two
// digits, then ".tga".
std::string LuFurTextureFileName(const std::string &basePath, const char *kind, int layer);
// Every file FurSaveTextures writes for shells of that many layers: the aniso and offset file
// of each layer, then the two fin files.
std::vector<std::string> LuFurTextureFileNames(const std::string &basePath, int depth);

// The channel names used in messages ("FG_CHANNEL_OPACITY" ...).
const char *LuFurChannelName(int index);
// True for 1, 2, 4, ... 2048.
bool LuFurIsValidSize(int size);
