/*
 * Decodes a PNG held in memory through libpng into rows of blue, green, red and alpha bytes.
 * Decode wraps the bytes in a Source, which serves ReadBytes as the input position and OnError as
 * the place for the message. Once setjmp has run, libpng's errors and the checks made here both go
 * through png_error to one block that frees everything and passes the message on. The conversions
 * must be set between reading the header and reading the rows, because they decide the row layout.
 */
#include "LuPNGDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <png.h>

namespace {

// Side sizes above this are refused by libpng itself, before it allocates.
const png_uint_32 kMaxSide = 16384;
// Ancillary chunks (text, profiles) are never larger than this.
const png_alloc_size_t kMaxChunkBytes = 8u << 20;

struct Source
{
    const unsigned char *data;
    size_t size;
    size_t pos;
    char message[256];
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count)
{
    Source *source = static_cast<Source *>(png_get_io_ptr(png));
    // pos never exceeds size, so this subtraction cannot wrap, whereas pos + count could.
    if (count > source->size - source->pos)
        png_error(png, "the PNG file is cut short");
    std::memcpy(out, source->data + source->pos, count);
    source->pos += count;
}

void OnError(png_structp png, png_const_charp message)
{
    Source *source = static_cast<Source *>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message ? message : "");
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp)
{}

// The decode proper. Nothing with a destructor lives in this frame, which libpng leaves by
// longjmp on an error.
bool DecodeWithLibpng(Source &source, bool grey, LuImageRaster &image, std::u16string &error)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnError, OnWarning);
    if (!png) {
        error = u"no memory for the PNG decoder";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Assigned after setjmp and read after a longjmp, so it must be volatile to keep its value;
    // while still null, delete[] does nothing.
    png_bytep *volatile rows = nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        delete[] rows;
        if (!source.message[0])
            std::snprintf(source.message, sizeof source.message, "no memory for the decoder");
        error = LuImageMessage(u"the PNG image cannot be decoded (%hs)", source.message);
        return false;
    }
    png_set_read_fn(png, &source, ReadBytes);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (grey && (colourType != PNG_COLOR_TYPE_GRAY || transparency))
        png_error(png, "the image is not plain grey");
    png_set_expand(png);
    png_set_strip_16(png);
    if (!grey) {
        png_set_gray_to_rgb(png);
        png_set_bgr(png);
        // Images with alpha or a transparency chunk already gain a fourth byte; the others get 255
        // there.
        if (!(colourType & PNG_COLOR_MASK_ALPHA) && !transparency)
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t channels = grey ? 1 : 4;
    // libpng writes this many bytes through each row pointer, so a longer row would overrun the
    // image.
    if (png_get_rowbytes(png, info) != width * channels)
        png_error(png, "unexpected row layout");
    if (!image.Create(static_cast<int>(width), static_cast<int>(height)))
        png_error(png, "no memory for the image");
    rows = new (std::nothrow) png_bytep[height];
    if (!rows)
        png_error(png, "no memory for the image");
    // Grey rows are read into the first quarter of each image row and spread out below.
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.Pixel(0, static_cast<int>(y));
    png_read_image(png, rows);
    // Reads on to the end chunk, so a file cut off after its pixels is refused too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    delete[] rows;
    if (grey) {
        for (png_uint_32 y = 0; y < height; ++y) {
            unsigned char *row = image.Pixel(0, static_cast<int>(y));
            // Goes from right to left because pixel x spreads over bytes 4x to 4x + 3 of the same
            // row: from the left, pixel 0 would overwrite the grey values of pixels 1 to 3 before
            // they were read.
            for (png_uint_32 x = width; x-- > 0;) {
                const unsigned char g = row[x];
                row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = g;
                row[4 * x + 3] = 255;
            }
        }
    }
    return true;
}

} // namespace

bool LuPNGDecoder::Decode(const unsigned char *data, size_t size, bool grey, LuImageRaster &image,
                          std::u16string &error)
{
    Source source = {data, size, 0, {0}};
    return DecodeWithLibpng(source, grey, image, error);
}
