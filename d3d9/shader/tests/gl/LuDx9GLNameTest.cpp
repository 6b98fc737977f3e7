// The GL name holders: the name lives exactly as long as its one owner.
#include "LuDx9GLName.h"

#include "LuDx9TestContext.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <utility>

namespace {

GLuint NewTexture()
{
    GLuint name = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &name);
    return name;
}

GLuint NewBuffer()
{
    GLuint name = 0;
    glCreateBuffers(1, &name);
    return name;
}

} // namespace

TEST(LuDx9GLName, DeletesOnceWhenTheLastOwnerGoes)
{
    LuDx9TestContext context;
    ASSERT_TRUE(context.Valid()) << context.Error();

    GLuint name = 0;
    {
        LuDx9GLTexture outer;
        {
            LuDx9GLTexture inner(NewTexture());
            name = inner.Get();
            ASSERT_NE(name, 0u);
            outer = std::move(inner);
            EXPECT_FALSE(inner);
            EXPECT_EQ(inner.Get(), 0u);
        }
        // The moved-from holder went without deleting what it no longer owns.
        EXPECT_TRUE(glIsTexture(name));
        EXPECT_EQ(outer.Get(), name);
        LuDx9GLTexture constructed(std::move(outer));
        EXPECT_TRUE(glIsTexture(name));
    }
    EXPECT_FALSE(glIsTexture(name));

    // Reset deletes the old name and keeps the new one; Release hands a name over untouched.
    LuDx9GLBuffer buffer(NewBuffer());
    const GLuint first = buffer.Get();
    const GLuint second = NewBuffer();
    buffer.Reset(second);
    EXPECT_FALSE(glIsBuffer(first));
    EXPECT_TRUE(glIsBuffer(second));
    buffer.Reset(second); // the name it holds already: kept, not deleted
    EXPECT_TRUE(glIsBuffer(second));
    EXPECT_EQ(buffer.Release(), second);
    EXPECT_FALSE(buffer);
    buffer.Reset();
    EXPECT_TRUE(glIsBuffer(second));
    glDeleteBuffers(1, &second);

    // Programs and shaders go through their own deleters.
    GLuint program = 0;
    GLuint shader = 0;
    {
        LuDx9GLProgram heldProgram(glCreateProgram());
        LuDx9GLShader heldShader(glCreateShader(GL_VERTEX_SHADER));
        program = heldProgram.Get();
        shader = heldShader.Get();
        EXPECT_TRUE(glIsProgram(program));
        EXPECT_TRUE(glIsShader(shader));
    }
    EXPECT_FALSE(glIsProgram(program));
    EXPECT_FALSE(glIsShader(shader));
}
