// Which families draw Chinese text: the choice among installed families, and the program
// under fontconfig set-ups without the Noto CJK SC faces (no fonts at all, only a Latin font,
// only the Noto sans face).
#include "ui/Fonts.h"
#include "ui/Seams.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

class FontsTest : public QObject {
    Q_OBJECT

  private slots:
    void choosesChineseFamilies_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("serif");
        QTest::addColumn<QString>("sans");
        QTest::newRow("Noto, all regions")
            << QStringList{"Noto Sans CJK JP", "Noto Sans CJK SC", "Noto Sans CJK TC",
                           "Noto Serif CJK JP", "Noto Serif CJK SC"}
            << "Noto Serif CJK SC"
            << "Noto Sans CJK SC";
        QTest::newRow("Noto sans only")
            << QStringList{"Noto Sans CJK JP", "Noto Sans CJK SC"} << "Noto Sans CJK SC"
            << "Noto Sans CJK SC";
        QTest::newRow("WenQuanYi")
            << QStringList{"WenQuanYi Zen Hei", "WenQuanYi Zen Hei Mono"} << "WenQuanYi Zen Hei"
            << "WenQuanYi Zen Hei";
        QTest::newRow("AR PL") << QStringList{"AR PL UKai CN", "AR PL UMing CN"} << "AR PL UMing CN"
                               << "AR PL UMing CN";
        QTest::newRow("foundry suffix, case")
            << QStringList{"source han sans sc [Adobe]", "Source Han Serif SC [Adobe]"}
            << "Source Han Serif SC"
            << "source han sans sc";
        QTest::newRow("unknown families: the mainland one")
            << QStringList{"Alpha Ming TC", "Beta Hei GB"} << "Beta Hei GB"
            << "Beta Hei GB";
        QTest::newRow("none") << QStringList{} << ""
                              << "";
    }
    void choosesChineseFamilies() {
        QFETCH(QStringList, installed);
        QFETCH(QString, serif);
        QFETCH(QString, sans);
        const kelvara::ui::ChineseFamilies chosen = kelvara::ui::ChooseChineseFamilies(installed);
        QCOMPARE(chosen.serif, serif);
        QCOMPARE(chosen.sans, sans);
    }

    // The program under a fontconfig of its own: which family draws 宋体 and 黑体, and what
    // the user is told.
    void underFontconfig_data() {
        QTest::addColumn<QString>("font");  // the one font file in the font directory
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("told");
        QTest::newRow("no fonts") << QString() << QString() << true;
        QTest::newRow("only a Latin font")
            << "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" << QString() << true;
        QTest::newRow("only Noto sans") << "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
                                        << "Noto Sans CJK SC" << false;
    }
    void underFontconfig() {
        if (qEnvironmentVariableIsSet("KELVARA_FONTS_PROBE")) {
            Probe();
            return;
        }
        QFETCH(QString, font);
        QFETCH(QString, family);
        QFETCH(bool, told);
        if (!font.isEmpty() && !QFile::exists(font)) {
            QSKIP("the font file is not installed");
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath("fonts"));
        if (!font.isEmpty()) {
            QVERIFY(QFile::link(font, dir.filePath("fonts/" + QFileInfo(font).fileName())));
        }
        QFile config(dir.filePath("fonts.conf"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>%1</dir>\n"
                                    "<cachedir>%2</cachedir>\n</fontconfig>\n")
                         .arg(dir.filePath("fonts"), dir.filePath("cache"))
                         .toUtf8());
        config.close();

        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KELVARA_FONTS_PROBE", "1");
        env.insert("FONTCONFIG_FILE", config.fileName());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        probe.setProcessEnvironment(env);
        probe.start(QCoreApplication::applicationFilePath(), {"underFontconfig:no fonts"});
        QVERIFY(probe.waitForFinished(60000));
        const QString out = QString::fromUtf8(probe.readAllStandardOutput());
        const QString err = QString::fromUtf8(probe.readAllStandardError());
        QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
                 qPrintable(out + err));
        const QRegularExpressionMatch m =
            QRegularExpression("probe: serif=(.*) sans=(.*) song=(.*) notices=(\\d+)\n").match(out);
        QVERIFY2(m.hasMatch(), qPrintable(out));
        QCOMPARE(m.captured(1), family);
        QCOMPARE(m.captured(2), family);
        if (!family.isEmpty()) {
            QCOMPARE(m.captured(3), family);  // the font 宋体 captions get
        }
        // Told once, in a notice and on stderr, even if the fonts are set up twice.
        QCOMPARE(m.captured(4).toInt(), told ? 1 : 0);
        // Both the English and the Chinese line name the command.
        QCOMPARE(err.count("sudo apt-get install fonts-noto-cjk"), told ? 2 : 0);
        if (told) {
            QVERIFY(out.contains("sudo apt-get install fonts-noto-cjk"));
        }
    }

  private:
    // In the child: sets the fonts up twice and prints what happened.
    static void Probe() {
        kelvara::ui::SeamRecorder seams;
        kelvara::ui::SetSeamRecorder(&seams);
        kelvara::ui::InstallFonts();
        kelvara::ui::InstallFonts();
        kelvara::ui::SetSeamRecorder(nullptr);
        const QFont song = kelvara::ui::MakeFont(kelvara::ui::Face::Song, 12);
        const QFont hei = kelvara::ui::MakeFont(kelvara::ui::Face::Hei, 12);
        // With no Chinese family the first family names a font that is not there.
        const QString serif =
            QFontDatabase::hasFamily(song.families().front()) ? song.families().front() : QString();
        const QString sans =
            QFontDatabase::hasFamily(hei.families().front()) ? hei.families().front() : QString();
        std::printf("probe: serif=%s sans=%s song=%s notices=%d\n", qPrintable(serif),
                    qPrintable(sans), qPrintable(QFontInfo(song).family()),
                    static_cast<int>(seams.notices.size()));
        for (const QString& notice : seams.notices) {
            std::printf("notice: %s\n", qPrintable(notice));
        }
        std::fflush(stdout);
    }
};

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
