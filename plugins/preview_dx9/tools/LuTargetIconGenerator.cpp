// Writes the 16 x 16 picture the preview draws in the corner of a render target shown on the
// screen: a bullseye on opaque green, the colour the preview keys out as transparent. The build
// runs it to put data/target_icon.bmp beside the program, so no binary file lives in the tree.
#include "LuMediaFiles.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: LuTargetIconGenerator <output .bmp>\n");
        return 2;
    }
    const uint32_t key = 0xFF00FF00u, red = 0xFFD02020u, white = 0xFFFFFFFFu, rim = 0xFF202020u;
    LuMediaImage icon;
    icon.width = icon.height = 16;
    icon.texels.assign(16 * 16, key);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Distance from the centre between the four middle texels, in texels.
            double dx = x - 7.5, dy = y - 7.5, d2 = dx * dx + dy * dy;
            if (d2 > 7.6 * 7.6)
                continue;
            if (d2 > 6.6 * 6.6)
                icon.At(x, y) = rim;
            else if (d2 > 4.8 * 4.8 || (d2 <= 3.0 * 3.0 && d2 > 1.4 * 1.4))
                icon.At(x, y) = red;
            else
                icon.At(x, y) = white;
        }
    }
    if (!LuMediaWriteBmp(argv[1], icon)) {
        std::fprintf(stderr, "LuTargetIconGenerator: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
