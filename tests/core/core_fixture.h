#pragma once
// A fresh program folder per test, with the planner's globals reset and the
// message dialog recorded.

#include "DelCom.h"
#include "DelDecl.h"
#include "DelFile.h"
#include "DelStr.h"
#include "datafiles.h"
#include "loadmsgu.h"
#include "settings.h"
#include "testfiles.h"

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
        InitEnv((Dir / "Tempra").string(), "Tempra_121207", "Tempra_121207");
        SetDataFileNames();
        InitRecords();
        SetIniDefaults();
        LoadMsg();
        Err[31] = "Файл инициализации программы не найден. Продолжение возможно.";
        SetErr();
        SetMessageDialog([this](TMsgDlgType K, const std::string& T) { Shown.push_back({K, T}); });
    }
    void TearDown() override {
        SetMessageDialog({});
        std::error_code Ec;
        fs::permissions(Dir, fs::perms::owner_all, fs::perm_options::add, Ec);
        fs::remove_all(Dir, Ec);
    }
    fs::path P(const std::string& Name) const { return Dir / Name; }

    fs::path Dir;
    std::vector<TShown> Shown;
};
