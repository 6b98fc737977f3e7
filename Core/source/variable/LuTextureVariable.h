// The base of the texture variables: a shader variable that names an image file (relative to the
// workspace file, or absolute) and holds the decoded image, which the host's texture loaders
// fill. Loading is lazy: the next general or own update after the file name changed (or the
// node was read from a file) loads it, and only inside the host's active workspace.
#pragma once

#include "LuMediaFile.h"
#include "LuPixelFormat.h"
#include "LuVariable.h"

class LuTexture;

enum LuTextureOrigin { LU_TEXTURE_ORIGIN_TOP_LEFT = 0, LU_TEXTURE_ORIGIN_BOTTOM_LEFT = 1 };

class LU_CORE_API LuTextureVariable : public LuVariable
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuTextureVariable)

public:
    // Named "baseMap", no file, origin from the general preferences.
    LuTextureVariable();
    ~LuTextureVariable() override;

    // --- the image: loading it and reading it ---
    // Reads the file into the image container; true here (the base has no image).
    virtual bool LoadTexture();
    virtual const LuTexture *GetTexture() const;
    virtual LuTexture *GetTexture();

    // General and own updates: while the host is busy a missing file is looked for in the
    // default texture directory; when it is idle an unloaded texture is loaded. A file whose
    // last load failed is read again only once its name or its modification time changed.
    void Update(LuNodeUpdateType type, LuNode *sender) override;
    // FILE_NAME (through SetFileName with the update flag) and ORIGIN, both optional.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // The file exists.
    bool IsNodeValid() override;

    const LuString<LuWChar> &GetFileName() const { return fileName; }
    // Null or the current name changes nothing. Otherwise stores the name, clears the loaded
    // flag (unless broadcasts are blocked) and, with update while the host is idle and
    // broadcasts open, tells the parent's subtree of the value change, which reloads the
    // texture. A new non-empty name drops the node's LuPlugInData child.
    void SetFileName(const LuWChar *file, bool update);
    // The absolute, canonical path; at most maxChars - 1 characters and a terminator.
    void GetFullFileName(LuWChar *out, int maxChars) const;
    // The media file as template transfers see it: the stored name and the resolved one.
    bool GetMediaFileName(LuString<LuWChar> *stored, LuString<LuWChar> *full) override;
    void SetMediaFileName(const LuWChar *file) override { SetFileName(file, true); }

    // Plain fields, no notification. The requested format is neither saved nor copied.
    LuPixelFormatType GetRequestedPixelFormat() const { return requestedPixelFormat; }
    void SetRequestedPixelFormat(LuPixelFormatType format) { requestedPixelFormat = format; }
    LuTextureOrigin GetOrigin() const { return origin; }
    void SetOrigin(LuTextureOrigin value) { origin = value; }
    bool IsLoaded() const { return loaded; }

protected:
    // The variable's data, file name and origin; dest is not loaded.
    void CopyNodeData(LuNode *dest, bool copyDescription) override;
    // Passes "LuTextureVariable." followed by type on to LuVariable.
    void SetType(const LuWChar *type) override;

    // The loading shared by the three image kinds: an empty name marks the node loaded; outside
    // the active workspace nothing is read (the flag stays); otherwise the host's loaders fill
    // texture, with message (a format whose %s receives the path) and "Done\n" written to the
    // output window.
    bool LoadFromFile(LuTexture *texture, const LuWChar *message);
    // The description shared by the three image kinds; texts: no file, cannot load, opening.
    // dimensions is appended after the format when there is an image container.
    void DescribeFile(const LuTexture *texture, LuTextureType textureType, const LuWChar *noFile,
                      const LuWChar *cannotLoad, const LuWChar *opening,
                      const LuString<LuWChar> &dimensions);
    // Empty name: valid; otherwise the file exists, a loader takes it and the base rules hold.
    bool IsFileValid(LuTextureType textureType);

    LuString<LuWChar> fileName;
    LuPixelFormatType requestedPixelFormat;
    LuTextureOrigin origin;
    bool loaded;

private:
    LuMediaLoadFailure loadFailure;
};
