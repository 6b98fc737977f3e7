#include "LuDoubleBufferRegistry.h"
#include "LuGuiTestApp.h"
#include "LuSmartErase.h"
#include "LuSmartEraseRegistry.h"
#include "LuUtilities.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class LuSmartEraseGuiTest : public ::testing::Test
{
protected:
    void SetUp() override { LuInitializeUtilities(); }
    void TearDown() override { LuUninitializeUtilities(); }
};

} // namespace

TEST_F(LuSmartEraseGuiTest, RegistrationsAndQueries)
{
    QWidget top;
    QWidget *panel = new QWidget(&top);
    QWidget *button = new QWidget(panel);
    QWidget *other = new QWidget(&top);
    const QColor face(212, 208, 200);

    LuAddSmartEraseExcludeWindow(panel, false);
    EXPECT_TRUE(LuIsSmartEraseExcludeWindow(panel));
    LuAddSmartEraseWindow(panel, face, true);
    // Registering takes the window out of the exclude list.
    EXPECT_FALSE(LuIsSmartEraseExcludeWindow(panel));
    EXPECT_TRUE(LuIsSmartEraseWindow(panel));
    EXPECT_FALSE(LuIsSmartEraseWindow(button));

    // A second registration replaces colour and flag instead of adding a record.
    LuAddSmartEraseWindow(panel, Qt::red, false);
    QColor color;
    bool erase = true;
    ASSERT_TRUE(LuSmartEraseRegistry::Instance().GetWindow(panel, color, erase));
    EXPECT_EQ(color, QColor(Qt::red));
    EXPECT_FALSE(erase);
    EXPECT_EQ(LuSmartEraseRegistry::Instance().WindowCount(), 1);

    // Include and exclude records cover descendants only with children.
    struct Case
    {
        bool withChildren;
        bool coversButton;
    };
    for (const Case &c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.withChildren);
        LuAddSmartEraseIncludeWindow(panel, c.withChildren);
        EXPECT_TRUE(LuIsSmartEraseIncludeWindow(panel));
        EXPECT_EQ(LuIsSmartEraseIncludeWindow(button), c.coversButton);
        EXPECT_FALSE(LuIsSmartEraseIncludeWindow(other));
        EXPECT_EQ(LuSmartEraseRegistry::Instance().CoveredCount(true), 1);
    }
    // Removing the button's cover removes the ancestor's record that covers it.
    LuRemoveSmartEraseIncludeWindow(button);
    EXPECT_FALSE(LuIsSmartEraseIncludeWindow(panel));

    // Removing a window removes its descendants' registrations too.
    LuAddSmartEraseWindow(button, face, true);
    LuAddSmartEraseWindow(other, face, true);
    LuRemoveSmartEraseWindow(&top);
    EXPECT_EQ(LuSmartEraseRegistry::Instance().WindowCount(), 0);

    // A destroyed window loses every registration.
    LuAddSmartEraseWindow(button, face, true);
    LuAddSmartEraseExcludeWindow(other, true);
    delete button;
    delete other;
    EXPECT_EQ(LuSmartEraseRegistry::Instance().WindowCount(), 0);
    EXPECT_EQ(LuSmartEraseRegistry::Instance().CoveredCount(false), 0);

    // After shut-down nothing is kept or answered.
    LuUninitializeUtilities();
    LuAddSmartEraseWindow(panel, face, true);
    EXPECT_FALSE(LuIsSmartEraseWindow(panel));
    LuInitializeUtilities();
    EXPECT_FALSE(LuIsSmartEraseWindow(panel));
}

TEST_F(LuSmartEraseGuiTest, DoubleBufferingHasNoLimitAndFollowsNewChildren)
{
    LuDoubleBufferRegistry &registry = LuDoubleBufferRegistry::Instance();
    registry.Clear();
    QWidget top;
    top.resize(200, 100);
    QWidget *holder = new QWidget(&top);
    for (int i = 0; i < 1500; ++i)
        new QWidget(holder);
    LuDoubleBufferWindow(&top);
    EXPECT_EQ(registry.Count(), 1502);
    LuDoubleBufferWindow(&top); // once each
    EXPECT_EQ(registry.Count(), 1502);

    // A child made later joins at the window's next resize.
    QWidget *late = new QWidget(&top);
    EXPECT_FALSE(registry.Contains(late));
    top.resize(220, 110);
    QResizeEvent resize(QSize(220, 110), QSize(200, 100));
    QCoreApplication::sendEvent(&top, &resize);
    EXPECT_TRUE(registry.Contains(late));

    delete holder;
    EXPECT_EQ(registry.Count(), 2);
    LuUtilitiesCleanUp();
    EXPECT_EQ(registry.Count(), 0);
}

TEST_F(LuSmartEraseGuiTest, DoubleBufferedPaintShowsOnlyTheWindowsOwnPicture)
{
    // A window that paints itself green: after the double-buffered paint not one pixel of the
    // picture is anything else (no debug colour over its edges).
    class Green : public QWidget
    {
    protected:
        void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::green); }
    };
    Green window;
    window.resize(120, 80);
    window.move(50, 300);
    LuDoubleBufferWindow(&window);
    window.show();
    QCoreApplication::processEvents();
    LuDoubleBufferPaint(&window);
    LuDoubleBufferPaint(nullptr);
    QImage image = LuGrabFromScreen(&window);
    ASSERT_EQ(image.size(), QSize(120, 80));
    int others = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::green))
                ++others;
        }
    }
    EXPECT_EQ(others, 0);
    LuSaveScreenshot(image, QStringLiteral("double_buffer_window"));
}
