// Decoded media kept for the length of a load. Opening a workspace loads every texture and model
// node, and many nodes name the same few files: inside a load the first node that names a file
// has it read and decoded, every later one gets a copy of that result (a texture's copy shares
// its pixels until a node writes them, LuPixelMemory). A file is known by what it is on disk
// (device and inode) and checked by its modification time and size, so a file that changed is
// read again. Outside a load, and once the outermost load ends, nothing is kept.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

class LuMeshModelContainer;
class LuTexture;

class LuMediaCache
{
public:
    LuMediaCache();
    ~LuMediaCache();
    LuMediaCache(const LuMediaCache &) = delete;
    LuMediaCache &operator=(const LuMediaCache &) = delete;

    // Loads between BeginLoad and EndLoad share what they decode; pairs nest, and the end of the
    // outermost one lets go of everything.
    void BeginLoad();
    void EndLoad();
    bool IsLoading() const { return depth > 0; }

    // Fills texture with the file's content: from an earlier decode of the same unchanged file
    // into a texture of the same shape, else through decode (which fills the texture it is
    // given and tells whether the file could be read). A file that could not be read is not
    // tried again within the load. Outside a load this is decode(texture).
    bool LoadTexture(const std::u16string &file, LuTexture *texture,
                     const std::function<bool(LuTexture *)> &decode);
    // The same for geometry: decode appends the file's models to the container it is given.
    bool LoadGeometry(const std::u16string &file, LuMeshModelContainer *models,
                      const std::function<bool(LuMeshModelContainer *)> &decode);

    // How often a decode ran inside loads, since the cache was made.
    int GetDecodeCount() const { return decodes; }

private:
    // What a file was when it was decoded.
    struct FileState
    {
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t modified = 0; // nanoseconds
        int64_t size = 0;
    };
    static bool Examine(const std::u16string &file, FileState &state);
    static bool Same(const FileState &a, const FileState &b)
    {
        return a.modified == b.modified && a.size == b.size;
    }

    template <typename Data> struct Entry
    {
        FileState state;
        std::unique_ptr<Data> data; // null: the file could not be read
    };
    // By device, inode and (for textures) the shape.
    typedef std::tuple<uint64_t, uint64_t, int> Key;

    // Both kinds of media: a copy of what an earlier decode kept, or a decode into `into` of
    // which a copy (into an empty item made like it) is kept.
    template <typename Data>
    bool Load(std::map<Key, Entry<Data>> &entries, const Key &key, const FileState &state,
              Data *into, const std::function<bool(Data *)> &decode,
              const std::function<bool(const Data &, Data &)> &copy,
              const std::function<std::unique_ptr<Data>(const Data &)> &empty);

    int depth = 0;
    int decodes = 0;
    std::map<Key, Entry<LuTexture>> textures;
    std::map<Key, Entry<LuMeshModelContainer>> geometry;
};
