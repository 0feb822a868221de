#pragma once
// A fresh program folder per test, with the planner's records and settings
// as members and the message dialog recorded.

#include "core/datafiles.h"
#include "core/settings.h"
#include "core/startup.h"
#include "lib/messages.h"
#include "lib/paths.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

struct TShown {
    TMsgDlgType Kind;
    std::string Text;
};

class CoreFolder : public ::testing::Test {
protected:
    void SetUp() override {
        static int Serial = 0;
        Dir = fs::temp_directory_path() /
              ("tempra-core-" + std::to_string(::getpid()) + "-" + std::to_string(++Serial));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        Folder = OpenPlannerFolder((Dir / "Tempra").string());
        SetMessageSink([this](TMsgDlgType K, const std::string& T) { Shown.push_back({K, T}); });
    }
    void TearDown() override {
        SetMessageSink({});
        std::error_code Ec;
        fs::permissions(Dir, fs::perms::owner_all, fs::perm_options::add, Ec);
        fs::remove_all(Dir, Ec);
    }
    fs::path P(const std::string& Name) const { return Dir / Name; }

    fs::path Dir;
    TPlannerFolder Folder;
    TRecords Records;   // the data files' records, as the planner holds them
    TSettings Settings; // the settings, as the planner holds them
    std::vector<TShown> Shown;
};
