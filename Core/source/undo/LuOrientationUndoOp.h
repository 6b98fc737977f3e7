// Undo records for the handedness of a model and the origin of a texture. Neither asks the
// editors to commit, and neither sends a node update: the value is stored as the node's setter
// stores it and the change is announced with its own broadcast.
#pragma once

#include "LuModelData.h"
#include "LuTextureVariable.h"
#include "LuUndoOp.h"

class LU_CORE_API LuModelOrientationChangeUndoOp : public LuUndoOp
{
public:
    // Made before the change; a null model gives a record that does nothing.
    LuModelOrientationChangeUndoOp(LuModelData *model, LuModelOrientation newOrientation);
    LuModelOrientationChangeUndoOp(LuModelData *model, LuModelOrientation newOrientation,
                                   const LuWChar *opName);

protected:
    void Undo() override;
    void Redo() override;

private:
    void Apply(LuModelOrientation value);

    LuNodeID nodeID;
    LuModelOrientation oldOrientation;
    LuModelOrientation newOrientation;
};

class LU_CORE_API LuTextureOriginChangeUndoOp : public LuUndoOp
{
public:
    // Made before the change; a null texture variable gives a record that does nothing. Its
    // default name is the model orientation's, "Orientation Change".
    LuTextureOriginChangeUndoOp(LuTextureVariable *texture, LuTextureOrigin newOrigin);
    LuTextureOriginChangeUndoOp(LuTextureVariable *texture, LuTextureOrigin newOrigin,
                                const LuWChar *opName);

protected:
    void Undo() override;
    void Redo() override;

private:
    void Apply(LuTextureOrigin value);

    LuNodeID nodeID;
    LuTextureOrigin oldOrigin;
    LuTextureOrigin newOrigin;
};
