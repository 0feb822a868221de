#pragma once
// Fixed layouts were made for Tahoma. Where a fallback font (DejaVu Sans is
// wider) would cut a text, the control grows to hold it, within room that
// the window's fixed size leaves.

#include <QRect>

class QLabel;

// A word-wrapped label keeps its geometry when its text fits. Otherwise it
// takes Room's width, then the height its text needs, keeping its top when
// it can and moving up within Room when it must.
void FitLabel(QLabel* Label, const QRect& Room);
