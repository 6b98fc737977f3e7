/*
 * Drives node copy and paste through a test clipboard and compares the workspace before and after.
 * A copy serialises the selected subtrees and their source folder as XML under the node format; a
 * paste reads that text back, checks it, inserts what the target accepts and re-bases media file
 * names. The clipboard data lives in the UI double, not in LuWorkspaceClipboard, so one object can
 * copy and another paste. Tree snapshots, the undo count and the number of registered nodes
 * together show whether a paste took effect, was undone or left nothing behind.
 */
#include "LuWorkspaceClipboard.h"

#include "LuModelData.h"
#include "LuPath.h"
#include "LuWorkspaceEditFixture.h"
#include "LuWorkspaceNodeEdits.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// A null buffer reads as empty text, so a file name that was never set fails the comparison
// instead of crashing the test.
std::string Text(const LuString<LuWChar> &text)
{
    return LuTestUtf8(text.GetBuffer() ? text.GetBuffer() : u"");
}

// Two bytes are enough, because the tests need the file to exist and not to decode. A failed
// assertion leaves this helper but not its caller, which goes on without the file.
void WriteFile(const std::string &path)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("BM", file);
    std::fclose(file);
}

// The heading in front of each refusal reason. Tests append the reason to it and compare the box
// text from its start.
const char *kPasteFailure = "Workspace Editor: Node Paste operation failed for the following "
                            "reason:\n\n";

} // namespace

// Gives each test its own temporary folder, so that the media paths it pastes can point at files
// that really exist.
class LuWorkspaceClipboardTest : public LuWorkspaceEditTest
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/luclipboardXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        LuWorkspaceEditTest::SetUp();
    }
    void TearDown() override
    {
        // The base fixture is torn down first, while the folder its workspace paths refer to still
        // exists. The quotes keep the path one word for the shell.
        LuWorkspaceEditTest::TearDown();
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // Returns the raw bytes of the node format. If nothing was copied, the expectation fails but
    // the test continues with whatever the string holds.
    std::string Payload()
    {
        std::string bytes;
        EXPECT_TRUE(ui.GetClipboardData(kLuClipboardNodeFormat, bytes));
        return bytes;
    }
    // The paste message boxes shown so far.
    std::vector<std::string> PasteFailures()
    {
        // Takes the text of every box the UI double has recorded, whatever raised it. A test that
        // counts failures for several pastes has to call ClearCalls between them.
        std::vector<std::string> texts;
        for (const LuUiCall &call : ui.GetMessageBoxes())
            texts.push_back(LuTestUtf8(call.text));
        return texts;
    }

    std::string dir;
};

// Copy puts one LuClipboardNode document on the clipboard, with the source folder and the
// copied subtrees; pasting it into the same workspace gives fresh identities and unique names,
// as one undo entry that restores the exact tree and selects the target again.
TEST_F(LuWorkspaceClipboardTest, CopyAndPasteWithinOneWorkspace)
{
    // This folder, final slash included, is what the copy writes into the payload's text block. It
    // must be set before copying.
    host->workspacePath = LuUtf8ToUtf16(dir + "/");
    LuWorkspaceClipboard clipboard(model);
    // An entry in an unrelated format, put there first so the test can show that copying nodes
    // leaves other formats alone.
    ui.SetClipboardData(u"Text", "kept");
    // The third node lies inside the second one. Selecting both checks that a node whose ancestor
    // is also selected isn't written a second time.
    Select({ws.plainFloat, ws.disabledPass, ws.artistFloat});
    clipboard.CopySelectedNodes();
    std::string payload = Payload();
    EXPECT_NE(payload.find("<LUMORA>"), std::string::npos);
    EXPECT_NE(payload.find("<LuClipboardNode NAME=\"LuNode\" API=\"\" XML_VERSION=\"Lumora 1.6\">"
                           "<LuTextDataBlock TYPE=\"TEXT\"><![CDATA[\r\n" +
                           dir + "/]]></LuTextDataBlock>"),
              std::string::npos)
        << payload.substr(payload.find("<LUMORA>"));
    EXPECT_NE(payload.find("<LuFloatVariable NAME=\"time\""), std::string::npos);
    // First and last match coincide when the name occurs at most once. That it does occur follows
    // further down, where the pasted pass has a gloss child.
    EXPECT_EQ(payload.find("<LuFloatVariable NAME=\"gloss\""),
              payload.rfind("<LuFloatVariable NAME=\"gloss\""))
        << "the selected descendant is copied once, inside its pass";
    std::string other;
    EXPECT_TRUE(ui.GetClipboardData(u"Text", other));
    EXPECT_EQ(other, "kept");
    // Copying reads the tree and must not leave an undo entry.
    EXPECT_EQ(host->GetNumUndoOps(), 0);

    std::string before = Snapshot();
    // Baseline for the registration counts below; each pasted node should add one entry and each
    // undo should take it away.
    int registered = host->database.GetNumEntries();
    Select({ws.effect});
    clipboard.PasteSelectedNodes();
    std::string after = Snapshot();
    ASSERT_NE(after, before);
    ASSERT_EQ(host->GetNumUndoOps(), 1);
    EXPECT_TRUE(PasteFailures().empty());
    EXPECT_EQ(host->output, u"");
    // The float goes into the effect, and the pass beside the pasted float; both get names of
    // their own.
    LuNode *pastedFloat = ws.effect->GetChild(u"time_1");
    // The effect already holds passes up to Pass 3, so the copy of Pass 2 takes the next number,
    // whereas the float gets a suffix: time becomes time_1.
    LuNode *pastedPass = ws.effect->GetChild(u"Pass 4");
    ASSERT_TRUE(pastedFloat && pastedPass);
    EXPECT_TRUE(pastedFloat->IsKindOf(u"LuFloatVariable"));
    EXPECT_TRUE(pastedPass->IsKindOf(u"LuPass"));
    EXPECT_NE(pastedFloat->GetNodeID(), ws.plainFloat->GetNodeID());
    ASSERT_NE(pastedPass->GetChild(u"gloss"), nullptr);
    EXPECT_TRUE(host->IsRegistered(pastedPass->GetChild(u"gloss")));
    // Three new entries: the float, the pass and the gloss variable inside the pass. Descendants
    // must be registered too, not just the pasted roots.
    EXPECT_EQ(host->database.GetNumEntries(), registered + 3);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Pass 4", "time_1"}));

    host->Undo();
    EXPECT_EQ(Snapshot(), before);
    // Undo restores the selection as well as the tree: the paste target, Shiny, is selected again
    // in place of the removed nodes.
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Shiny"});
    host->Redo();
    EXPECT_EQ(Snapshot(), after);
    EXPECT_EQ(SelectedNames().size(), 2u);
    host->Undo();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(host->database.GetNumEntries(), registered);

    // Onto a pass: the float goes in, the pass cannot go beside it there; that node alone is
    // reported and dropped.
    Select({ws.pass});
    clipboard.PasteSelectedNodes();
    // Inside the pass no sibling is called time, so the name stays without a suffix, even though
    // the effect above has a variable of that name.
    EXPECT_NE(ws.pass->GetChild(u"time"), nullptr);
    EXPECT_EQ(LuTestUtf8(host->output),
              "Workspace Editor Node Paste Error:\n\tLuPass:Pass 2 is not allowed as a child\n");
    // Just the float is registered. The dropped pass and its gloss child must not stay in the
    // database.
    EXPECT_EQ(host->database.GetNumEntries(), registered + 1);
    host->Undo();
    EXPECT_EQ(Snapshot(), before);
}

// Pasting a pass onto a variable at workspace level is refused with the reason, and nothing is
// inserted or recorded; an empty clipboard pastes nothing, and the workspace is never copied.
TEST_F(LuWorkspaceClipboardTest, RefusedPasteShowsTheReason)
{
    LuWorkspaceClipboard clipboard(model);
    std::string before = Snapshot();
    // The clipboard holds no node format yet. That counts as nothing to paste, not as an error, so
    // no message box may appear.
    clipboard.PasteFromClipboard(ws.settings, nullptr);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(PasteFailures().empty());
    // Copying with the workspace selected first copies nothing.
    Select({ws.workspace, ws.pass});
    clipboard.CopySelectedNodes();
    std::string bytes;
    // The workspace in the selection stops the whole copy. Pass 1, selected with it, doesn't reach
    // the clipboard either.
    EXPECT_FALSE(ui.GetClipboardData(kLuClipboardNodeFormat, bytes));

    // A variable placed directly under the workspace, where neither it nor its parent can take a
    // pass.
    LuFloatVariable *loose = new LuFloatVariable(2.0f);
    loose->SetName(u"loose");
    ASSERT_TRUE(host->workspace->AddChild(loose));
    Rebuild();
    Select({ws.pass});
    clipboard.CopySelectedNodes();
    // Taken again because the tree now contains the loose variable; the first snapshot would
    // differ for that reason alone.
    before = Snapshot();
    int registered = host->database.GetNumEntries();
    clipboard.PasteFromClipboard(loose, nullptr);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(host->GetNumUndoOps(), 0);
    EXPECT_EQ(host->database.GetNumEntries(), registered);
    ASSERT_EQ(PasteFailures().size(), 1u);
    // The one copied node was refused, so the paste as a whole fails and the reason goes to a
    // message box. When some nodes do go in, as in the test above, the refused ones are listed in
    // the output text.
    EXPECT_EQ(PasteFailures()[0],
              std::string(kPasteFailure) + "LuPass:Pass 1 is not allowed as a child");
    EXPECT_EQ(ui.GetMessageBoxes()[0].caption, u"Lumora");
    // The mask leaves the icon bits, so button flags in the same value don't affect the
    // comparison.
    EXPECT_EQ(ui.GetMessageBoxes()[0].flags & LU_MB_ICONMASK, LU_MB_ICONINFORMATION);
}

// Copied in one workspace and pasted into another in another folder: a relative texture name
// is re-based to the new workspace when the file exists, an absolute one too; a missing one is
// found by name in the default texture folder (the user is told).
TEST_F(LuWorkspaceClipboardTest, PasteIntoAnotherWorkspaceRebasesMediaPaths)
{
    // A is the source workspace's folder and B the target's. The defaults and models folders lie
    // beside them, so every expected path from B starts with one step up.
    ASSERT_EQ(system(("mkdir -p '" + dir + "/A/textures' '" + dir + "/B' '" + dir +
                      "/defaults/deep' '" + dir + "/models'")
                         .c_str()),
              0);
    WriteFile(dir + "/A/textures/wood.bmp");
    // The file sits one level below the default folder, so it is found only if the search goes
    // into subfolders.
    WriteFile(dir + "/defaults/deep/lost.bmp");
    WriteFile(dir + "/models/ship.x");
    host->workspacePath = LuUtf8ToUtf16(dir + "/A/");
    std::u16string defaults = LuUtf8ToUtf16(dir + "/defaults");
    std::copy(defaults.begin(), defaults.end(), host->generalPreferences.defaultTextureDirectory);

    // Three kinds of name: relative to A and present, relative but missing under A, and absolute
    // outside both workspace folders.
    Lu2DTextureVariable *wood = new Lu2DTextureVariable(u"wood", u".\\textures\\wood.bmp");
    Lu2DTextureVariable *lost = new Lu2DTextureVariable(u"lost", u"gone\\lost.bmp");
    LuModelData *ship = new LuModelData(u"ship", LuUtf8ToUtf16(dir + "/models/ship.x").c_str());
    ASSERT_TRUE(ws.effect->AddChild(wood));
    ASSERT_TRUE(ws.effect->AddChild(lost));
    ASSERT_TRUE(ws.effect->AddChild(ship));
    Rebuild();
    Select({wood, lost, ship});
    // The object is a temporary. What it copied remains on the UI double's clipboard and is pasted
    // later by another one.
    LuWorkspaceClipboard(model).CopySelectedNodes();

    // The second workspace becomes the host's.
    LuTestWorkspace second;
    ASSERT_TRUE(second.Build(host));
    // The first workspace is kept in roots before ws is overwritten; from then on ws.effect means
    // the effect of the second workspace.
    roots.push_back(ws.workspace);
    ws = second;
    // Changed after the copy on purpose: the payload carries folder A, while the paste has to work
    // out names relative to B.
    host->workspacePath = LuUtf8ToUtf16(dir + "/B/");
    Rebuild();
    std::string before = Snapshot();
    LuWorkspaceClipboard(model).PasteFromClipboard(ws.effect, nullptr);
    std::string after = Snapshot();

    LuNode *pastedWood = ws.effect->GetChild(u"wood");
    LuNode *pastedLost = ws.effect->GetChild(u"lost");
    LuNode *pastedShip = ws.effect->GetChild(u"ship");
    ASSERT_TRUE(pastedWood && pastedLost && pastedShip);
    // From B one step up reaches the common folder, then A\textures leads down to the file.
    EXPECT_EQ(Text(static_cast<LuTextureVariable *>(pastedWood)->GetFileName()),
              "..\\A\\textures\\wood.bmp");
    EXPECT_EQ(Text(static_cast<LuTextureVariable *>(pastedLost)->GetFileName()),
              "..\\defaults\\deep\\lost.bmp");
    EXPECT_EQ(Text(static_cast<LuModelData *>(pastedShip)->GetFileName()), "..\\models\\ship.x");
    // Three files were re-based but one box is expected, because only lost.bmp was replaced by a
    // different file.
    ASSERT_EQ(ui.GetMessageBoxes().size(), 1u) << "the substitution is told";
    EXPECT_NE(LuTestUtf8(ui.GetMessageBoxes()[0].text).find("lost.bmp"), std::string::npos);

    host->Undo();
    EXPECT_EQ(Snapshot(), before);
    host->Redo();
    EXPECT_EQ(Snapshot(), after);
}

// The folder a payload names is only a base for relative names: one that is not a plain
// absolute folder re-bases nothing.
TEST_F(LuWorkspaceClipboardTest, RebaseUsesOnlyAPlainAbsoluteSourceFolder)
{
    ASSERT_EQ(system(("mkdir -p '" + dir + "/A/t' '" + dir + "/B'").c_str()), 0);
    WriteFile(dir + "/A/t/a.bmp");
    // RebaseMediaPaths is given the source folder only. The folder the result is relative to comes
    // from the host, here B.
    host->workspacePath = LuUtf8ToUtf16(dir + "/B/");
    // All rows start from the same name, t\a.bmp, and the file exists below A. Only the first
    // source leads to it, giving ..\A\t\a.bmp; the others must leave the name untouched.
    struct Case
    {
        const char *what;
        std::u16string source;
        const char *expected;
    } cases[] = {
        {"absolute folder", LuUtf8ToUtf16(dir + "/A/"), "..\\A\\t\\a.bmp"},
        {"relative folder", u"A/", "t\\a.bmp"},
        {"control character", LuUtf8ToUtf16(dir + "/A/\n"), "t\\a.bmp"},
        {"empty", u"", "t\\a.bmp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Lu2DTextureVariable texture(u"tex", u"t\\a.bmp");
        // The texture stands alone on the stack, in no workspace tree, so re-basing must not
        // depend on a parent.
        LuWorkspaceClipboard::RebaseMediaPaths(&texture, c.source.c_str());
        EXPECT_EQ(Text(texture.GetFileName()), c.expected);
    }
}

// Clipboard data that are malformed or hostile are refused whole, with a message, before
// anything is created, registered or recorded.
TEST_F(LuWorkspaceClipboardTest, HostilePayloadsAreRefused)
{
    // A real copy supplies the valid payload. The cases below borrow its prologue and its
    // truncated text, so they follow the format if it changes.
    Select({ws.plainFloat});
    LuWorkspaceClipboard(model).CopySelectedNodes();
    const std::string good = Payload();
    const size_t body = good.find("<LUMORA>");
    ASSERT_NE(body, std::string::npos);
    // Everything before the root element, which includes the document type. Put in front of a
    // body, it makes the parser check that body against the declared elements.
    const std::string doctype = good.substr(0, body);

    // Builds nested entities: a0 is ten characters and each further one refers to its predecessor
    // ten times, so a9 would expand to 10 * 10^9, or ten thousand million characters. The parser
    // has to refuse at the declaration, before any expansion.
    std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE LUMORA [\n<!ENTITY a0 \"xxxxxxxxxx\">\n";
    for (int i = 1; i < 10; ++i) {
        bomb += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            bomb += "&a" + std::to_string(i - 1) + ";";
        bomb += "\">\n";
    }
    bomb += "]>\n<LUMORA><LuClipboardNode NAME=\"&a9;\" API=\"\" XML_VERSION=\"Lumora 1.6\">"
            "<LuFloatVariable NAME=\"x\" API=\"\"/></LuClipboardNode></LUMORA>\n";
    // The opening of a well-formed clipboard document, shared by the cases whose fault lies
    // elsewhere. The wrong root and missing node cases spell out their own.
    const std::string clipboardOpen =
        "<LUMORA><LuClipboardNode NAME=\"LuNode\" API=\"\" XML_VERSION=\"Lumora 1.6\">";
    // The reason is compared as a prefix, since parser details may follow it. The cut in the
    // truncated case is at half the size plus half the prologue, midway between the root element
    // and the end, so it falls inside the body. The binary case passes its length, as its leading
    // zero byte would otherwise end the string.
    struct Case
    {
        const char *what;
        std::string bytes;
        const char *reason; // the start of the reason
    } cases[] = {
        {"entity bomb", bomb,
         "The clipboard data are not valid XML: The document declares an "
         "entity"},
        {"external file entity",
         "<!DOCTYPE LUMORA [<!ENTITY s SYSTEM \"/etc/hostname\">]>" + clipboardOpen +
             "<LuStringVariable NAME=\"s\" API=\"\">&s;</LuStringVariable>"
             "</LuClipboardNode></LUMORA>",
         "The clipboard data are not valid XML: The document declares an entity"},
        {"external subset",
         "<!DOCTYPE LUMORA SYSTEM \"/etc/hostname\">" + clipboardOpen +
             "</LuClipboardNode></LUMORA>",
         "The clipboard data are not valid XML: The document type declaration names"},
        {"wrong root",
         "<WORKSPACE><LuClipboardNode NAME=\"LuNode\" API=\"\" XML_VERSION=\"Lumora 1.6\">"
         "<LuFloatVariable NAME=\"x\" API=\"\"/></LuClipboardNode></WORKSPACE>",
         "The clipboard data are not a Lumora clipboard document."},
        {"no clipboard node", "<LUMORA><LuFloatVariable NAME=\"x\" API=\"\"/></LUMORA>",
         "The clipboard data are not a Lumora clipboard document."},
        {"unknown element",
         clipboardOpen + "<LuFloatVariable NAME=\"ok\" API=\"\"/><LuEvilNode NAME=\"x\"/>"
                         "</LuClipboardNode></LUMORA>",
         "The clipboard data hold something that is not a workspace node."},
        {"element the document type forbids",
         doctype + clipboardOpen + "<LuEvilNode/></LuClipboardNode></LUMORA>",
         "The clipboard data are not valid XML:"},
        {"cut short", good.substr(0, good.size() / 2 + body / 2),
         "The clipboard data are not valid XML:"},
        {"not XML", std::string("\x00\x01\xFF garbage", 12),
         "The clipboard data are not valid XML:"},
    };
    // Taken once for all cases: a refused paste changes nothing, so each case must still match the
    // state before the first.
    std::string before = Snapshot();
    int registered = host->database.GetNumEntries();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the box count below would include the refusals of earlier cases.
        ui.ClearCalls();
        host->output.clear();
        ASSERT_TRUE(ui.SetClipboardData(kLuClipboardNodeFormat, c.bytes));
        Select({ws.effect});
        LuWorkspaceClipboard(model).PasteSelectedNodes();
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(host->GetNumUndoOps(), 0);
        EXPECT_EQ(host->database.GetNumEntries(), registered);
        // A busy state entered for the paste must also be left on the failure path.
        EXPECT_EQ(host->busyCount, 0);
        ASSERT_EQ(PasteFailures().size(), 1u);
        std::string expected = std::string(kPasteFailure) + c.reason;
        EXPECT_EQ(PasteFailures()[0].substr(0, expected.size()), expected) << PasteFailures()[0];
        // The text of the innermost entity must not show up in the message, which would mean that
        // it had been expanded.
        EXPECT_EQ(PasteFailures()[0].find("xxxxxxxxxx"), std::string::npos);
    }
    // The good payload still pastes.
    ui.ClearCalls();
    // Shows that the refusals came from the payloads and left no state behind that blocks a later
    // paste.
    ASSERT_TRUE(ui.SetClipboardData(kLuClipboardNodeFormat, good));
    Select({ws.effect});
    LuWorkspaceClipboard(model).PasteSelectedNodes();
    EXPECT_TRUE(PasteFailures().empty());
    EXPECT_EQ(host->GetNumUndoOps(), 1);
}
