#pragma once
// The input boxes of the reading windows: which typed keys reach a digits-only box, a length
// limit counted in GBK bytes (typed, pasted or dropped text alike) and upper-case Latin letters.
#include <QString>

#include <cstddef>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QColor;

namespace kelvara::ui {

// Enter or Return (character 13).
bool IsEnterKey(const QKeyEvent& key);

// Whether a key press reaches a digits-only box: the digits 0 to 9, backspace and Enter pass;
// every other character, the control characters of Ctrl+letter (copy, cut, paste among them)
// included, is swallowed, and so are the other copy, cut and paste keys (Ctrl+Insert,
// Shift+Delete, Shift+Insert). Keys that type no character (arrows, Home, End, Delete, Tab) pass.
bool DigitKeyPasses(const QKeyEvent& key);

// Keeps the box's text within max_bytes GBK bytes: an edit that would go beyond keeps as much
// of the inserted text as fits. With upper_case, a-z show as A-Z.
void LimitBox(QLineEdit* box, std::size_t max_bytes, bool upper_case);

// The box's text without blanks and control characters at either end.
QString TrimmedText(const QLineEdit* box);

// Sets the text colour of a label.
void SetTextColour(QLabel* label, const QColor& colour);

}  // namespace kelvara::ui
