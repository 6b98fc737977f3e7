// The code control's colouring: a QScintilla custom lexer that styles the text with a style
// scanner built from a parsing rule and a syntax parser's keyword groups. Owned by the control.
#pragma once

#include "LuMFCShaderStyleScanner.h"

#include <QFont>
#include <Qsci/qscilexercustom.h>
#include <memory>
#include <vector>

class LuMFCShaderColorBlock;
class LuMFCShaderSyntaxParser;

class LuMFCShaderLexer final : public QsciLexerCustom
{
public:
    explicit LuMFCShaderLexer(QObject *parent = nullptr);
    ~LuMFCShaderLexer() override;

    const char *language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;

    // Replaces the blocks (an empty rule: no blocks).
    void SetRule(const LuMFCShaderParsingRule &rule);
    void SetKeywords(const LuMFCShaderSyntaxParser &parser);
    void SetTextFont(const QFont &font);
    void SetStyleColor(int style, unsigned int color);

    const std::vector<LuMFCShaderColorBlock *> &GetBlocks() const { return m_blockList; }
    const LuMFCShaderStyleScanner &GetScanner() const { return m_scanner; }

private:
    void Restyle();

    LuMFCShaderStyleScanner m_scanner;
    std::vector<std::unique_ptr<LuMFCShaderColorBlock>> m_blocks;
    std::vector<LuMFCShaderColorBlock *> m_blockList;
    std::vector<QString> m_descriptions; // by style; empty for unused styles
};
