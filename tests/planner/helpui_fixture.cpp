/*
 * Builds a temporary program folder with a help subfolder and registers it through InitEnv. Index
 * lines go through ToAnsi with CR LF endings, topic files are written byte for byte, and the tree
 * is removed on destruction. TBoxAnswerer polls for modal message boxes; ResetHelpWindows calls
 * FreeHelpF.
 */
#include "helpui_fixture.h"

#include "DelFile.h"
#include "DelStr.h"
#include "helpu.h"

#include <QAbstractButton>
#include <QApplication>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

THelpFolder::THelpFolder() {
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable buffer; the Cyrillic
    // prefix puts non-ASCII letters in the path.
    std::string Templ = (fs::temp_directory_path() / "справка-XXXXXX").string();
    FRoot = fs::path(mkdtemp(Templ.data()));
    fs::create_directories(FRoot / "help");
    InitEnv((FRoot / "Tempra").string(), "Tempra_121207", "Tempra_121207");
}

THelpFolder::~THelpFolder() {
    std::error_code Ec;
    fs::remove_all(FRoot, Ec);
}

void THelpFolder::WriteIndex(const std::vector<std::string>& Lines) const {
    std::ofstream Out(HelpDir() / "Tempra_121207.lhp", std::ios::binary);
    for (const std::string& L : Lines)
        Out << ToAnsi(L) << "\r\n";
}

void THelpFolder::WriteTopic(const std::string& Name, const std::string& Text) const {
    std::ofstream Out(HelpDir() / Name, std::ios::binary);
    Out << Text;
}

TBoxAnswerer::TBoxAnswerer() {
    // Every 5 ms the timer looks at the active modal widget. Only a visible QMessageBox is
    // handled: its text and icon are recorded, then its OK button is clicked.
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (Box == nullptr || !Box->isVisible())
            return;
        Texts.push_back(Box->text());
        Icons.push_back(Box->icon());
        Box->button(QMessageBox::Ok)->click();
    });
    FTimer.start(5);
}

void ResetHelpWindows() {
    FreeHelpF();
}
