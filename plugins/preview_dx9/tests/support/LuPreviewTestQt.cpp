// The viewer draws its overlay text with glyphs from the system's fonts, which Qt reads only
// with a GUI application: the tests make one on the offscreen platform (no display needed).
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

class LuPreviewQtEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        // The platform is named on the command line, not in the environment: a program that a
        // test starts must not inherit it.
        static int argc = 3;
        static char name[] = "LuPreviewDx9Tests";
        static char option[] = "-platform";
        static char platform[] = "offscreen";
        static char *argv[] = {name, option, platform, nullptr};
        application = new QGuiApplication(argc, argv);
    }
    void TearDown() override
    {
        delete application;
        application = nullptr;
    }

private:
    QGuiApplication *application = nullptr;
};

const ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new LuPreviewQtEnvironment);

} // namespace
