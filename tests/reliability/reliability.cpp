#include "reliability.h"

#include "DelCom.h"
#include "DelDecl.h"
#include "DelFile.h"
#include "DelStr.h"
#include "loadmsgu.h"
#include "safefile.h"
#include "testfiles.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace rel {

const std::array<const char*, 8> DataFiles = {
    "HolyDay.Dat", "Job.Dat", "HolyDayGlyph.Dat", "JobRep.Dat",
    "HolyDay.Old", "Job.Old", "HolyDayGlyph.Old", "JobRep.Old",
};

namespace {

std::string RandomName(std::mt19937& Rng, std::size_t MaxBytes) {
    static const char* const Parts[] = {"Анна", "Пётр", " ", "Отчёт", "x", "Q", "день", "42"};
    std::uniform_int_distribution<int> Pick(0, 7);
    std::string S;
    const std::size_t Want = std::uniform_int_distribution<std::size_t>(1, MaxBytes)(Rng);
    while (S.size() < Want) {
        const std::string Part = Parts[Pick(Rng)];
        if (S.size() + Part.size() > MaxBytes)
            break;
        S += Part;
    }
    return S.empty() ? "x" : S;
}

// Record size of a data file, 0 for the picture names (text lines).
std::size_t RecordSize(const std::string& Name) {
    if (Name.rfind("HolyDayGlyph", 0) == 0)
        return 0;
    if (Name.rfind("HolyDay", 0) == 0)
        return HolyDayRecordSize;
    if (Name.rfind("Job.", 0) == 0)
        return JobRecordSize;
    return RepRecordSize;
}

std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> Out;
    std::size_t I = 0;
    while (I < Text.size()) {
        std::size_t End = Text.find("\r\n", I);
        if (End == std::string::npos) {
            Out.push_back(Text.substr(I) + "<cut>");
            break;
        }
        Out.push_back(Text.substr(I, End - I));
        I = End + 2;
    }
    return Out;
}

} // namespace

TRecords RandomRecords(std::mt19937& Rng) {
    static const char* const Glyphs[] = {"None", "Cookie", "Heart", "Heart+"};
    TRecords R{};
    std::bernoulli_distribution Used(0.5);
    for (std::size_t I = 0; I < SlotCount; ++I) {
        R.G[I] = "None";
        R.R[I] = TRep{};
        if (Used(Rng)) {
            R.H[I] = {RandomName(Rng, HolyDayNameMax), static_cast<uint16_t>(1940 + Rng() % 80),
                      static_cast<uint16_t>(1 + Rng() % 12), static_cast<uint16_t>(1 + Rng() % 28)};
            R.G[I] = Glyphs[Rng() % 4];
        }
        if (Used(Rng)) {
            R.J[I] = {RandomName(Rng, JobNameMax),
                      0,
                      static_cast<uint16_t>(2000 + Rng() % 30),
                      static_cast<uint16_t>(1 + Rng() % 12),
                      static_cast<uint16_t>(1 + Rng() % 28),
                      static_cast<uint8_t>(Rng() % 24),
                      static_cast<uint8_t>(Rng() % 60)};
            R.R[I] = {Used(Rng), static_cast<uint8_t>(1 + Rng() % 200)};
        }
    }
    return R;
}

void Put(const TRecords& R) {
    HolyDay = R.H;
    Job = R.J;
    BHG = R.G;
    BJR = R.R;
}

TRecords Take() {
    return {HolyDay, Job, BHG, BJR};
}

void UseFolder(const fs::path& Dir) {
    InitEnv((Dir / "Tempra").string(), "Tempra_121207", "Tempra_121207");
    SetDataFileNames();
    if (Err[32].empty())
        LoadMsg();
    SetMessageDialog([](TMsgDlgType, const std::string&) {});
}

TFolder ReadFolder(const fs::path& Dir) {
    return FolderContents(Dir);
}

TFolder ImagesOf(const TRecords& R, const fs::path& Scratch) {
    fs::create_directories(Scratch);
    UseFolder(Scratch);
    Put(R);
    SaveFiles();
    TFolder All = ReadFolder(Scratch), Out;
    for (const char* Name : DataFiles)
        Out[Name] = All.at(Name);
    return Out;
}

int LostRecords(const std::string& Name, const std::string* Got, const std::string& A,
                const std::string& B) {
    const std::string None;
    const std::string& G = Got ? *Got : None;
    int Lost = 0;
    if (const std::size_t Size = RecordSize(Name)) {
        for (std::size_t I = 0; I < SlotCount; ++I) {
            const std::size_t At = I * Size;
            if (G.size() < At + Size) {
                ++Lost;
                continue;
            }
            const std::string_view Rec(G.data() + At, Size);
            Lost += Rec != std::string_view(A).substr(At, Size) &&
                    Rec != std::string_view(B).substr(At, Size);
        }
        return Lost;
    }
    const auto GL = Lines(G), AL = Lines(A), BL = Lines(B);
    for (std::size_t I = 0; I < SlotCount; ++I)
        Lost += I >= GL.size() || (GL[I] != AL.at(I) && GL[I] != BL.at(I));
    return Lost;
}

int Leftovers(const fs::path& Dir) {
    int N = 0;
    for (const auto& E : fs::directory_iterator(Dir)) {
        const auto Name = E.path().filename().string();
        N += std::find(DataFiles.begin(), DataFiles.end(), Name) == DataFiles.end();
    }
    return N;
}

TKillStats RunKillTest(const fs::path& Root, int Rounds, unsigned Seed) {
    std::mt19937 Rng(Seed);
    const TRecords A = RandomRecords(Rng), B = RandomRecords(Rng);
    const TFolder ImgA = ImagesOf(A, Root / "a"), ImgB = ImagesOf(B, Root / "b");

    const fs::path Dir = Root / "planner";
    fs::create_directories(Dir);
    UseFolder(Dir);
    Put(A);
    // A few saves tell how long one takes here; kills land within about three.
    const auto T0 = std::chrono::steady_clock::now();
    for (int I = 0; I < 3; ++I)
        SaveFiles();
    const auto SaveUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - T0)
            .count() /
        3;
    std::uniform_int_distribution<long> Delay(0, std::max<long>(3 * SaveUs, 1000));

    TKillStats S;
    for (int Round = 0; Round < Rounds; ++Round) {
        const pid_t Pid = ::fork();
        if (Pid < 0)
            throw std::runtime_error("fork failed");
        if (Pid == 0) {
            try {
                for (unsigned I = Round;; ++I) {
                    Put(I % 2 ? B : A);
                    SaveFiles();
                }
            } catch (...) {
                ::_exit(3);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(Delay(Rng)));
        ::kill(Pid, SIGKILL);
        int Status = 0;
        ::waitpid(Pid, &Status, 0);
        if (!WIFSIGNALED(Status))
            ++S.SaverFailures;
        ++S.Rounds;

        const TFolder Now = ReadFolder(Dir);
        int FromA = 0, FromB = 0;
        for (const char* Name : DataFiles) {
            ++S.FilesChecked;
            const auto It = Now.find(Name);
            const std::string* Got = It == Now.end() ? nullptr : &It->second;
            if (Got && *Got == ImgA.at(Name)) {
                ++FromA;
            } else if (Got && *Got == ImgB.at(Name)) {
                ++FromB;
            } else {
                ++S.TornFiles;
                S.LostRecords += LostRecords(Name, Got, ImgA.at(Name), ImgB.at(Name));
            }
        }
        S.MixedRounds += FromA > 0 && FromB > 0;
        const int Left = Leftovers(Dir);
        S.WritingRounds += Left > 0;
        S.MaxLeftovers = std::max(S.MaxLeftovers, Left);
        try {
            ReadDataFiles();
        } catch (const EInOutError&) {
            ++S.UnloadableRounds;
        }
    }
    return S;
}

} // namespace rel
