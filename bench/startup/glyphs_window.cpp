// A second yardstick: an 800 x 600 window that only shows the Chinese captions of the main
// window's form and the text of a typical day's today panel, in the program's fonts. It pays what
// any window with these glyphs pays (font loading, glyph rasterising, the font file's pages), and
// nothing else.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QRegularExpression>
#include <QSet>
#include <QVBoxLayout>

#include "ui/FirstPaint.h"
#include "ui/Fonts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kelvara::ui::InstallFonts();

    QFile form(QStringLiteral(KELVARA_SOURCE_DIR "/forms/Unt_Main.ui"));
    if (!form.open(QIODevice::ReadOnly)) {
        return 1;
    }
    const QString xml = QString::fromUtf8(form.readAll());
    QString glyphs;
    QSet<QChar> seen;
    static const QRegularExpression kString(QStringLiteral("<string>([^<]*)</string>"));
    for (const auto& match : kString.globalMatch(xml)) {
        for (QChar c : match.captured(1)) {
            if (c.unicode() >= 0x2e80 && !seen.contains(c)) {
                seen.insert(c);
                glyphs += c;
                if (glyphs.size() % 41 == 40) {
                    glyphs += QLatin1Char('\n');
                }
            }
        }
    }

    QMainWindow window;
    auto* client = new QWidget(&window);
    auto* layout = new QVBoxLayout(client);
    layout->addWidget(new QLabel(glyphs, client));
    auto* bold = new QLabel(QStringLiteral("本日吉日 客户服务 软件主页 QQ对话"), client);
    bold->setFont(kelvara::ui::MakeFont(kelvara::ui::Face::Song, 12, true));
    layout->addWidget(bold);
    // What the today panel shows on a typical day, in its fonts: the text it draws beyond the
    // form's captions.
    auto* date = new QLabel(QStringLiteral("2026年12月13日 星期日"), client);
    date->setFont(kelvara::ui::MakeFont(kelvara::ui::Face::Song, 22, true));
    layout->addWidget(date);
    auto* lunar = new QLabel(QStringLiteral("农历冬月初五  丙午年 马年"), client);
    lunar->setFont(kelvara::ui::MakeFont(kelvara::ui::Face::Song, 16, true));
    layout->addWidget(lunar);
    layout->addWidget(new QLabel(QStringLiteral("宜：祭祀 开光 理发 整手足甲 安床 作灶 …\n"
                                                "忌：伐木 纳畜 破土 安葬 开生坟 嫁娶 …\n"
                                                "冲煞：冲兔(乙卯)煞东\n"
                                                "近7天纪念日：3天后 妈妈生日，5天后 结婚纪念日\n"
                                                "点击查看今日黄历"),
                                 client));
    window.setCentralWidget(client);
    window.resize(800, 600);
    kelvara::ui::InstallFirstPaintProbe(&window);
    window.show();
    return QApplication::exec();
}
