#include "ui/Fonts.h"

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
        // Matched by style name, so the CJK families draw bold by emboldening their regular face:
        // each CJK font file is 20 MB or more, and a second one for a few bold captions would
        // double what start-up maps and parses. Families whose regular style has another name
        // ("Book") keep their real bold.
        font.setStyleName(QStringLiteral("Regular"));
    }
    if (face != Face::Arial && face != Face::ArialBlack) {
        // Han text needs no OpenType shaping: glyphs come straight from the character map, and
        // the large GSUB/GPOS tables of the CJK fonts are never loaded. Scripts that need shaping
        // are still shaped.
        font.setStyleStrategy(QFont::PreferNoShaping);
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
