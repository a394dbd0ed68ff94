// Flags every statement of the game's sources that makes two random draws.
// C++ leaves the order of evaluation of function arguments and operands
// unspecified, so such a statement may draw in a different order on another
// compiler and break replays.
//
// A draw is a call of a routine that draws: the generator's own routines,
// listed in src/kit/random_draws.txt, and every routine found in the
// scanned sources whose body calls one of them, directly or through other
// such routines (a helper that wraps RandomFloat draws too).
//
// Usage: check_random_draws <draw list> <source folder>...
//        exit code 1 when a statement makes two draws; --list prints the
//        drawing routines found.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool IsIdentifierChar(char c)
{
    return isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Blanks comments, string and character literals, keeping line breaks.
std::string StripCode(const std::string& text)
{
    std::string out = text;
    size_t i = 0;
    while (i < out.size()) {
        if (out.compare(i, 2, "//") == 0) {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        } else if (out.compare(i, 2, "/*") == 0) {
            while (i < out.size() && out.compare(i, 2, "*/") != 0) {
                if (out[i] != '\n') out[i] = ' ';
                ++i;
            }
            if (i < out.size()) out[i] = out[i + 1] = ' ', i += 2;
        } else if (out[i] == '"' || out[i] == '\'') {
            // A digit separator (1'000) is no character literal.
            if (out[i] == '\'' && i > 0 && isxdigit(static_cast<unsigned char>(out[i - 1]))) {
                ++i;
                continue;
            }
            char quote = out[i++];
            while (i < out.size() && out[i] != quote) {
                if (out[i] == '\\' && i + 1 < out.size()) out[i++] = ' ';
                if (out[i] != '\n') out[i] = ' ';
                ++i;
            }
            ++i;
        } else {
            ++i;
        }
    }
    return out;
}

// Calls of the drawing routines in a piece of code: a listed name that is
// a whole identifier followed by an opening parenthesis.
int CountDraws(const std::string& code, const std::set<std::string>& drawers)
{
    int count = 0;
    size_t i = 0;
    while (i < code.size()) {
        if (!IsIdentifierChar(code[i]) || (i > 0 && IsIdentifierChar(code[i - 1]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < code.size() && IsIdentifierChar(code[end])) ++end;
        size_t next = end;
        while (next < code.size() && isspace(static_cast<unsigned char>(code[next]))) ++next;
        if (next < code.size() && code[next] == '(' && drawers.count(code.substr(i, end - i)) > 0) count += 1;
        i = end;
    }
    return count;
}

struct Source {
    std::filesystem::path path;
    std::string code;  // stripped
};

// The routine bodies of a file by name: a block that opens after a closing
// parenthesis (and the qualifiers const, noexcept, override, final) while
// no routine body is open. Lambdas and the blocks of statements fall inside
// the routine that holds them.
void FindRoutineBodies(const std::string& code, std::multimap<std::string, std::string>& bodies)
{
    struct Block {
        bool routine;
        std::string name;
        size_t start;
    };
    std::vector<Block> open;
    int routinesOpen = 0;
    for (size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '{') {
            Block block{false, "", i};
            if (routinesOpen == 0) {
                size_t at = i;
                for (;;) {
                    while (at > 0 && isspace(static_cast<unsigned char>(code[at - 1]))) --at;
                    size_t wordEnd = at;
                    while (at > 0 && IsIdentifierChar(code[at - 1])) --at;
                    std::string word = code.substr(at, wordEnd - at);
                    if (word == "const" || word == "noexcept" || word == "override" || word == "final") continue;
                    at = wordEnd;
                    break;
                }
                if (at > 0 && code[at - 1] == ')') {
                    int depth = 0;
                    size_t p = at - 1;
                    for (;; --p) {
                        if (code[p] == ')') depth += 1;
                        if (code[p] == '(' && --depth == 0) break;
                        if (p == 0) break;
                    }
                    size_t nameEnd = p;
                    while (nameEnd > 0 && isspace(static_cast<unsigned char>(code[nameEnd - 1]))) --nameEnd;
                    size_t nameStart = nameEnd;
                    while (nameStart > 0 && IsIdentifierChar(code[nameStart - 1])) --nameStart;
                    std::string name = code.substr(nameStart, nameEnd - nameStart);
                    static const std::set<std::string> statements = {"if", "for", "while", "switch", "catch"};
                    if (!name.empty() && statements.count(name) == 0) {
                        block.routine = true;
                        block.name = name;
                    }
                }
            }
            if (block.routine) routinesOpen += 1;
            open.push_back(block);
        } else if (code[i] == '}' && !open.empty()) {
            Block block = open.back();
            open.pop_back();
            if (block.routine) {
                routinesOpen -= 1;
                bodies.emplace(block.name, code.substr(block.start, i + 1 - block.start));
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    bool list = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--list") {
            list = true;
        } else {
            args.push_back(argv[i]);
        }
    }
    if (args.size() < 2) {
        fprintf(stderr, "usage: %s [--list] <draw list> <source folder>...\n", argv[0]);
        return 2;
    }

    std::set<std::string> drawers;
    std::ifstream listFile(args[0]);
    if (!listFile) {
        fprintf(stderr, "%s: cannot read the draw list\n", args[0].c_str());
        return 2;
    }
    for (std::string line; std::getline(listFile, line);) {
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        for (std::string word; words >> word;) drawers.insert(word);
    }
    if (drawers.empty()) {
        fprintf(stderr, "%s: the draw list names no routine\n", args[0].c_str());
        return 2;
    }

    std::vector<Source> sources;
    for (size_t a = 1; a < args.size(); ++a) {
        for (auto& entry : std::filesystem::recursive_directory_iterator(args[a])) {
            std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            // The generator's own definitions are not draws.
            if (entry.path().filename() == "random.cpp" || entry.path().filename() == "random.h") continue;
            std::ifstream file(entry.path());
            std::stringstream buffer;
            buffer << file.rdbuf();
            sources.push_back({entry.path(), StripCode(buffer.str())});
        }
    }

    // Every routine whose body draws draws itself, to a fixed point.
    std::multimap<std::string, std::string> bodies;
    for (const Source& source : sources) FindRoutineBodies(source.code, bodies);
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, body] : bodies) {
            if (drawers.count(name) == 0 && CountDraws(body, drawers) > 0) {
                drawers.insert(name);
                grew = true;
            }
        }
    }
    if (list) {
        for (const std::string& name : drawers) printf("draws: %s\n", name.c_str());
    }

    int found = 0;
    for (const Source& source : sources) {
        const std::string& code = source.code;
        size_t start = 0;
        int line = 1;
        int startLine = 1;
        for (size_t i = 0; i <= code.size(); ++i) {
            if (i == code.size() || code[i] == ';' || code[i] == '{' || code[i] == '}') {
                std::string statement = code.substr(start, i - start);
                if (CountDraws(statement, drawers) > 1) {
                    printf("%s:%d: two random draws in one statement\n", source.path.c_str(), startLine);
                    found += 1;
                }
                start = i + 1;
                startLine = line;
            }
            if (i < code.size() && code[i] == '\n') {
                line += 1;
                if (start == i + 1 ||
                    code.substr(start, i + 1 - start).find_first_not_of(" \t\n\r") == std::string::npos)
                    startLine = line;
            }
        }
    }
    return found > 0 ? 1 : 0;
}
