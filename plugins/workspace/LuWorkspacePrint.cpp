// The code control's editing component declares its signals with Qt's plain keywords.
#undef QT_NO_KEYWORDS
#include "LuWorkspacePrint.h"

#include "ILuApplication.h"
#include "LuMFCShaderEditorTextCtrl.h"
#include "LuMFCShaderHLSLParser.h"
#include "LuMFCShaderKeywordLoader.h"
#include "LuShader.h"

#include <QFont>
#include <QPrintDialog>
#include <QPrinter>

namespace {

class LuWorkspaceTextEditor : public LuMFCShaderEditorTextCtrl
{
public:
    // Hidden; a child of parent when one is given.
    explicit LuWorkspaceTextEditor(QWidget *parent = nullptr);
    ~LuWorkspaceTextEditor() override;

    LuString<LuWChar> GetCodeTitle() override { return codeTitle; }

    // Prints one shader: syntax files by API, tabs as 3 spaces, 10-point Courier, the code.
    // The first call asks for the printer; a cancelled question cancels every later call.
    // False when nothing was printed.
    bool PrintShader(LuShader *shader);
    // The question for the printer: true to print. The program shows the print dialog; tests
    // point the printer at a file.
    std::function<bool(QPrinter &)> askPrinter;
    int DocumentsPrinted() const { return printed; }

private:
    bool OnFilePrint();

    LuString<LuWChar> codeTitle;
    QPrinter printer;
    bool asked = false;
    bool accepted = false;
    int printed = 0;
};

} // namespace

void LuShaderSyntaxFiles(LuShader *shader, std::u16string *keywordFile,
                         std::u16string *parsingRuleFile)
{
    *keywordFile = u"UserData\\hlsl_keyword.txt";
    *parsingRuleFile = u"data\\hlsl_parser.xml";
    if (!shader)
        return;
    if (shader->GetAPI() == u"D3D" && !shader->IsHighLevel()) {
        *keywordFile = u"UserData\\asm_keyword.txt";
        *parsingRuleFile = u"data\\asm_parser.xml";
    } else if (shader->GetAPI() == u"OpenGL") {
        *keywordFile = u"UserData\\glsl_keyword.txt";
        *parsingRuleFile = u"data\\glsl_parser.xml";
    }
}

LuWorkspaceTextEditor::LuWorkspaceTextEditor(QWidget *parent)
    : LuMFCShaderEditorTextCtrl(parent)
{
    setObjectName(QStringLiteral("WorkspacePrintControl"));
    hide();
}

LuWorkspaceTextEditor::~LuWorkspaceTextEditor() = default;

bool LuWorkspaceTextEditor::PrintShader(LuShader *shader)
{
    if (!shader)
        return false;
    std::u16string keywords, rules;
    LuShaderSyntaxFiles(shader, &keywords, &rules);
    // Missing syntax files leave the text uncoloured; printing goes on.
    LuMFCShaderHLSLParser parser;
    LuMFCShaderKeywordLoader loader;
    loader.Load(keywords.c_str(), &parser);
    LoadParsingRule(rules.c_str());
    LoadKeywords(&parser);
    SetTabSize(3);
    UseSpaceForTabs(true);
    SetIndentSize(3);
    QFont font(QStringLiteral("Courier"));
    font.setPointSize(10);
    SetActiveFont(&font);
    codeTitle = shader->GetNameChain();
    const LuString<LuWChar> &code = shader->GetShaderCode();
    std::u16string text = code.GetBuffer() ? code.GetBuffer() : u"";
    // The printed code shows tabs as the control's spaces.
    std::u16string expanded;
    int column = 0;
    for (char16_t c : text) {
        if (c == u'\t') {
            int spaces = 3 - column % 3;
            expanded.append(static_cast<size_t>(spaces), u' ');
            column += spaces;
        } else {
            expanded += c;
            column = c == u'\n' || c == u'\r' ? 0 : column + 1;
        }
    }
    SetWindowText(expanded);
    return OnFilePrint();
}

bool LuWorkspaceTextEditor::OnFilePrint()
{
    if (!asked) {
        asked = true;
        if (askPrinter) {
            accepted = askPrinter(printer);
        } else {
            ILuApplication *app = getLuApp();
            QPrintDialog dialog(&printer, app ? app->GetMainWindow() : nullptr);
            dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
            dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
            dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
            accepted = dialog.exec() == QDialog::Accepted;
        }
    }
    if (!accepted)
        return false;
    if (!PrintDocument(printer))
        return false;
    ++printed;
    return true;
}

int LuPrintShaders(LuNode *node, std::function<bool(QPrinter &)> ask)
{
    if (!node)
        return 0;
    ILuApplication *app = getLuApp();
    LuWorkspaceTextEditor editor(app ? app->GetMainWindow() : nullptr);
    editor.askPrinter = std::move(ask);
    // A shader's own "Print Shader..." prints that shader.
    if (node->IsKindOf(u"LuShader"))
        editor.PrintShader(static_cast<LuShader *>(node));
    LuLinkedList<LuNode *> shaders = node->GetDescendantListByType(u"LuShader");
    for (LuLinkedList<LuNode *>::iterator it = shaders.Begin(); it != shaders.End(); ++it)
        if (*it != node)
            editor.PrintShader(static_cast<LuShader *>(*it));
    return editor.DocumentsPrinted();
}
