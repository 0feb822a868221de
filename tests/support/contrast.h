#pragma once
// Whether a window's texts stay readable under a theme: the contrast of each
// text's colour against its ground, as the widget's palette gives them.

#include "controls/captionstrip.h"
#include "controls/gradientbutton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

inline double Luminance(const QColor& C) {
    const auto Channel = [](double V) {
        V /= 255.0;
        return V <= 0.03928 ? V / 12.92 : std::pow((V + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Channel(C.red()) + 0.7152 * Channel(C.green()) + 0.0722 * Channel(C.blue());
}

inline double Contrast(const QColor& A, const QColor& B) {
    const double L1 = Luminance(A), L2 = Luminance(B);
    return (std::max(L1, L2) + 0.05) / (std::min(L1, L2) + 0.05);
}

// A palette as a dark desktop theme gives it: light text on dark ground.
inline QPalette DarkPalette() {
    const QColor Dark(45, 45, 45), Darker(30, 30, 30), Light(238, 238, 236);
    QPalette P(Light, Dark, QColor(70, 70, 70), Darker, QColor(60, 60, 60), Light, Qt::white,
               Darker, Dark);
    P.setColor(QPalette::ButtonText, Light);
    P.setColor(QPalette::Highlight, QColor(21, 83, 158));
    P.setColor(QPalette::HighlightedText, Qt::white);
    return P;
}

// A theme that gives only its light text colours and leaves the grounds to
// the style: the worst case for a window that fixes a ground alone.
inline QPalette LightTextsOnly() {
    QPalette P;
    P.setResolveMask(0);
    for (const auto Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        P.setColor(Role, QColor(238, 238, 236));
    return P;
}

// The roles a widget's text and its ground come from; the drawn controls
// paint with their own fixed colours and are left out.
inline std::optional<std::pair<QPalette::ColorRole, QPalette::ColorRole>> TextRoles(QWidget* W) {
    if (qobject_cast<TCaptionStrip*>(W) || qobject_cast<TGradientButton*>(W))
        return std::nullopt;
    if (auto* L = qobject_cast<QLabel*>(W))
        return L->text().isEmpty()
                   ? std::nullopt
                   : std::optional{std::pair{QPalette::WindowText, QPalette::Window}};
    if (qobject_cast<QHeaderView*>(W))
        return std::pair{QPalette::ButtonText, QPalette::Button};
    if (auto* B = qobject_cast<QAbstractButton*>(W))
        return B->text().isEmpty()
                   ? std::nullopt
                   : std::optional{std::pair{QPalette::WindowText, QPalette::Window}};
    if (qobject_cast<QLineEdit*>(W) || qobject_cast<QComboBox*>(W) ||
        qobject_cast<QAbstractItemView*>(W) || qobject_cast<QPlainTextEdit*>(W))
        return std::pair{QPalette::Text, QPalette::Base};
    return std::nullopt;
}

// Every text of Window and its children, with too little contrast.
inline std::vector<std::string> Unreadable(QWidget* Window) {
    std::vector<std::string> Bad;
    QList<QWidget*> All = Window->findChildren<QWidget*>();
    All.prepend(Window);
    for (QWidget* W : All) {
        const auto Roles = TextRoles(W);
        if (!Roles)
            continue;
        const QColor Text = W->palette().color(QPalette::Active, Roles->first);
        const QColor Ground = W->palette().color(QPalette::Active, Roles->second);
        // A pair wholly the theme's is the theme's to make readable.
        const QPalette& Theme = QApplication::palette();
        if (Text == Theme.color(QPalette::Active, Roles->first) &&
            Ground == Theme.color(QPalette::Active, Roles->second))
            continue;
        if (Contrast(Text, Ground) < 4.5)
            Bad.push_back(Window->objectName().toStdString() + "/" + W->objectName().toStdString() +
                          " " + Text.name().toStdString() + " on " + Ground.name().toStdString());
    }
    return Bad;
}
