/*
 * Converts images on the device: the source is uploaded into a texture, drawn as one quad that
 * fills a render target of the wanted format and size, and the target is read back. The surface
 * function runs this once, in a fixed order: enter the shared context, ready the device, create
 * the resources, set states, draw, read, unbind. The volume function copies each slice into a work
 * surface, passes that through the surface function and gathers the results in the destination.
 */
#include "LuGfxConvert.h"

#include "LuDx9Buffer.h"
#include "LuDx9Device.h"
#include "LuDx9Surface.h"
#include "LuDx9Texture.h"
#include "LuErrorLog.h"
#include "LuGfxContextScope.h"
#include "LuGfxCopy.h"
#include "LuGfxFormat.h"
#include "LuGfxReleased.h"
#include "LuGfxUtilD3D.h"
#include "LuSurface.h"
#include "LuVolume.h"

#include <cstring>

namespace {

// An untransformed position and one pair of texture coordinates, 12 + 8 bytes, in the order
// QuadVertex declares its fields.
constexpr uint32_t kQuadFvf = LU_D3DFVF_XYZ | LU_D3DFVF_TEX1;

struct QuadVertex
{
    float x, y, z, u, v;
};
static_assert(sizeof(QuadVertex) == 20, "the quad's vertices are five floats");

// Clockwise from the top left, so a fan gives the triangles 0-1-2 and 0-2-3. v is 0 at the top
// edge, which puts the image's first row at the top of the target.
const QuadVertex kQuad[4] = {
    {-1.0f, 1.0f, 1.0f, 0.0f, 0.0f},
    {1.0f, 1.0f, 1.0f, 1.0f, 0.0f},
    {1.0f, -1.0f, 1.0f, 1.0f, 1.0f},
    {-1.0f, -1.0f, 1.0f, 0.0f, 1.0f},
};

// The left-handed orthographic projection of a width x height view between zn and zf.
LuD3DMatrix OrthoLH(float width, float height, float zn, float zf)
{
    // Laid out for row vectors, with the depth offset in the last row. For the call below (2, 2,
    // 1, 2) the x and y scales are 1, so corners at -1 and 1 reach the view's edges, and depth is
    // z - 1: the quad's z of 1 lands on the near plane at 0.
    LuD3DMatrix m = {};
    m.m[0][0] = 2.0f / width;
    m.m[1][1] = 2.0f / height;
    m.m[2][2] = 1.0f / (zf - zn);
    m.m[3][2] = zn / (zn - zf);
    m.m[3][3] = 1.0f;
    return m;
}

const LuD3DMatrix kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

bool PrepareDevice(LuDx9Device *device)
{
    // Only the state that Reset can cure is handled here. Any other result passes as ready, and
    // the caller relies on its checks of the later calls.
    if (device->TestCooperativeLevel() != LU_D3DERR_DEVICENOTRESET) {
        return true;
    }
    if (LuSucceeded(device->Reset(LuGfxGetD3DPresentParameters()))) {
        return true;
    }
    if (!LuSetupErrorLog(u".\\GfxUtil\\source\\LuGfxUtil", __LINE__, true, false)) {
        LuErrorLogText(u"FAILED to reset the device\n");
    }
    return false;
}

void SetConversionStates(LuDx9Device *device, LuDx9Surface *target, LuDx9Texture *texture,
                         LuDx9VertexBuffer *quad, uint32_t width, uint32_t height, bool alphaOnly)
{
    device->SetRenderTarget(0, target);
    device->SetTexture(0, texture);
    device->SetFVF(kQuadFvf);
    device->SetStreamSource(0, quad, 0, sizeof(QuadVertex));
    // Without shaders the device uses its fixed-function pipeline, which is what gives the
    // transforms and texture stages below their effect.
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    device->SetTransform(LU_D3DTS_VIEW, &kIdentity);
    device->SetTransform(LU_D3DTS_WORLD, &kIdentity);
    const LuD3DMatrix projection = OrthoLH(2.0f, 2.0f, 1.0f, 2.0f);
    device->SetTransform(LU_D3DTS_PROJECTION, &projection);
    // Set after the render target, because in Direct3D 9 SetRenderTarget resets the viewport to
    // the whole target.
    const LuD3DViewport9 viewport = {0, 0, width, height, 0.0f, 1.0f};
    device->SetViewport(&viewport);
    device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_FALSE);
    device->SetRenderState(LU_D3DRS_ZFUNC, LU_D3DCMP_ALWAYS);
    device->SetRenderState(LU_D3DRS_FILLMODE, LU_D3DFILL_SOLID);
    device->SetRenderState(LU_D3DRS_CULLMODE, LU_D3DCULL_NONE);
    device->SetRenderState(LU_D3DRS_LIGHTING, 0);
    device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_SELECTARG1);
    // Replication copies alpha into the three colours: a texel with red 10, green 20, blue 30 and
    // alpha 40 becomes 40 in every channel, since the alpha stage below passes 40 through in both
    // modes.
    device->SetTextureStageState(0, LU_D3DTSS_COLORARG1,
                                 alphaOnly ? (LU_D3DTA_TEXTURE | LU_D3DTA_ALPHAREPLICATE)
                                           : LU_D3DTA_TEXTURE);
    device->SetTextureStageState(0, LU_D3DTSS_ALPHAOP, LU_D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, LU_D3DTSS_ALPHAARG1, LU_D3DTA_TEXTURE);
    device->SetTextureStageState(1, LU_D3DTSS_COLOROP, LU_D3DTOP_DISABLE);
    device->SetTextureStageState(1, LU_D3DTSS_ALPHAOP, LU_D3DTOP_DISABLE);
    device->SetSamplerState(0, LU_D3DSAMP_ADDRESSU, LU_D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, LU_D3DSAMP_ADDRESSV, LU_D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, LU_D3DSAMP_ADDRESSW, LU_D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, LU_D3DSAMP_MAGFILTER, LU_D3DTEXF_POINT);
    device->SetSamplerState(0, LU_D3DSAMP_MINFILTER, LU_D3DTEXF_POINT);
    device->SetSamplerState(0, LU_D3DSAMP_MIPFILTER, LU_D3DTEXF_NONE);
}

// Lets go of the objects the conversion bound, so the device does not keep a large render
// target and texture alive until the next conversion. The states stay as they were set.
void UnbindConversionObjects(LuDx9Device *device)
{
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, nullptr, 0, 0);
    // Render target 0 cannot be unbound with null in Direct3D 9, so the back buffer takes its
    // place. GetBackBuffer adds a reference, which is released once the device holds its own.
    LuDx9Surface *backBuffer = nullptr;
    if (LuSucceeded(device->GetBackBuffer(0, 0, LU_D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
        device->SetRenderTarget(0, backBuffer);
        backBuffer->Release();
    }
}

} // namespace

bool LuGfxBltSurface(LuSurface *destination, const LuSurface *source, LuPixelFormatType format,
                     int width, int height, bool alphaOnly)
{
    LuDx9Device *device = LuGfxGetD3DDevice();
    if (!device || !destination || !source || !source->GetBuffer() || width < 0 || height < 0 ||
        source->GetWidth() <= 0 || source->GetHeight() <= 0) {
        return false;
    }
    // Declared before the resource holders, so it is destroyed after them and the shared context
    // is still current while they let go of their objects.
    LuGfxSharedDeviceScope scope;
    if (!scope.IsCurrent() || !PrepareDevice(device)) {
        return false;
    }

    // A DXT level smaller than a block still fills one 4 x 4 block: the texture is one block
    // and the quad samples only the part the image covers.
    uint32_t textureWidth = uint32_t(source->GetWidth());
    uint32_t textureHeight = uint32_t(source->GetHeight());
    float uScale = 1.0f;
    float vScale = 1.0f;
    if (source->IsDXTFormat() && textureWidth < 4) {
        uScale = float(textureWidth) * 0.25f;
        textureWidth = 4;
    }
    if (source->IsDXTFormat() && textureHeight < 4) {
        vScale = float(textureHeight) * 0.25f;
        textureHeight = 4;
    }

    LuGfxReleased<LuDx9Texture> texture;
    if (LuFailed(device->CreateTexture(textureWidth, textureHeight, 1, 0,
                                       LuGfxToD3DFormat(source->GetPixelFormat()),
                                       LU_D3DPOOL_MANAGED, &texture.object))) {
        return false;
    }
    {
        LuGfxReleased<LuDx9Surface> level;
        if (LuFailed(texture.object->GetSurfaceLevel(0, &level.object)) ||
            !LuGfxSetD3DSurface(level.object, source, false)) {
            return false;
        }
    }

    // Defaults come from the source and not from the padded texture: a 2 x 2 DXT source is sampled
    // from a 4 x 4 texture but still gives a 2 x 2 target.
    if (format == LU_PIXEL_FORMAT_DEFAULT) {
        format = source->GetPixelFormat();
    }
    if (width == 0) {
        width = source->GetWidth();
    }
    if (height == 0) {
        height = source->GetHeight();
    }
    LuGfxReleased<LuDx9Surface> target;
    if (LuFailed(device->CreateRenderTarget(uint32_t(width), uint32_t(height),
                                            LuGfxToD3DFormat(format), LU_D3DMULTISAMPLE_NONE, 0, 1,
                                            &target.object))) {
        return false;
    }

    LuGfxReleased<LuDx9VertexBuffer> quad;
    if (LuFailed(device->CreateVertexBuffer(sizeof(kQuad), 0, kQuadFvf, LU_D3DPOOL_MANAGED,
                                            &quad.object))) {
        return false;
    }
    void *data = nullptr;
    if (LuFailed(quad.object->Lock(0, 0, &data, 0))) {
        return false;
    }
    // Scaling moves only the right and bottom edges, as the others have coordinate 0. For a DXT
    // source 2 wide, u runs from 0 to 0.5 and the two padding columns are never drawn.
    QuadVertex *vertices = static_cast<QuadVertex *>(data);
    for (int i = 0; i < 4; ++i) {
        vertices[i] = kQuad[i];
        vertices[i].u *= uScale;
        vertices[i].v *= vScale;
    }
    if (LuFailed(quad.object->Unlock())) {
        return false;
    }

    SetConversionStates(device, target.object, texture.object, quad.object, uint32_t(width),
                        uint32_t(height), alphaOnly);
    device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0x00FF0000, 1.0f, 0);
    device->BeginScene();
    device->DrawPrimitive(LU_D3DPT_TRIANGLEFAN, 0, 2);
    device->EndScene();

    // The target is read while still bound, and unbinding follows whether or not the read
    // succeeded. The earlier returns need no unbinding because they precede SetConversionStates.
    const bool result = LuGfxSetLuSurface(destination, target.object, false);
    UnbindConversionObjects(device);
    return result;
}

bool LuGfxBltVolume(LuVolume *destination, const LuVolume *source, LuPixelFormatType format,
                    int width, int height, int depth)
{
    if (!destination || !source || !source->GetBuffer() || width < 0 || height < 0 || depth < 0) {
        return false;
    }
    if (format == LU_PIXEL_FORMAT_DEFAULT) {
        format = source->GetPixelFormat();
    }
    if (width == 0) {
        width = source->GetWidth();
    }
    if (height == 0) {
        height = source->GetHeight();
    }
    if (depth == 0) {
        depth = source->GetDepth();
    }
    // Slices past the source's depth do not exist: converting them would read past its end.
    if (depth > source->GetDepth()) {
        return false;
    }
    LuSurface work;
    // The work surface must be exactly one source slice in bytes, because its total size is the
    // length copied from each slice below. A different pitch would read past the slice or leave
    // part of it out.
    if (!destination->Create(format, width, height, depth) ||
        !work.Create(source->GetPixelFormat(), source->GetWidth(), source->GetHeight()) ||
        work.GetTotalSize() != source->GetSlicePitch()) {
        destination->Destroy();
        return false;
    }
    for (int slice = 0; slice < depth; ++slice) {
        std::memcpy(work.GetBuffer(), source->GetSlice(slice), size_t(work.GetTotalSize()));
        LuSurface converted;
        // The converted size is checked before the copy for the same reason on the writing side.
        // One failed slice discards the whole destination, so a caller never gets a partly
        // converted volume.
        if (!LuGfxBltSurface(&converted, &work, format, width, height, false) ||
            converted.GetTotalSize() != destination->GetSlicePitch()) {
            destination->Destroy();
            return false;
        }
        std::memcpy(destination->GetSlice(slice), converted.GetBuffer(),
                    size_t(converted.GetTotalSize()));
    }
    return true;
}
