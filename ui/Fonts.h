#pragma once
// The Windows faces the layouts were drawn with, mapped to fonts installed on Linux. Chinese
// always renders in Simplified-Chinese glyph forms (Noto CJK SC when installed), whatever the
// locale.
#include <QFont>
#include <QString>
#include <QStringList>

namespace kelvara::ui {

enum class Face {
    Song,        // 宋体
    Kai,         // 楷体_GB2312
    Li,          // 隶书
    Hei,         // 黑体
    Arial,       // Arial
    ArialBlack,  // Arial Black
};

// A font of the face at a pixel size (the layouts give sizes in pixels).
QFont MakeFont(Face face, int pixel_size, bool bold = false);

// Sets the application default (宋体 12 px) and the substitutions that keep CJK text in the
// SC forms. Chinese text is drawn with the Noto CJK SC faces, or when they are missing with
// another installed family that covers Simplified Chinese. With none at all, tells the user
// once (a notice and a line on stderr) which package to install. Call once after the
// QApplication exists.
void InstallFonts();

// The families Chinese text is drawn with.
struct ChineseFamilies {
    QString serif;  // for 宋体, 楷体 and 隶书; the sans family when no serif one is installed
    QString sans;   // for 黑体 and CJK text in Latin faces
    bool empty() const { return serif.isEmpty() && sans.isEmpty(); }
};

// Chooses among installed families that cover Simplified Chinese (as the font database lists
// them): the Noto CJK SC faces, then other well-known Simplified Chinese families (Source Han,
// WenQuanYi, AR PL), then any other. Both empty when the list is.
ChineseFamilies ChooseChineseFamilies(const QStringList& installed);

// What to tell a user who has no font for Chinese text: which package to install. In English
// too, since without such a font the Chinese text would be boxes.
QString NoChineseFontMessage();

}  // namespace kelvara::ui
