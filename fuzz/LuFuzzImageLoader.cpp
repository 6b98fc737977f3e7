// Feeds arbitrary bytes to the texture loader's front end: the description of the header, the
// checks against the file and the decoders behind them (our own for bmp, tga and dds, libpng and
// libjpeg for png and jpg), then the level builder on whatever loads.
#include "LuImageFileReader.h"
#include "LuImageLevelBuilder.h"
#include "LuTexture.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    LuImageFileReader reader;
    LuImageFileInfo info;
    if (!reader.ReadInfo(data, size, info))
        return 0;
    std::unique_ptr<LuTexture> texture = LuImageFileReader::NewTexture(info.textureType);
    if (!reader.Load(data, size, texture.get()))
        return 0;
    // Filtering is linear in the pixels; keep each run quick.
    if (static_cast<long long>(info.width) * info.height * info.depth <= (1 << 16)) {
        std::unique_ptr<LuTexture> built = LuImageFileReader::NewTexture(info.textureType);
        LuImageLevelBuilder::Build(*texture, *built, (size & 1) != 0, true);
    }
    return 0;
}
