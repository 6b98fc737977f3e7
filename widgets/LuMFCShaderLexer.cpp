/*
 * Connects the style scanner to QScintilla. SetRule and SetKeywords hand their data to the scanner
 * and give the matching style numbers a description and a colour, then ask the editor to recolour.
 * QScintilla calls styleText for the range that needs styles; it backs up to a point where no
 * block is open, lets the scanner compute one style per byte and passes the result on in runs.
 * Lexer and scanner must number blocks and groups in the same order.
 */
#include "LuMFCShaderLexer.h"

#include "LuMFCShaderColorBlock.h"
#include "LuMFCShaderSyntaxParser.h"

#include <QColor>
#include <Qsci/qsciscintilla.h>

namespace {

QColor ToQColor(unsigned int color)
{
    return QColor(static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>(color & 0xFF));
}

QString ToQString(const std::u16string &text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

LuMFCShaderLexer::LuMFCShaderLexer(QObject *parent)
    : QsciLexerCustom(parent)
    , m_descriptions(LuMFCShaderStyleScanner::STYLE_COUNT)
{
    // Set before the calls with style -1, because QScintilla applies those only to styles whose
    // description is not empty.
    m_descriptions[LuMFCShaderStyleScanner::STYLE_DEFAULT] = QStringLiteral("Default");
    setDefaultPaper(Qt::white);
    setPaper(Qt::white, -1);
    setDefaultColor(Qt::black);
    setColor(Qt::black, -1);
}

LuMFCShaderLexer::~LuMFCShaderLexer() = default;

const char *LuMFCShaderLexer::language() const
{
    return "Lumora shader code";
}

QString LuMFCShaderLexer::description(int style) const
{
    if (style < 0 || style >= static_cast<int>(m_descriptions.size()))
        return QString();
    return m_descriptions[static_cast<size_t>(style)];
}

void LuMFCShaderLexer::SetRule(const LuMFCShaderParsingRule &rule)
{
    // Resets the whole block range first, so a rule with fewer blocks leaves no old names or
    // colours behind.
    for (int s = LuMFCShaderStyleScanner::STYLE_BLOCK_FIRST;
         s < LuMFCShaderStyleScanner::STYLE_KEYWORD_FIRST; ++s) {
        m_descriptions[static_cast<size_t>(s)].clear();
        setColor(Qt::black, s);
    }
    // The list holds plain pointers into m_blocks, so both are cleared and refilled together.
    // Pointers taken from GetBlocks earlier are invalid after this.
    m_blocks.clear();
    m_blockList.clear();
    m_scanner.SetRule(rule);
    int style = LuMFCShaderStyleScanner::STYLE_BLOCK_FIRST;
    // Blocks get consecutive styles in rule order, the numbering the scanner also uses. No upper
    // bound is tested here; rule loading stops storing at kMaxBlocks.
    for (const LuMFCShaderParsingRule::BlockRule &block : rule.GetBlocks()) {
        m_blocks.push_back(std::make_unique<LuMFCShaderColorBlock>(
            this, style, block.name, block.open, block.close, block.color));
        m_blockList.push_back(m_blocks.back().get());
        QString name = ToQString(block.name);
        m_descriptions[static_cast<size_t>(style)] =
            name.isEmpty() ? QStringLiteral("Block %1").arg(style) : name;
        setColor(ToQColor(block.color), style);
        ++style;
    }
    Restyle();
}

void LuMFCShaderLexer::SetKeywords(const LuMFCShaderSyntaxParser &parser)
{
    for (int g = 0; g < LuMFCShaderStyleScanner::MAX_KEYWORD_GROUPS; ++g) {
        int style = LuMFCShaderStyleScanner::STYLE_KEYWORD_FIRST + g;
        m_descriptions[static_cast<size_t>(style)].clear();
        setColor(Qt::black, style);
    }
    m_scanner.SetKeywords(parser);
    const auto &groups = parser.GetKeywordGroups();
    // Groups past the limit get no style; the scanner skips the same ones, so their words keep the
    // default style.
    for (size_t g = 0; g < groups.size() && g < LuMFCShaderStyleScanner::MAX_KEYWORD_GROUPS; ++g) {
        int style = LuMFCShaderStyleScanner::STYLE_KEYWORD_FIRST + static_cast<int>(g);
        QString name = ToQString(groups[g].name);
        m_descriptions[static_cast<size_t>(style)] =
            name.isEmpty() ? QStringLiteral("Keywords %1").arg(g) : name;
        setColor(ToQColor(groups[g].color), style);
    }
    Restyle();
}

// The -1 gives the font to each style that has a description at the time of the call.
void LuMFCShaderLexer::SetTextFont(const QFont &font)
{
    setDefaultFont(font);
    setFont(font, -1);
}

// A later SetRule or SetKeywords overwrites a colour set here for a block or keyword style.
void LuMFCShaderLexer::SetStyleColor(int style, unsigned int color)
{
    setColor(ToQColor(color), style);
}

void LuMFCShaderLexer::Restyle()
{
    // Without an attached editor there is nothing to recolour.
    if (QsciScintilla *ed = editor())
        ed->recolor();
}

void LuMFCShaderLexer::styleText(int start, int end)
{
    QsciScintilla *ed = editor();
    if (!ed || end <= start)
        return;
    // Start where no block is open: the start of the line, moved back to the opening of a
    // multi-line block that reaches into it (the styles before 'start' are up to date).
    long line = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    long from = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    while (from > 0 && m_scanner.IsMultiLineBlockStyle(static_cast<int>(
                           ed->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, from - 1))))
        --from;
    const char *text = static_cast<const char *>(
        ed->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    if (!text)
        return;
    // Counted from the moved start, so the scan also covers the bytes before 'start' and styles
    // them again.
    int length = end - static_cast<int>(from);
    std::vector<unsigned char> styles;
    m_scanner.Style(text + from, length, styles);
    startStyling(static_cast<int>(from));
    // Equal neighbours are merged to save calls: styles 5 5 5 0 0 become setStyling(3, 5) and
    // setStyling(2, 0).
    int i = 0;
    while (i < length) {
        int run = i + 1;
        while (run < length && styles[static_cast<size_t>(run)] == styles[static_cast<size_t>(i)])
            ++run;
        setStyling(run - i, styles[static_cast<size_t>(i)]);
        i = run;
    }
}
