#pragma once
// Our own pictures, each read by the decoder that its name's ending names
// (".bmp", ".png", ".ico", ".jpg").

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <initializer_list>

// A null image when the file is missing or not a picture of that format.
QImage ReadImage(const QString& FileName);
QPixmap ReadPixmap(const QString& FileName);

// An icon of the files NamePattern.arg(Size), one per size; sizes whose file
// cannot be read are left out.
QIcon ReadIcon(const QString& NamePattern, std::initializer_list<int> Sizes);
