// A view as the viewer has one: a widget target owning its device, drawing an HLSL-shaded quad
// in paintGL with a QPainter overlay on top, beside a hidden device on an EGL surfaceless
// context in the same process. The view moves from one top-level window to another; the picture
// is checked before and after, and screenshots go to the screenshots folder.
#include "LuDx9WidgetTarget.h"

#include "LuDx9.h"
#include "LuDx9Buffer.h"
#include "LuDx9Device.h"
#include "LuDx9EglTarget.h"
#include "LuDx9HlslCompiler.h"
#include "LuDx9QtProcess.h"
#include "LuDx9ShaderObjects.h"
#include "LuDx9VertexDeclaration.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kHlsl[] = R"(
float4x4 Transform;
float4 Tint;

struct VS_OUTPUT
{
    float4 Position : POSITION;
    float4 Color : COLOR0;
};

VS_OUTPUT VertexMain(float4 pos : POSITION, float4 color : COLOR0)
{
    VS_OUTPUT o;
    o.Position = mul(pos, Transform);
    o.Color = color;
    return o;
}

float4 PixelMain(float4 color : COLOR0) : COLOR0
{
    return color * Tint;
}
)";

struct ColorVertex
{
    float x, y, z;
    uint32_t color;
};

constexpr QRgb kClearColor = 0xFF203040;
// Left edge red, right edge blue (Tint halves green, which is 0 anyway).
constexpr uint32_t kLeftColor = 0xFFFF0000;
constexpr uint32_t kRightColor = 0xFF0000FF;
constexpr QRgb kOverlayColor = 0xFFFFFF00;

bool Near(QRgb a, QRgb b, int tolerance = 3)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The view: its device draws a quad over the middle of the widget, shaded from red on the left
// to blue on the right; a QPainter draws a yellow bar with a caption over the top left.
class ShadedQuadView final : public LuDx9WidgetTarget
{
public:
    explicit ShadedQuadView(QWidget *parent = nullptr)
        : LuDx9WidgetTarget(parent)
    {}
    ~ShadedQuadView() override
    {
        // The device's objects are deleted in its context, which must still exist.
        if (isValid()) {
            makeCurrent();
        }
        ReleaseDefaultPool();
        for (LuDx9Unknown *object : std::initializer_list<LuDx9Unknown *>{
                 m_vertices, m_declaration, m_vertexShader, m_pixelShader, m_device, m_d3d}) {
            if (object) {
                object->Release();
            }
        }
    }

    std::string m_error;
    int m_frames = 0;
    int m_resets = 0;
    int m_initializations = 0;
    // A device of the process that is not the view's: used during each frame, so the view's
    // device finds another context current.
    LuDx9Device *m_hidden = nullptr;

protected:
    void initializeGL() override
    {
        ++m_initializations;
        if (m_device) {
            return; // a new context: the next frame resets the device
        }
        m_d3d = LuDx9Create(LU_D3D_SDK_VERSION);
        LuD3DPresentParameters parameters = Parameters();
        if (!m_d3d ||
            m_d3d->CreateDevice(0, LU_D3DDEVTYPE_HAL, this, LU_D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                &parameters, &m_device) != LU_D3D_OK) {
            m_error = "no device";
            return;
        }
        if (!CreateObjects()) {
            m_error = "the device's objects cannot be made";
        }
    }

    void paintGL() override
    {
        if (!m_device || !m_error.empty()) {
            return;
        }
        if (m_hidden) {
            // The hidden device draws too, making its own context current.
            m_hidden->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        }
        LuHResult level = m_device->TestCooperativeLevel();
        int width = 0, height = 0;
        GetSize(width, height);
        const bool resized = width != m_backBufferWidth || height != m_backBufferHeight;
        // A new size is taken with a reset, as the viewer does once a resize is over.
        if (level == LU_D3DERR_DEVICENOTRESET || (level == LU_D3D_OK && resized)) {
            ++m_resets;
            ReleaseDefaultPool();
            LuD3DPresentParameters parameters = Parameters();
            if (m_device->Reset(&parameters) != LU_D3D_OK) {
                m_error = "Reset failed";
                return;
            }
            level = m_device->TestCooperativeLevel();
        }
        if (level != LU_D3D_OK) {
            m_error = "the device is lost";
            return;
        }
        if (!DrawFrame()) {
            return;
        }
        ++m_frames;
    }

    void PaintOverFrame(QPainter &painter) override
    {
        painter.fillRect(QRect(0, 0, 120, 24), QColor::fromRgb(kOverlayColor));
        painter.setPen(Qt::black);
        painter.drawText(QRect(4, 0, 116, 24), Qt::AlignVCenter, QStringLiteral("overlay"));
    }

private:
    LuD3DPresentParameters Parameters()
    {
        GetSize(m_backBufferWidth, m_backBufferHeight);
        LuD3DPresentParameters parameters = {};
        parameters.BackBufferFormat = LU_D3DFMT_X8R8G8B8;
        parameters.Windowed = 1;
        parameters.SwapEffect = LU_D3DSWAPEFFECT_DISCARD;
        parameters.EnableAutoDepthStencil = 1;
        parameters.AutoDepthStencilFormat = LU_D3DFMT_D24S8;
        parameters.PresentationInterval = LU_D3DPRESENT_INTERVAL_IMMEDIATE;
        return parameters; // width and height 0: the widget's size
    }

    bool CreateObjects()
    {
        std::vector<uint8_t> vertexCode, pixelCode;
        std::string messages;
        if (!LuDx9CompileShader(kHlsl, 0, nullptr, "VertexMain", "vs_2_0", 0, &vertexCode,
                                &messages, &m_vertexTable) ||
            !LuDx9CompileShader(kHlsl, 0, nullptr, "PixelMain", "ps_2_0", 0, &pixelCode, &messages,
                                &m_pixelTable) ||
            m_device->CreateVertexShader(reinterpret_cast<const uint32_t *>(vertexCode.data()),
                                         &m_vertexShader) != LU_D3D_OK ||
            m_device->CreatePixelShader(reinterpret_cast<const uint32_t *>(pixelCode.data()),
                                        &m_pixelShader) != LU_D3D_OK) {
            m_error = "shaders: " + messages;
            return false;
        }
        const ColorVertex quad[4] = {{-0.5f, 0.5f, 0.5f, kLeftColor},
                                     {0.5f, 0.5f, 0.5f, kRightColor},
                                     {-0.5f, -0.5f, 0.5f, kLeftColor},
                                     {0.5f, -0.5f, 0.5f, kRightColor}};
        void *bytes = nullptr;
        if (m_device->CreateVertexBuffer(sizeof(quad), LU_D3DUSAGE_WRITEONLY, 0, LU_D3DPOOL_MANAGED,
                                         &m_vertices) != LU_D3D_OK ||
            m_vertices->Lock(0, 0, &bytes, 0) != LU_D3D_OK) {
            return false;
        }
        std::memcpy(bytes, quad, sizeof(quad));
        const LuD3DVertexElement9 elements[] = {
            {0, 0, LU_D3DDECLTYPE_FLOAT3, 0, LU_D3DDECLUSAGE_POSITION, 0},
            {0, 12, LU_D3DDECLTYPE_D3DCOLOR, 0, LU_D3DDECLUSAGE_COLOR, 0},
            LU_D3DDECL_END};
        return m_vertices->Unlock() == LU_D3D_OK &&
               m_device->CreateVertexDeclaration(elements, &m_declaration) == LU_D3D_OK;
    }

    void ReleaseDefaultPool()
    {
        // Nothing of the default pool here; the view's bindings go before a reset.
        if (m_device) {
            m_device->SetStreamSource(0, nullptr, 0, 0);
            m_device->SetVertexShader(nullptr);
            m_device->SetPixelShader(nullptr);
            m_device->SetVertexDeclaration(nullptr);
        }
    }

    bool DrawFrame()
    {
        const QRgb clear = kClearColor;
        LuDx9DeviceConstantSink vertexSink(m_device, false), pixelSink(m_device, true);
        const float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float tint[4] = {1.0f, 0.5f, 1.0f, 1.0f};
        const bool drawn =
            m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET | LU_D3DCLEAR_ZBUFFER, clear, 1.0f, 0) ==
                LU_D3D_OK &&
            m_device->BeginScene() == LU_D3D_OK &&
            m_device->SetVertexDeclaration(m_declaration) == LU_D3D_OK &&
            m_device->SetStreamSource(0, m_vertices, 0, sizeof(ColorVertex)) == LU_D3D_OK &&
            m_device->SetVertexShader(m_vertexShader) == LU_D3D_OK &&
            m_device->SetPixelShader(m_pixelShader) == LU_D3D_OK &&
            m_vertexTable->SetMatrix(
                &vertexSink, m_vertexTable->GetConstantByName(nullptr, "Transform"), transform) &&
            m_pixelTable->SetVector(&pixelSink, m_pixelTable->GetConstantByName(nullptr, "Tint"),
                                    tint) &&
            m_device->DrawPrimitive(LU_D3DPT_TRIANGLESTRIP, 0, 2) == LU_D3D_OK &&
            m_device->EndScene() == LU_D3D_OK &&
            m_device->Present(nullptr, nullptr, nullptr, nullptr) == LU_D3D_OK;
        if (!drawn) {
            m_error = "a call of the frame failed";
        }
        return drawn;
    }

    int m_backBufferWidth = 0;
    int m_backBufferHeight = 0;
    LuDx9 *m_d3d = nullptr;
    LuDx9Device *m_device = nullptr;
    LuDx9VertexBuffer *m_vertices = nullptr;
    LuDx9VertexDeclaration *m_declaration = nullptr;
    LuDx9VertexShader *m_vertexShader = nullptr;
    LuDx9PixelShader *m_pixelShader = nullptr;
    std::unique_ptr<LuDx9ConstantTable> m_vertexTable;
    std::unique_ptr<LuDx9ConstantTable> m_pixelTable;
};

class LuDx9WidgetTargetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LuDx9PrepareQtProcess());
        static int argc = 1;
        static char name[] = "LuDx9QtGuiTests";
        static char *argv[] = {name, nullptr};
        s_application = new QApplication(argc, argv);
        // Prepared once, before QApplication: too late now.
        EXPECT_FALSE(LuDx9PrepareQtProcess());
    }
    static void TearDownTestSuite()
    {
        delete s_application;
        s_application = nullptr;
    }

    // Lets Qt show and paint until the view has drawn frames more frames than now.
    static bool WaitForFrames(ShadedQuadView &view, int frames)
    {
        const int target = view.m_frames + frames;
        view.update();
        QElapsedTimer timer;
        timer.start();
        while (view.m_frames < target && timer.elapsed() < 5000 && view.m_error.empty()) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return view.m_frames >= target;
    }

    // What the X server shows of the window, saved to the screenshots folder.
    static QImage Screenshot(QWidget &window, const char *name)
    {
        // Let the composed frame reach the server.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 200) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
        const QString folder = QStringLiteral(LU_SCREENSHOT_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(shown.save(folder + QLatin1Char('/') + QLatin1String(name)));
        return shown;
    }

    // The view's picture: the quad shaded left to right over the middle, the overlay over the
    // top left, the clear colour around.
    static void ExpectPicture(const QImage &image)
    {
        ASSERT_FALSE(image.isNull());
        const int w = image.width(), h = image.height();
        const struct
        {
            const char *where;
            int x, y;
            QRgb color;
            int tolerance;
        } kSamples[] = {
            {"quad, left edge", w / 4 + 3, h / 2, 0xFFFF0000, 12},
            {"quad, right edge", 3 * w / 4 - 3, h / 2, 0xFF0000FF, 12},
            {"quad, middle", w / 2, h / 2, 0xFF800080, 12},
            {"clear colour", w - 5, h - 5, kClearColor, 3},
            {"clear colour above the quad", w / 2, h / 8 + 20, kClearColor, 3},
            {"overlay", 100, 12, kOverlayColor, 3},
        };
        for (const auto &sample : kSamples) {
            SCOPED_TRACE(sample.where);
            const QRgb pixel = image.pixel(sample.x, sample.y);
            // The shading changes by about 1.6 steps per pixel across the quad.
            EXPECT_TRUE(Near(pixel, sample.color, sample.tolerance))
                << std::hex << pixel << " vs " << sample.color;
        }
    }

    static QApplication *s_application;
};

QApplication *LuDx9WidgetTargetTest::s_application = nullptr;

TEST_F(LuDx9WidgetTargetTest, ShadedQuadWithOverlaySurvivesAMoveToAnotherWindow)
{
    // The hidden device of the process, on its own EGL surfaceless context.
    LuDx9EglTarget hiddenTarget;
    std::string error;
    ASSERT_TRUE(hiddenTarget.Create(16, 16, &error)) << error;
    LuDx9 *d3d = LuDx9Create(LU_D3D_SDK_VERSION);
    LuD3DPresentParameters parameters = {};
    parameters.BackBufferFormat = LU_D3DFMT_A8R8G8B8;
    parameters.Windowed = 1;
    LuDx9Device *hidden = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, LU_D3DDEVTYPE_HAL, &hiddenTarget,
                                LU_D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &hidden),
              LU_D3D_OK);

    QWidget first, second;
    first.setWindowTitle(QStringLiteral("first"));
    second.setWindowTitle(QStringLiteral("second"));
    first.resize(320, 240);
    second.resize(400, 300);
    second.move(400, 0);
    auto *firstLayout = new QVBoxLayout(&first);
    auto *secondLayout = new QVBoxLayout(&second);
    firstLayout->setContentsMargins(0, 0, 0, 0);
    secondLayout->setContentsMargins(0, 0, 0, 0);
    auto *view = new ShadedQuadView;
    view->m_hidden = hidden;
    firstLayout->addWidget(view);
    first.show();
    second.show();
    ASSERT_TRUE(WaitForFrames(*view, 1)) << view->m_error;
    ASSERT_TRUE(view->m_error.empty()) << view->m_error;
    {
        SCOPED_TRACE("first window, the view's picture");
        ExpectPicture(view->grab().toImage());
    }
    {
        SCOPED_TRACE("first window, on screen");
        ExpectPicture(Screenshot(first, "LuDx9WidgetTarget_first_window.png"));
    }

    // An EGL surfaceless context made while the view's context is current (as a plug-in may
    // when it starts): made, used and gone, and Qt goes on drawing afterwards.
    view->makeCurrent();
    {
        LuDx9EglTarget late;
        ASSERT_TRUE(late.Create(8, 8, &error)) << error;
        LuDx9Device *lateDevice = nullptr;
        LuD3DPresentParameters lateParameters = parameters;
        ASSERT_EQ(d3d->CreateDevice(0, LU_D3DDEVTYPE_HAL, &late,
                                    LU_D3DCREATE_HARDWARE_VERTEXPROCESSING, &lateParameters,
                                    &lateDevice),
                  LU_D3D_OK);
        EXPECT_EQ(lateDevice->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0),
                  LU_D3D_OK);
        EXPECT_EQ(lateDevice->Present(nullptr, nullptr, nullptr, nullptr), LU_D3D_OK);
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(late.ReadPresented(pixels));
        EXPECT_EQ(pixels[0], 0xFF00FF00u);
        EXPECT_EQ(lateDevice->Release(), 0u);
    }

    // Into the other top-level window, of another size: the view resets its device for it.
    const int resetsBefore = view->m_resets;
    secondLayout->addWidget(view);
    view->show();
    ASSERT_TRUE(WaitForFrames(*view, 1)) << view->m_error;
    ASSERT_TRUE(view->m_error.empty()) << view->m_error;
    EXPECT_GT(view->m_resets, resetsBefore);
    {
        SCOPED_TRACE("second window, the view's picture");
        ExpectPicture(view->grab().toImage());
    }
    {
        SCOPED_TRACE("second window, on screen");
        ExpectPicture(Screenshot(second, "LuDx9WidgetTarget_second_window.png"));
    }
    std::printf("view: %d frames, %d context(s) seen, %d reset(s)\n", view->m_frames,
                view->m_initializations, view->m_resets);

    delete view;
    hidden->Release();
    d3d->Release();
}

} // namespace
