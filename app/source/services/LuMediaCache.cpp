#include "LuMediaCache.h"

#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "LuCubemap.h"
#include "LuMeshModelContainer.h"
#include "LuPath.h"

#include <sys/stat.h>

namespace {

// An empty texture of the shape of model.
std::unique_ptr<LuTexture> EmptyLike(const LuTexture &model)
{
    switch (model.GetTextureType()) {
    case LU_TEXTURE_2D:
        return std::make_unique<Lu2DTexture>();
    case LU_TEXTURE_CUBEMAP:
        return std::make_unique<LuCubemap>();
    case LU_TEXTURE_VOLUME:
        return std::make_unique<Lu3DTexture>();
    default:
        return nullptr;
    }
}

// LuMeshModel::Copy leaves a mesh's name and primitive type as the copy had them; a node's
// models must be what the file gave, so those follow the deep copy, mesh by mesh in the order
// the copy made them (absent children are skipped alike).
void CopyWhatTheCopyLeaves(const LuMeshModel &from, LuMeshModel &to)
{
    to.SetName(from.GetName());
    to.SetPrimitiveType(from.GetPrimitiveType());
    auto copy = to.BeginChildren();
    for (auto child = from.BeginChildren(); child != from.EndChildren(); ++child) {
        if (!*child)
            continue;
        if (copy == to.EndChildren())
            return;
        CopyWhatTheCopyLeaves(**child, **copy);
        ++copy;
    }
}

// Appends a copy of every model of from to to, exactly as decoded.
bool CopyModels(const LuMeshModelContainer &from, LuMeshModelContainer &to)
{
    const int before = to.GetNumModels();
    if (!from.Copy(&to))
        return false;
    auto copy = to.BeginModel();
    for (int i = 0; i < before; ++i)
        ++copy;
    for (auto model = from.BeginModel(); model != from.EndModel(); ++model) {
        if (!*model)
            continue;
        if (copy == to.EndModel())
            return false;
        CopyWhatTheCopyLeaves(**model, **copy);
        ++copy;
    }
    return true;
}

} // namespace

LuMediaCache::LuMediaCache() = default;
LuMediaCache::~LuMediaCache() = default;

void LuMediaCache::BeginLoad()
{
    ++depth;
}

void LuMediaCache::EndLoad()
{
    if (depth > 0 && --depth == 0) {
        textures.clear();
        geometry.clear();
    }
}

bool LuMediaCache::Examine(const std::u16string &file, FileState &state)
{
    struct stat info;
    if (file.empty() || stat(LuPathToNative(file).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    state.device = static_cast<uint64_t>(info.st_dev);
    state.inode = static_cast<uint64_t>(info.st_ino);
    state.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    state.size = static_cast<int64_t>(info.st_size);
    return true;
}

template <typename Data>
bool LuMediaCache::Load(std::map<Key, Entry<Data>> &entries, const Key &key, const FileState &state,
                        Data *into, const std::function<bool(Data *)> &decode,
                        const std::function<bool(const Data &, Data &)> &copy,
                        const std::function<std::unique_ptr<Data>(const Data &)> &empty)
{
    auto found = entries.find(key);
    if (found != entries.end() && Same(found->second.state, state)) {
        const Data *decoded = found->second.data.get();
        return decoded && copy(*decoded, *into);
    }
    ++decodes;
    Entry<Data> entry;
    entry.state = state;
    bool read = decode(into);
    if (read) {
        entry.data = empty(*into);
        if (!entry.data || !copy(*into, *entry.data))
            entry.data.reset();
    }
    // A result that could not be kept is decoded again next time rather than taken for a
    // failure.
    if (!read || entry.data)
        entries[key] = std::move(entry);
    else
        entries.erase(key);
    return read;
}

bool LuMediaCache::LoadTexture(const std::u16string &file, LuTexture *texture,
                               const std::function<bool(LuTexture *)> &decode)
{
    FileState state;
    if (!depth || !texture || !Examine(file, state))
        return decode(texture);
    return Load<LuTexture>(
        textures, Key(state.device, state.inode, static_cast<int>(texture->GetTextureType())),
        state, texture, decode,
        [](const LuTexture &from, LuTexture &to) { return to.CopyFrom(from); }, EmptyLike);
}

bool LuMediaCache::LoadGeometry(const std::u16string &file, LuMeshModelContainer *models,
                                const std::function<bool(LuMeshModelContainer *)> &decode)
{
    FileState state;
    // What is kept is what the decode appends, so only a load into an empty container is kept.
    if (!depth || !models || models->GetNumModels() != 0 || !Examine(file, state))
        return decode(models);
    return Load<LuMeshModelContainer>(
        geometry, Key(state.device, state.inode, 0), state, models, decode, CopyModels,
        [](const LuMeshModelContainer &) { return std::make_unique<LuMeshModelContainer>(); });
}
