/*
 * Builds a complete Targa file in one memory block and puts it on disk by way of a temporary file.
 * WriteTarga checks its arguments, lets LuFurTargaFile lay out header and pixels, writes the two
 * parts one after the other and renames the result over the target after a successful close. The
 * caller's pixels are only read, because the exchange of red and blue happens in the copy.
 */
#include "LuFurTarga.h"

#include "LuPath.h"
#include "LuUnicode.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace {

const size_t kHeaderSize = 18;

bool SupportedDepth(int bits)
{
    return bits == 8 || bits == 24 || bits == 32;
}

} // namespace

bool LuFurTargaFile(const LuFurTargaImage &image, std::unique_ptr<uint8_t[]> *bytes, size_t *size)
{
    const int bits = image.bitsPerPixel;
    if (!bytes || !size || !SupportedDepth(bits))
        return false;
    const size_t bytesPerPixel = static_cast<size_t>(bits / 8);
    // This counts bytes, not pixels: 128 x 128 at 32 bits gives 65536. A width or height of 0
    // gives 0, so a null pixel pointer is accepted and the file is the header alone.
    const size_t pixels = static_cast<size_t>(image.width) * image.height * bytesPerPixel;
    if (pixels > 0 && !image.pixels)
        return false;
    bytes->reset(new (std::nothrow) uint8_t[kHeaderSize + pixels]);
    if (!*bytes)
        return false;
    uint8_t *out = bytes->get();
    std::memset(out, 0, kHeaderSize);
    out[2] = static_cast<uint8_t>(bits == 8 ? 3 : 2);
    // Sizes are stored low byte first: a width of 300 (0x012C) becomes 0x2C, 0x01.
    out[12] = static_cast<uint8_t>(image.width & 0xFF);
    out[13] = static_cast<uint8_t>(image.width >> 8);
    out[14] = static_cast<uint8_t>(image.height & 0xFF);
    out[15] = static_cast<uint8_t>(image.height >> 8);
    out[16] = static_cast<uint8_t>(bits);
    out[17] = 8;
    if (pixels > 0)
        std::memcpy(out + kHeaderSize, image.pixels, pixels);
    // Targa keeps blue before red.
    if (bits != 8)
        for (size_t i = kHeaderSize; i + bytesPerPixel <= kHeaderSize + pixels; i += bytesPerPixel)
            std::swap(out[i], out[i + 2]);
    *size = kHeaderSize + pixels;
    return true;
}

bool WriteTarga(const LuFurTargaImage *image, const char *path)
{
    if (!image || !path)
        return false;
    // Tested here as well so that a wrong depth gets its own message; LuFurTargaFile answers it
    // with a bare false.
    if (!SupportedDepth(image->bitsPerPixel)) {
        std::printf("ERROR! Can only write 8, 24 and 32 bit images! This image is %d bits.\n",
                    image->bitsPerPixel);
        return false;
    }
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    if (!LuFurTargaFile(*image, &bytes, &size)) {
        std::printf("ERROR allocating memory for texel array!\n");
        return false;
    }
    // The copy is freed however the write ends. The file is written beside its place and
    // renamed over it only once whole: a failed write leaves no file behind and keeps an older
    // one. Unbuffered, so each failure shows at the write that failed.
    const std::u16string target = LuUtf8ToUtf16(path);
    const std::u16string temporary = LuPathTemporaryFor(target);
    FILE *file = LuPathOpenFile(temporary, "wb");
    if (!file) {
        std::printf("ERROR! Could not open file \"%s\" for writing!\n", path);
        return false;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    const char *failure = nullptr;
    // The header counts as one item and the pixels as single bytes, so an image without pixels
    // expects 0 and passes.
    if (std::fwrite(bytes.get(), kHeaderSize, 1, file) != 1)
        failure = "ERROR! Targa header not written successfully!\n";
    else if (std::fwrite(bytes.get() + kHeaderSize, 1, size - kHeaderSize, file) !=
             size - kHeaderSize)
        failure = "ERROR! Texels not written successfully!\n";
    // Closed on success and failure alike, ahead of the delete or rename, and an earlier failure
    // keeps its message.
    if (std::fclose(file) != 0 && !failure)
        failure = "ERROR! Texels not written successfully!\n";
    if (failure) {
        std::fputs(failure, stdout);
        LuPathDeleteFile(temporary);
        return false;
    }
    if (!LuPathRename(temporary, target)) {
        LuPathDeleteFile(temporary);
        std::printf("ERROR! Could not open file \"%s\" for writing!\n", path);
        return false;
    }
    return true;
}
