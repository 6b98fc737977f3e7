// Feeds arbitrary bytes to the DDS reader as a file, through all three loaders, and converts
// whatever loads to 32-bit colour.
#include "LuDDSLoader.h"
#include "LuUnicode.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

void Convert(const LuDDSSurface *surface)
{
    LuDDSSurface rgba;
    if (surface)
        surface->ChangeFormatToRGBA(&rgba);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The loaders take a path, so the input goes into an anonymous file in memory instead of one
    // on disk.
    const int fd = memfd_create("lu_fuzz_dds", 0);
    if (fd < 0)
        return 0;
    size_t written = 0;
    // write may take fewer bytes than asked for, hence the loop. An error ends it early, and the
    // loaders then get a shortened file.
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    // Opening this path on Linux yields a new file description at offset 0, so a load starts at
    // the first byte although fd itself stands at the end.
    const std::u16string path = LuUtf8ToUtf16("/proc/self/fd/" + std::to_string(fd));
    LuDDSLoader loader;

    LuDDSTexture *texture = nullptr;
    if (loader.LoadTexture(path.c_str(), &texture)) {
        std::unique_ptr<LuDDSTexture> owner(texture);
        for (int level = 0; level < texture->GetNumMipmaps(); ++level)
            Convert(texture->GetMipmap(level));
    }
    LuDDSCubemap *cube = nullptr;
    if (loader.LoadCubemap(path.c_str(), &cube)) {
        std::unique_ptr<LuDDSCubemap> owner(cube);
        for (int face = 0; face < 6; ++face)
            Convert(cube->GetFace(static_cast<LU_DDS_CUBEMAP_FACE>(face))->GetMipmap(0));
    }
    LuDDSVolumeTexture *volume = nullptr;
    if (loader.LoadVolumeTexture(path.c_str(), &volume)) {
        std::unique_ptr<LuDDSVolumeTexture> owner(volume);
        for (int level = 0; level < volume->GetNumMipmaps(); ++level) {
            // Declared inside the loop so that each level converts into a fresh volume.
            LuDDSVolume rgba;
            volume->GetMipmap(level)->ChangeFormatToRGBA(&rgba);
            volume->GetMipmap(level)->CreateVolumeMemory();
        }
    }
    // Closed only after the last load, because path stays valid only while this descriptor is
    // open.
    close(fd);
    return 0;
}
