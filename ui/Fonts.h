#pragma once
// The Windows faces the layouts were drawn with, mapped to fonts installed on Linux. Chinese
// always renders in Simplified-Chinese glyph forms (Noto CJK SC), whatever the locale.
#include <QFont>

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
// SC forms. Call once after the QApplication exists.
void InstallFonts();

}  // namespace kelvara::ui
