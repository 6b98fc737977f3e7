// Images nobody here wrote: the test suites of common image libraries, as Debian packages them
// (installed by scripts/install-deps). Every bmp, dib, jpg, png and tga file is loaded by the
// texture loader's front end and by gdk-pixbuf, a common decoder: each file either loads with
// exactly the reference's pixels or is refused with a reason, and the refusals are the ones
// listed below, each for the reason given. A missing corpus fails the test.
#include "Lu2DTexture.h"
#include "LuImageFileReader.h"
#include "LuUnicode.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct CorpusFolder
{
    const char *path;
    const char *package; // the Debian package that installs it
    size_t minimumFiles; // fewer image files than this means the package is missing or changed
};

const CorpusFolder kFolders[] = {
    {"/usr/libexec/installed-tests/gdk-pixbuf", "gdk-pixbuf-tests", 150},
    {"/usr/libexec/installed-tests/SDL2_image", "libsdl2-image-tests", 8},
    {"/usr/share/go-1.19/src/image", "golang-1.19-src", 70},
    {"/usr/share/gocode/src/golang.org/x/image/testdata", "golang-golang-x-image-dev", 40},
};

// Files refused on purpose, by the path's end, with a part of the reason given.
struct Refusal
{
    const char *file;
    const char *reason;
};

const Refusal kRefusals[] = {
    // Sides or palettes no texture can have (most are damaged headers; a 65535 x 1 image is
    // valid, but wider than any texture side a device takes).
    {"gdk-pixbuf/cve-2015-4491.bmp", "too large"},
    {"gdk-pixbuf/issue205.jpg", "too large"},
    {"gdk-pixbuf/large.jpg", "too large"},
    {"gdk-pixbuf/large.png", "too large"},
    {"fail/bug776694.bmp", "too large"},
    {"fail/bug777315.bmp", "too large"},
    {"fail/bug793470-crasher.png", "too large"},
    {"fail/overflow.tga", "too large"},
    {"gif-test-suite/max-height.png", "too large"},
    {"gif-test-suite/max-width.png", "too large"},
    {"randomly-modified/bmp-line-overflow.bmp", "too large"},
    {"randomly-modified/bug775242.bmp", "too large"},
    {"randomly-modified/decodecolormap.bmp", "palette of 2147483664 colours"},
    // Data that end early or are damaged: common decoders fill in what is missing or refuse
    // as well; the loader refuses rather than invent pixels.
    {"gdk-pixbuf/premature-end.jpg", "cut short"},
    {"video-001.progressive.truncated.jpeg", "cut short"},
    {"fail/androstanRezeptor.tga", "cut short"},
    {"fail/empty-file.tga", "empty"},
    {"fail/invalid.3.png", "cut short"},
    {"reftests/bug696331.png", "cut short"},
    {"png/testdata/invalid-noend.png", "cut short"},
    {"png/testdata/invalid-trunc.png", "cut short"},
    {"fail/invalid.2.png", "checksum"},
    {"png/testdata/invalid-crc32.png", "checksum"},
    {"png/testdata/invalid-zlib.png", "incorrect data check"},
    {"gdk-pixbuf/bug775218.jpg", "before its frame header"},
    {"randomly-modified/bug775697.jpg", "cut short"},
    {"fail/CVE-2017-2862.jpg", "9 colour components"},
    {"fail/invalid.1.bmp", "compression 2566914247"},
    {"fail/invalid.1.png", "image header"},
    {"fail/invalid.4.png", "image header"},
    {"fail/DoS.tga", "holds no colour map"},
    {"fail/colormap-image-without-colormap.tga", "holds no colour map"},
    // Indices past the end of the colour map: there is no colour to give them.
    {"reftests/colormap-too-small.tga", "outside the colour map"},
};

bool IsImageName(const std::string &name)
{
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    for (const char *ext : {".bmp", ".dib", ".jpg", ".jpeg", ".png", ".tga"})
        if (lower.size() > std::strlen(ext) &&
            lower.compare(lower.size() - std::strlen(ext), std::string::npos, ext) == 0)
            return true;
    return false;
}

void Collect(const std::string &folder, std::vector<std::string> &files)
{
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent *entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat status;
        if (lstat(path.c_str(), &status) != 0)
            continue;
        if (S_ISDIR(status.st_mode))
            Collect(path, files);
        else if (S_ISREG(status.st_mode) && IsImageName(name))
            files.push_back(path);
    }
    closedir(dir);
}

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const Refusal *ListedRefusal(const std::string &path)
{
    for (const Refusal &r : kRefusals) {
        const size_t n = std::strlen(r.file);
        if (n && path.size() >= n && path.compare(path.size() - n, n, r.file) == 0)
            return &r;
    }
    return nullptr;
}

// Compares the loaded texture with the reference's pixels; empty when equal.
std::string Compare(const Lu2DTexture &texture, GdkPixbuf *reference)
{
    const int width = gdk_pixbuf_get_width(reference), height = gdk_pixbuf_get_height(reference);
    if (width != texture.GetWidth() || height != texture.GetHeight())
        return "size " + std::to_string(texture.GetWidth()) + " x " +
               std::to_string(texture.GetHeight()) + ", the reference " + std::to_string(width) +
               " x " + std::to_string(height);
    const int channels = gdk_pixbuf_get_n_channels(reference);
    const int stride = gdk_pixbuf_get_rowstride(reference);
    const guchar *pixels = gdk_pixbuf_read_pixels(reference);
    const LuSurface &surface = *texture.GetMipmap(0);
    const LuPixelFormatType format = surface.GetPixelFormat();
    long long different = 0;
    std::string first;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char *p = surface.GetPixel(x, y);
            unsigned char ours[4];
            if (format == LU_PIXEL_FORMAT_L8) {
                ours[0] = ours[1] = ours[2] = p[0], ours[3] = 255;
            } else {
                ours[0] = p[2], ours[1] = p[1], ours[2] = p[0];
                ours[3] = format == LU_PIXEL_FORMAT_A8R8G8B8 ? p[3] : 255;
            }
            const guchar *r = pixels + static_cast<size_t>(y) * stride + x * channels;
            const unsigned char theirs[4] = {
                r[0], r[1], r[2], static_cast<unsigned char>(channels == 4 ? r[3] : 255)};
            if (std::memcmp(ours, theirs, 4) != 0 && different++ == 0) {
                std::ostringstream text;
                text << "pixel (" << x << ", " << y << ") is (" << int(ours[0]) << ", "
                     << int(ours[1]) << ", " << int(ours[2]) << ", " << int(ours[3])
                     << "), the reference (" << int(theirs[0]) << ", " << int(theirs[1]) << ", "
                     << int(theirs[2]) << ", " << int(theirs[3]) << ")";
                first = text.str();
            }
        }
    return different ? std::to_string(different) + " pixels differ; " + first : std::string();
}

} // namespace

TEST(LuImageCorpus, EveryFileLoadsWithTheReferencePixelsOrIsRefusedWithAReason)
{
    std::vector<std::string> files;
    for (const CorpusFolder &folder : kFolders) {
        std::vector<std::string> found;
        Collect(folder.path, found);
        ASSERT_GE(found.size(), folder.minimumFiles)
            << folder.path << " holds too few images: is the package " << folder.package
            << " installed (scripts/install-deps)?";
        files.insert(files.end(), found.begin(), found.end());
    }
    std::sort(files.begin(), files.end());
    int equal = 0, refused = 0;
    std::map<std::string, bool> listedSeen;
    for (const std::string &path : files) {
        SCOPED_TRACE(path);
        const std::string bytes = ReadAll(path);
        LuImageFileReader reader;
        LuImageFileInfo info;
        Lu2DTexture texture;
        const bool loaded = reader.ReadInfo(reinterpret_cast<const unsigned char *>(bytes.data()),
                                            bytes.size(), info) &&
                            reader.Load(reinterpret_cast<const unsigned char *>(bytes.data()),
                                        bytes.size(), &texture);
        const std::string reason = LuUtf16ToUtf8(reader.GetError());
        const Refusal *listed = ListedRefusal(path);
        if (!loaded) {
            ++refused;
            EXPECT_FALSE(reason.empty()) << "refused without a reason";
            if (!listed)
                ADD_FAILURE() << "refused, and not listed: " << reason;
            else
                EXPECT_NE(reason.find(listed->reason), std::string::npos) << reason;
            continue;
        }
        EXPECT_EQ(listed, nullptr) << "loads, but is listed as refused";
        GError *error = nullptr;
        GdkPixbuf *reference = gdk_pixbuf_new_from_file(path.c_str(), &error);
        if (!reference) {
            ADD_FAILURE() << "loads, but the reference refuses it: "
                          << (error ? error->message : "");
            if (error)
                g_error_free(error);
            continue;
        }
        const std::string difference = Compare(texture, reference);
        g_object_unref(reference);
        EXPECT_EQ(difference, "");
        equal += difference.empty() ? 1 : 0;
    }
    std::printf("%zu files: %d equal to the reference, %d refused with a reason\n", files.size(),
                equal, refused);
}

namespace {

// The reference's picture of JPEG bytes in memory (named as JPEG: it would not guess a file
// whose start-of-image marker is followed by junk).
GdkPixbuf *JpegReferenceOf(const std::string &bytes)
{
    GdkPixbufLoader *loader = gdk_pixbuf_loader_new_with_type("jpeg", nullptr);
    if (!loader)
        return nullptr;
    bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar *>(bytes.data()),
                                      bytes.size(), nullptr) &&
              gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbuf *picture = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (picture)
        g_object_ref(picture);
    g_object_unref(loader);
    return picture;
}

} // namespace

// Damaged JPEG files that libjpeg reads with a warning, made from a corpus file by byte
// surgery: each loads with the pixels the reference (libjpeg underneath) gives it, and the
// loader hands on the warning.
TEST(LuImageCorpus, JpegsLibjpegReadsWithAWarningLoadAsItReadsThem)
{
    const std::string base = ReadAll("/usr/share/go-1.19/src/image/testdata/video-001.jpeg");
    ASSERT_GT(base.size(), 1000u) << "is the package golang-1.19-src installed?";
    const size_t quantisation = base.find("\xFF\xDB");
    const size_t scan = base.find("\xFF\xDA");
    ASSERT_NE(quantisation, std::string::npos);
    ASSERT_NE(scan, std::string::npos);
    auto insert = [&](size_t at, const std::string &bytes) {
        return base.substr(0, at) + bytes + base.substr(at);
    };
    // A restart marker in the middle of entropy-coded data that has no restart intervals:
    // the decoder meets a marker where it wants data.
    std::string corrupt = base;
    size_t middle = (scan + base.size()) / 2;
    while (base[middle - 1] == '\xFF')
        ++middle;
    corrupt.replace(middle, 2, "\xFF\xD0");
    struct Case
    {
        const char *name;
        std::string bytes;
        const char *warning; // a part of it; empty: none
    } cases[] = {
        {"junk before a marker", insert(quantisation, "junk!"),
         "5 extraneous bytes before marker 0xdb"},
        {"junk right after the start-of-image marker", insert(2, std::string("\x00\x11", 2)),
         "extraneous bytes before marker 0xe0"},
        // An Adobe segment whose stated length ends inside its fields: the rest is junk.
        {"truncated APP14 segment",
         insert(quantisation, std::string("\xFF\xEE\x00\x08"
                                          "Adobe\x00\x64\x00\x00\x00\x00\x01",
                                          16)),
         "6 extraneous bytes before marker 0xdb"},
        // An EXIF block whose stated length is shorter than what it holds.
        {"EXIF block longer than its length",
         insert(quantisation, std::string("\xFF\xE1\x00\x0A"
                                          "Exif\x00\x00MM\x00\x2A\x00\x00"
                                          "\x00\x08\x00\x00",
                                          20)),
         "8 extraneous bytes before marker 0xdb"},
        // An EXIF block of nonsense within its length: libjpeg does not look into it.
        {"EXIF block of nonsense",
         insert(quantisation, std::string("\xFF\xE1\x00\x10"
                                          "Exif\x00\x00XX\x01\x02\x03\x04\x05\x06",
                                          18)),
         ""},
        {"corrupt entropy-coded data", corrupt, "Corrupt JPEG data"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LuImageFileReader reader;
        LuImageFileInfo info;
        Lu2DTexture texture;
        const unsigned char *data = reinterpret_cast<const unsigned char *>(c.bytes.data());
        const bool loaded = reader.ReadInfo(data, c.bytes.size(), info) &&
                            reader.Load(data, c.bytes.size(), &texture);
        EXPECT_TRUE(loaded) << LuUtf16ToUtf8(reader.GetError());
        if (!loaded)
            continue;
        const std::string warning = LuUtf16ToUtf8(reader.GetWarning());
        if (*c.warning)
            EXPECT_NE(warning.find(c.warning), std::string::npos) << warning;
        else
            EXPECT_EQ(warning, "");
        GdkPixbuf *reference = JpegReferenceOf(c.bytes);
        ASSERT_NE(reference, nullptr) << "the reference refuses it";
        EXPECT_EQ(Compare(texture, reference), "");
        g_object_unref(reference);
    }
}
