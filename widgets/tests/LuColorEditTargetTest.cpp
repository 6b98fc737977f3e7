// What a colour picker edits: the caller's floats in place, or a packed 0xAARRGGBB colour that
// comes back unchanged when the user changed nothing.
#include "LuColorEditTarget.h"

#include "LuUtilSetResourceHandle.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(LuColorEditTargetTest, PacksAsAlphaRedGreenBlue)
{
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(0xFFFF0000u, LuColorEditTarget::Pack(red));
    const float mixed[4] = {0.0f, 0.5f, 1.0f, 0.0f};
    EXPECT_EQ(0x000080FFu, LuColorEditTarget::Pack(mixed));
    // Out of range and not a number: limited to a byte, NaN as 0.
    const float wild[4] = {2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1.5f};
    EXPECT_EQ(0xFFFF0000u, LuColorEditTarget::Pack(wild));

    float back[4] = {};
    LuColorEditTarget::Unpack(0x80402010u, back);
    EXPECT_FLOAT_EQ(0x40 / 255.0f, back[0]);
    EXPECT_FLOAT_EQ(0x20 / 255.0f, back[1]);
    EXPECT_FLOAT_EQ(0x10 / 255.0f, back[2]);
    EXPECT_FLOAT_EQ(0x80 / 255.0f, back[3]);
}

TEST(LuColorEditTargetTest, EveryPackedColourComesBackUnchanged)
{
    for (uint32_t byte = 0; byte < 256; ++byte) {
        const uint32_t packed = (byte << 24) | ((255 - byte) << 16) | (byte << 8) | (byte ^ 0x5A);
        float floats[4];
        LuColorEditTarget::Unpack(packed, floats);
        ASSERT_EQ(packed, LuColorEditTarget::Pack(floats)) << std::hex << packed;
    }
}

TEST(LuColorEditTargetTest, EditsTheCallersFloatsOrItsPackedColour)
{
    float caller[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    uint32_t packed = 0x11223344u;
    LuColorEditTarget target;
    // Floats win over a packed colour and are edited in place.
    target.Bind(caller, &packed);
    EXPECT_EQ(caller, target.GetFloats());
    EXPECT_EQ(nullptr, target.GetPacked());
    target.GetFloats()[0] = 1.0f;
    target.Commit();
    EXPECT_EQ(1.0f, caller[0]);
    EXPECT_EQ(0x11223344u, packed);

    // A packed colour is read into the own floats and written back on commit.
    target.Bind(nullptr, &packed);
    EXPECT_NE(caller, target.GetFloats());
    EXPECT_FLOAT_EQ(0x22 / 255.0f, target.GetFloats()[0]);
    target.Commit();
    EXPECT_EQ(0x11223344u, packed);
    target.GetFloats()[2] = 1.0f;
    target.Commit();
    EXPECT_EQ(0x112233FFu, packed);
    packed = 0xFF000000u;
    target.Reload();
    EXPECT_EQ(0.0f, target.GetFloats()[2]);
    EXPECT_EQ(1.0f, target.GetFloats()[3]);

    // With neither, the picker edits opaque black of its own.
    target.Bind(nullptr, nullptr);
    EXPECT_EQ(0.0f, target.GetFloats()[0]);
    EXPECT_EQ(1.0f, target.GetFloats()[3]);
    target.Commit();
}

TEST(LuUtilSetResourceHandleTest, NestedSwitchesRestoreTheirPredecessor)
{
    int first = 0;
    int second = 0;
    EXPECT_EQ(nullptr, LuUtilSetResourceHandle::GetCurrent());
    {
        LuUtilSetResourceHandle outer(&first);
        EXPECT_EQ(&first, LuUtilSetResourceHandle::GetCurrent());
        {
            LuUtilSetResourceHandle inner(&second);
            EXPECT_EQ(&second, LuUtilSetResourceHandle::GetCurrent());
        }
        EXPECT_EQ(&first, LuUtilSetResourceHandle::GetCurrent());
    }
    EXPECT_EQ(nullptr, LuUtilSetResourceHandle::GetCurrent());
}

} // namespace
