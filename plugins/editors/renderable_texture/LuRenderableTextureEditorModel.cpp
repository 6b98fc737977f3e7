/*
 * Applies the dialog's edits to one renderable texture, correcting typed numbers and announcing
 * changes through the owner's throttle. Most setters go through Change, which brings in the undo
 * recorder when there is one, and the numeric ones return what the texture holds afterwards. Open
 * must come first: it takes the snapshot that Cancel restores and fills the saved size that
 * SetUseViewport puts back when viewport dimensions are switched off.
 */
#include "LuRenderableTextureEditorModel.h"

#include "ILuApplication.h"
#include "LuEditorModuleHost.h"
#include "LuEditorUndoRecorder.h"
#include "LuMessageType.h"
#include "LuPixelFormat.h"
#include "LuPow2.h"
#include "LuUiServices.h"

#include <cmath>

namespace {

const int kMaxSize = 2048;
const float kMinRatio = 0.001f;
const float kMaxRatio = 2048.0f;

// Holds a size in 1 to 2048: 0 and -5 give 1, 3000 gives 2048.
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
    // Converting NaN or a number outside the int range to int is undefined in C++, so both are
    // caught before the cast. NaN gives 0, which ClampSize turns into 1, and 5e12 gives
    // 1000000000, which it turns into 2048.
    if (!(typed == typed))
        return 0;
    if (typed <= -1.0e9)
        return -1000000000;
    if (typed >= 1.0e9)
        return 1000000000;
    return static_cast<int>(typed);
}

} // namespace

// The list is the core's table of render-target formats.
int LuRenderableTextureEditorModel::GetNumFormats()
{
    return LuGetNumRenderTargetFormats();
}

const char16_t *LuRenderableTextureEditorModel::GetFormatName(int index)
{
    const LuWChar *name = LuGetRenderTargetFormatName(index);
    // The window builds a QString from this pointer, so a missing name becomes empty text and not
    // null.
    return name ? name : u"";
}

unsigned int LuRenderableTextureEditorModel::GetFormatCode(int index)
{
    return index >= 0 && index < GetNumFormats() ? LuGetRenderTargetFormatCode(index) : 0;
}

// An unknown code gives 0, the same as the first entry, so callers cannot tell the two apart.
int LuRenderableTextureEditorModel::GetFormatIndex(unsigned int code)
{
    for (int i = 0; i < GetNumFormats(); ++i)
        if (LuGetRenderTargetFormatCode(i) == code)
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
        // Gives the saved size a value even when the texture opens in viewport mode, so switching
        // that off has a size to put back.
        savedWidth = texture->GetWidth();
        savedHeight = texture->GetHeight();
    }
}

void LuRenderableTextureEditorModel::Announce()
{
    if (owner && texture)
        owner->BroadcastThrottled(LU_MSG_NODE_UPDATED, texture, false);
}

// The callback makes the edit and reports whether anything changed, and only a true result is
// announced. Without a recorder it is called directly.
bool LuRenderableTextureEditorModel::Change(int field, const std::function<bool()> &change)
{
    const bool changed = undo ? undo->Apply(texture, field, change) : change();
    if (changed)
        Announce();
    return changed;
}

// The fraction is cut off before comparing, so 300.9 typed over a width of 300 changes nothing and
// records no undo step.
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

// Switches between fixed and viewport size, then settles whether mip maps can stay with the size
// the texture now reports.
void LuRenderableTextureEditorModel::SetUseViewport(bool checked)
{
    if (!texture)
        return;
    bool changed = false;
    if (texture->UseViewportDimensions() != checked) {
        // Recorded before the size or the flag is touched, so the step covers both.
        if (undo)
            undo->Step(texture, kUseViewport);
        // Going to viewport mode keeps the fixed size, and leaving it writes that size back: 512 x
        // 256 returns as 512 x 256 whatever the viewport made of it.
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
    // The sizes are read after the switch. With mip maps off or the box unchecked, nothing is
    // asked.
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
    // Yes gives up the mip maps and leaves the size alone. Any other answer keeps them and changes
    // the size instead.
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
    // One announcement covers both the mode switch and the answer, so it waits until the question
    // is settled.
    Announce();
}

void LuRenderableTextureEditorModel::Cancel()
{
    if (!texture || !snapshot.IsTaken())
        return;
    // The step precedes the restore, while the texture still has the edited values. The
    // announcement below then goes out at once, not through the throttle.
    if (undo)
        undo->Step(texture, kCancel);
    snapshot.Restore(texture);
    if (owner)
        owner->BroadcastNow(LU_MSG_NODE_UPDATED, texture, false);
}
