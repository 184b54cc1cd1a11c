#pragma once

// Help > User Guide: where the guide is for a program at a given path, and opening it.

#include <QString>

class QWidget;

namespace lumo {

// The user guide for the program at programPath: doc/user-guide.md beside it (a build tree), or
// <prefix>/share/doc/lumo1c/user-guide.md (installed). Empty when neither exists.
QString userGuidePath(const QString& programPath);

// Opens the running program's guide with the desktop's viewer; says so when there is none.
void openUserGuide(QWidget* parent);

}  // namespace lumo
