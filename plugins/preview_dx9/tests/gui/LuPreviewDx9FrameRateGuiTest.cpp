// The frame rate a shader reads through the "FPS" variable while the statistics are hidden: the
// textured example's pixel shader made to read a packed time vector first and the frame rate
// after it, its cube red once the rate is above 0.
#include "LuPreviewDx9ProgramTest.h"
#include "LuProgramDriver.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

void Replace(std::string &text, const std::string &from, const std::string &to)
{
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The Direct3D effect gets a Time0_X_Packed vector and an FPS float; its pixel shader reads the
// vector first (register c0), the rate second, and paints the rate (saturated) in red.
void ReadTheRateInTheShader(const std::filesystem::path &folder)
{
    const std::filesystem::path file = folder / "Examples" / "Textured.luw";
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string ambient = "<LuColorVariable NAME=\"ambientColor\"";
    Replace(text, ambient,
            "<LuVectorVariable NAME=\"packedTime\" API=\"\" ARTIST_EDITABLE=\"FALSE\" "
            "VARIABLE_SEMANTIC=\"Time0_X_Packed\" VALUE_0=\"0.000000\" VALUE_1=\"0.000000\" "
            "VALUE_2=\"0.000000\" VALUE_3=\"0.000000\" MIN=\"-1000.000000\" MAX=\"1000.000000\" "
            "CLAMP=\"FALSE\" NORMALIZE=\"FALSE\"/>\n    "
            "<LuFloatVariable NAME=\"rate\" API=\"\" ARTIST_EDITABLE=\"FALSE\" "
            "VARIABLE_SEMANTIC=\"FPS\" VALUE=\"0.000000\" MIN=\"0.000000\" MAX=\"10000.000000\" "
            "CLAMP=\"FALSE\"/>\n    " +
                ambient);
    Replace(text, "sampler2D baseMap : register(s0);",
            "float4 packedTime : register(c0);\nfloat rate : register(c1);\n"
            "sampler2D baseMap : register(s0);");
    Replace(text, "return float4(base.rgb * (ambientColor.rgb + diffuse), base.a);",
            "return float4(saturate(rate), 0.0, saturate(packedTime.x) * 0.001, 1.0);");
    std::ofstream(file, std::ios::binary) << text;
}

TEST(LuPreviewDx9FrameRateGuiTest, TheRateReachesAShaderThatReadsTimeFirst)
{
    LuProgramOptions options;
    options.workspace = "Textured.luw";
    options.prepare = ReadTheRateInTheShader;
    LuProgramDriver p(options);
    ASSERT_TRUE(p.Start()) << p.Error();
    ASSERT_TRUE(p.WaitFor([&] { return LuPreviewOpen(p); }));
    ASSERT_TRUE(p.WaitFor([&] {
        return p.OutputText().find("Pixel Shader/ ...success") != std::string::npos;
    })) << p.OutputText();
    // The statistics stay hidden: only the variable asks for the rate. It is measured over a
    // second, so the cube turns red soon after.
    QImage picture;
    EXPECT_TRUE(p.WaitFor([&] {
        picture = p.Grab(kLuPreviewView);
        const QRgb centre = picture.pixel(picture.rect().center());
        return qRed(centre) > 200 && qGreen(centre) < 30;
    })) << "the centre is #"
        << std::hex << picture.pixel(picture.rect().center()) << ": the shader's FPS stayed 0";
    p.Screenshot("LuPreviewDx9_frame_rate_in_shader", kLuPreviewView);
    EXPECT_EQ("", p.Close());
}

} // namespace
