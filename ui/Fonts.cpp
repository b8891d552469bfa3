#include "ui/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QRegularExpression>

#include <cstdio>

#include "ui/Seams.h"

namespace kelvara::ui {

namespace {

constexpr const char* kSerifSc = "Noto Serif CJK SC";
constexpr const char* kSansSc = "Noto Sans CJK SC";

// Set by InstallFonts; until then the Noto faces.
ChineseFamilies& Chosen() {
    static ChineseFamilies families{QString::fromLatin1(kSerifSc), QString::fromLatin1(kSansSc)};
    return families;
}

// Well-known Simplified Chinese families, best first. The Noto names come both as Debian
// packs them ("Noto Sans CJK SC") and as single-region fonts ("Noto Sans SC").
const QStringList& SerifPreference() {
    static const QStringList names{
        kSerifSc,         "Source Han Serif SC", "Source Han Serif CN", "Noto Serif SC",
        "AR PL UMing CN", "AR PL SungtiL GB",    "AR PL UKai CN",       "AR PL KaitiM GB",
        "FandolSong",     "FandolKai",
    };
    return names;
}

const QStringList& SansPreference() {
    static const QStringList names{
        kSansSc,
        "Source Han Sans SC",
        "Source Han Sans CN",
        "Noto Sans SC",
        "WenQuanYi Micro Hei",
        "WenQuanYi Zen Hei",
        "Droid Sans Fallback",
        "FandolHei",
    };
    return names;
}

// The font database adds " [foundry]" to a family name that several foundries share.
QString BareFamily(const QString& family) {
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QString name = family;
    name.remove(foundry);
    return name;
}

QString FirstOf(const QStringList& preference, const QStringList& installed) {
    for (const QString& wanted : preference) {
        for (const QString& family : installed) {
            if (BareFamily(family).compare(wanted, Qt::CaseInsensitive) == 0) {
                return BareFamily(family);
            }
        }
    }
    return {};
}

// Any family for Simplified Chinese: one named for the mainland forms (SC, CN, GB) first.
QString AnyOf(const QStringList& installed) {
    static const QRegularExpression mainland(QStringLiteral("\\b(SC|CN|GB)\\b"));
    for (const QString& family : installed) {
        if (mainland.match(BareFamily(family)).hasMatch()) {
            return BareFamily(family);
        }
    }
    return installed.isEmpty() ? QString() : BareFamily(installed.front());
}

QStringList Families(Face face) {
    const ChineseFamilies& cjk = Chosen();
    switch (face) {
        case Face::Song:
        case Face::Kai:
        case Face::Li:
            return {cjk.serif, cjk.sans};
        case Face::Hei:
            return {cjk.sans, cjk.serif};
        case Face::Arial:
        case Face::ArialBlack:
            return {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), cjk.sans};
    }
    return {cjk.sans};
}

}  // namespace

ChineseFamilies ChooseChineseFamilies(const QStringList& installed) {
    ChineseFamilies chosen;
    chosen.serif = FirstOf(SerifPreference(), installed);
    chosen.sans = FirstOf(SansPreference(), installed);
    const QString any = AnyOf(installed);
    if (chosen.serif.isEmpty()) {
        chosen.serif = chosen.sans.isEmpty() ? any : chosen.sans;
    }
    if (chosen.sans.isEmpty()) {
        chosen.sans = chosen.serif;
    }
    return chosen;
}

QString NoChineseFontMessage() {
    return QStringLiteral(
        "No font for Chinese text is installed, so Chinese text shows as boxes. Install the "
        "package fonts-noto-cjk (sudo apt-get install fonts-noto-cjk) and start Kelvara again.\n"
        "没有安装显示中文的字体，汉字会显示为方框。请安装软件包 fonts-noto-cjk"
        "（sudo apt-get install fonts-noto-cjk）后重新启动本程序。");
}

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
    // The font database takes the writing systems of a family from fontconfig's languages
    // (zh-cn for Simplified Chinese).
    const ChineseFamilies found =
        ChooseChineseFamilies(QFontDatabase::families(QFontDatabase::SimplifiedChinese));
    static bool told = false;
    if (found.empty() && !told) {
        told = true;
        const QByteArray line = NoChineseFontMessage().toUtf8();
        std::fprintf(stderr, "kelvara: %s\n", line.constData());
        ShowNotice(NoChineseFontMessage());
    }
    if (!found.empty()) {
        Chosen() = found;
    }
    // Any family without CJK glyphs falls back to the SC forms, not the Japanese ones.
    for (const char* family : {"Liberation Sans", "DejaVu Sans", "Sans Serif", "Serif"}) {
        QFont::insertSubstitution(QString::fromLatin1(family), Chosen().sans);
    }
    QApplication::setFont(MakeFont(Face::Song, 12));
}

}  // namespace kelvara::ui
