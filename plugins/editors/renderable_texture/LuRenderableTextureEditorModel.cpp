#include "LuRenderableTextureEditorModel.h"

#include "ILuApplication.h"
#include "LuEditorModuleHost.h"
#include "LuEditorUndoRecorder.h"
#include "LuMessageType.h"
#include "LuPow2.h"
#include "LuUiServices.h"

#include <cmath>

namespace {

struct Format
{
    const char16_t *name;
    unsigned int code;
};

// The list's order is the editor's; the codes are Direct3D 9's.
const Format kFormats[] = {
    {u"R8G8B8", 20},
    {u"A8R8G8B8", 21},
    {u"X8R8G8B8", 22},
    {u"R5G6B5", 23},
    {u"X1R5G5B5", 24},
    {u"A1R5G5B5", 25},
    {u"A4R4G4B4", 26},
    {u"R3G3B2", 27},
    {u"A8", 28},
    {u"A8R3G3B2", 29},
    {u"X4R4G4B4", 30},
    {u"A2B10G10R10", 31},
    {u"A8B8G8R8", 32},
    {u"X8B8G8R8", 33},
    {u"G16R16", 34},
    {u"A2R10G10B10", 35},
    {u"A16B16G16R16", 36},
    {u"A8P8", 40},
    {u"P8", 41},
    {u"L8", 50},
    {u"L16", 81},
    {u"A8L8", 51},
    {u"A4L4", 52},
    {u"V8U8", 60},
    {u"Q8W8V8U8", 63},
    {u"V16U16", 64},
    {u"Q16W16V16U16", 110},
    {u"CxV8U8", 117},
    {u"L6V5U5", 61},
    {u"X8L8V8U8", 62},
    {u"A2W10V10U10", 67},
    {u"R16F", 111},
    {u"G16R16F", 112},
    {u"A16B16G16R16F", 113},
    {u"R32F", 114},
    {u"G32R32F", 115},
    {u"A32B32G32R32F", 116},
};

const int kMaxSize = 2048;
const float kMinRatio = 0.001f;
const float kMaxRatio = 2048.0f;

int ClampSize(int size)
{
    if (size <= 0)
        return 1;
    return size >= kMaxSize ? kMaxSize : size;
}

float ClampRatio(float ratio)
{
    if (ratio < kMinRatio)
        return kMinRatio;
    return ratio >= kMaxRatio ? kMaxRatio : ratio;
}

// A typed number as a whole number: truncated, and held inside the int range first.
int Truncate(double typed)
{
    if (!(typed == typed))
        return 0;
    if (typed <= -1.0e9)
        return -1000000000;
    if (typed >= 1.0e9)
        return 1000000000;
    return static_cast<int>(typed);
}

} // namespace

int LuRenderableTextureEditorModel::GetNumFormats()
{
    return static_cast<int>(sizeof kFormats / sizeof kFormats[0]);
}

const char16_t *LuRenderableTextureEditorModel::GetFormatName(int index)
{
    return index >= 0 && index < GetNumFormats() ? kFormats[index].name : u"";
}

unsigned int LuRenderableTextureEditorModel::GetFormatCode(int index)
{
    return index >= 0 && index < GetNumFormats() ? kFormats[index].code : 0;
}

int LuRenderableTextureEditorModel::GetFormatIndex(unsigned int code)
{
    for (int i = 0; i < GetNumFormats(); ++i)
        if (kFormats[i].code == code)
            return i;
    return 0;
}

std::u16string LuRenderableTextureEditorModel::Pow2QuestionText()
{
    return u"Renderable textures cannot support mip mapping if their dimensions are not power of "
           u"two.\n"
           u"Would you like to disable mip mapping and use non-power-of-two texture "
           u"dimensions?\n"
           u"If you wish to continue using mip maps, the texture dimensions will be promoted to "
           u"the largets power-of-two value.\n";
}

LuRenderableTextureEditorModel::LuRenderableTextureEditorModel(LuRenderableTexture *edited,
                                                               LuEditorModuleHost *plugIn,
                                                               LuEditorUndoRecorder *recorder)
    : texture(edited)
    , owner(plugIn)
    , undo(recorder)
{}

void LuRenderableTextureEditorModel::Open()
{
    snapshot.Take(texture);
    if (texture) {
        savedWidth = texture->GetWidth();
        savedHeight = texture->GetHeight();
    }
}

void LuRenderableTextureEditorModel::Announce()
{
    if (owner && texture)
        owner->BroadcastThrottled(LU_MSG_NODE_UPDATED, texture, false);
}

bool LuRenderableTextureEditorModel::Change(int field, const std::function<bool()> &change)
{
    const bool changed = undo ? undo->Apply(texture, field, change) : change();
    if (changed)
        Announce();
    return changed;
}

int LuRenderableTextureEditorModel::SetWidth(double typed)
{
    if (!texture)
        return 0;
    const int size = Truncate(typed);
    if (size != texture->GetWidth())
        Change(kWidth, [&] {
            texture->SetWidth(ClampSize(size));
            return true;
        });
    return texture->GetWidth();
}

int LuRenderableTextureEditorModel::SetHeight(double typed)
{
    if (!texture)
        return 0;
    const int size = Truncate(typed);
    if (size != texture->GetHeight())
        Change(kHeight, [&] {
            texture->SetHeight(ClampSize(size));
            return true;
        });
    return texture->GetHeight();
}

float LuRenderableTextureEditorModel::SetWidthRatio(float typed)
{
    if (!texture)
        return 0.0f;
    if (typed != texture->GetWidthRatio())
        Change(kWidthRatio, [&] {
            texture->SetWidthRatio(ClampRatio(typed));
            return true;
        });
    return texture->GetWidthRatio();
}

float LuRenderableTextureEditorModel::SetHeightRatio(float typed)
{
    if (!texture)
        return 0.0f;
    if (typed != texture->GetHeightRatio())
        Change(kHeightRatio, [&] {
            texture->SetHeightRatio(ClampRatio(typed));
            return true;
        });
    return texture->GetHeightRatio();
}

void LuRenderableTextureEditorModel::SetFormat(unsigned int code)
{
    if (texture && code != texture->GetFormat())
        Change(kFormat, [&] {
            texture->SetFormat(code);
            return true;
        });
}

void LuRenderableTextureEditorModel::SetGenerateMipMaps(bool on)
{
    if (!texture)
        return;
    if (undo)
        undo->BeforeChange(texture, kMipMaps);
    texture->SetGenerateMipMaps(on);
    Announce();
}

void LuRenderableTextureEditorModel::SetUseViewport(bool checked)
{
    if (!texture)
        return;
    bool changed = false;
    if (texture->UseViewportDimensions() != checked) {
        if (undo) {
            undo->Break();
            undo->BeforeChange(texture, kUseViewport);
            undo->Break();
        }
        if (checked) {
            savedWidth = texture->GetWidth();
            savedHeight = texture->GetHeight();
        } else {
            texture->SetWidth(savedWidth);
            texture->SetHeight(savedHeight);
        }
        texture->SetUseViewportDimensions(checked);
        changed = true;
    }
    const bool ask = checked && !LuIsNumberPow2(texture->GetWidth()) &&
                     !LuIsNumberPow2(texture->GetHeight()) && texture->GenerateMipMaps();
    if (!ask) {
        if (changed)
            Announce();
        return;
    }
    ILuApplication *app = getLuApp();
    const int answer = LuGetUiServices()->MessageBox(Pow2QuestionText(), u"Lumora",
                                                     LU_MB_ICONWARNING | LU_MB_YESNO);
    if (answer == LU_IDYES) {
        texture->SetGenerateMipMaps(false);
        if (app)
            app->OutputText(u"Disabling mip mapping for renderable texture '%s'\n",
                            texture->GetName().GetBuffer());
    } else {
        texture->SetWidth(LuGetCeilingPow2(texture->GetWidth()));
        texture->SetHeight(LuGetCeilingPow2(texture->GetHeight()));
        if (app)
            app->OutputText(u"Keeping mip map chain for renderable texture '%s' but new texture "
                            u"dimensions are %d x %d.\n",
                            texture->GetName().GetBuffer(), texture->GetWidth(),
                            texture->GetHeight());
    }
    Announce();
}

void LuRenderableTextureEditorModel::Cancel()
{
    if (!texture || !snapshot.IsTaken())
        return;
    if (undo) {
        undo->Break();
        undo->BeforeChange(texture, kCancel);
        undo->Break();
    }
    snapshot.Restore(texture);
    if (owner)
        owner->BroadcastNow(LU_MSG_NODE_UPDATED, texture, false);
}
