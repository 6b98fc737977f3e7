// The Direct3D viewer's settings: device formats, clear values, the overlay font, the start-up
// camera and the HLSL include path, kept in the application settings tree under
// LU_GLOBAL\LU_PLUGIN\LuPreviewDx9Window, one typed entry per key.
#pragma once

#include "LuVector3D.h"

#include <cstdint>
#include <string>
#include <vector>

class ILuRegistryManager;
class LuCamera;

// The overlay font as the settings describe it (the fields of a Windows LOGFONT that the viewer
// uses). height below 0 is a character height in pixels, above 0 a cell height.
struct LuPreviewDx9FontDesc
{
    int height = -13;
    int width = 0;
    int weight = 0; // 700: bold
    uint8_t italic = 0;
    uint8_t charSet = 0;
    uint8_t outputPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    std::u16string faceName = u"Arial"; // at most 31 characters are used

    bool operator==(const LuPreviewDx9FontDesc &other) const;
};

// A camera's fields without the node around them.
struct LuPreviewDx9CameraSettings
{
    LuVector3D position = LuVector3D(0.0f, 0.0f, -200.0f);
    LuVector3D lookAt = LuVector3D(0.0f, 0.0f, 0.0f);
    LuVector3D up = LuVector3D(0.0f, 1.0f, 0.0f);
    float fov = 45.0f;
    float nearPlane = 1.0f;
    float farPlane = 1000.0f;

    static LuPreviewDx9CameraSettings From(const LuCamera &camera);
    void ApplyTo(LuCamera &camera) const;
};

struct LuPreviewDx9Settings
{
    int depthStencilFormat = 75; // D24S8
    int backBufferFormat = 22;   // X8R8G8B8
    int multisampleType = 0;
    int stencilClearValue = 0;
    float depthClearValue = 1.0f;
    bool depthClearEnabled = true;
    bool stencilClearEnabled = true;
    LuPreviewDx9FontDesc font;
    uint32_t defaultClearColor = 0; // 0x00BBGGRR
    uint32_t fontColor = 255;       // 0x00BBGGRR: red
    LuPreviewDx9CameraSettings camera;
    std::u16string includePath = u".";
    bool halDevice = true; // false: the reference rasteriser
    bool renderingPause = false;
    int refreshRate = 0; // LU_REFRESH_FASTEST or LU_REFRESH_VSYNC
};

// The stencil bits of a depth-stencil format (D15S1 1, D24X4S4 4, D24S8 and D24FS8 8; 0 for a
// format without stencil), and a stencil clear value limited to what those bits hold: 0 to
// 2^bits - 1, or 0 to 255 for a format without stencil (whose value waits for one that has).
int LuPreviewStencilBits(int depthStencilFormat);
int LuPreviewLimitStencilClearValue(int depthStencilFormat, int value);

// -MulDiv(10, dpi, 72): a 10-point character height at the screen's vertical resolution.
int LuPreviewDefaultFontHeight(int dpi);

// The keys in the order they are read; the save order differs only in "Refresh rate", which is
// written after "HLSL include path".
const std::vector<std::u16string> &LuPreviewDx9SettingKeys();
const std::vector<std::u16string> &LuPreviewDx9SettingSaveOrder();

// Reads every key of LU_GLOBAL\LU_PLUGIN\LuPreviewDx9Window with the current value as its default
// (a missing key is created with it). A stored depth-stencil format of 0 reads as 75 and a stored
// back-buffer format of 0 as 22. False, with settings unchanged, when there is no registry
// manager or no such branch.
bool LuLoadPreviewDx9Settings(ILuRegistryManager *registry, LuPreviewDx9Settings &settings);
// Replaces the branch's entries by every key with its current value (the branch is created when
// missing). False when nothing could be written.
bool LuSavePreviewDx9Settings(ILuRegistryManager *registry, const LuPreviewDx9Settings &settings);
