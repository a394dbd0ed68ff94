// A temporary folder removed with everything in it when the object dies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Host path of a game path (backslashes allowed) inside the folder.
    std::string HostPath(const std::string& relative) const;
    void Write(const std::string& relative, const std::vector<uint8_t>& data) const;
    void Write(const std::string& relative, const std::string& text) const;
    std::vector<uint8_t> Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void MakeFolder(const std::string& relative) const;
    // Plain file names of a folder, sorted.
    std::vector<std::string> List(const std::string& relative = "") const;

private:
    std::string path_;
};
