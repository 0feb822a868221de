#pragma once
// A help folder of our own for the help window tests; the warning boxes the
// window shows are answered through dialogs.h.

#include "tests/support/dialogs.h"

#include <filesystem>
#include <string>
#include <vector>

// A temporary program folder (with Cyrillic letters in its name) holding
// help/Tempra_121207.lhp and the topic files; InitEnv points the program at it.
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

private:
    std::filesystem::path FRoot;
};

// Frees the help windows before and after a test, so each test reads its own index.
void ResetHelpWindows();
