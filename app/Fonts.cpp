#include "app/Fonts.h"

#include <QApplication>
#include <QStringList>

namespace kelvara::ui {

namespace {

constexpr const char* kSerifSc = "Noto Serif CJK SC";
constexpr const char* kSansSc = "Noto Sans CJK SC";

QStringList Families(Face face) {
    switch (face) {
        case Face::Song:
        case Face::Kai:
        case Face::Li:
            return {kSerifSc, kSansSc};
        case Face::Hei:
            return {kSansSc, kSerifSc};
        case Face::Arial:
        case Face::ArialBlack:
            return {"Liberation Sans", "DejaVu Sans", kSansSc};
    }
    return {kSansSc};
}

}  // namespace

QFont MakeFont(Face face, int pixel_size, bool bold) {
    QFont font;
    font.setFamilies(Families(face));
    font.setPixelSize(pixel_size);
    if (face == Face::ArialBlack) {
        font.setWeight(QFont::Black);
    } else if (bold) {
        font.setBold(true);
    }
    return font;
}

void InstallFonts() {
    // Any family without CJK glyphs falls back to the SC forms, not the Japanese ones.
    for (const char* family : {"Liberation Sans", "DejaVu Sans", "Sans Serif", "Serif"}) {
        QFont::insertSubstitution(family, kSansSc);
    }
    QApplication::setFont(MakeFont(Face::Song, 12));
}

}  // namespace kelvara::ui
