#pragma once
// The edits the save child makes before it saves, shared with the test that kills it so
// that the test knows the bytes a completed save writes.
#include <cstdint>
#include <string>
#include <vector>

// Size of the file the child opens: large enough that a save takes a while to write.
constexpr size_t SAVE_CHILD_FILE_BYTES = 32u << 20;

struct SaveChildEdit
{
    int64_t offset;
    int64_t removed;
    std::string inserted;
};

// Bytes put in at the start (every later byte moves) and a range in the middle replaced by
// a shorter one, so that the new file differs from the old one in every chunk.
inline std::vector<SaveChildEdit> SaveChildEdits()
{
    std::string head(4096, '\0');
    for (size_t i = 0; i < head.size(); ++i)
        head[i] = static_cast<char>(0xA5 ^ (i * 7));
    return {{0, 0, head}, {int64_t(16) << 20, int64_t(1) << 20, std::string(65536, 'N')}};
}

inline std::string ApplySaveChildEdits(std::string bytes)
{
    for (const SaveChildEdit& edit : SaveChildEdits())
        bytes.replace(static_cast<size_t>(edit.offset), static_cast<size_t>(edit.removed), edit.inserted);
    return bytes;
}
