#pragma once
// The real executable for the benchmarks that start it: a copy of the program laid out in an
// application folder with the demo's setup and activities beside it (the program reads them
// beside itself), and its runs there, each with the device settings it is given and none of
// the caller's.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>

namespace bench {

// The folder <fixtures>/name laid out anew: the program, setup.txt, ding.wav and UserData/
// of the demo.
std::filesystem::path ProgramFolder(const std::string& name);

// Starts the executable at path with the caller's environment less its VANDREL_ settings,
// plus settings; its standard error goes to /dev/null (the trace is not read, as on a kiosk).
// Returns the process, or -1 when it could not start.
pid_t StartProgram(const std::filesystem::path& path,
                   const std::map<std::string, std::string>& settings);

}  // namespace bench
