// Flags every statement of the game's sources that makes two random draws
// (RandomInt / RandomFloat): C++ leaves the order of evaluation of function
// arguments and operands unspecified, so such a statement may draw in a
// different order on another compiler and break replays.
//
// Usage: check_random_draws <source folder>; exit code 1 when one is found.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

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

int CountDraws(const std::string& statement)
{
    int count = 0;
    for (const char* name : {"RandomInt", "RandomFloat"}) {
        size_t at = 0;
        std::string needle = name;
        while ((at = statement.find(needle, at)) != std::string::npos) {
            size_t end = at + needle.size();
            bool identifierBefore =
                at > 0 && (isalnum(static_cast<unsigned char>(statement[at - 1])) || statement[at - 1] == '_');
            size_t next = end;
            while (next < statement.size() && isspace(static_cast<unsigned char>(statement[next]))) ++next;
            if (!identifierBefore && next < statement.size() && statement[next] == '(') count += 1;
            at = end;
        }
    }
    return count;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <source folder>\n", argv[0]);
        return 2;
    }
    int found = 0;
    for (auto& entry : std::filesystem::recursive_directory_iterator(argv[1])) {
        std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        // The generator's own definitions are not draws.
        if (entry.path().filename() == "random.cpp" || entry.path().filename() == "random.h") continue;
        std::ifstream file(entry.path());
        std::stringstream buffer;
        buffer << file.rdbuf();
        std::string code = StripCode(buffer.str());
        size_t start = 0;
        int line = 1;
        int startLine = 1;
        for (size_t i = 0; i <= code.size(); ++i) {
            if (i == code.size() || code[i] == ';' || code[i] == '{' || code[i] == '}') {
                std::string statement = code.substr(start, i - start);
                if (CountDraws(statement) > 1) {
                    printf("%s:%d: two random draws in one statement\n", entry.path().c_str(), startLine);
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
