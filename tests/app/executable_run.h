#pragma once
// Running the `fifthwheel` executable from a test, as a player's shell would, and reading what it
// leaves behind: its output files and the scene dump's object tree.

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace fw::test {

/// Runs the executable with `args` and the profile in `dataDir`, its standard output to `out` and
/// its errors to `err`; its exit code, or -1 when it did not exit normally.
inline int RunExecutable(const std::string& args, const std::filesystem::path& dataDir,
                         const std::filesystem::path& out, const std::filesystem::path& err) {
    const std::string command =
        fmt::format("\"{}\" {} --data-dir \"{}\" > \"{}\" 2> \"{}\"", FW_EXE_PATH, args,
                    dataDir.string(), out.string(), err.string());
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The whole text of a file; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The first object of a scene dump, depth first, that `match` accepts; null when none does.
inline const nlohmann::json* FindDumpedObject(
    const nlohmann::json& node, const std::function<bool(const nlohmann::json&)>& match) {
    if (node.is_object() && node.contains("name") && match(node)) return &node;
    for (const char* list : {"objects", "children"})
        if (node.is_object() && node.contains(list))
            for (const nlohmann::json& child : node[list])
                if (const nlohmann::json* found = FindDumpedObject(child, match)) return found;
    return nullptr;
}

}  // namespace fw::test
