// What a linked program does with the workspace: its uniforms become the pass's shader
// constants and samplers, their variables' values are uploaded and their textures bound every
// time the pass is drawn, and uniforms without a usable node are reported.
#include "ILuApplication.h"
#include "LuBooleanVariable.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuColorVariable.h"
#include "LuDynamicVariable.h"
#include "LuEffect.h"
#include "LuFloatVariable.h"
#include "LuGLPass.h"
#include "LuIntegerVariable.h"
#include "LuMatrixVariable.h"
#include "LuPreviewGLHandles.h"
#include "LuPreviewGLLog.h"
#include "LuPreviewGLManager.h"
#include "LuPreviewGLShader.h"
#include "LuPreviewGLTexture.h"
#include "LuPreviewGLWindow.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuSampler.h"
#include "LuShaderConstant.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuTextureVariable.h"
#include "LuUnicode.h"
#include "LuVectorVariable.h"

namespace {

// The samplers a pass binds at most; units 0 to 7.
const int kMaxSamplerUnits = 8;

// Relies on the eight GLSL sampler enums being consecutive: 1D, 2D, 3D, cube, 1D shadow, 2D
// shadow, 2D rect and 2D rect shadow. A sampler type outside that run is not recognised.
bool IsSamplerType(GLenum type)
{
    return type >= GL_SAMPLER_1D_ARB && type <= GL_SAMPLER_2D_RECT_SHADOW_ARB;
}

void Announce(int message, LuNode *node)
{
    if (ILuApplication *app = getLuApp())
        app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, &LU_PLUGIN_ID_PREVIEW_GL);
}

} // namespace

bool LuPreviewGLProgramObject::IsSamplerUniform(const LuGLUniformInfo &uniform, LuGLPass *pass)
{
    // A declared sampler type settles it without the pass. An int counts only by name: "uniform
    // int baseMap" is a sampler if the pass has a LuTextureObject called baseMap, otherwise an
    // ordinary constant.
    if (IsSamplerType(uniform.type))
        return true;
    if (uniform.type != GL_INT || !pass)
        return false;
    const std::u16string name = LuUtf8ToUtf16(uniform.name);
    return pass->GetFirstChildOfTypeNamed(u"LuTextureObject", name.c_str()) != nullptr;
}

// Adds one sampler or constant per uniform that is not built in and removes none, so the callers
// empty the pass first. A node that cannot be added is logged and skipped while the rest go on;
// the result is false only for a null pass.
bool LuPreviewGLProgramObject::SyncPassConstants(LuGLPass *pass)
{
    if (!pass)
        return false;
    for (const LuGLUniformInfo &uniform : uniforms.GetUniforms()) {
        if (uniform.builtIn)
            continue;
        const std::u16string name = LuUtf8ToUtf16(uniform.name);
        if (IsSamplerUniform(uniform, pass)) {
            LuSampler *sampler = new LuSampler(name.c_str(), -1);
            // A sampler that was added belongs to the pass; a refused one is still owned here and
            // is deleted. Its texture object need not exist yet: ValidateUniforms reports a
            // missing one.
            if (pass->AddSampler(sampler)) {
                Announce(LU_MSG_NODE_ADDED, sampler);
                sampler->Update(LU_NODE_UPDATE_GENERAL, nullptr);
            } else {
                LU_GL_LOG(u"LuPreviewGLShader", u"OpenGL preview window: failed to add a sampler "
                                                u"during creation of samplers");
                delete sampler;
            }
            continue;
        }
        // The variable found here only supplies the constant's data type. Without one the constant
        // is still made, typed as LuDynamicVariable, and the user is told: a uniform lightDir with
        // no variable of that name still gives a constant lightDir.
        LuNode *variable = pass->SearchBackForNodeTypeNamed(u"LuVariable", name.c_str());
        std::u16string dataType = u"LuDynamicVariable";
        if (variable)
            dataType = LuStdString(variable->GetType());
        else
            LuPreviewGLOutput(u"OpenGL preview window: Constant '%s' was not found in the "
                              u"workspace.  Please create the node first and then add it as a "
                              u"constant.\n",
                              name.c_str());
        LuShaderConstant *constant =
            new (std::nothrow) LuShaderConstant(name.c_str(), dataType.c_str(), -1);
        if (!constant) {
            LU_GL_LOG(u"LuPreviewGLShader",
                      u"OpenGL preview window: failed to allocate a new constant for pass '%s'\n",
                      pass->GetName().GetBuffer());
            continue;
        }
        if (pass->AddConstant(constant)) {
            constant->Update(LU_NODE_UPDATE_GENERAL, nullptr);
            Announce(LU_MSG_NODE_ADDED, constant);
        } else {
            LU_GL_LOG(u"LuPreviewGLShader",
                      u"OpenGL preview window: failed to add a constant to the GL pass '%s'\n",
                      pass->GetName().GetBuffer());
            delete constant;
        }
    }
    pass->Update(LU_NODE_UPDATE_GENERAL, nullptr);
    return true;
}

void LuPreviewGLProgramObject::Apply(LuGLPass *pass)
{
    if (!context)
        return;
    // glUniform calls act on the current program, so it is selected before any value is uploaded.
    context->GL().glUseProgramObjectARB(handle);
    SetUniforms(pass);
    // The drain also catches errors from the uploads, such as a value whose type does not fit its
    // uniform. The samplers are then not bound, but the program stays selected.
    if (LUCheckAndClearGLError())
        BindSamplers(pass);
    else
        LU_GL_LOG(u"LuPreviewGLShader",
                  u"OpenGL preview window: ERROR: Problems during setting up of program object for "
                  u"pass '%s'",
                  pass ? pass->GetName().GetBuffer() : u"");
}

// Walks the pass's constants rather than the program's uniforms and matches them by name, because
// each program object has its own locations. A constant with no node, or whose name is not in the
// uniform list, is skipped, so the program keeps the values it had.
bool LuPreviewGLProgramObject::SetUniforms(LuGLPass *pass)
{
    if (!context || !pass)
        return false;
    const LuGLEntryPoints &gl = context->GL();
    for (auto it = pass->BeginConstants(); it != pass->EndConstants(); ++it) {
        LuShaderConstant *constant = *it;
        LuNode *node = constant ? constant->GetParameterNode() : nullptr;
        if (!node)
            continue;
        const std::string name = LuUtf16ToUtf8(constant->GetName().GetBuffer());
        const LuGLUniformInfo *uniform = uniforms.Find(name.c_str());
        if (!uniform || uniform->builtIn || uniform->location == -1)
            continue;
        const GLint location = uniform->location;
        LuDynamicVariable *table = dynamic_cast<LuDynamicVariable *>(node);
        // The type comes from the variable, not from uniform->type. If the two differ, say a
        // four-float variable behind a vec3 uniform, GL rejects the upload with an error that
        // Apply sees; ValidateUniforms reports the mismatch by name.
        const GLenum type = GetGLUniformType(node);
        switch (type) {
        case GL_INT:
            if (auto *integer = dynamic_cast<LuIntegerVariable *>(node))
                gl.glUniform1iARB(location, integer->GetValue());
            else if (table)
                gl.glUniform1iARB(location, table->GetIntegerData(0, 0));
            break;
        case GL_FLOAT:
            if (auto *number = dynamic_cast<LuFloatVariable *>(node))
                gl.glUniform1fARB(location, number->GetValue());
            else if (table)
                gl.glUniform1fARB(location, table->GetFloatData(0, 0));
            break;
        case GL_FLOAT_VEC2_ARB:
            gl.glUniform2fvARB(location, 1, table->GetFloatDataBlock());
            break;
        case GL_FLOAT_VEC3_ARB:
            gl.glUniform3fvARB(location, 1, table->GetFloatDataBlock());
            break;
        case GL_FLOAT_VEC4_ARB:
            if (auto *vector = dynamic_cast<LuVectorVariable *>(node))
                gl.glUniform4fvARB(location, 1, vector->GetData());
            else if (auto *color = dynamic_cast<LuColorVariable *>(node))
                gl.glUniform4fvARB(location, 1, color->GetValue());
            else if (table)
                gl.glUniform4fvARB(location, 1, table->GetFloatDataBlock());
            break;
        case GL_INT_VEC2_ARB:
            gl.glUniform2ivARB(location, 1, table->GetIntegerDataBlock());
            break;
        case GL_INT_VEC3_ARB:
            gl.glUniform3ivARB(location, 1, table->GetIntegerDataBlock());
            break;
        case GL_INT_VEC4_ARB:
            gl.glUniform4ivARB(location, 1, table->GetIntegerDataBlock());
            break;
        // GL has no separate upload call for bools: they go in as ints, zero for false and
        // anything else for true.
        case GL_BOOL_ARB:
            if (auto *boolean = dynamic_cast<LuBooleanVariable *>(node))
                gl.glUniform1iARB(location, boolean->GetValue() ? 1 : 0);
            else if (table)
                gl.glUniform1iARB(location, table->GetBooleanData(0, 0));
            break;
        case GL_BOOL_VEC2_ARB:
            gl.glUniform2ivARB(location, 1, table->GetBooleanDataBlock());
            break;
        case GL_BOOL_VEC3_ARB:
            gl.glUniform3ivARB(location, 1, table->GetBooleanDataBlock());
            break;
        case GL_BOOL_VEC4_ARB:
            gl.glUniform4ivARB(location, 1, table->GetBooleanDataBlock());
            break;
        // The core stores matrices row by row: GL reads them transposed.
        case GL_FLOAT_MAT2_ARB:
            gl.glUniformMatrix2fvARB(location, 1, GL_TRUE, table->GetFloatDataBlock());
            break;
        case GL_FLOAT_MAT3_ARB:
            gl.glUniformMatrix3fvARB(location, 1, GL_TRUE, table->GetFloatDataBlock());
            break;
        // With GL_TRUE, element 3 of the 16 floats goes to row 0, column 3; with GL_FALSE it would
        // land in row 3, column 0, and the shader would see the transpose.
        case GL_FLOAT_MAT4_ARB:
            if (auto *matrix = dynamic_cast<LuMatrixVariable *>(node))
                gl.glUniformMatrix4fvARB(location, 1, GL_TRUE, matrix->GetData());
            else if (table)
                gl.glUniformMatrix4fvARB(location, 1, GL_TRUE, table->GetFloatDataBlock());
            break;
        default:
            LU_GL_LOG(u"LuPreviewGLShader",
                      u"ERROR: SHADER CONSTANT (%s) for shader XXX references node (%s) of type "
                      u"(%s) that isn't a valid shader constant!\n",
                      constant->GetName().GetBuffer(), node->GetName().GetBuffer(),
                      node->GetType().GetBuffer());
            // Ends the whole upload, so constants after this one keep their earlier values. Apply
            // goes by the GL error state, not by this result.
            return false;
        }
    }
    return true;
}

bool LuPreviewGLProgramObject::BindSamplers(LuGLPass *pass)
{
    if (!context || !pass)
        return false;
    const LuGLEntryPoints &gl = context->GL();
    // Counts bound textures, not samplers. With samplers A, B and C where B has no texture, A gets
    // unit 0 and C unit 1, and B's uniform is not written.
    int unit = 0;
    for (auto it = pass->BeginSamplers(); it != pass->EndSamplers(); ++it) {
        LuSampler *sampler = *it;
        if (!sampler)
            continue;
        const std::string name = LuUtf16ToUtf8(sampler->GetName().GetBuffer());
        const LuGLUniformInfo *uniform = uniforms.Find(name.c_str());
        if (!uniform || uniform->builtIn)
            continue;
        // A gap anywhere between sampler, texture object, reference and GL texture leaves texture
        // null, and the sampler is passed over without a message.
        LuTextureObject *object = dynamic_cast<LuTextureObject *>(sampler->GetTextureObject());
        LuTextureReference *reference = object ? object->GetTextureReference() : nullptr;
        LuPreviewGLTextureBase *texture =
            reference ? LuGLTextureOfHandle(reference->GetHandle()) : nullptr;
        if (!texture)
            continue;
        // Only a sampler beyond the eighth finds no unit: eight samplers all keep theirs.
        if (unit >= kMaxSamplerUnits) {
            LU_GL_LOG(u"LuPreviewGLShader", u"OpenGL preview window: trying to bind more texture "
                                            u"units than there are available.\n");
            break;
        }
        texture->Bind(unit);
        // A sampler uniform holds the unit's index, not the texture's name, so it takes the number
        // Bind was given.
        gl.glUniform1iARB(uniform->location, unit);
        ++unit;
    }
    // The active unit outlives this call; resetting it keeps later texture calls that name no unit
    // on unit 0.
    gl.glActiveTexture(GL_TEXTURE0);
    return true;
}

// Takes each uniform through a chain of checks, stops at the first one that fails and moves on to
// the next uniform. A constant needs its node, a parameter node and a matching type; a sampler
// needs its node, a texture object, a usable texture variable and a matching dimension.
void LuPreviewGLProgramObject::ValidateUniforms(std::u16string &text, LuGLPass *pass,
                                                LuPreviewGLManager *manager)
{
    if (!pass)
        return;
    const std::u16string passName = LuStdString(pass->GetName());
    char16_t line[1024];
    // Fills in the uniform's name first and the pass's name second, so a format passed here needs
    // its two %s in that order.
    auto add = [&](const char16_t *format, const std::u16string &name) {
        LuFormat(line, 1024, format, name.c_str(), passName.c_str());
        text += line;
    };
    for (const LuGLUniformInfo &uniform : uniforms.GetUniforms()) {
        if (uniform.builtIn)
            continue;
        const std::u16string name = LuUtf8ToUtf16(uniform.name);
        if (!IsSamplerUniform(uniform, pass)) {
            LuNode *constant = pass->GetFirstChildOfTypeNamed(u"LuShaderConstant", name.c_str());
            if (!constant) {
                add(u"Missing shader constant named '%s' in pass '%s'\n", name);
                continue;
            }
            LuNode *parameter = static_cast<LuShaderConstant *>(constant)->GetParameterNode();
            if (!parameter)
                add(u"Missing shader constant parameter named '%s' in pass '%s'\n", name);
            else if (GetGLUniformType(parameter) != uniform.type)
                add(u"Invalid dimension or type in shader constant parameter named '%s' in pass "
                    u"'%s'\n",
                    name);
            continue;
        }
        if (!pass->GetFirstChildOfTypeNamed(u"LuSampler", name.c_str())) {
            add(u"Missing sampler named '%s' in pass '%s'\n", name);
            continue;
        }
        LuNode *object = pass->GetFirstChildOfTypeNamed(u"LuTextureObject", name.c_str());
        if (!object) {
            add(u"Missing texture object named '%s' in pass '%s'\n", name);
            continue;
        }
        LuTextureVariable *variable =
            ValidateTextureObject(text, pass, static_cast<LuTextureObject *>(object), manager);
        if (!variable)
            continue;
        // 1D, shadow and rectangle samplers are compared as plain 2D ones, while 3D and cube
        // samplers keep their type. GL_SAMPLER_2D_SHADOW_ARB thus matches a variable that reports
        // GL_SAMPLER_2D_ARB; GL_SAMPLER_CUBE_ARB does not.
        GLenum type = uniform.type;
        if (type == GL_SAMPLER_1D_ARB || type == GL_SAMPLER_1D_SHADOW_ARB ||
            type == GL_SAMPLER_2D_SHADOW_ARB || type == GL_SAMPLER_2D_RECT_ARB ||
            type == GL_SAMPLER_2D_RECT_SHADOW_ARB)
            type = GL_SAMPLER_2D_ARB;
        if (type != GetGLUniformType(variable))
            add(u"Invalid texture dimension or type in texture object named '%s' in pass '%s'\n",
                name);
    }
}

LuTextureVariable *LuPreviewGLProgramObject::ValidateTextureObject(std::u16string &text,
                                                                   LuGLPass *pass,
                                                                   LuTextureObject *object,
                                                                   LuPreviewGLManager *manager)
{
    // These cases end the check without adding a line. The effect is required because its earlier
    // passes are searched below, the manager because it does the clearing.
    if (!pass || !object || !manager || !pass->GetNodeParent(u"LuEffect"))
        return nullptr;
    char16_t line[1024];
    LuTextureReference *reference = object->GetTextureReference();
    if (!reference) {
        LuFormat(line, 1024,
                 u"Missing texture reference in texture object named '%s' in pass "
                 u"'%s'\n",
                 object->GetName().GetBuffer(), pass->GetName().GetBuffer());
        text += line;
        return nullptr;
    }
    LuTextureVariable *variable = dynamic_cast<LuTextureVariable *>(reference->GetReference());
    if (!variable) {
        LuFormat(line, 1024,
                 u"Invalid texture reference in texture object named '%s' in pass "
                 u"'%s'\n",
                 object->GetName().GetBuffer(), pass->GetName().GetBuffer());
        text += line;
        return nullptr;
    }
    // A renderable texture gets its contents from drawing, so an earlier pass should have it as a
    // render target; other textures skip this part.
    if (LuRenderableTexture *texture = dynamic_cast<LuRenderableTexture *>(variable)) {
        LuEffect *effect = static_cast<LuEffect *>(pass->GetNodeParent(u"LuEffect"));
        bool initialized = false;
        // Searches backwards from the pass before this one until one renders to the texture;
        // disabled passes do not count. Pass 3 looks at 2, 1 and 0, while pass 0 has none before
        // it and so always gets the warning.
        for (int index = pass->GetPassIndex() - 1; index >= 0 && !initialized; --index) {
            LuPass *earlier = effect->GetPass(index);
            if (!earlier || !earlier->IsEnabled())
                continue;
            for (auto it = earlier->BeginRenderTargets(); it != earlier->EndRenderTargets(); ++it)
                if (*it && (*it)->GetRenderableTexture() == texture)
                    initialized = true;
        }
        // Not a failure: the warning goes to the output window rather than into text, and the
        // variable can still be returned. The clear replaces undefined contents with plain green.
        if (!initialized) {
            LuPreviewGLOutputText(u"WARNING: Potentially invalid renderable texture contents: "
                                  u"renderable texture '" +
                                  LuStdString(texture->GetName()) + u"' used by texture object '" +
                                  LuStdString(object->GetName()) + u"'\nin pass '" +
                                  LuStdString(pass->GetName()) +
                                  u"' does not get initialized by previous passes in the effect\n");
            manager->ClearRenderableTextureGreen(reference, texture);
        }
    }
    if (!variable->IsNodeValid()) {
        text += u"Invalid texture image file in texture variable '" +
                LuStdString(variable->GetName()) + u"' used by texture object '" +
                LuStdString(object->GetName()) + u"' in pass '" + LuStdString(pass->GetName()) +
                u"'\n";
        return nullptr;
    }
    return variable;
}

// --- the manager's part ---

void LuPreviewGLManager::ClearRenderableTextureGreen(LuTextureReference *reference,
                                                     LuRenderableTexture *texture)
{
    // The resource behind the reference's handle is preferred. A missing handle, or one of another
    // texture kind, leaves this null, and the resource is then looked up or created from the
    // texture itself.
    LuPreviewGLRenderableTextureResource *resource = nullptr;
    if (reference && reference->GetHandle())
        resource = dynamic_cast<LuPreviewGLRenderableTextureResource *>(
            LuGLTextureOfHandle(reference->GetHandle()));
    if (!resource)
        resource = GetOrCreateRenderableTextureResource(texture);
    // The green comes from clearing the pbuffer's framebuffer and copying that into the texture,
    // so without a window or its pbuffer nothing is done.
    LuPreviewGLContext *pbuffer = m_window ? m_window->GetPBufferContext() : nullptr;
    if (!resource || !pbuffer)
        return;
    if (!resource->IsValid()) {
        LU_GL_LOG(u"LuPreviewGLShader",
                  u"FAILED to generate a valid renderable surface resource for renderable "
                  u"texture object (%s)\n",
                  texture->GetName().GetBuffer());
        return;
    }
    // Remembered before the switch, because MakeCurrent replaces it and the caller's context has
    // to be put back at the end.
    LuPreviewGLContext *previous = LuPreviewGLGetCurrentContext();
    if (!pbuffer->MakeCurrent())
        return;
    const LuGLEntryPoints &gl = pbuffer->GL();
    gl.glClearColor(0, 1, 0, 1);
    gl.glClearDepth(1.0);
    gl.glClearStencil(0);
    // glClear obeys the write masks. Had an earlier pass switched off the red channel, the old red
    // would survive and the copy would not be pure green, so all the masks are opened first.
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glDepthMask(GL_TRUE);
    gl.glStencilMask(0xFFFFFFFFu);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    resource->CopyFromFramebuffer();
    // The window's framebuffer is the target again (or whatever was current before).
    if (previous && previous != pbuffer)
        previous->MakeCurrent();
    else if (m_window)
        m_window->MakeWindowContextCurrent();
}
