/*
 * Creates the planner's windows in a fixed order: message dialog, the two lists under Main, the
 * numbered forms and help, and the choosers last, so each can take its list as parent, or Main
 * without it.
 */
#include "windows.h"

#include "gridhu.h"
#include "gridju.h"
#include "helpu.h"
#include "mainu.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"
#include "unit4.h"
#include "unit5.h"
#include "vxmessagedlgu.h"

void CreateWindows() {
    CreateVxMessageDlgF();
    CreateListWindows();
    Form1 = new TForm1(Main);
    Form2 = new TForm2(Main);
    Form3 = new TForm3(Main);
    CreateHelpF();
    CreateChooserWindows();
}

void CreateListWindows() {
    GridHF = new TGridHF(Main);
    GridJF = new TGridJF(Main);
}

void CreateChooserWindows() {
    // Each chooser belongs to the list that opens it, so it stays above it.
    Form4 = new TForm4(GridHF != nullptr ? static_cast<QWidget*>(GridHF) : Main);
    Form5 = new TForm5(GridJF != nullptr ? static_cast<QWidget*>(GridJF) : Main);
}
