// The viewer draws its overlay text with glyphs from the system's fonts, which Qt reads only
// with a GUI application: the tests make one on the offscreen platform (no display needed).
#include <QGuiApplication>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class LuPreviewQtEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "LuPreviewDx9Tests";
        static char *argv[] = {name, nullptr};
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
