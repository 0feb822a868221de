#pragma once
// A help folder of our own for the help window tests; the warning boxes the
// window shows are answered through dialogs.h.

#include "lib/paths.h"
#include "tests/support/dialogs.h"

#include <filesystem>
#include <string>
#include <vector>

// A temporary program folder (with Cyrillic letters in its name) holding
// help/Tempra_121207.lhp and the topic files; Paths() are the planner's there.
class THelpFolder {
public:
    THelpFolder();
    ~THelpFolder();
    THelpFolder(const THelpFolder&) = delete;
    THelpFolder& operator=(const THelpFolder&) = delete;

    // Index lines are given in UTF-8 and written in Windows-1251 with CR LF.
    void WriteIndex(const std::vector<std::string>& Lines) const;
    void WriteTopic(const std::string& Name, const std::string& Text) const;
    std::filesystem::path HelpDir() const { return FRoot / "help"; }
    // The paths of a planner in this folder.
    const TProgramPaths& Paths() const { return FPaths; }

private:
    std::filesystem::path FRoot;
    TProgramPaths FPaths;
};
