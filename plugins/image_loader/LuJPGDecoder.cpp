#include "LuJPGDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace {

// The decoder's working memory (coefficients of progressive images, mostly) is held to this.
const long kMaxDecoderMemory = 512L << 20;

struct ErrorManager
{
    jpeg_error_mgr base;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    char warning[JMSG_LENGTH_MAX]; // the first warning
    long warnings;
};

void OnError(j_common_ptr cinfo)
{
    ErrorManager *manager = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    longjmp(manager->jump, 1);
}

// A file that ends early ends the decode like an error (libjpeg would fill the rest in); every
// other warning is kept and the decode goes on as libjpeg's does.
void OnMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    if (cinfo->err->msg_code == JWRN_JPEG_EOF)
        OnError(cinfo);
    ErrorManager *manager = reinterpret_cast<ErrorManager *>(cinfo->err);
    if (manager->warnings++ == 0)
        (*cinfo->err->format_message)(cinfo, manager->warning);
}

// The decode proper. Nothing with a destructor lives in this frame, which libjpeg leaves by
// longjmp on an error.
bool DecodeWithLibjpeg(const unsigned char *data, size_t size, LuImageRaster &image,
                       std::u16string &error, std::u16string &warning)
{
    jpeg_decompress_struct cinfo;
    ErrorManager manager;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = OnError;
    manager.base.emit_message = OnMessage;
    manager.message[0] = 0;
    manager.warning[0] = 0;
    manager.warnings = 0;
    JSAMPLE *volatile row = nullptr;
    if (setjmp(manager.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete[] row;
        error = LuImageMessage(u"the JPEG image cannot be decoded (%hs)", manager.message);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    const bool ink = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (cinfo.num_components == 1)
        cinfo.out_color_space = JCS_GRAYSCALE;
    else if (ink)
        cinfo.out_color_space = JCS_CMYK;
    else
        cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    const int width = static_cast<int>(cinfo.output_width);
    const int height = static_cast<int>(cinfo.output_height);
    if (!image.Create(width, height)) {
        std::snprintf(manager.message, sizeof manager.message, "no memory for the image");
        longjmp(manager.jump, 1);
    }
    const int components = cinfo.output_components;
    row = new (std::nothrow) JSAMPLE[static_cast<size_t>(width) * components];
    if (!row) {
        std::snprintf(manager.message, sizeof manager.message, "no memory for the image");
        longjmp(manager.jump, 1);
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) {
            std::snprintf(manager.message, sizeof manager.message, "the image data end early");
            longjmp(manager.jump, 1);
        }
        unsigned char *out = image.Pixel(0, y);
        for (int x = 0; x < width; ++x, out += 4) {
            const JSAMPLE *in = row + static_cast<size_t>(x) * components;
            if (components == 1) {
                out[0] = out[1] = out[2] = in[0];
            } else if (ink) {
                // Adobe's CMYK files store inverted ink, so each value already is
                // 255 - ink, and the colour is what the black leaves of it.
                const int k = in[3];
                out[0] = static_cast<unsigned char>(in[2] * k / 255);
                out[1] = static_cast<unsigned char>(in[1] * k / 255);
                out[2] = static_cast<unsigned char>(in[0] * k / 255);
            } else {
                out[0] = in[0], out[1] = in[1], out[2] = in[2];
            }
            out[3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    delete[] row;
    if (manager.warnings == 1)
        warning = LuImageMessage(u"%hs", manager.warning);
    else if (manager.warnings > 1)
        warning = LuImageMessage(u"%hs (and %ld more)", manager.warning, manager.warnings - 1);
    return true;
}

} // namespace

bool LuJPGDecoder::Decode(const unsigned char *data, size_t size, LuImageRaster &image,
                          std::u16string &error, std::u16string &warning)
{
    warning.clear();
    return DecodeWithLibjpeg(data, size, image, error, warning);
}
