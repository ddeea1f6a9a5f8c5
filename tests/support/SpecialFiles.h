#pragma once
// Files that are no files, made where a caregiver's file would be: a pipe, a device file
// (a link to one), a folder and a socket.
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

enum class SpecialFile { Fifo, Device, Folder, Socket };

// Each kind, and its name for a test's message.
const std::vector<SpecialFile>& EverySpecialFile();
const char* NameOf(SpecialFile kind);

// Makes one of kind at path (its folder made as needed; anything there is removed first).
void MakeSpecialFile(SpecialFile kind, const std::filesystem::path& path);

}  // namespace testing_support
