// The tab of one pass in a shader editor frame: a tab bar with one item per shader of the pass
// (the vertex shader first, then the pixel shader) and one page per item, of which the selected
// item's page is shown. Ctrl+Tab (LU_CMD_SWITCH_SHADER_PAGE) switches between the two pages.
#pragma once

#include "LuString.h"

#include <QWidget>

class CLuShaderEditorCommonData;
class CLuShaderPage;
class LuNode;
class LuPass;
class LuSampler;
class LuShader;
class LuShaderConstant;
class QTabBar;
struct LuGotoShaderLineData;

class CLuShaderPassTab final : public QWidget
{
public:
    explicit CLuShaderPassTab(QWidget *frame);
    // Destroys both pages.
    ~CLuShaderPassTab() override;

    // The tab bar with the host's vertex and pixel icons; the window starts hidden.
    bool Create(const QRect &rect);
    void SetPass(LuPass *pass) { pass_ = pass; }
    LuPass *GetPass() const { return pass_; }

    // Rebuilds the items and pages from the pass, keeping the current shader selected.
    void RefreshPages(LuNode *changed, LuNode *removed);
    void SelectPage(int index, bool withFocus);
    void SelectShaderPage(LuShader *shader, bool withFocus);
    // Keeps the user on the same kind of shader when the frame switches passes.
    void SelectPageKind(bool pixel, bool withFocus);
    CLuShaderPage *GetCurrentPage() const;
    LuShader *GetCurrentShader() const;
    bool IsCurrentPagePixel() const;
    void FocusCurrentPage();

    void GotoLine(const LuGotoShaderLineData *record);
    // The item of the page: the shader's name and "*" while the page is modified (which also
    // gives the frame's title its "*").
    void UpdateTabText(CLuShaderPage *page);
    void CommitPages();
    bool IsModified() const;

    // Forwarders to both pages, the vertex page first.
    void OnNodeChanged(LuNode *node);
    void SetModified(bool modified);
    void OnVariableAdded(LuNode *variable);
    void OnValueChanged(LuNode *node);
    void OnShaderConstantAdded(LuShaderConstant *constant);
    void OnSamplerAdded(LuSampler *sampler);
    void BeginMessageBlock();
    void EndMessageBlock();
    void SetTabSize(int size);
    void UseSpaceForTabs(bool spaces);
    void SetIndentSize(int size);
    void SetActiveFont(const QFont *font);
    // To the page that shows the shader.
    void OnShaderValueChanged(LuShader *shader);
    void OnShaderUpdated(LuShader *shader);
    void OnNodeRenamed(LuNode *node, const LuString<LuWChar> *previousName);

    QTabBar *GetTabBar() const { return tabBar; }
    CLuShaderPage *GetVertexPage() const { return vertexPage; }
    CLuShaderPage *GetPixelPage() const { return pixelPage; }

    CLuShaderEditorCommonData *commonData = nullptr;

protected:
    bool event(QEvent *event) override;
    // The tab bar's tool tip: "Full Node Name: " and the item's shader's name chain, made when
    // the tip shows, so that it names the shader as it is called then.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The page for the shader on one side, made anew when the kind or the shader changed.
    CLuShaderPage *BindPage(CLuShaderPage *page, LuShader *shader, LuNode *changed,
                            LuNode *removed);
    void DestroyPage(CLuShaderPage *&page);
    void SetItem(int index, LuShader *shader, bool pixel, bool insert);
    int PixelIndex() const { return vertexPage ? 1 : 0; }
    int IndexOfPage(const CLuShaderPage *page) const;
    QRect PageRect() const;
    void SwitchPages();

    LuPass *pass_ = nullptr;
    CLuShaderPage *vertexPage = nullptr;
    CLuShaderPage *pixelPage = nullptr;
    QTabBar *tabBar = nullptr;
    bool selecting = false;
};
