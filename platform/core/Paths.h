#pragma once
// The handheld's paths (rooted at \, backslash-separated, case-insensitive) and the host's.
#include <cstdint>
#include <string>

namespace platform {

// The host path for a device path: backslashes become slashes, repeated separators collapse,
// the text becomes UTF-8, and each component that is absent under its exact name is looked
// up without regard to letter case (the first match in name order). Components that match
// nothing are kept as they are, so the result then names nothing. The path ends at its first
// zero character.
std::string MapPath(const std::u16string& devicePath);

// How many times a folder's names have been read for MapPath's lookups without regard to
// case: a folder is read once and its names kept while it is unchanged.
uint64_t CaseLookupFolderReads();

// The device form of a host path: /opt/app/Vandrel gives \opt\app\Vandrel.
std::u16string DevicePathFromHost(const std::string& hostPath);

// Letter case folded as the device's file system ignores it: ASCII, Latin-1 and Latin
// Extended-A letters.
char16_t FoldCase(char16_t ch);
bool EqualNoCase(const std::u16string& a, const std::u16string& b);

}  // namespace platform
