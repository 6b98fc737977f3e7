/*
 * Moves the viewer's settings between a plain struct and one branch of the application's global
 * registry section. Loading overlays stored values on those already in the struct, so the caller's
 * values act as defaults, and it corrects a zero format or an oversized stencil value on the way.
 * Saving empties the branch and writes every key again. The key texts appear in the load, the save
 * and the key list, and all three must match exactly. The stencil and font helpers also serve the
 * plug-in while no registry is involved.
 */
#include "LuPreviewDx9Settings.h"

#include "ILuRegistryManager.h"
#include "LuCamera.h"
#include "LuRegistryBranch.h"

#include <algorithm>
#include <cmath>

namespace {

const char16_t kSection[] = u"LU_PLUGIN";
const char16_t kBranch[] = u"LuPreviewDx9Window";
// Size of the text buffer in characters, including the terminating null.
const int kMaxText = 1024;

// Returns null when the registry or its section is missing. Loading passes create as false, so
// merely reading never adds a branch; saving passes true.
LuRegistryBranch *FindBranch(ILuRegistryManager *registry, bool create)
{
    LuRegistryBranch *section = registry ? registry->GetGlobalSection(kSection) : nullptr;
    if (!section)
        return nullptr;
    LuRegistryBranch *branch = static_cast<LuRegistryBranch *>(
        section->GetFirstChildOfTypeNamed(u"LuRegistryBranch", kBranch));
    if (branch || !create)
        return branch;
    branch = new LuRegistryBranch;
    branch->SetName(kBranch);
    // The section takes over the new branch only if AddChild succeeds; otherwise it is still ours
    // and must be deleted here.
    if (!section->AddChild(branch)) {
        delete branch;
        return nullptr;
    }
    return branch;
}

// The current text is passed as the default. The buffer starts zeroed, so it reads as an empty
// string should nothing be written to it.
std::u16string GetText(ILuRegistryManager *registry, LuRegistryBranch *branch, const char16_t *key,
                       const std::u16string &current)
{
    char16_t buffer[kMaxText] = {};
    registry->GetString(branch, key, current.c_str(), buffer, kMaxText);
    return buffer;
}

// Booleans are stored as integers; any value other than 0 reads as true.
bool ReadBool(ILuRegistryManager *registry, LuRegistryBranch *branch, const char16_t *key,
              bool current)
{
    return registry->GetInt(branch, key, current ? 1 : 0) != 0;
}

} // namespace

// Compares all ten fields, including those that are neither stored in the registry nor changed by
// the plug-in's SetFont.
bool LuPreviewDx9FontDesc::operator==(const LuPreviewDx9FontDesc &other) const
{
    return height == other.height && width == other.width && weight == other.weight &&
           italic == other.italic && charSet == other.charSet &&
           outputPrecision == other.outputPrecision && clipPrecision == other.clipPrecision &&
           quality == other.quality && pitchAndFamily == other.pitchAndFamily &&
           faceName == other.faceName;
}

// Takes the six values that ApplyTo sets again and the registry stores. Other camera state is not
// carried over.
LuPreviewDx9CameraSettings LuPreviewDx9CameraSettings::From(const LuCamera &camera)
{
    LuPreviewDx9CameraSettings settings;
    settings.position = camera.GetPosition();
    settings.lookAt = camera.GetLookAtPosition();
    settings.up = camera.GetUp();
    settings.fov = camera.GetFOV();
    settings.nearPlane = camera.GetNearClipPlane();
    settings.farPlane = camera.GetFarClipPlane();
    return settings;
}

void LuPreviewDx9CameraSettings::ApplyTo(LuCamera &camera) const
{
    camera.SetPosition(position);
    camera.SetLookAt(lookAt);
    camera.SetUp(up);
    camera.SetFOV(fov);
    camera.SetNearClipPlane(nearPlane);
    camera.SetFarClipPlane(farPlane);
}

// 0 means that the format has no stencil bits or is not known here.
int LuPreviewStencilBits(int depthStencilFormat)
{
    switch (depthStencilFormat) {
    case 73: // D15S1
        return 1;
    case 79: // D24X4S4
        return 4;
    case 75: // D24S8
    case 83: // D24FS8
        return 8;
    default:
        return 0;
    }
}

// The largest value is 2 to the number of bits, minus 1: 1 for format 73, 15 for 79 and 255 for
// 75. A format without stencil bits uses 8 bits as well, so the value is still held within 0 to
// 255 instead of being forced to 0. Negative values become 0.
int LuPreviewLimitStencilClearValue(int depthStencilFormat, int value)
{
    const int bits = LuPreviewStencilBits(depthStencilFormat);
    const int largest = (1 << (bits > 0 ? bits : 8)) - 1;
    return std::min(std::max(value, 0), largest);
}

// Height of a 10-point font in pixels, at 72 points to the inch: 96 dpi gives 13.33 and so -13,
// 120 dpi gives 16.67 and so -17. In Windows font descriptions a negative height means character
// height rather than cell height.
int LuPreviewDefaultFontHeight(int dpi)
{
    // MulDiv rounds the exact quotient to the nearest integer.
    return -int(std::lround(10.0 * dpi / 72.0));
}

// Lists the keys in the order in which LuLoadPreviewDx9Settings reads them. A new setting has to
// be added here as well as to the load and the save.
const std::vector<std::u16string> &LuPreviewDx9SettingKeys()
{
    static const std::vector<std::u16string> keys = {u"Depth clear value",
                                                     u"Depth stencil format",
                                                     u"BackBuffer format",
                                                     u"Multisample type",
                                                     u"Stencil clear value",
                                                     u"Default Clear color",
                                                     u"Font color",
                                                     u"Enable depth clear",
                                                     u"Enable stencil clear",
                                                     u"Starting device type",
                                                     u"Enable rendering pause",
                                                     u"Refresh rate",
                                                     u"HLSL include path",
                                                     u"Font name",
                                                     u"Font size",
                                                     u"Font italic",
                                                     u"Font bold",
                                                     u"Camera position (x)",
                                                     u"Camera position (y)",
                                                     u"Camera position (z)",
                                                     u"Camera lookat (x)",
                                                     u"Camera lookat (y)",
                                                     u"Camera lookat(z)",
                                                     u"Camera up (x)",
                                                     u"Camera up (y)",
                                                     u"Camera up (z)",
                                                     u"Camera FOV",
                                                     u"Camera near clip plane",
                                                     u"Camera far clip plane"};
    return keys;
}

// The same keys in the order in which LuSavePreviewDx9Settings writes them. It is derived from the
// list above, so a key added there appears here too.
const std::vector<std::u16string> &LuPreviewDx9SettingSaveOrder()
{
    static const std::vector<std::u16string> keys = [] {
        std::vector<std::u16string> order;
        for (const std::u16string &key : LuPreviewDx9SettingKeys()) {
            // "Refresh rate" is the one key that moves: it is skipped at its own place and put in
            // right after "HLSL include path".
            if (key == u"Refresh rate")
                continue;
            order.push_back(key);
            if (key == u"HLSL include path")
                order.push_back(u"Refresh rate");
        }
        return order;
    }();
    return keys;
}

// Each read passes the field's current value as the default. False means that no branch was found
// and s is unchanged.
bool LuLoadPreviewDx9Settings(ILuRegistryManager *registry, LuPreviewDx9Settings &s)
{
    LuRegistryBranch *branch = FindBranch(registry, false);
    if (!branch)
        return false;
    ILuRegistryManager *r = registry;
    s.depthClearValue = r->GetFloat(branch, u"Depth clear value", s.depthClearValue);
    s.depthStencilFormat = r->GetInt(branch, u"Depth stencil format", s.depthStencilFormat);
    // A 0 is replaced by 75 (24 depth and 8 stencil bits). This has to happen before the stencil
    // clear value is read, because its limit depends on the format.
    if (s.depthStencilFormat == 0)
        s.depthStencilFormat = 75;
    // Here 0 is replaced by 22, the 32-bit RGB format without alpha.
    s.backBufferFormat = r->GetInt(branch, u"BackBuffer format", s.backBufferFormat);
    if (s.backBufferFormat == 0)
        s.backBufferFormat = 22;
    s.multisampleType = r->GetInt(branch, u"Multisample type", s.multisampleType);
    // A value stored beyond what the format's stencil bits hold is never applied.
    s.stencilClearValue = LuPreviewLimitStencilClearValue(
        s.depthStencilFormat, r->GetInt(branch, u"Stencil clear value", s.stencilClearValue));
    // The registry stores signed integers, so a color passes through int and back; one with its
    // top bit set is stored as a negative number.
    s.defaultClearColor =
        uint32_t(r->GetInt(branch, u"Default Clear color", int(s.defaultClearColor)));
    s.fontColor = uint32_t(r->GetInt(branch, u"Font color", int(s.fontColor)));
    s.depthClearEnabled = ReadBool(r, branch, u"Enable depth clear", s.depthClearEnabled);
    s.stencilClearEnabled = ReadBool(r, branch, u"Enable stencil clear", s.stencilClearEnabled);
    s.halDevice = ReadBool(r, branch, u"Starting device type", s.halDevice);
    s.renderingPause = ReadBool(r, branch, u"Enable rendering pause", s.renderingPause);
    s.refreshRate = r->GetInt(branch, u"Refresh rate", s.refreshRate);
    s.includePath = GetText(r, branch, u"HLSL include path", s.includePath);
    s.font.faceName = GetText(r, branch, u"Font name", s.font.faceName);
    s.font.height = r->GetInt(branch, u"Font size", s.font.height);
    s.font.italic = uint8_t(r->GetInt(branch, u"Font italic", s.font.italic));
    // A stored 0 leaves the weight as it is: only "bold" is recorded.
    if (r->GetInt(branch, u"Font bold", s.font.weight == 700 ? 1 : 0) != 0)
        s.font.weight = 700;
    LuPreviewDx9CameraSettings &c = s.camera;
    c.position.x = r->GetFloat(branch, u"Camera position (x)", c.position.x);
    c.position.y = r->GetFloat(branch, u"Camera position (y)", c.position.y);
    c.position.z = r->GetFloat(branch, u"Camera position (z)", c.position.z);
    c.lookAt.x = r->GetFloat(branch, u"Camera lookat (x)", c.lookAt.x);
    c.lookAt.y = r->GetFloat(branch, u"Camera lookat (y)", c.lookAt.y);
    // This key has no space before "(z)", unlike its neighbours. The spelling must stay as it is,
    // or values already stored under it are no longer found.
    c.lookAt.z = r->GetFloat(branch, u"Camera lookat(z)", c.lookAt.z);
    c.up.x = r->GetFloat(branch, u"Camera up (x)", c.up.x);
    c.up.y = r->GetFloat(branch, u"Camera up (y)", c.up.y);
    c.up.z = r->GetFloat(branch, u"Camera up (z)", c.up.z);
    c.fov = r->GetFloat(branch, u"Camera FOV", c.fov);
    c.nearPlane = r->GetFloat(branch, u"Camera near clip plane", c.nearPlane);
    c.farPlane = r->GetFloat(branch, u"Camera far clip plane", c.farPlane);
    return true;
}

// Creates the branch if needed. False means that it could be neither found nor added, and nothing
// was written.
bool LuSavePreviewDx9Settings(ILuRegistryManager *registry, const LuPreviewDx9Settings &s)
{
    LuRegistryBranch *branch = FindBranch(registry, true);
    if (!branch)
        return false;
    // Old entries go first, so the branch afterwards holds only what is written below. Anything
    // else kept in this branch would be lost with each save.
    branch->DeleteAllChildren();
    ILuRegistryManager *r = registry;
    const LuPreviewDx9CameraSettings &c = s.camera;
    r->SetFloat(branch, u"Depth clear value", s.depthClearValue);
    r->SetInt(branch, u"Depth stencil format", s.depthStencilFormat);
    r->SetInt(branch, u"BackBuffer format", s.backBufferFormat);
    r->SetInt(branch, u"Multisample type", s.multisampleType);
    r->SetInt(branch, u"Stencil clear value", s.stencilClearValue);
    r->SetInt(branch, u"Default Clear color", int(s.defaultClearColor));
    r->SetInt(branch, u"Font color", int(s.fontColor));
    r->SetInt(branch, u"Enable depth clear", s.depthClearEnabled ? 1 : 0);
    r->SetInt(branch, u"Enable stencil clear", s.stencilClearEnabled ? 1 : 0);
    r->SetInt(branch, u"Starting device type", s.halDevice ? 1 : 0);
    r->SetInt(branch, u"Enable rendering pause", s.renderingPause ? 1 : 0);
    r->SetString(branch, u"HLSL include path", s.includePath.c_str());
    // Written after the include path, as LuPreviewDx9SettingSaveOrder lists it, although loading
    // reads it before.
    r->SetInt(branch, u"Refresh rate", s.refreshRate);
    r->SetString(branch, u"Font name", s.font.faceName.c_str());
    r->SetInt(branch, u"Font size", s.font.height);
    r->SetInt(branch, u"Font italic", s.font.italic);
    // Only a weight of exactly 700 is recorded as bold. A weight of 600 is written as 0, and a
    // later load then keeps whatever weight the struct already has.
    r->SetInt(branch, u"Font bold", s.font.weight == 700 ? 1 : 0);
    r->SetFloat(branch, u"Camera position (x)", c.position.x);
    r->SetFloat(branch, u"Camera position (y)", c.position.y);
    r->SetFloat(branch, u"Camera position (z)", c.position.z);
    r->SetFloat(branch, u"Camera lookat (x)", c.lookAt.x);
    r->SetFloat(branch, u"Camera lookat (y)", c.lookAt.y);
    r->SetFloat(branch, u"Camera lookat(z)", c.lookAt.z);
    r->SetFloat(branch, u"Camera up (x)", c.up.x);
    r->SetFloat(branch, u"Camera up (y)", c.up.y);
    r->SetFloat(branch, u"Camera up (z)", c.up.z);
    r->SetFloat(branch, u"Camera FOV", c.fov);
    r->SetFloat(branch, u"Camera near clip plane", c.nearPlane);
    r->SetFloat(branch, u"Camera far clip plane", c.farPlane);
    return true;
}
