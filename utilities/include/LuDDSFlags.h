// The flag bits of a DDS file's header, as the format defines them: shared by the reader, the
// writer and the image loader's header check so the three cannot disagree.
#pragma once

#include <cstdint>

// Which header fields are set (the header's flags).
constexpr uint32_t LU_DDSD_CAPS = 0x1;
constexpr uint32_t LU_DDSD_HEIGHT = 0x2;
constexpr uint32_t LU_DDSD_WIDTH = 0x4;
constexpr uint32_t LU_DDSD_PITCH = 0x8;
constexpr uint32_t LU_DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t LU_DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t LU_DDSD_LINEARSIZE = 0x80000;
constexpr uint32_t LU_DDSD_DEPTH = 0x800000;

// The pixel format's flags.
constexpr uint32_t LU_DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t LU_DDPF_FOURCC = 0x4;
constexpr uint32_t LU_DDPF_RGB = 0x40;
constexpr uint32_t LU_DDPF_LUMINANCE = 0x20000;

// The surface's capabilities (caps) and their second word (caps2).
constexpr uint32_t LU_DDSCAPS_COMPLEX = 0x8;
constexpr uint32_t LU_DDSCAPS_TEXTURE = 0x1000;
constexpr uint32_t LU_DDSCAPS_MIPMAP = 0x400000;
constexpr uint32_t LU_DDSCAPS2_CUBEMAP = 0x200;
// One bit per cube face, +X, -X, +Y, -Y, +Z, -Z.
constexpr uint32_t LU_DDSCAPS2_CUBEMAP_FACES[6] = {0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000};
constexpr uint32_t LU_DDSCAPS2_CUBEMAP_ALLFACES = 0xFC00;
constexpr uint32_t LU_DDSCAPS2_VOLUME = 0x200000;
