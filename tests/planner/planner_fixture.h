#pragma once
// The in-process planner tests' common ground: a temporary program folder
// (the current directory is a folder inside it) with the planner's help,
// Monday 5 March 2012 as today, the program's end counted instead of ending
// the process, the message dialogs recorded, and empty records to fill and
// write as the four data files.

#include "core/check.h"
#include "core/datafiles.h"
#include "core/listsave.h"
#include "lib/clock.h"
#include "planner/mainwindow.h"
#include "planner/messagebox.h"
#include "platform/windowservices.h"
#include "tests/support/datafolder.h"
#include "tests/support/dialogs.h"
#include "tests/support/testfiles.h"

#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

inline constexpr TToday Monday5March2012{2012, 3, 5, 2};

class TPlannerFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Tmp.isValid());
        Dir = Tmp.path().toStdString();
        OldCwd = std::filesystem::current_path();
        std::filesystem::create_directory(Dir / "cwd");
        std::filesystem::current_path(Dir / "cwd");
        SetTodayProvider([] { return Monday5March2012; });
        SetProgramEnd([this] { ++Ended; });
        Holy.fill(TBirthday{});
        Jobs.fill(TTask{});
        Glyphs.fill("None");
        Reps.fill(TRepeat{});
        // Installed with its help, the planner starts without a warning.
        std::filesystem::create_directory(Dir / "help");
        WriteAll(HelpIndexFile(), "[0]<Start>(start.txt){1}\r\n");
        WriteAll(Dir / "help" / "start.txt", "Start");
    }

    // The main window goes with the windows it owns.
    void TearDown() override {
        delete MainWindow;
        MainWindow = nullptr;
        std::filesystem::current_path(OldCwd);
        SetProgramEnd({});
        SetTodayProvider({});
    }

    void WriteData() { WriteDataFolder(Dir, Holy, Jobs, Glyphs, Reps); }

    std::string Exe() const { return (Dir / "Tempra").string(); }
    std::filesystem::path HelpIndexFile() const { return Dir / "help" / "Tempra_121207.lhp"; }

    // The planner's start as the window program makes it; a window left
    // from an earlier start goes first. MainWindow is null when the start
    // ended the program.
    void StartWindow(const std::vector<std::string>& Params = {}) {
        delete MainWindow;
        MainWindow = StartPlanner(Exe(), Params);
    }

    QTemporaryDir Tmp;
    std::filesystem::path Dir;
    std::filesystem::path OldCwd;
    int Ended = 0;
    TMessageRecorder Messages; // for the whole test, set-up included
    std::vector<TShownMessage>& Shown = Messages.Shown;
    TBirthdays Holy;
    TTasks Jobs;
    TAGlyph Glyphs;
    TARep Reps;
    TMainWindow* MainWindow = nullptr;
};
