/*
 * Checks how render, sampler and texture states are saved, loaded, described and held in a render
 * state block. A test state manager supplies the value type and value text for an API, a kind of
 * state and an identifier, and the states consult it when writing their values. The storage tests
 * start from an initialised document and then either save a state or write an element by hand
 * before loading it. The block tests put states under an effect and a pass, because descriptions
 * and acceptance depend on the API found there.
 */
#include "LuEffectTestNodes.h"
#include "LuTestXMLManager.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Gives the 32 bits of a float as they are stored in a state, so 1.5f becomes 0x3FC00000. The
// bytes are copied because reading the float through an integer pointer would break the aliasing
// rules.
uint32_t Bits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// A state whose API the test sets.
struct ApiState : LuState
{
    ApiState(uint32_t id, uint32_t bits, const LuWChar *usageText, const LuWChar *apiText)
        : LuState(id, bits, usageText)
    {
        SetAPI(apiText, false);
    }
};

// These select the table within the state manager's keys, as in {API, table, identifier}. The same
// identifier can thus have a different type in each table.
const int kSampler = 0;
const int kTexture = 1;
const int kRender = 2;

} // namespace

class LuStateTest : public LuEffectTest
{
protected:
    void SetUp() override
    {
        LuEffectTest::SetUp();
        host->xmlManager = &xml;
        doc = xml.CreateDocument();
        ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", nullptr));
        // Direct3D render state 9 and sampler state 4 hold floats; the OpenGL render state 9
        // is an integer.
        states.types[{u"D3D", kRender, 9}] = LU_STATE_VALUE_FLOAT;
        states.types[{u"D3D", kSampler, 4}] = LU_STATE_VALUE_FLOAT;
        states.types[{u"OpenGL", kRender, 9}] = LU_STATE_VALUE_INT;
        // Text keys also include the value. Only value 1 of state 7 has a text, so another value
        // of that state has nothing to show.
        states.texts[{u"D3D", kRender, 7, 1}] = u"D3DZB_TRUE";
    }
    void TearDown() override
    {
        // The host points at a member of this fixture, so the pointer is cleared before the base
        // class takes its part down.
        host->xmlManager = nullptr;
        LuEffectTest::TearDown();
    }

    // A state element as a file holds it.
    std::u16string Element(const std::vector<std::pair<std::u16string, std::u16string>> &attrs)
    {
        LuString<LuWChar> path;
        EXPECT_TRUE(xml.AddElement(doc, u"/LUMORA", u"LuState", &path));
        for (const auto &attr : attrs)
            EXPECT_TRUE(
                xml.AddAttribute(doc, path.GetBuffer(), attr.first.c_str(), attr.second.c_str()));
        return path.GetBuffer();
    }

    LuTestXMLManager xml;
    LuXMLDocHandle doc = 0;
    LuTestStateManager states;
};

TEST_F(LuStateTest, ValuesAreWrittenInTheFormatOfTheirOwnTable)
{
    // The type of a value is looked up by API, usage and identifier together: identifier 9 is
    // written as "1.500000" for Direct3D but as "3" for OpenGL. The usage is matched without
    // regard to case, an empty API uses the Direct3D table, and an unknown usage falls back to an
    // integer.
    struct Case
    {
        const char *what;
        const char16_t *api;
        const char16_t *usage;
        uint32_t id;
        // Always the raw bits, even for a float state. Integers are written as signed decimals, so
        // 0xFFFFFFFF is stored as "-1" and must read back to the same bits.
        uint32_t value;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"Direct3D float render state", u"D3D", u"RENDER_STATE", 9, Bits(1.5f), "1.500000"},
        {"float sampler state, usage in other case", u"D3D", u"sampler_state", 4, Bits(-0.25f),
         "-0.250000"},
        {"OpenGL integer state with a Direct3D float id", u"OpenGL", u"RENDER_STATE", 9, 3, "3"},
        {"32-bit value with the top bit set", u"D3D", u"RENDER_STATE", 7, 0xFFFFFFFFu, "-1"},
        {"state without an API reads the Direct3D table", u"", u"RENDER_STATE", 9, Bits(2.0f),
         "2.000000"},
        {"unknown usage", u"D3D", u"OTHER", 9, 12, "12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ApiState state(c.id, c.value, c.usage, c.api);
        state.SetName(u"S");
        ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", nullptr));
        ASSERT_TRUE(state.SaveXMLNode(doc, u"/LUMORA"));
        LuString<LuWChar> written;
        ASSERT_TRUE(xml.GetAttribute(doc, u"/LUMORA/LuState", u"VALUE", &written));
        EXPECT_EQ(LuTestText(written), c.written);

        LuState loaded;
        ASSERT_TRUE(loaded.LoadXMLNode(doc, u"/LUMORA/LuState", u"Lumora 1.6"));
        EXPECT_EQ(loaded.GetValue(), c.value);
        EXPECT_EQ(loaded.GetStateType(), c.id);
        // The usage comes back in the spelling it was saved with; ignoring case when looking up
        // the table does not change the stored text.
        EXPECT_EQ(LuTestText(loaded.GetUsage()), LuTestText(std::u16string(c.usage)));
    }
}

TEST_F(LuStateTest, ValuesWrittenInEitherTablesFormatReadBack)
{
    // A file may have been written with the format the Direct3D table gives the identifier
    // while the state's own table gives another: "%f" text always has a point, "%d" text never
    // has one, so each reads back to the bits it was written from.
    states.types[{u"OpenGL", kRender, 20}] = LU_STATE_VALUE_FLOAT;
    // The text decides how it is read, not the type in the table. "1069547520" has no point and is
    // taken as the bits 0x3FC00000, which are 1.5f. "1.500000" has one and gives the same bits
    // even for an integer state. Negative text wraps: -1098907648 is 0xBE800000, the bits of
    // -0.25f.
    struct Case
    {
        const char *what;
        const char16_t *api;
        const char16_t *id;
        const char16_t *value;
        uint32_t expected;
    };
    const std::vector<Case> cases = {
        {"float state written as its raw bits", u"OpenGL", u"20", u"1069547520", Bits(1.5f)},
        {"negative raw bits", u"OpenGL", u"20", u"-1098907648", Bits(-0.25f)},
        {"raw bits of zero", u"OpenGL", u"20", u"0", 0},
        {"float state written as a float", u"OpenGL", u"20", u"1.500000", Bits(1.5f)},
        {"integer state written as a float", u"OpenGL", u"9", u"1.500000", Bits(1.5f)},
        {"integer state written as an integer", u"OpenGL", u"9", u"3", 3},
        {"Direct3D float state written as a float", u"D3D", u"9", u"2.000000", Bits(2.0f)},
        {"Direct3D float state written as its raw bits", u"D3D", u"9", u"1073741824", Bits(2.0f)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", nullptr));
        std::u16string path = Element({{u"NAME", u"S"},
                                       {u"API", c.api},
                                       {u"STATE", c.id},
                                       {u"VALUE", c.value},
                                       {u"USAGE", u"RENDER_STATE"}});
        LuState state;
        ASSERT_TRUE(state.LoadXMLNode(doc, path.c_str(), u"Lumora 1.6"));
        EXPECT_EQ(state.GetValue(), c.expected);
    }
}

TEST_F(LuStateTest, TextureStatesSixteenAndSeventeenStoredAsZeroLoadAsOne)
{
    // Zero becomes one only when the usage is a texture state, in either case, and the identifier
    // is 16 or 17. The other rows change one condition at a time: identifier 18, a render state
    // and the nonzero values all load unchanged.
    struct Case
    {
        const char16_t *usage;
        const char16_t *id;
        const char16_t *value;
        uint32_t expected;
    };
    const std::vector<Case> cases = {
        {u"texture_state", u"16", u"0", 1}, {u"TEXTURE_STATE", u"17", u"0", 1},
        {u"TEXTURE_STATE", u"18", u"0", 0}, {u"TEXTURE_STATE", u"16", u"5", 5},
        {u"RENDER_STATE", u"16", u"0", 0},  {u"TEXTURE_STATE", u"16", u"-1", 0xFFFFFFFFu},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.usage) + u" " + c.id + u"=" + c.value));
        ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", nullptr));
        std::u16string path = Element({{u"NAME", u"S"},
                                       {u"API", u"D3D"},
                                       {u"STATE", c.id},
                                       {u"VALUE", c.value},
                                       {u"USAGE", c.usage}});
        LuState state;
        ASSERT_TRUE(state.LoadXMLNode(doc, path.c_str(), u"Lumora 1.6"));
        EXPECT_EQ(state.GetValue(), c.expected);
    }
}

TEST_F(LuStateTest, MissingAttributesFailTheLoad)
{
    // Each round removes one of these from an otherwise complete element, so the failed load can
    // be traced to that attribute.
    const std::vector<std::u16string> required = {u"STATE", u"VALUE", u"USAGE"};
    for (const std::u16string &missing : required) {
        SCOPED_TRACE(LuTestText(missing));
        ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", nullptr));
        std::vector<std::pair<std::u16string, std::u16string>> attrs = {
            {u"NAME", u"S"}, {u"STATE", u"7"}, {u"VALUE", u"1"}, {u"USAGE", u"RENDER_STATE"}};
        for (auto it = attrs.begin(); it != attrs.end(); ++it)
            if (it->first == missing) {
                attrs.erase(it);
                // Erasing makes the iterator invalid, so the loop has to end here before it is
                // advanced.
                break;
            }
        std::u16string path = Element(attrs);
        LuState state;
        EXPECT_FALSE(state.LoadXMLNode(doc, path.c_str(), u"Lumora 1.6"));
    }
}

TEST_F(LuStateTest, Descriptions)
{
    // Without a block above it the state prints its value as a number, although a text for value 1
    // of state 7 is registered.
    LuState loose(7, 1, u"RENDER_STATE");
    loose.SetName(u"ZENABLE");
    EXPECT_EQ(LuTestText(std::u16string(loose.GetDescription())), "State: ZENABLE, Value : 1");

    LuDirectXEffect effect(u"E");
    LuPass *pass = new LuPass(u"P", 0);
    ASSERT_TRUE(effect.AddPass(pass));
    LuRenderStateBlock *block = new LuRenderStateBlock;
    ASSERT_TRUE(pass->AddRenderStateBlock(block));
    LuState *known = new LuState(7, 1, u"RENDER_STATE");
    known->SetName(u"ZENABLE");
    // Has the same identifier as the state before it, so it is added below with AddChild;
    // AddRenderState would replace that state. Value 2 has no text, which leaves the description
    // empty after the colon.
    LuState *unknownValue = new LuState(7, 2, u"RENDER_STATE");
    unknownValue->SetName(u"Other");
    LuState *texture = new LuState(3, 4, u"TEXTURE_STATE");
    texture->SetName(u"ColorArg");
    ASSERT_TRUE(block->AddRenderState(known));
    ASSERT_TRUE(block->AddChild(unknownValue));
    ASSERT_TRUE(block->AddChild(texture));
    EXPECT_EQ(LuTestText(std::u16string(known->GetDescription())),
              "State: ZENABLE, Value : D3DZB_TRUE");
    EXPECT_EQ(LuTestText(std::u16string(unknownValue->GetDescription())), "State: Other, Value : ");
    // The block's description covers all three children, the texture state included, while the
    // iteration below passes over only the two render states.
    EXPECT_EQ(LuTestText(std::u16string(block->GetDescription())),
              "Render State Block\nState: ZENABLE, Value : D3DZB_TRUE\nState: Other, Value : "
              "\nState: ColorArg, Value : ");
    // The texture state is a child but no render state of the block.
    int listed = 0;
    for (LuRenderStateBlock::state_iterator it = block->BeginRenderStates();
         it != block->EndRenderStates(); ++it)
        ++listed;
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(LuTestText(known->GetAPI()), "D3D");
    EXPECT_EQ(LuTestText(block->GetAPI()), "D3D");
}

TEST_F(LuStateTest, AddRenderStateReplacesTheSameIdentifier)
{
    LuDirectXEffect effect(u"E");
    LuPass *pass = new LuPass(u"P", 0);
    ASSERT_TRUE(effect.AddPass(pass));
    // The pass owns the block once it is added; the reference is only a shorter way to reach it.
    LuRenderStateBlock &block = *new LuRenderStateBlock;
    ASSERT_TRUE(pass->AddRenderStateBlock(&block));
    EXPECT_EQ(LuTestText(block.GetName()), "Render State");
    // A state with another usage is refused and stays with the caller, hence the smart pointer.
    std::unique_ptr<LuState> sampler(new LuState(4, 0, u"SAMPLER_STATE"));
    EXPECT_FALSE(block.AddRenderState(sampler.get()));
    EXPECT_FALSE(block.AddRenderState(nullptr));

    LuState *first = new LuState(7, 1, u"RENDER_STATE");
    ASSERT_TRUE(block.AddRenderState(first));
    // The identifier alone decides the replacement, since the values differ (1 and 0). Afterwards
    // first is no longer in the block and must not be used.
    LuState *second = new LuState(7, 0, u"RENDER_STATE");
    ASSERT_TRUE(block.AddRenderState(second));
    EXPECT_EQ(block.FindRenderState(7), second);
    EXPECT_EQ(block.GetNumChildren(), 1);

    // Refused (an OpenGL state under a Direct3D block): the current state stays.
    std::unique_ptr<LuState> foreign(new ApiState(7, 5, u"RENDER_STATE", u"OpenGL"));
    EXPECT_FALSE(block.AddRenderState(foreign.get()));
    EXPECT_EQ(block.FindRenderState(7), second);
    // Being found in the block is not enough: the refused add must not have taken the current
    // state out of the node database either.
    EXPECT_TRUE(host->IsRegistered(second));

    block.DeleteRenderState(7);
    EXPECT_EQ(block.FindRenderState(7), nullptr);
    EXPECT_EQ(block.GetNumChildren(), 0);
}

TEST_F(LuStateTest, DeletingAnOlderStateManagerKeepsTheNewerRegistered)
{
    // A manager registers itself when constructed, and the latest one wins. Destroying one clears
    // the registration only if it is the current one. There is no return to an earlier manager:
    // after newer is gone the result is null, although states still exists.
    EXPECT_EQ(LuGetStateManager(), &states);
    std::unique_ptr<LuTestStateManager> older(new LuTestStateManager);
    std::unique_ptr<LuTestStateManager> newer(new LuTestStateManager);
    EXPECT_EQ(LuGetStateManager(), newer.get());
    older.reset();
    EXPECT_EQ(LuGetStateManager(), newer.get());
    newer.reset();
    EXPECT_EQ(LuGetStateManager(), nullptr);
}
