// Checks the layers of the source tree: the game's folders (shell, stage,
// enemies, scenery, scripts, rivals) include, of the kit, only kit/kit.h,
// and never a header of SDL, OpenGL, epoxy or Assimp; and the game's
// headers include one another without a cycle.
//
// Usage: check_layers <source root>; exit code 1 when a rule is broken.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const GameFolders[] = {"shell", "stage", "enemies", "scenery", "scripts", "rivals"};

struct Include {
    int line;
    std::string path;
    bool quoted;
};

std::vector<Include> ReadIncludes(const fs::path& file)
{
    std::vector<Include> includes;
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        number += 1;
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] != '#') continue;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line.compare(at, 7, "include") != 0) continue;
        at = line.find_first_not_of(" \t", at + 7);
        if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) continue;
        char close = line[at] == '"' ? '"' : '>';
        size_t end = line.find(close, at + 1);
        if (end == std::string::npos) continue;
        includes.push_back({number, line.substr(at + 1, end - at - 1), close == '"'});
    }
    return includes;
}

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

// Why game code must not include this header, or "" when it may.
std::string ForbiddenBecause(const std::string& path)
{
    if (path.rfind("kit/", 0) == 0 && path != "kit/kit.h") return "includes of the kit only kit/kit.h";
    const std::string lower = Lower(path);
    for (const char* platform : {"sdl", "gl/", "gles", "glad/", "epoxy/", "assimp/"}) {
        if (lower.rfind(platform, 0) == 0) return "a platform header; the kit wraps it";
    }
    return "";
}

bool IsGameFile(const std::string& relative)
{
    for (const char* folder : GameFolders) {
        if (relative.rfind(std::string(folder) + "/", 0) == 0) return true;
    }
    return false;
}

// Depth-first search for a cycle through the header graph.
bool FindCycle(const std::string& header, const std::map<std::string, std::vector<std::string>>& graph,
               std::map<std::string, int>& mark, std::vector<std::string>& path)
{
    mark[header] = 1;  // on the current path
    path.push_back(header);
    auto edges = graph.find(header);
    if (edges != graph.end()) {
        for (const std::string& next : edges->second) {
            if (mark[next] == 1) {
                path.push_back(next);
                return true;
            }
            if (mark[next] == 0 && FindCycle(next, graph, mark, path)) return true;
        }
    }
    path.pop_back();
    mark[header] = 2;  // done, no cycle through it
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <source root>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    int faults = 0;
    int files = 0;
    std::map<std::string, std::vector<std::string>> graph;  // game header -> game headers it includes
    for (const char* folder : GameFolders) {
        if (!fs::is_directory(root / folder)) continue;
        std::vector<fs::path> paths;
        for (auto& entry : fs::recursive_directory_iterator(root / folder)) paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        for (const fs::path& path : paths) {
            const std::string ext = path.extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            files += 1;
            const std::string relative = fs::relative(path, root).generic_string();
            for (const Include& include : ReadIncludes(path)) {
                std::string why = ForbiddenBecause(include.path);
                if (!why.empty()) {
                    printf("%s:%d: includes \"%s\": %s\n", relative.c_str(), include.line, include.path.c_str(),
                           why.c_str());
                    faults += 1;
                }
                if (ext == ".h" && include.quoted && IsGameFile(include.path) && fs::exists(root / include.path)) {
                    graph[relative].push_back(include.path);
                }
            }
        }
    }
    if (files == 0) {
        fprintf(stderr, "%s: no game sources found\n", root.c_str());
        return 2;
    }

    std::map<std::string, int> mark;
    for (const auto& [header, edges] : graph) {
        (void)edges;
        std::vector<std::string> path;
        if (mark[header] == 0 && FindCycle(header, graph, mark, path)) {
            // The path ends where the cycle closes; print the cycle alone.
            auto start = std::find(path.begin(), path.end(), path.back());
            std::string cycle;
            for (auto it = start; it != path.end(); ++it) cycle += (it == start ? "" : " -> ") + *it;
            printf("include cycle: %s\n", cycle.c_str());
            faults += 1;
        }
    }
    return faults > 0 ? 1 : 0;
}
