// Device state of the preview: the device's own defaults captured once, the defaults applied
// before an effect is drawn (with the workspace's default Direct3D effect as a base layer), each
// pass's render states, texture objects bound to the samplers the shaders really use, and the
// choice of software or hardware vertex processing.
#include "LuDx9ConstantTable.h"
#include "LuDx9Device.h"
#include "LuDx9Texture.h"
#include "LuEffect.h"
#include "LuHLSLShader.h"
#include "LuPass.h"
#include "LuPreviewDx9Log.h"
#include "LuPreviewDx9Manager.h"
#include "LuPreviewDx9Shader.h"
#include "LuPreviewDx9StateMapping.h"
#include "LuPreviewDx9Texture.h"
#include "LuPreviewDx9Window.h"
#include "LuRenderableTexture.h"
#include "LuState.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuUnicode.h"
#include "LuViewerCamera.h"
#include "LuViewerUsage.h"

#include <climits>

namespace {

// Vertex texture slots are numbered upward from this value on the device, so vertex slot 2 is
// sampler 259. Pixel samplers start at 0, and code below tells the two kinds apart by comparing
// against this constant.
const uint32_t kFirstVertexSampler = 257;

// Gives an empty string for a null node or a null name buffer, so callers can pass the result
// straight to a log call or a lookup.
std::u16string Name(const LuNode *node)
{
    return node && node->GetName().GetBuffer() ? node->GetName().GetBuffer() : u"";
}

// The last vertex-processing mode reported to the user, for every viewer of the process.
bool g_softwareReported = false;

} // namespace

// The state nodes already held in the default lists decide what is asked: each node's type is
// queried on the device and the answer is written back into the same node. States without a node
// are not captured. A failed query is logged and leaves the node's earlier value in place, and the
// loop carries on with the next state.
void LuPreviewDx9Manager::CaptureDefaultStates(LuDx9Device *device)
{
    if (!device)
        return;
    // The node values are about to change, so the flat rows copied from them no longer match.
    // Setting the flag makes the next ApplyDefaultRows rebuild them; without it the old values
    // would go on being applied.
    m_flatDefaultsStale = true;
    for (auto it = m_defaultStates.BeginRenderStates(); it != m_defaultStates.EndRenderStates();
         ++it) {
        uint32_t value = 0;
        if (LuFailed(device->GetRenderState(LuD3DRenderStateType((*it)->GetStateType()), &value)))
            LU_PREVIEW_LOG(u"FAILED to retrieve default render state value during restore of "
                           u"device objects\n");
        else
            (*it)->SetValue(value);
    }
    for (size_t i = 0; i < m_defaultTextureObjects.size(); ++i) {
        LuTextureObject *object = m_defaultTextureObjects[i];
        // Direct3D 9 has eight fixed-function texture stages but more samplers than that. Objects
        // from index 8 up therefore have only their sampler states read, here and in
        // FlattenDefaultStates.
        if (i < 8)
            for (auto it = object->BeginTextureStageStates(); it != object->EndTextureStageStates();
                 ++it) {
                uint32_t value = 0;
                if (LuFailed(device->GetTextureStageState(
                        uint32_t(i), LuD3DTextureStageStateType((*it)->GetStateType()), &value)))
                    LU_PREVIEW_LOG(u"FAILED to retrieve default texture stage state during "
                                   u"restore of device objects \n");
                else
                    (*it)->SetValue(value);
            }
        for (auto it = object->BeginSamplerStates(); it != object->EndSamplerStates(); ++it) {
            uint32_t value = 0;
            if (LuFailed(device->GetSamplerState(
                    uint32_t(i), LuD3DSamplerStateType((*it)->GetStateType()), &value)))
                LU_PREVIEW_LOG(u"FAILED to retrieve default sampler state value during restore of "
                               u"device objects\n");
            else
                (*it)->SetValue(value);
        }
    }
    // The list index is relative to the first vertex sampler: entry 0 is read from sampler 257,
    // entry 3 from 260. These objects get no stage states, as texture stages belong to the pixel
    // side.
    for (size_t i = 0; i < m_defaultVertexTextureObjects.size(); ++i) {
        LuTextureObject *object = m_defaultVertexTextureObjects[i];
        for (auto it = object->BeginSamplerStates(); it != object->EndSamplerStates(); ++it) {
            uint32_t value = 0;
            if (LuFailed(device->GetSamplerState(kFirstVertexSampler + uint32_t(i),
                                                 LuD3DSamplerStateType((*it)->GetStateType()),
                                                 &value)))
                LU_PREVIEW_LOG(u"FAILED to retrieve default sampler state value during restore of "
                               u"device objects\n");
            else
                (*it)->SetValue(value);
        }
    }
}

// Copies type and value out of the state nodes into three plain lists, so applying defaults need
// not walk the nodes each time. The lists are emptied first, since a rebuild would otherwise
// append a second set of rows.
void LuPreviewDx9Manager::FlattenDefaultStates()
{
    m_flatRenderDefaults.clear();
    m_flatStageDefaults.clear();
    m_flatSamplerDefaults.clear();
    // Render states have no slot, so theirs is filled with 0 and ApplyDefaultRenderStates ignores
    // it.
    for (auto it = m_defaultStates.BeginRenderStates(); it != m_defaultStates.EndRenderStates();
         ++it)
        m_flatRenderDefaults.push_back({0, (*it)->GetStateType(), (*it)->GetValue()});
    for (size_t i = 0; i < m_defaultTextureObjects.size(); ++i) {
        LuTextureObject *object = m_defaultTextureObjects[i];
        if (i < 8)
            for (auto it = object->BeginTextureStageStates(); it != object->EndTextureStageStates();
                 ++it)
                m_flatStageDefaults.push_back(
                    {uint32_t(i), (*it)->GetStateType(), (*it)->GetValue()});
        for (auto it = object->BeginSamplerStates(); it != object->EndSamplerStates(); ++it)
            m_flatSamplerDefaults.push_back(
                {uint32_t(i), (*it)->GetStateType(), (*it)->GetValue()});
    }
    // The slot stored here is already the device's sampler number, offset included. Pixel and
    // vertex rows can therefore share one list and be applied by the same call.
    for (size_t i = 0; i < m_defaultVertexTextureObjects.size(); ++i) {
        LuTextureObject *object = m_defaultVertexTextureObjects[i];
        for (auto it = object->BeginSamplerStates(); it != object->EndSamplerStates(); ++it)
            m_flatSamplerDefaults.push_back(
                {kFirstVertexSampler + uint32_t(i), (*it)->GetStateType(), (*it)->GetValue()});
    }
    m_flatDefaultsStale = false;
}

// The defaults are applied from their plain rows (remade when the state nodes may have
// changed); a filter applies only the rows of its state id.
template <class Set>
void LuPreviewDx9Manager::ApplyDefaultRows(const std::vector<FlatState> &rows, LuState *filter,
                                           Set set, const char16_t *failure)
{
    // The rows argument refers to one of the member lists that the rebuild refills, so this has to
    // happen before the loop starts iterating over it.
    if (m_flatDefaultsStale)
        FlattenDefaultStates();
    // The filter compares the state type only, not the slot or the filter's value. A filter for
    // one sampler state thus restores that state on every sampler that has a row for it, and a
    // null filter applies all rows. A failed row is logged and the rest still run.
    for (const FlatState &row : rows)
        if ((!filter || filter->GetStateType() == row.state) && LuFailed(set(row)))
            LU_PREVIEW_LOG(failure);
}

void LuPreviewDx9Manager::ApplyDefaultRenderStates(LuState *filter)
{
    LuDx9Device *device = Device();
    if (!device)
        return;
    ApplyDefaultRows(
        m_flatRenderDefaults, filter,
        [device](const FlatState &row) {
            return device->SetRenderState(LuD3DRenderStateType(row.state), row.value);
        },
        u"FAILED to set default D3D render state\n");
}

void LuPreviewDx9Manager::ApplyDefaultTextureStageStates(LuState *filter)
{
    LuDx9Device *device = Device();
    if (!device)
        return;
    ApplyDefaultRows(
        m_flatStageDefaults, filter,
        [device](const FlatState &row) {
            return device->SetTextureStageState(row.slot, LuD3DTextureStageStateType(row.state),
                                                row.value);
        },
        u"FAILED to set default D3D texture stage state value\n");
}

void LuPreviewDx9Manager::ApplyDefaultSamplerStates(LuState *filter)
{
    LuDx9Device *device = Device();
    if (!device)
        return;
    ApplyDefaultRows(
        m_flatSamplerDefaults, filter,
        [device](const FlatState &row) {
            return device->SetSamplerState(row.slot, LuD3DSamplerStateType(row.state), row.value);
        },
        u"FAILED to set default D3D sampler state value\n");
}

// The order matters: captured defaults first, then empty texture slots, then the default effect's
// states on top. Applying the defaults last would wipe out the base layer.
void LuPreviewDx9Manager::ResetDeviceStates()
{
    LuDx9Device *device = Device();
    if (!device)
        return;
    ApplyDefaultRenderStates(nullptr);
    ApplyDefaultTextureStageStates(nullptr);
    ApplyDefaultSamplerStates(nullptr);
    // Unbinds pixel samplers 0 to 15, so a texture left from an earlier draw cannot show up in a
    // pass that binds nothing there.
    for (uint32_t i = 0; i < 16; ++i)
        if (LuFailed(device->SetTexture(i, nullptr)))
            LU_PREVIEW_LOG(u"FAILED to set texture #%d to NULL\n", int(i));
    // Does the same for the four vertex samplers, 257 to 260.
    for (uint32_t i = kFirstVertexSampler; i < kFirstVertexSampler + 4; ++i)
        if (LuFailed(device->SetTexture(i, nullptr)))
            LU_PREVIEW_LOG(u"FAILED to set vertex texture #%d to NULL\n", int(i));
    LuEffect *defaultEffect = DefaultEffect();
    // When the default effect is itself the active one, it is not laid under itself. Otherwise its
    // enabled passes are applied in turn, so where two of them set the same state the later pass
    // wins.
    if (defaultEffect && defaultEffect != m_effect)
        for (LuPass *pass : LuViewerPasses(defaultEffect))
            if (pass->IsEnabled()) {
                ApplyPassRenderStates(pass);
                // Only states are taken from the default effect's texture objects; the texture
                // slots cleared above stay empty.
                ApplyPassTextureStates(pass);
            }
}

// A null pass, a pass without a render state block or a missing device makes this a no-op. Only
// states present in the block are written; all others keep what the device already has, which is
// why the defaults need to be in place beforehand.
void LuPreviewDx9Manager::ApplyPassRenderStates(LuPass *pass)
{
    LuDx9Device *device = Device();
    LuRenderStateBlock *block = pass ? pass->GetRenderStateBlock() : nullptr;
    if (!device || !block)
        return;
    for (auto it = block->BeginRenderStates(); it != block->EndRenderStates(); ++it)
        if (LuFailed(device->SetRenderState(LuD3DRenderStateType((*it)->GetStateType()),
                                            (*it)->GetValue())))
            LU_PREVIEW_LOG(u"FAILED to set render state for pass (%s), state #%d\n",
                           Name(pass).c_str(), int((*it)->GetStateType()));
}

// Sets the states of the pass's texture objects without binding any texture. Objects with no
// texture reference are skipped. The stage index serves directly as the sampler number, so a pixel
// object at stage 3 configures sampler 3 and a vertex object at stage 1 configures sampler 258.
// The pass must not be null.
void LuPreviewDx9Manager::ApplyPassTextureStates(LuPass *pass)
{
    for (auto it = pass->BeginTextureObjects(); it != pass->EndTextureObjects(); ++it)
        if (*it && (*it)->GetTextureReference())
            ApplyTextureObject(*it, uint32_t((*it)->GetStageIndex()), true);
    for (auto it = pass->BeginVertexTextureObjects(); it != pass->EndVertexTextureObjects(); ++it)
        if (*it && (*it)->GetTextureReference())
            ApplyTextureObject(*it, kFirstVertexSampler + uint32_t((*it)->GetStageIndex()), true);
}

// The sampler argument is the device's sampler number and may differ from the object's own stage
// index, because BindPassTextures can take it from the shader's constant table. Sampler states and
// the texture go to that sampler, while true stage states go to the object's stage.
void LuPreviewDx9Manager::ApplyTextureObject(LuTextureObject *object, uint32_t sampler,
                                             bool statesOnly)
{
    LuDx9Device *device = Device();
    if (!device || !object)
        return;
    std::u16string name = Name(object);
    int stage = object->GetStageIndex();
    for (auto it = object->BeginTextureStageStates(); it != object->EndTextureStageStates(); ++it) {
        uint32_t id = (*it)->GetStateType();
        uint32_t mapped = LuPreviewLegacySamplerState(id);
        // INT_MAX is the mapping's answer for a state with no sampler counterpart. Any other
        // result means the stage state is really a sampler setting in Direct3D 9, and its value is
        // sent to the sampler under the mapped type.
        if (mapped != uint32_t(INT_MAX)) {
            if (LuFailed(device->SetSamplerState(sampler, LuD3DSamplerStateType(mapped),
                                                 (*it)->GetValue())))
                LU_PREVIEW_LOG(u"FAILED to set converted sampler state for texture object (%s), "
                               u"state: %d\n",
                               name.c_str(), int(mapped));
        } else if (!object->IsVertexTexture() && stage >= 0 && stage < 8) {
            // Reached only for pixel texture objects with a stage from 0 to 7. For a vertex
            // texture or a higher stage the state is dropped silently, as the device has no such
            // stage.
            if (LuFailed(device->SetTextureStageState(
                    uint32_t(stage), LuD3DTextureStageStateType(id), (*it)->GetValue())))
                LU_PREVIEW_LOG(u"FAILED to set texture stage state for texture object (%s), "
                               u"texture stage state %d\n",
                               name.c_str(), int(id));
        }
    }
    // These run after the converted stage states, so when both set the same sampler state, the
    // object's explicit sampler state is the one that remains.
    for (auto it = object->BeginSamplerStates(); it != object->EndSamplerStates(); ++it)
        if (LuFailed(device->SetSamplerState(sampler, LuD3DSamplerStateType((*it)->GetStateType()),
                                             (*it)->GetValue())))
            LU_PREVIEW_LOG(u"FAILED to set sampler state for texture object (%s), sampler state "
                           u"%d\n",
                           name.c_str(), int((*it)->GetStateType()));
    if (statesOnly)
        return;
    LuTextureReference *reference = object->GetTextureReference();
    LuNode *target = reference ? reference->GetReference() : nullptr;
    // Binding needs the reference, the node it points to and a device resource handle. If one is
    // missing, the function logs and leaves before SetTexture, so the sampler keeps its current
    // texture although its states have already been changed.
    if (!reference || !target || !reference->GetHandle()) {
        LU_PREVIEW_LOG(u"ERROR: Incorrect parameters for the texture reference for texture "
                       u"object %s\n",
                       name.c_str());
        return;
    }
    bool vertexSampler = sampler >= kFirstVertexSampler;
    // Stays null when the resource does not support the kind of sampler asked for. SetTexture then
    // clears the slot instead of binding a texture the device cannot sample there.
    LuDx9BaseTexture *texture = nullptr;
    // The handle carries no type of its own, so the referenced node decides which resource class
    // it is cast to. Whoever stores a handle must keep to the same pairing of node and resource
    // class.
    if (LuViewerIsRenderableTexture(target)) {
        auto *resource =
            reinterpret_cast<LuPreviewDx9RenderableTextureResource *>(reference->GetHandle());
        bool usable = vertexSampler ? resource->IsSupportedAsVertexTexture()
                                    : resource->IsSupportedAsTexture();
        if (usable)
            texture = resource->GetTexture();
    } else {
        auto *resource = reinterpret_cast<LuPreviewDx9TextureResource *>(reference->GetHandle());
        bool usable = vertexSampler ? resource->IsSupportedAsVertexTexture()
                                    : resource->IsSupportedAsTexture();
        if (usable)
            texture = resource->GetTexture();
    }
    if (LuFailed(device->SetTexture(sampler, texture)))
        LU_PREVIEW_LOG(u"FAILED to set texture #%d with handle %d for texture object %s\n",
                       int(sampler), int(reference->GetHandle() != 0), name.c_str());
}

// Called per shader: a pixel shader takes the pass's texture objects from sampler 0 up, a vertex
// shader takes the vertex texture objects from 257 up. Each object is placed either by its name in
// the constant table or by its stage index.
void LuPreviewDx9Manager::BindPassTextures(LuPass *pass, LuPreviewDx9ShaderResource *shader)
{
    if (!pass || !shader)
        return;
    bool pixel = shader->IsPixelShader();
    uint32_t base = pixel ? 0 : kFirstVertexSampler;
    LuShader *node = shader->GetShaderNode();
    // Samplers are looked up by name only for a high-level shader that has source text. Any other
    // shader, or a missing shader node, falls back to stage indices.
    bool byTable = node && node->IsHighLevel() && node->GetShaderCode().GetLength() != 0;
    LuDx9ConstantTable *table = shader->GetConstantTable();
    // Without the table there is no telling which register a name belongs to, so nothing is bound
    // for this shader.
    if (byTable && !table) {
        LU_PREVIEW_LOG(u"ERROR retrieving constant table from the HLSL shader (%s)\n",
                       Name(node).c_str());
        return;
    }
    auto bind = [&](LuTextureObject *object) {
        LuTextureReference *reference = object ? object->GetTextureReference() : nullptr;
        if (!reference || !reference->GetHandle())
            return;
        // With no names to go by, the stage index is the register: stage 2 becomes sampler 2 for a
        // pixel shader and 259 for a vertex shader.
        if (!byTable) {
            ApplyTextureObject(object, base + uint32_t(object->GetStageIndex()), false);
            return;
        }
        // The texture object's name must equal the sampler's name in the shader. The table takes
        // narrow strings, hence the conversion from UTF-16.
        std::string name8 = LuUtf16ToUtf8(Name(object));
        LuDx9ConstantHandle handle = table->GetConstantByName(nullptr, name8.c_str());
        // The shader has no constant of that name, so the object is not needed by it. This is a
        // normal case and is not logged.
        if (!handle)
            return;
        LuDx9ConstantDesc descs[16];
        // Goes in as the capacity of the array and is read back as the number of descriptions
        // filled in.
        unsigned count = 16;
        if (!table->GetConstantDesc(handle, descs, &count) || count == 0) {
            LU_PREVIEW_LOG(u"ERROR setting up samplers for shader (%s): invalid sampler "
                           u"descriptions\n",
                           Name(node).c_str());
            return;
        }
        // One name can yield several descriptions, and only those in the sampler register set say
        // where a texture belongs. A sampler the compiler put in register 1 is bound at 1 for a
        // pixel shader and at 258 for a vertex shader, whatever the object's stage index is.
        for (unsigned i = 0; i < count; ++i)
            if (descs[i].RegisterSet == LU_DX9_RS_SAMPLER)
                ApplyTextureObject(object, base + descs[i].RegisterIndex, false);
    };
    if (pixel) {
        for (auto it = pass->BeginTextureObjects(); it != pass->EndTextureObjects(); ++it)
            bind(*it);
    } else {
        for (auto it = pass->BeginVertexTextureObjects(); it != pass->EndVertexTextureObjects();
             ++it)
            bind(*it);
    }
}

// Needs a device, an active effect and a window; otherwise the device's mode is left as it is. The
// choice covers the whole effect and is not made pass by pass.
void LuPreviewDx9Manager::UpdateVertexProcessing()
{
    LuDx9Device *device = Device();
    if (!device || !m_effect || !m_window)
        return;
    // The reference rasterizer gets software processing without looking at the shaders' targets.
    if (m_window->GetDeviceType() == LU_D3DDEVTYPE_REF) {
        LuPreviewOutputText(u"DirectX Preview window: Using software vertex processing in REF "
                            u"rasterizer for rendering shader-based effects.\n");
        if (LuFailed(device->SetSoftwareVertexProcessing(1)))
            LU_PREVIEW_LOG(u"Failed to switch vertex processing\n");
        return;
    }
    // One vertex shader with a software target is enough to answer yes. Passes without a vertex
    // shader, or whose shader has no resource handle yet, do not count.
    auto software = [](LuEffect *effect) {
        for (LuPass *pass : LuViewerPasses(effect)) {
            LuShader *vertex = pass->GetVertexShader();
            auto *resource =
                vertex ? reinterpret_cast<LuPreviewDx9ShaderResource *>(vertex->GetHandle())
                       : nullptr;
            if (resource && !resource->IsPixelShader() && resource->IsSoftwareTarget())
                return true;
        }
        return false;
    };
    bool useSoftware = software(m_effect);
    LuEffect *defaultEffect = DefaultEffect();
    // The default effect is drawn on as a base layer, so its shaders count too. It is scanned only
    // when the active effect has not already settled the matter and is a different effect.
    if (!useSoftware && defaultEffect && defaultEffect != m_effect)
        useSoftware = software(defaultEffect);
    if (LuFailed(device->SetSoftwareVertexProcessing(useSoftware ? 1 : 0))) {
        LU_PREVIEW_LOG(u"Failed to switch vertex processing\n");
        // Leaving here keeps the reported mode unchanged, so the user is not told of a switch that
        // did not happen.
        return;
    }
    // The message appears only when the mode differs from the last one reported. As the flag
    // starts as false, a first choice of hardware processing passes without a message, while a
    // first choice of software is announced.
    if (useSoftware != g_softwareReported) {
        LuPreviewOutputText(useSoftware ? u"DirectX Preview window: Using software vertex "
                                          u"processing to render active effect.\n"
                                        : u"DirectX Preview window: Using hardware vertex "
                                          u"processing to render active effect.\n");
        g_softwareReported = useSoftware;
    }
}
