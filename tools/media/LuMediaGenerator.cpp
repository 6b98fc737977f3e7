// Writes the example media (textures and models) below the folder named on the command line;
// the build runs it to fill Examples/Media beside the program.
#include "LuMediaCatalogue.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: LuMediaGenerator <media folder>\n");
        return 2;
    }
    std::string failed;
    if (!LuMediaWriteAll(argv[1], &failed)) {
        std::fprintf(stderr, "LuMediaGenerator: cannot write %s\n", failed.c_str());
        return 1;
    }
    return 0;
}
