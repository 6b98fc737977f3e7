/*
 * Tests render targets and the renderable textures they draw into: defaults, descriptions,
 * validity, XML and the link between the two. The XML tests share a helper that holds a document
 * with one element and puts its own XML manager into the host while it exists; a test sets
 * attributes and loads a node, or saves a node and inspects the result. A target finds its texture
 * by name through the workspace, so the tests of that link attach both to it. Nodes added with new
 * are left to their parent, while a local one is taken out again before it goes out of scope.
 */
#include "LuRenderTarget.h"

#include "LuMediaTestFixture.h"
#include "LuRenderableTexture.h"
#include "LuTestXMLManager.h"

namespace {

std::string Text(const LuWChar *text)
{
    return LuUtf16ToUtf8(text);
}

// A document with one element of the class, carrying the given attributes.
struct Element
{
    // The host refers to the manager inside this object, so only one Element may exist at a time:
    // the destructor of one would take the manager away from the other.
    explicit Element(LuTestHost *testHost, const char16_t *className)
        : host(testHost)
    {
        host->xmlManager = &xml;
        doc = xml.CreateDocument();
        xml.InitDocument(doc, u"LUMORA", nullptr);
        // Fills path with the location of the new element, which Set and the load and save calls
        // use to address it.
        xml.AddElement(doc, u"/LUMORA[1]", className, &path);
    }
    ~Element()
    {
        // The document is released while its manager is still in place.
        xml.ReleaseDocument(doc);
        host->xmlManager = nullptr;
    }
    void Set(const char16_t *attribute, const char16_t *value)
    {
        xml.AddAttribute(doc, path.GetBuffer(), attribute, value);
    }

    LuTestHost *host;
    LuTestXMLManager xml;
    LuXMLDocHandle doc = 0;
    LuString<LuWChar> path;
};

} // namespace

TEST_F(LuMediaTest, RenderTargetDefaultsAndDescription)
{
    LuRenderTarget target;
    EXPECT_EQ(target.GetName(), u"");
    EXPECT_EQ(target.GetIndex(), 0);
    EXPECT_FALSE(target.IsRenderToScreen());
    EXPECT_TRUE(target.IsColorClearEnabled());
    EXPECT_TRUE(target.IsDepthClearEnabled());
    EXPECT_EQ(target.GetClearColor(), 0xFF000000u);
    EXPECT_EQ(target.GetDepthClearValue(), 1.0f);
    EXPECT_EQ(target.GetRenderableTexture(), nullptr);

    // Each clear that is switched on adds its part to the description, and with both off the
    // brackets disappear too.
    struct Case
    {
        bool color;
        bool depth;
        const char *expected;
    };
    const Case cases[] = {
        {true, true, "Render Target[2]: rt [clear color = (ff000000)depth value = (1.000000)]"},
        {true, false, "Render Target[2]: rt [clear color = (ff000000)]"},
        {false, true, "Render Target[2]: rt [depth value = (1.000000)]"},
        {false, false, "Render Target[2]: rt"},
    };
    LuRenderTarget named(u"rt", 2, 0xFF000000u, true, true, 1.0f, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        named.EnableColorClear(c.color);
        named.EnableDepthClear(c.depth);
        EXPECT_EQ(Text(named.GetDescription()), c.expected);
    }
    // The colour is written as eight lower-case hexadecimal digits, so 0x80FF0010 reads 80ff0010.
    named.SetClearColor(0x80FF0010u);
    named.EnableColorClear(true);
    EXPECT_EQ(Text(named.GetDescription()), "Render Target[2]: rt [clear color = (80ff0010)]");
}

// No texture is called nothing, so the target is invalid until it draws to the screen.
TEST_F(LuMediaTest, RenderTargetValidity)
{
    LuRenderTarget target(u"nothing", 0, 0xFF000000u, true, true, 1.0f, nullptr);
    ASSERT_TRUE(workspace->AddChild(&target));
    EXPECT_FALSE(target.IsNodeValid());
    target.SetRenderToScreen(true);
    EXPECT_TRUE(target.IsNodeValid()) << "the screen needs no texture";
    // RemoveChild detaches the target without deleting it, as it must for a local.
    workspace->RemoveChild(&target);
}

TEST_F(LuMediaTest, RenderTargetXML)
{
    // The clear colour reads the same from its signed and its unsigned decimal form.
    const char16_t *colors[] = {u"-16777216", u"4278190080"};
    // Both stand for 0xFF000000 in 32 bits: 4278190080 - 4294967296 = -16777216.
    for (const char16_t *color : colors) {
        SCOPED_TRACE(LuUtf16ToUtf8(color));
        Element e(host, u"LuRenderTarget");
        e.Set(u"NAME", u"rt");
        e.Set(u"COLOR_CLEAR", u"TRUE");
        e.Set(u"DEPTH_CLEAR", u"FALSE");
        e.Set(u"CLEAR_COLOR_VALUE", color);
        e.Set(u"DEPTH_CLEAR_VALUE", u"0.500000");
        // Index 3, the screen flag and handle 7 are set first so that the load has something to
        // reset; the element mentions none of them.
        LuRenderTarget target(3);
        target.SetRenderToScreen(true);
        target.SetHandle(7);
        ASSERT_TRUE(target.LoadXMLData(e.doc, e.path.GetBuffer(), u"Lumora 1.6"));
        EXPECT_EQ(target.GetClearColor(), 0xFF000000u);
        EXPECT_EQ(target.GetIndex(), 0) << "INDEX is optional";
        EXPECT_FALSE(target.IsRenderToScreen()) << "RENDER_TO_SCREEN is optional";
        EXPECT_EQ(target.GetHandle(), 0);
        EXPECT_TRUE(target.IsColorClearEnabled());
        EXPECT_FALSE(target.IsDepthClearEnabled());
        EXPECT_EQ(target.GetDepthClearValue(), 0.5f);
    }

    // Each required attribute missing fails the load.
    const char16_t *required[] = {u"COLOR_CLEAR", u"DEPTH_CLEAR", u"CLEAR_COLOR_VALUE",
                                  u"DEPTH_CLEAR_VALUE"};
    // Each round sets all the required attributes but one.
    for (const char16_t *missing : required) {
        SCOPED_TRACE(LuUtf16ToUtf8(missing));
        Element e(host, u"LuRenderTarget");
        e.Set(u"NAME", u"rt");
        // Comparing pointers is enough, as missing is itself an entry of this array.
        for (const char16_t *attribute : required)
            if (attribute != missing)
                e.Set(attribute, attribute == required[2] ? u"0" : u"TRUE");
        LuRenderTarget target;
        EXPECT_FALSE(target.LoadXMLData(e.doc, e.path.GetBuffer(), u"Lumora 1.6"));
    }

    Element e(host, u"LuRenderTarget");
    LuRenderTarget target(u"rt", 1, 0xFF000000u, true, false, 1.0f, nullptr);
    // Saving uses the signed form of the colour, one of the two that loading accepts.
    ASSERT_TRUE(target.SaveXMLData(e.doc, e.path.GetBuffer()));
    EXPECT_EQ(
        e.xml.Dump(e.doc),
        u"LUMORA(){LuRenderTarget(NAME=\"rt\",API=\"\",INDEX=\"1\",RENDER_TO_SCREEN=\"FALSE\","
        u"COLOR_CLEAR=\"TRUE\",DEPTH_CLEAR=\"FALSE\",CLEAR_COLOR_VALUE=\"-16777216\","
        u"DEPTH_CLEAR_VALUE=\"1.000000\")}");
}

TEST_F(LuMediaTest, RenderableTextureDefaultsAndDescription)
{
    LuRenderableTexture texture;
    EXPECT_EQ(texture.GetTypeChain(),
              u"LuNode.LuVariable.LuTextureVariable.Lu2DTextureVariable.LuRenderableTexture");
    EXPECT_EQ(texture.GetName(), u"baseMap");
    EXPECT_EQ(texture.GetWidth(), 512);
    EXPECT_EQ(texture.GetHeight(), 512);
    EXPECT_EQ(texture.GetFormat(), 21u);
    EXPECT_FALSE(texture.UseViewportDimensions());
    EXPECT_EQ(texture.GetWidthRatio(), 1.0f);
    EXPECT_EQ(texture.GetHeightRatio(), 1.0f);
    EXPECT_TRUE(texture.GenerateMipMaps());
    EXPECT_TRUE(texture.IsNodeValid());
    EXPECT_EQ(Text(texture.GetDescription()), "Renderable Texture\nFormat: A8R8G8B8\nDimensions: "
                                              "512 x 512\nMip Map Generation: Auto");

    // The viewport flag replaces the fixed size in the text, and a format without a known name
    // leaves its place empty.
    struct Case
    {
        unsigned int format;
        bool viewport;
        bool mips;
        const char *expected;
    };
    const Case cases[] = {
        {67, false, true,
         "Renderable Texture\nFormat: A2W10V10U10\nDimensions: 256 x 128\nMip Map Generation: "
         "Auto"},
        {63, true, false,
         "Renderable Texture\nFormat: Q8W8V8U8\nDimensions: Viewport Size\nMip Map Generation: "
         "None"},
        {12345, false, false,
         "Renderable Texture\nFormat: \nDimensions: 256 x 128\nMip Map Generation: None"},
    };
    // One texture serves all rows; its size stays 256 x 128, also while the viewport setting hides
    // it.
    LuRenderableTexture sized(u"rtt", 256, 128, 21, false, true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        sized.SetFormat(c.format);
        sized.SetUseViewportDimensions(c.viewport);
        sized.SetGenerateMipMaps(c.mips);
        EXPECT_EQ(Text(sized.GetDescription()), c.expected);
    }
}

// Adding the texture to a workspace sends the effect viewers one request that carries the texture,
// and a later general update does not send it again.
TEST_F(LuMediaTest, RenderableTextureAsksTheViewersOnce)
{
    LuRenderableTexture *texture = new LuRenderableTexture(u"rtt", 64, 64, 21, false, true);
    ASSERT_TRUE(workspace->AddChild(texture));
    std::vector<LuTestHost::BroadcastRecord> requests =
        host->BroadcastsOf(LU_MSG_READ_BACK_RENDERABLE_TEXTURE);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].type, LU_PLUGIN_TYPE_EFFECT_VIEWER);
    EXPECT_EQ(requests[0].param1, reinterpret_cast<intptr_t>(texture));
    EXPECT_EQ(requests[0].param2, 0);
    EXPECT_TRUE(texture->IsLoaded());
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_EQ(host->BroadcastsOf(LU_MSG_READ_BACK_RENDERABLE_TEXTURE).size(), 1u);
}

TEST_F(LuMediaTest, RenderableTextureXML)
{
    {
        // The block ends the life of this Element before the second one below is made.
        Element e(host, u"LuRenderableTexture");
        LuRenderableTexture texture(u"rtt", 256, 128, 67, true, false);
        texture.SetWidthRatio(0.5f);
        ASSERT_TRUE(texture.SaveXMLData(e.doc, e.path.GetBuffer()));
        // Apart from the height ratio, the defaults of this texture differ from all the values
        // checked below, so one that is not read would show.
        LuRenderableTexture read;
        ASSERT_TRUE(read.LoadXMLData(e.doc, e.path.GetBuffer(), u"Lumora 1.6"));
        EXPECT_EQ(read.GetName(), u"rtt");
        EXPECT_EQ(read.GetWidth(), 256);
        EXPECT_EQ(read.GetHeight(), 128);
        EXPECT_EQ(read.GetFormat(), 67u);
        EXPECT_TRUE(read.UseViewportDimensions());
        EXPECT_FALSE(read.GenerateMipMaps());
        EXPECT_EQ(read.GetWidthRatio(), 0.5f);
        EXPECT_EQ(read.GetHeightRatio(), 1.0f);
    }
    // Ratios are optional; GENERATE_MIPMAPS is not.
    Element e(host, u"LuRenderableTexture");
    e.Set(u"NAME", u"rtt");
    e.Set(u"WIDTH", u"32");
    e.Set(u"HEIGHT", u"16");
    e.Set(u"FORMAT", u"21");
    e.Set(u"USE_VIEWPORT_DIMENSIONS", u"FALSE");
    // The failed load gets a texture of its own, so nothing of it can reach the one loaded next.
    LuRenderableTexture incomplete;
    EXPECT_FALSE(incomplete.LoadXMLData(e.doc, e.path.GetBuffer(), u"Lumora 1.6"));
    e.Set(u"GENERATE_MIPMAPS", u"TRUE");
    LuRenderableTexture complete;
    // Set to 3 first, so that 1 afterwards shows that the load resets a ratio the element lacks.
    complete.SetWidthRatio(3.0f);
    ASSERT_TRUE(complete.LoadXMLData(e.doc, e.path.GetBuffer(), u"Lumora 1.6"));
    EXPECT_EQ(complete.GetWidthRatio(), 1.0f);
    EXPECT_EQ(complete.GetWidth(), 32);
}

// The name is the link: the target takes over the name of its texture, follows when the texture is
// renamed and loses the link when the texture is deleted.
TEST_F(LuMediaTest, RenderTargetsBindToRenderableTexturesByName)
{
    LuRenderableTexture *texture = new LuRenderableTexture(u"shadow", 64, 64, 21, false, true);
    ASSERT_TRUE(workspace->AddChild(texture));
    // Puts the target one level below the texture, so the search has to go beyond its own parent.
    TestContainer *pass = new TestContainer(u"LuTestContainer", u"Pass 0");
    ASSERT_TRUE(workspace->AddChild(pass));
    LuRenderTarget *target = new LuRenderTarget(0);
    ASSERT_TRUE(pass->AddChild(target));
    EXPECT_EQ(target->GetRenderableTexture(), nullptr);

    // Null is accepted and leaves the target without a texture.
    target->SetRenderableTexture(nullptr);
    EXPECT_EQ(target->GetRenderableTexture(), nullptr);
    target->SetRenderableTexture(texture);
    EXPECT_EQ(target->GetName(), u"shadow");
    EXPECT_EQ(target->GetRenderableTexture(), texture);
    EXPECT_TRUE(target->IsNodeValid());

    // Without this renaming of the target, its name would no longer match and the link would
    // break.
    texture->SetName(u"depth");
    EXPECT_EQ(target->GetName(), u"depth");
    EXPECT_EQ(target->GetRenderableTexture(), texture);

    // The node database is locked around the cloning.
    host->LockNodeDatabase();
    LuRenderTarget *copy = dynamic_cast<LuRenderTarget *>(target->Clone(true));
    host->UnlockNodeDatabase();
    ASSERT_NE(copy, nullptr);
    // The copy has the right name but no place in the workspace, so it has not been bound.
    EXPECT_EQ(copy->GetRenderableTexture(), nullptr) << "a copy binds again by name";
    EXPECT_EQ(copy->GetName(), u"depth");
    copy->InvalidateNodeID(true);
    delete copy;

    workspace->DeleteChild(texture);
    // The target must not keep a pointer to the deleted texture; as it does not draw to the screen
    // either, it becomes invalid.
    EXPECT_EQ(target->GetRenderableTexture(), nullptr);
    EXPECT_FALSE(target->IsNodeValid());
}
