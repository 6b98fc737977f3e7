/*
 * Runs the row with the compile target and entry point of an HLSL shader. A chosen target goes to
 * the node at once and is broadcast so that viewers rebuild; an entry point goes to the node when
 * its box loses the focus. Commit() writes what is still pending and clears the change flags. The
 * row is built for DirectX effects only, and elsewhere a null target box tells the other methods
 * that there is nothing to do.
 */
#include "CLuShaderHLSLConstantEditor.h"

#include "CLuShaderEditorCommonData.h"
#include "CLuShaderHLSLCodeFrame.h"
#include "CLuShaderPageHLSL.h"
#include "ILuApplication.h"
#include "LuHLSLShader.h"
#include "LuShaderVersionTable.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Target and entry point texts are kept to this length.
const int kMaxText = 127;

std::u16string Limited(const QString &text)
{
    return text.left(kMaxText).toStdU16String();
}

} // namespace

CLuShaderHLSLConstantEditor::CLuShaderHLSLConstantEditor(CLuShaderPageHLSL *owner)
    : page(owner)
{
    setObjectName(QStringLiteral("CLuShaderHLSLConstantEditor"));
}

CLuShaderHLSLConstantEditor::~CLuShaderHLSLConstantEditor() = default;

// Gives the text to print for a software target, compared exactly and with case. Other targets
// give an empty string and not null, so the caller can test the first character.
const char16_t *CLuShaderHLSLConstantEditor::TargetWarning(bool pixelShader, const QString &target)
{
    if (pixelShader && (target == QStringLiteral("ps_2_sw") || target == QStringLiteral("ps_3_sw")))
        return u"WARNING: Selected pixel shader target requires you to switch to REF rasterizer to "
               u"render. Right-click in the preview window to select.\n";
    if (!pixelShader &&
        (target == QStringLiteral("vs_3_sw") || target == QStringLiteral("vs_2_sw")))
        return u"WARNING: Selected vertex shader target results in switching to software vertex "
               u"processing.\n";
    return u"";
}

bool CLuShaderHLSLConstantEditor::Create(CLuShaderEditorCommonData *shared, int x, int y)
{
    commonData = shared;
    if (!commonData || !commonData->IsDirectX())
        return false;
    setParent(page);
    QHBoxLayout *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("Target:"), this));
    targetCombo = new QComboBox(this);
    targetCombo->setObjectName(QStringLiteral("TargetCombo"));
    targetCombo->setMinimumContentsLength(8);
    layout->addWidget(targetCombo);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Entry Point"), this));
    entryPoint = new QLineEdit(this);
    entryPoint->setObjectName(QStringLiteral("EntryPointEdit"));
    entryPoint->setMaxLength(kMaxText);
    entryPoint->setMinimumWidth(120);
    layout->addWidget(entryPoint);
    layout->addStretch(1);
    // activated fires only when the user picks an entry, so filling the list in FillTargets
    // neither changes the node nor broadcasts.
    connect(targetCombo, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { OnTargetChosen(index); });
    // The entry point is taken when the box loses the focus; Enter alone does nothing.
    connect(entryPoint, &QLineEdit::editingFinished, this, [this] {
        if (!entryPoint->hasFocus())
            OnEntryPointEdited();
    });
    adjustSize();
    move(x, y);
    show();
    return true;
}

void CLuShaderHLSLConstantEditor::SetShader(LuShader *bound)
{
    // Null or another kind of shader clears the binding; the row then shows an empty, disabled
    // state.
    shader = dynamic_cast<LuHLShader *>(bound);
    if (!targetCombo)
        return;
    FillTargets();
    LuHLSLShader *hlsl = dynamic_cast<LuHLSLShader *>(shader);
    entryPoint->setEnabled(hlsl != nullptr);
    entryPoint->setText(hlsl ? QString::fromUtf16(hlsl->GetEntryPoint().GetBuffer()) : QString());
    modified = false;
    targetChanged = false;
    entryPointChanged = false;
}

void CLuShaderHLSLConstantEditor::FillTargets()
{
    targetCombo->clear();
    bool pixel = shader && shader->IsPixelShader();
    LuHLSLShader *hlsl = dynamic_cast<LuHLSLShader *>(shader);
    if (!hlsl) {
        targetCombo->setEnabled(false);
        return;
    }
    targetCombo->setEnabled(true);
    const char16_t *const *list = pixel ? LU_PIXEL_TARGETS : LU_VERTEX_TARGETS;
    int count = pixel ? LU_PIXEL_TARGET_COUNT : LU_VERTEX_TARGET_COUNT;
    for (int i = 0; i < count; ++i)
        targetCombo->addItem(QString::fromUtf16(list[i]));
    // A target that is not in the list gives a negative index and the first entry is shown. The
    // node keeps its own target, because Commit() writes the box only after a user's choice.
    int index = LuFindTargetIndex(hlsl->GetTarget().GetBuffer(), pixel);
    targetCombo->setCurrentIndex(index < 0 ? 0 : index);
}

void CLuShaderHLSLConstantEditor::OnTargetChosen(int index)
{
    if (!shader || index < 0)
        return;
    QString target = targetCombo->itemText(index);
    if (LuHLSLShader *hlsl = dynamic_cast<LuHLSLShader *>(shader))
        hlsl->SetTarget(Limited(target).c_str());
    ILuApplication *app = getLuApp();
    const char16_t *warning = TargetWarning(shader->IsPixelShader(), target);
    // The text is passed as an argument, so it is never read as a format string.
    if (app && warning[0])
        app->OutputText(u"%s", warning);
    // Must come before the broadcast: the rebuild then uses the text now in the editor and not the
    // last committed code. The editor's modified flag stays set, so a later commit still happens.
    if (CLuShaderHLSLCodeFrame *frame = page->GetCodeFrame())
        frame->WriteCodeToNode();
    // The viewers build the shader anew for its new target.
    if (app)
        app->Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(shader), 0, nullptr);
    targetChanged = true;
    modified = true;
    page->UpdateTabText();
}

void CLuShaderHLSLConstantEditor::OnEntryPointEdited()
{
    LuHLSLShader *hlsl = dynamic_cast<LuHLSLShader *>(shader);
    if (!hlsl)
        return;
    std::u16string text = Limited(entryPoint->text());
    // Leaving the box without a change must not mark the page as modified.
    if (text == std::u16string(hlsl->GetEntryPoint().GetBuffer()))
        return;
    hlsl->SetEntryPoint(text.c_str());
    entryPointChanged = true;
    modified = true;
    page->UpdateTabText();
}

void CLuShaderHLSLConstantEditor::Commit()
{
    if (!targetCombo)
        return;
    if (LuHLSLShader *hlsl = dynamic_cast<LuHLSLShader *>(shader)) {
        if (targetChanged)
            hlsl->SetTarget(Limited(targetCombo->currentText()).c_str());
        // The comparison catches text typed while the box still has the focus, when
        // OnEntryPointEdited has not run. If the node has "main" and the box "mainPS", the flag is
        // still false but the texts differ, so the new name is written.
        if (entryPointChanged || entryPoint->text().toStdU16String() !=
                                     std::u16string(hlsl->GetEntryPoint().GetBuffer()))
            hlsl->SetEntryPoint(Limited(entryPoint->text()).c_str());
    }
    modified = false;
    targetChanged = false;
    entryPointChanged = false;
}
