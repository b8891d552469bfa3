// The almanac day windows offscreen: the daily almanac's lookup against small fixture
// databases and the generated file, the omen pages, the activity-day and wedding-day windows
// with their search, and printing the result memo to a PDF file.
#include "almanac/Glossary.h"
#include "almanac/windows/BaziWin.h"
#include "almanac/windows/FormHuangdao.h"
#include "almanac/windows/FormOnther.h"
#include "almanac/windows/FrmJiDay.h"
#include "almanac/windows/FrmJihunDay.h"
#include "almanac/windows/MemoPrinter.h"
#include "almanac/windows/huangdao.h"
#include "data/ConnectionStrings.h"
#include "data/DayStore.h"
#include "tests/WidgetLookup.h"
#include "text/DateText.h"
#include "tools/DataFileWriter.h"
#include "ui/Fonts.h"
#include "ui/Seams.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <sqlite3.h>

#include <functional>

namespace {

using kelvara::data::DayRow;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// Drives the almanac windows as a Qt widget test. Each slot builds or opens a window, fills its
// combo boxes and check boxes by object name, clicks a button, and compares labels, memos and
// tables with fixed texts. A SeamRecorder installed for the whole run collects the notices and
// errors the windows report and holds the date the tests treat as today; init empties it before
// every test. The program directory points at a temporary VeyoBirth.dll built by WriteDays, and
// tests that need other data point it elsewhere and set it back afterwards. Modal windows are
// checked through WhileModal, and printing goes to PDF files read back with poppler tools.
year_month_day Ymd(int y, unsigned m, unsigned d) {
    return std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
}

// Writes a VeyoBirth.dll in the program's layout into dir: every day from first to last.
void WriteDays(const QString& dir, year_month_day first, year_month_day last,
               const std::function<DayRow(year_month_day)>& row) {
    // The program's own writer builds the file, so the tests read the same table layout the
    // windows read; row supplies the DayRow for a given date.
    kelvara::tools::WriteDayFile((dir + QStringLiteral("/VeyoBirth.dll")).toStdString(), first,
                                 last, row);
}

// Runs statements on the VeyoBirth.dll in dir behind the program's back.
void AlterDb(const QString& dir, const QString& statements) {
    // Starts null so sqlite3_open always has somewhere to store the handle.
    sqlite3* db = nullptr;
    const QByteArray path = (dir + QStringLiteral("/VeyoBirth.dll")).toUtf8();
    QCOMPARE(sqlite3_open(path.constData(), &db), SQLITE_OK);
    const QByteArray sql = statements.toUtf8();
    char* error = nullptr;
    // sqlite3_exec runs each statement in the string in turn, with no row callback, and on failure
    // fills error with a message SQLite allocated.
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and the database is closed before the
    // final check, so a failed statement still closes the handle.
    const QString message = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

// Splitting on '\n' keeps empty parts, so the blank lines between memo entries count as lines. An
// empty memo gives one empty string.
QStringList MemoLines(const QPlainTextEdit* memo) {
    return memo->toPlainText().split(QLatin1Char('\n'));
}

// Runs `inspect` on the modal window once it shows, then closes it; returns after the modal
// loop has ended, so a failed check never leaves a window open.
template <class W>
void WhileModal(QPointer<W>& ref, const std::function<void(W&)>& inspect,
                const std::function<void()>& open) {
    // singleShot(0) only queues the lambda. It runs once an event loop spins, and that loop is the
    // modal one open() starts. Capturing by reference is sound because WhileModal does not return
    // until open() does. ref is read when the lambda runs, so it sees the window open() created;
    // if none is set, nothing is inspected and the caller's captured values keep their defaults.
    QTimer::singleShot(0, [&] {
        if (W* w = ref.data()) {
            // A failing QVERIFY inside inspect returns from inspect only, so the close below still
            // runs and the modal loop still ends.
            inspect(*w);
            // Closing the window is what lets open() return.
            w->close();
        }
    });
    open();
}

}  // namespace

// QtTest runs the private slots in declaration order. initTestCase and cleanupTestCase wrap the
// whole run, while init and cleanup wrap every test function and every data row of lookup.
class AlmanacUiTest : public QObject {
    Q_OBJECT

  private:
    // Receives what the windows would otherwise show as message boxes (notices and errors) and
    // supplies the pinned today date.
    kelvara::ui::SeamRecorder seams_;
    // Holds the fixture VeyoBirth.dll for the whole run and is removed when the test object is
    // destroyed.
    QTemporaryDir dir_;

    // A fresh daily almanac window on the texts, already looked up by its show.
    TFormHuangdao* Open(const QString& y, const QString& m, const QString& d) {
        // Opening puts the new window in the global FormHuangdao pointer; Open returns whatever
        // that pointer holds afterwards, which is null if no window was kept. It sits under plain
        // private, so QtTest does not run it as a test.
        OpenHuangdaoWindow(y, m, d);
        return FormHuangdao.data();
    }

  private slots:
    void initTestCase() {
        // The directory must exist before the fixture file is written into it.
        QVERIFY(dir_.isValid());
        // Installed before any window is created, so no notice or error escapes to a real dialog.
        kelvara::ui::SetSeamRecorder(&seams_);
        // 2024-01-05 in full, 2024-02-05 with only its overview, the days between empty.
        WriteDays(dir_.path(), Ymd(2024, 1, 5), Ymd(2024, 2, 5), [](year_month_day d) {
            // Only this date has every field. The padded fields check trimming: lookup expects "
            // 天德 月德" to show as "天德 月德" and the blank "   " to show as nothing.
            if (d == Ymd(2024, 1, 5)) {
                return DayRow{"",
                              "  农历冬月廿四 星期五 天牢黑道日 鬼宿 ",
                              "癸卯年 甲子月 戊辰日",
                              "房床栖外正南",
                              "大林木 定执位",
                              "冲狗(壬戌)煞南",
                              "戊不受田 辰不哭泣",
                              "  天德 月德",
                              "祭祀 开市",
                              "   ",
                              "嫁娶"};
            }
            // With two initialisers the remaining fields keep their defaults.
            // lookupWithoutRowKeepsEarlierDay reads them as labels with nothing after them.
            return DayRow{"", d == Ymd(2024, 2, 5) ? "农历腊月廿六" : ""};
        });
        // From here on, the windows read VeyoBirth.dll from dir_.
        kelvara::data::SetProgramDirectoryForTesting(dir_.path().toStdString());
    }
    void init() {
        // Empties the recorded notices and errors so each test's counts start at zero.
        seams_.clear();
        seams_.today = QDate::currentDate();  // one date for the whole test, even at midnight
    }
    void cleanup() {
        // Closes every window a test left open, including ones reachable only through the global
        // window pointers.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            w->close();
        }
        // Closing queues the windows for deferred deletion; flushing now deletes them before the
        // next test, so QPointer checks and the top-level list start clean.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void cleanupTestCase() {
        // Undoes both overrides at the end of the run.
        kelvara::data::SetProgramDirectoryForTesting("");
        kelvara::ui::SetSeamRecorder(nullptr);
    }

    // Each row gives the year, month and day texts typed into the combo edits, and the one notice
    // expected. An empty notice means the lookup succeeds. Whitespace alone counts as missing
    // ("blank month"). An impossible date and a letter share the validity notice. Leading zeros,
    // surrounding whitespace and full-width digits are all accepted.
    void lookup_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("notice");
        QTest::newRow("no year") << ""
                                 << "01"
                                 << "05"
                                 << "请选择年!";
        QTest::newRow("blank month") << "2024"
                                     << "  "
                                     << "05"
                                     << "请选择月!";
        QTest::newRow("no day") << "2024"
                                << "01"
                                << ""
                                << "请选择日!";
        QTest::newRow("30 February") << "2024"
                                     << "02"
                                     << "30"
                                     << "请选择有效的日期!";
        QTest::newRow("letter") << "2024"
                                << "0a"
                                << "05"
                                << "请选择有效的日期!";
        QTest::newRow("leading zeros") << "2024"
                                       << "01"
                                       << "05"
                                       << "";
        QTest::newRow("no leading zeros") << "2024"
                                          << "1"
                                          << "5"
                                          << "";
        QTest::newRow("padded") << " 2024 "
                                << "\t01"
                                << "05 "
                                << "";
        QTest::newRow("full-width digits") << "２０２４"
                                           << "０１"
                                           << "０５"
                                           << "";
        // Outside the almanac's years the window says so instead of keeping the earlier day.
        QTest::newRow("before 1900") << "1899"
                                     << "12"
                                     << "31"
                                     << "请选择1900年至2100年之间的日期!";
        QTest::newRow("after 2100") << "2101"
                                    << "01"
                                    << "01"
                                    << "请选择1900年至2100年之间的日期!";
    }
    // On success the day label must be the typed date plus the lunar line, and the memo must hold
    // 17 lines: nine "label:value" entries with a blank line between each pair (9 + 8 = 17).
    void lookup() {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(QString, notice);
        // Built directly and never shown, so the only lookup is the one the click starts.
        TFormHuangdao w;
        Find<QComboBox>(&w, "SYear")->setEditText(year);
        Find<QComboBox>(&w, "SMonth")->setEditText(month);
        Find<QComboBox>(&w, "Sday")->setEditText(day);
        Find<QPushButton>(&w, "RzBitBtn1")->click();
        // A rejected row gives exactly one notice and an accepted row none; no row may raise a
        // data error.
        QCOMPARE(seams_.notices, notice.isEmpty() ? QStringList() : QStringList{notice});
        QVERIFY(seams_.errors.isEmpty());
        if (notice.isEmpty()) {
            // Shown with ASCII digits, whatever digits were typed.
            const QString s = QString::fromStdString(kelvara::text::AsciiDigits(
                (Trimmed(year) + '-' + Trimmed(month) + '-' + Trimmed(day)).toStdString()));
            QCOMPARE(Find<QLabel>(&w, "Label1")->text(),
                     s + QStringLiteral("  农历冬月廿四 星期五 天牢黑道日 鬼宿"));
            QCOMPARE(MemoLines(Find<QPlainTextEdit>(&w, "Memo1")),
                     QStringList({"岁次:癸卯年 甲子月 戊辰日", "", "每日胎神占方:房床栖外正南", "",
                                  "五行:大林木 定执位", "", "冲:冲狗(壬戌)煞南", "",
                                  "彭祖百忌:戊不受田 辰不哭泣", "", "吉神宜趋:天德 月德", "",
                                  "宜:祭祀 开市", "", "凶神宜忌:", "", "忌:嫁娶"}));
            // The signs and the twelve double-hours under the entry, computed for the day.
            QCOMPARE(Find<QLabel>(&w, "LabelSigns")->text(),
                     QStringLiteral("喜神东南 福神东北 财神正北 阳贵东北 阴贵西南　冬至三候 "
                                    "水泉动　二九第6天"));
            // Twelve columns, one per double hour, starting with 子. Row 0 holds each hour's
            // stem-branch pair and row 1 its verdict; column 10 is the hour whose tooltip ends
            // with the 忌 line.
            const auto* hours = Find<QTableWidget>(&w, "HoursTable");
            QCOMPARE(hours->columnCount(), 12);
            QCOMPARE(hours->horizontalHeaderItem(0)->text(), QStringLiteral("子"));
            QCOMPARE(hours->item(0, 0)->text(), QStringLiteral("壬子"));
            QCOMPARE(hours->item(1, 10)->text(), QStringLiteral("白虎凶"));
            QVERIFY(hours->item(1, 10)->toolTip().endsWith(QStringLiteral("忌：诸事不宜")));
        } else {
            // A rejected entry leaves both the label and the memo empty rather than partly filled.
            QCOMPARE(Find<QLabel>(&w, "Label1")->text(), QString());
            QCOMPARE(Find<QPlainTextEdit>(&w, "Memo1")->toPlainText(), QString());
        }
    }

    // An hour's 宜 and 忌 live in its cells' tooltips: moving through the cells by keyboard
    // shows them as the mouse does.
    void hourTableByKeyboard() {
        TFormHuangdao w;
        // Showing the window looks up these texts, filling the hours table before the keyboard
        // walk.
        w.SetDateTexts(QStringLiteral("2024"), QStringLiteral("01"), QStringLiteral("05"));
        w.show();
        // Focus and tooltips need a mapped window.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* hours = Find<QTableWidget>(&w, "HoursTable");
        hours->setFocus();
        // Polls because focus arrives through window activation events, not at once.
        QTRY_VERIFY(hours->hasFocus());
        // Starting at column 9 and pressing Right means the tooltip compared below must be column
        // 10's, which only the key move could bring up.
        hours->setCurrentCell(1, 9);
        QTest::keyClick(hours, Qt::Key_Right);
        QCOMPARE(hours->currentColumn(), 10);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), hours->item(1, 10)->toolTip());
        QVERIFY(QToolTip::text().endsWith(QStringLiteral("忌：诸事不宜")));
        // The same text is exposed as the cell's accessible description.
        QCOMPARE(hours->item(1, 10)->data(Qt::AccessibleDescriptionRole).toString(),
                 hours->item(1, 10)->toolTip());
        // Hidden so the tooltip does not linger into the next test.
        QToolTip::hideText();
    }

    // The 八字 window: the pillars of a birth time, and the note within two minutes of a 节.
    void baziWindowReadsABirthTime() {
        TFrmBazi w;
        auto* edit = Find<QDateTimeEdit>(&w, "BirthTimeEdit");
        // Sets the birth time, clicks read, and joins each of the four columns' two rows (pillar
        // and its 纳音) with spaces.
        const auto read = [&](const QDateTime& at) {
            edit->setDateTime(at);
            Find<QPushButton>(&w, "ReadButton")->click();
            QStringList cells;
            const auto* table = Find<QTableWidget>(&w, "PillarTable");
            for (int c = 0; c < 4; ++c) {
                cells << table->item(0, c)->text() + table->item(1, c)->text();
            }
            return cells.join(' ');
        };
        // 23:30 falls in the late 子 hour. Under the rule shown in RuleLabel, the day pillar stays
        // on 5 May and the hour column reads 戊子.
        QCOMPARE(read(QDateTime(QDate(1990, 5, 5), QTime(23, 30))),
                 QStringLiteral("庚午路旁土 庚辰白蜡金 庚午路旁土 戊子霹雳火"));
        // The counts cover the eight characters of the four pillars: 3 + 0 + 1 + 2 + 2 = 8.
        QCOMPARE(Find<QLabel>(&w, "ElementsLabel")->text(),
                 QStringLiteral("五行：金3 木0 水1 火2 土2　　生肖：马"));
        QCOMPARE(Find<QLabel>(&w, "JieNoteLabel")->text(), QString());
        // 16:27 is four seconds after the 立春 moment shown in the note. left(5) takes the first
        // pillar: two characters plus three of 纳音.
        QCOMPARE(read(QDateTime(QDate(2024, 2, 4), QTime(16, 27))).left(5),
                 QStringLiteral("甲辰覆灯火"));
        QCOMPARE(Find<QLabel>(&w, "JieNoteLabel")->text(),
                 QStringLiteral("出生时间距立春交节（2024-02-04 16:26:56）不到两分钟，"
                                "年柱与月柱以确切的出生分钟为准。"));
        QVERIFY(Find<QLabel>(&w, "RuleLabel")->text().contains(QStringLiteral("晚子时日柱算当天")));
        QVERIFY(seams_.errors.isEmpty());
    }

    void lookupWithoutRowKeepsEarlierDay() {
        // Open shows the window, which looks up 2024-01-05 before the checks.
        TFormHuangdao* w = Open("2024", "01", "05");
        QVERIFY(w && w->isVisible());
        const QString memo = Find<QPlainTextEdit>(w, "Memo1")->toPlainText();
        // 2035 lies inside 1900–2100, so no range notice; the fixture just has no row for it.
        Find<QComboBox>(w, "SYear")
            ->setEditText("2035");  // outside the list and the table: accepted, no row
        Find<QPushButton>(w, "RzBitBtn1")->click();
        // "2024-01-05" plus two spaces is 12 characters, so the earlier day's label is still
        // there.
        QCOMPARE(Find<QLabel>(w, "Label1")->text().left(12), QStringLiteral("2024-01-05  "));
        QCOMPARE(Find<QPlainTextEdit>(w, "Memo1")->toPlainText(), memo);
        // A missing row is silent: no notice and no error.
        QVERIFY(seams_.notices.isEmpty() && seams_.errors.isEmpty());
        // A row of nulls: every label alone on its line.
        Find<QComboBox>(w, "SYear")->setEditText("2024");
        Find<QComboBox>(w, "SMonth")->setEditText("2");
        Find<QPushButton>(w, "RzBitBtn1")->click();
        // The month keeps the "2" as typed, and the overview-only row supplies the lunar text.
        QCOMPARE(Find<QLabel>(w, "Label1")->text(), QStringLiteral("2024-2-05  农历腊月廿六"));
        // Still 17 lines: every label appears even with nothing after it, ending with the bare
        // "忌:".
        QCOMPARE(MemoLines(Find<QPlainTextEdit>(w, "Memo1")).size(), 17);
        QCOMPARE(MemoLines(Find<QPlainTextEdit>(w, "Memo1")).last(), QStringLiteral("忌:"));
    }

    void opensOnTodayAndFreesOnClose() {
        const QDate today = kelvara::ui::Today();
        // With no texts the window opens on today's date.
        OpenHuangdaoWindow();
        QPointer<TFormHuangdao> first = FormHuangdao;
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->windowTitle(), QStringLiteral("黄道吉日"));
        QCOMPARE(first->size(), QSize(600, 616));
        // Month and day show with two digits, matching the day list that starts at "01".
        QCOMPARE(Find<QComboBox>(first, "SYear")->currentText(), today.toString("yyyy"));
        QCOMPARE(Find<QComboBox>(first, "SMonth")->currentText(), today.toString("MM"));
        QCOMPARE(Find<QComboBox>(first, "Sday")->currentText(), today.toString("dd"));
        QCOMPARE(Find<QComboBox>(first, "SYear")->count(), 12);
        QCOMPARE(Find<QComboBox>(first, "Sday")->itemText(0), QStringLiteral("01"));
        // Lines of the glossary as stored: 32 entries, two of them over two lines.
        const QStringList glossary = MemoLines(Find<QPlainTextEdit>(first, "Memo2"));
        QCOMPARE(glossary.size(), 34);
        QCOMPARE(glossary.first(), QStringLiteral("嫁娶 ：男娶女嫁，举行结婚大典的吉日 "));
        QCOMPARE(glossary.last(), QStringLiteral("挂匾 ：指悬挂招牌或各种匾额"));
        // The glossary is read-only while the result memo stays editable.
        QVERIFY(Find<QPlainTextEdit>(first, "Memo2")->isReadOnly() &&
                !Find<QPlainTextEdit>(first, "Memo1")->isReadOnly());

        // A second window opens while the first stays visible; the global pointer now refers to
        // the second.
        TFormHuangdao* second = Open("2024", "01", "05");
        QVERIFY(second != first.data() && first->isVisible());
        // Closing the first window empties the global pointer even though it pointed at the
        // second, which stays open.
        Find<QPushButton>(first, "RzBitBtn2")->click();
        QCOMPARE(FormHuangdao.data(), nullptr);  // cleared by any closing
        // Closing queued the first window for deletion; after the flush its QPointer is null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        // The second window still looks up normally after the first is gone, and the day keeps the
        // "5" as typed.
        Find<QComboBox>(second, "Sday")->setEditText("5");
        Find<QPushButton>(second, "RzBitBtn1")->click();
        QVERIFY(Find<QLabel>(second, "Label1")->text().startsWith("2024-01-5  "));
    }

    void dataErrorsAreReportedAndKeepTheEarlierResult() {
        QTemporaryDir broken;
        // An empty directory, so the lookup on show finds no file.
        kelvara::data::SetProgramDirectoryForTesting(broken.path().toStdString());
        // Missing file: reported with its name, the window still opens, nothing is created.
        TFormHuangdao* w = Open("2024", "01", "05");
        QVERIFY(w && w->isVisible());
        QCOMPARE(seams_.errors.size(), 1);
        QVERIFY2(seams_.errors[0].contains("VeyoBirth.dll"), qPrintable(seams_.errors[0]));
        // The failed lookup must not create an empty database in place of the missing file.
        QVERIFY(!QFile::exists(broken.path() + "/VeyoBirth.dll"));

        // Not a database at all.
        QFile junk(broken.path() + "/VeyoBirth.dll");
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // Filler bytes with no SQLite header.
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        // Cleared so only the error from this click is counted.
        seams_.clear();
        Find<QPushButton>(w, "RzBitBtn1")->click();
        QCOMPARE(seams_.errors.size(), 1);
        QVERIFY(seams_.errors[0].contains("VeyoBirth.dll"));

        // A good file, then one without pzbj: the error names the column, and the earlier
        // result stays as it was.
        QVERIFY(junk.remove());
        // A valid one-row file gives a known label and memo to compare against after the column is
        // dropped.
        WriteDays(broken.path(), Ymd(2024, 1, 5), Ymd(2024, 1, 5), [](year_month_day) {
            return DayRow{"", "农历冬月廿四"};
        });
        Find<QPushButton>(w, "RzBitBtn1")->click();
        const QString label = Find<QLabel>(w, "Label1")->text();
        const QString memo = Find<QPlainTextEdit>(w, "Memo1")->toPlainText();
        QCOMPARE(label, QStringLiteral("2024-01-05  农历冬月廿四"));
        // Edits the file outside the program, so the next lookup meets a table without that
        // column.
        AlterDb(broken.path(), "alter table huangdao drop column pzbj");
        seams_.clear();
        Find<QPushButton>(w, "RzBitBtn1")->click();
        QCOMPARE(seams_.errors.size(), 1);
        QVERIFY2(seams_.errors[0].contains("pzbj"), qPrintable(seams_.errors[0]));
        // The failed lookup leaves the label and memo from the last good one.
        QCOMPARE(Find<QLabel>(w, "Label1")->text(), label);
        QCOMPARE(Find<QPlainTextEdit>(w, "Memo1")->toPlainText(), memo);
        // Points the windows back at the fixture for the later tests.
        kelvara::data::SetProgramDirectoryForTesting(dir_.path().toStdString());
    }

    void generatedFileHasToday() {
        // KELVARA_OUTPUT_DIR comes from the build and holds the generated almanac file.
        kelvara::data::SetProgramDirectoryForTesting(KELVARA_OUTPUT_DIR);
        OpenHuangdaoWindow();
        TFormHuangdao* w = FormHuangdao.data();
        // The lookup ran when the window was shown, so the fixture can be restored before the
        // checks read the window.
        kelvara::data::SetProgramDirectoryForTesting(dir_.path().toStdString());
        QVERIFY(seams_.errors.isEmpty());
        QVERIFY2(Find<QLabel>(w, "Label1")
                     ->text()
                     .startsWith(kelvara::ui::Today().toString("yyyy-MM-dd") + "  农历"),
                 qPrintable(Find<QLabel>(w, "Label1")->text()));
        // 17 lines means every label of the generated row appears.
        QCOMPARE(MemoLines(Find<QPlainTextEdit>(w, "Memo1")).size(), 17);
    }

    void omenPages() {
        // Opens the omen window on page 4, with the given text as its title.
        OpenOntherWindow("眼跳测吉凶", 4);
        QPointer<TFormOnther> w = FormOnther;
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("眼跳测吉凶"));
        QCOMPARE(Find<QTabWidget>(w, "RzPageControl1")->currentIndex(), 4);
        // With the tab bar hidden, only the page chosen at opening can be reached.
        QVERIFY(!Find<QTabWidget>(w, "RzPageControl1")->tabBar()->isVisible());
        auto* memo = Find<QTabWidget>(w, "RzPageControl1")
                         ->currentWidget()
                         ->findChild<QPlainTextEdit*>("RzMemo5");
        QVERIFY(memo && memo->isReadOnly());
        const QStringList lines = MemoLines(memo);
        // Six text lines with five blanks between them. Each line pairs two hours six apart (子
        // with 午 … 巳 with 亥), so 6 × 2 covers all twelve.
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines[0], QStringLiteral("子时：左有贵人，右有饮食。午时：左主饮食，右有凶事。"));
        QCOMPARE(lines[1], QString());
        QCOMPARE(lines[10], QStringLiteral("巳时：左有饮食，右有凶恶。亥时：左主客至，右主官非。"));
        QCOMPARE(Find<QLabel>(w, "RzLabel1")->text().split('\n').size(), 4);
        QVERIFY(Find<QLabel>(w, "RzLabel1")
                    ->text()
                    .startsWith(QStringLiteral("说明：\n   子时为23点-1点")));
        // Pages 5 and 6 hold RzMemo8 and RzMemo7.
        QVERIFY(Find<QTabWidget>(w, "RzPageControl1")
                    ->widget(5)
                    ->findChild<QPlainTextEdit*>("RzMemo8"));
        QVERIFY(Find<QTabWidget>(w, "RzPageControl1")
                    ->widget(6)
                    ->findChild<QPlainTextEdit*>("RzMemo7"));

        // As with the daily window, a second open makes a new window and moves the global pointer
        // to it.
        OpenOntherWindow("眼跳测吉凶", 4);
        QVERIFY(FormOnther.data() != w.data() && w->isVisible());
        w->close();
        // Closing the older window still empties the global pointer.
        QCOMPARE(FormOnther.data(), nullptr);
    }

    void activityDayWindowStartsFresh() {
        const QDate today = kelvara::ui::Today();
        QString title;
        QSize size;
        QStringList dates;
        QStringList starts;
        // Starts at -1 so a run where inspect never happened fails the zero check.
        int ticked = -1;
        QString glossary;
        WhileModal<TFrmJiDay>(
            FrmJiDay,
            [&](TFrmJiDay& w) {
                title = w.windowTitle();
                size = w.size();
                ticked = 0;
                // Six persons, CB1 to CB6, each with a check box, birth year, month and day, and
                // an hour and minute start.
                for (int n = 1; n <= 6; ++n) {
                    auto* cb = w.findChild<QCheckBox*>(QStringLiteral("CB%1").arg(n));
                    ticked += cb->isChecked() ? 1 : 0;
                    dates
                        << w.findChild<QComboBox*>(QStringLiteral("Year%1").arg(n))->currentText() +
                               '-' +
                               w.findChild<QComboBox*>(QStringLiteral("Month%1").arg(n))
                                   ->currentText() +
                               '-' +
                               w.findChild<QComboBox*>(QStringLiteral("Day%1").arg(n))
                                   ->currentText();
                    starts << w.findChild<QComboBox*>(QStringLiteral("Shour%1").arg(n))
                                      ->currentText() +
                                  '/' +
                                  w.findChild<QComboBox*>(QStringLiteral("CBFen%1").arg(n))
                                      ->currentText();
                }
                // In this window SYear holds the search range and SMonth the 宜 or 忌 choice;
                // Activity() gives the activity the window was opened for.
                starts << Find<QComboBox>(&w, "SYear")->currentText()
                       << Find<QComboBox>(&w, "SMonth")->currentText() << w.Activity();
                glossary = Find<QPlainTextEdit>(&w, "Memo2")->toPlainText();
            },
            [] { OpenJiDayWindow(QStringLiteral("开市吉日")); });
        QCOMPARE(title, QStringLiteral("开市吉日"));
        QCOMPARE(size, QSize(677, 525));
        QCOMPARE(ticked, 0);
        // Every person's birth date starts at today.
        QCOMPARE(dates, QStringList(6, today.toString("yyyy-MM-dd")));
        // Each start joins the hour text "子 0" and the minute "0".
        QCOMPARE(starts, QStringList({"子 0/0", "子 0/0", "子 0/0", "子 0/0", "子 0/0", "子 0/0",
                                      "一月以内", "宜", "开市"}));
        // The narrower glossary: the same text, broken over more lines, none of them blank.
        const QString daily = QString::fromStdString(kelvara::almanac::GlossaryText());
        // Removing newlines makes both texts equal, so only the line breaks differ.
        QCOMPARE(QString(glossary).remove('\n'), QString(daily).remove('\n'));
        QVERIFY(glossary.count('\n') > daily.count('\n'));
        for (const QString& line : glossary.split('\n')) {
            QVERIFY2(!line.trimmed().isEmpty(), qPrintable(glossary));
        }
        // Closing the modal window also empties FrmJiDay.
        QCOMPARE(FrmJiDay.data(), nullptr);
    }

    void activityDaySearch() {
        // Rows from today on: 开市 today and tomorrow; tomorrow clashes with the dog.
        const QDate today = kelvara::ui::Today();
        QTemporaryDir days;
        // Today as a chrono date, the first day written to the file.
        const year_month_day first = Ymd(today.year(), static_cast<unsigned>(today.month()),
                                         static_cast<unsigned>(today.day()));
        // Adding days through sys_days handles month and year ends, e.g. 31 December plus one
        // gives 1 January.
        const year_month_day second{sys_days(first) + std::chrono::days(1)};
        // Thirty days of rows from today on; only today and tomorrow have content, the rest are
        // empty rows.
        WriteDays(days.path(), first, year_month_day{sys_days(first) + std::chrono::days(29)},
                  [&](year_month_day d) {
                      if (d == first) {
                          // Field 5 holds the 冲 text, field 8 the 宜 list and field 10 the 忌 list.
                          // Today clashes with the horse and 煞南, tomorrow with the dog and 煞北.
                          return DayRow{"", "农历初一 星期", "", "",  "", "冲马(壬午)煞南", "",
                                        "", "开市",          "", "无"};
                      }
                      if (d == second) {
                          return DayRow{"", "农历初二 星期", "", "",  "", "冲狗(壬戌)煞北", "",
                                        "", "开市",          "", "无"};
                      }
                      return DayRow{};
                  });
        kelvara::data::SetProgramDirectoryForTesting(days.path().toStdString());
        QStringList memo;
        QStringList notices;
        QStringList errors;
        WhileModal<TFrmJiDay>(
            FrmJiDay,
            [&](TFrmJiDay& w) {
                // A marker text shows whether a search rewrote the memo.
                Find<QPlainTextEdit>(&w, "Memo1")->setPlainText("earlier");
                // Person 2 ticked with an impossible birthday: one notice, memo untouched.
                w.findChild<QCheckBox*>("CB2")->setChecked(true);
                // 2023-02-30 is impossible, so the search stops with a notice naming person 2.
                w.findChild<QComboBox*>("Year2")->setEditText("2023");
                w.findChild<QComboBox*>("Month2")->setEditText("2");
                w.findChild<QComboBox*>("Day2")->setEditText("30");
                Find<QPushButton>(&w, "RzBitBtn1")->click();
                memo << Find<QPlainTextEdit>(&w, "Memo1")->toPlainText();
                // A person born in the year of the dog: tomorrow is dropped.
                w.findChild<QComboBox*>("Year2")->setEditText("1994");
                w.findChild<QComboBox*>("Month2")->setEditText("6");
                w.findChild<QComboBox*>("Day2")->setEditText("1");
                Find<QPushButton>(&w, "RzBitBtn1")->click();
                memo << Find<QPlainTextEdit>(&w, "Memo1")->toPlainText();
                // 煞南 drops today as well.
                w.findChild<QCheckBox*>("CB02")->setChecked(true);
                Find<QPushButton>(&w, "RzBitBtn1")->click();
                memo << Find<QPlainTextEdit>(&w, "Memo1")->toPlainText();
                // Saved before the data-error step so only the search notices are compared.
                notices = seams_.notices;
                // A data error leaves the memo as it was.
                kelvara::data::SetProgramDirectoryForTesting("/nonexistent-kelvara");
                Find<QPushButton>(&w, "RzBitBtn1")->click();
                memo << Find<QPlainTextEdit>(&w, "Memo1")->toPlainText();
                errors = seams_.errors;
            },
            [] { OpenJiDayWindow(QStringLiteral("开市吉日")); });
        kelvara::data::SetProgramDirectoryForTesting(dir_.path().toStdString());
        // Only the impossible birthday raised a notice; the empty result is reported in the memo
        // instead.
        QCOMPARE(notices, QStringList{"启用人员2的公历生日不是有效的日期，请重新选择!"});
        QCOMPARE(memo.size(), 4);
        QCOMPARE(memo[0], QStringLiteral("earlier"));
        // The result starts with the count line, then one line per excluded clash, then one line
        // per day found.
        const QStringList found = memo[1].split('\n');
        QVERIFY2(found[0].contains(QStringLiteral("共找到 1 天")), qPrintable(found[0]));
        QCOMPARE(found[1], QStringLiteral("启用人员2属狗，排除冲狗的日子。"));
        QVERIFY(found.last().startsWith(today.toString("yyyy-MM-dd") + ' '));
        QVERIFY(found.last().contains(QStringLiteral("冲马(壬午)煞南 吉时：")));
        QVERIFY(found.last().endsWith(QStringLiteral(" 宜:开市")));
        QVERIFY2(memo[2].endsWith(QStringLiteral("可取消排除煞南或选择更长的日子范围再试。")),
                 qPrintable(memo[2]));
        // The failed search left the memo exactly as the previous search wrote it.
        QCOMPARE(memo[3], memo[2]);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].contains("VeyoBirth.dll"));
    }

    void weddingDayWindow() {
        const QDate today = kelvara::ui::Today();
        // A year from today, with no 嫁娶 day.
        QTemporaryDir days;
        const year_month_day first = Ymd(today.year(), static_cast<unsigned>(today.month()),
                                         static_cast<unsigned>(today.day()));
        // 401 days of empty rows, so no 嫁娶 day exists anywhere in range.
        WriteDays(days.path(), first, year_month_day{sys_days(first) + std::chrono::days(400)},
                  [](year_month_day) { return DayRow{}; });
        kelvara::data::SetProgramDirectoryForTesting(days.path().toStdString());
        QString title;
        QStringList state;
        QStringList notices;
        QString result;
        WhileModal<TFrmJihunDay>(
            FrmJihunDay,
            [&](TFrmJihunDay& w) {
                title = w.windowTitle();
                state << QString::number(w.width()) + 'x' + QString::number(w.height());
                // Records each person's check box caption and whether it starts ticked ("+") or
                // not ("-").
                for (const char* name : {"CB1", "CB2"}) {
                    auto* cb = w.findChild<QCheckBox*>(name);
                    state << cb->text() + (cb->isChecked() ? "+" : "-");
                }
                state << w.findChild<QComboBox*>("Year2")->currentText() + '-' +
                             w.findChild<QComboBox*>("Month2")->currentText() + '-' +
                             w.findChild<QComboBox*>("Day2")->currentText();
                // Records the year list's length, the 24th hour entry, the number of visible list
                // items, and whether the banner image loaded.
                state << QString::number(w.findChild<QComboBox*>("Year1")->count())
                      << w.findChild<QComboBox*>("Shour1")->itemText(23)
                      << QString::number(w.findChild<QComboBox*>("Year1")->maxVisibleItems());
                const auto* banner = w.findChild<QLabel*>("Image1");
                state << QString::number(!banner->pixmap().isNull());
                // Both persons still show today: nobody's birth date was chosen.
                Find<QPushButton>(&w, "RzBitBtn1")->click();
                notices = seams_.notices;
                result = Find<QPlainTextEdit>(&w, "Memo1")->toPlainText();
                // Husband born 1990, year of the horse; wife born 1992, year of the monkey.
                for (const char* n : {"1", "2"}) {
                    w.findChild<QComboBox*>(QStringLiteral("Year%1").arg(n))
                        ->setEditText(n[0] == '1' ? "1990" : "1992");
                    w.findChild<QComboBox*>(QStringLiteral("Month%1").arg(n))->setEditText("6");
                    w.findChild<QComboBox*>(QStringLiteral("Day%1").arg(n))->setEditText("1");
                }
                Find<QPushButton>(&w, "RzBitBtn1")->click();
                // Appended to the first memo text, so the heading check below also shows the
                // rejected click left the memo empty.
                result += Find<QPlainTextEdit>(&w, "Memo1")->toPlainText();
            },
            [] { OpenJihunDayWindow(); });
        kelvara::data::SetProgramDirectoryForTesting(dir_.path().toStdString());
        QCOMPARE(title, QStringLiteral("结婚吉日 嫁娶吉日"));
        QCOMPARE(state, QStringList({"500x470", "老公公历生日+", "老婆公历生日+",
                                     today.toString("yyyy-MM-dd"), "131", "子 23", "30", "1"}));
        QCOMPARE(notices, QStringList{QStringLiteral("请选择老公、老婆的公历生日!")});
        // The fixture has no 嫁娶 day in range: the heading with the persons, and why.
        QVERIFY2(
            result.startsWith(QStringLiteral("宜嫁娶的日子：")) &&
                result.contains(QStringLiteral("\n老公属马、老婆属猴，排除冲马、冲猴的日子。\n")),
            qPrintable(result));
        QCOMPARE(FrmJihunDay.data(), nullptr);
    }

    // With KELVARA_SCREENSHOT_DIR set (run under Xvfb), saves both day-selection windows after
    // a search over the generated almanac file, for a look at the heading and the lines.
    void daySearchScreenshots() {
        // The test runs only when a screenshot directory is given.
        const QString dir = qEnvironmentVariable("KELVARA_SCREENSHOT_DIR");
        if (dir.isEmpty()) {
            QSKIP("KELVARA_SCREENSHOT_DIR is not set");
        }
        kelvara::data::SetProgramDirectoryForTesting(KELVARA_OUTPUT_DIR);
        const auto set = [](QWidget& w, const QString& name, const QString& text) {
            w.findChild<QComboBox*>(name)->setEditText(text);
        };
        // Clicks search, waits until the window is exposed, then grabs the rendered widget to a
        // PNG.
        const auto search_and_grab = [&](QWidget& w, const QString& file) {
            w.findChild<QPushButton*>(QStringLiteral("RzBitBtn1"))->click();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(w.grab().save(dir + '/' + file));
        };
        WhileModal<TFrmJihunDay>(
            FrmJihunDay,
            [&](TFrmJihunDay& w) {
                set(w, "Year1", "1990");
                set(w, "Month1", "5");
                set(w, "Day1", "5");
                set(w, "Year2", "1996");
                set(w, "Month2", "3");
                set(w, "Day2", "1");
                set(w, "SYear", "三月以内");
                // Husband and wife birth dates with a three-month range.
                search_and_grab(w, "FrmJihunDay.png");
            },
            [] { OpenJihunDayWindow(); });
        WhileModal<TFrmJiDay>(
            FrmJiDay,
            [&](TFrmJiDay& w) {
                // One person ticked with a birthday, 煞南 excluded, and 忌 chosen instead of 宜.
                w.findChild<QCheckBox*>("CB1")->setChecked(true);
                set(w, "Year1", "1988");
                set(w, "Month1", "8");
                set(w, "Day1", "8");
                w.findChild<QCheckBox*>("CB02")->setChecked(true);
                set(w, "SMonth", "忌");
                search_and_grab(w, "FrmJiDay.png");
            },
            [] { OpenJiDayWindow(QStringLiteral("开市吉日")); });
        kelvara::data::SetProgramDirectoryForTesting(dir_.path().toStdString());
    }

    void printsMemoToA4Pdf() {
        // pdfinfo and pdftotext come from poppler-utils; without them the PDF cannot be checked.
        if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) {
            QSKIP("poppler-utils is not installed");
        }
        QTemporaryDir out;
        const QString pdf = out.path() + "/memo.pdf";
        // Saves the program-wide PDF path to restore at the end.
        const QString program_pdf = kelvara::ui::PrintToPdfPath();
        kelvara::ui::SetPrintToPdf(pdf);
        const QFont font = kelvara::ui::MakeFont(kelvara::ui::Face::Song, 12);
        // Blank text prints nothing.
        QVERIFY(!kelvara::almanac::PrintMemo(" \n\t\n ", font));
        QVERIFY(!QFile::exists(pdf));

        // Two real result lines plus 120 numbered ones, 122 lines, more than fit on one A4 page.
        QStringList lines{"宜开市的日子：2024-01-01 至 2024-01-30，共找到 2 天",
                          "2024-01-01 星期一 农历冬月二十 冲狗(壬戌)煞南 宜:开市 交易"};
        for (int i = 0; i < 120; ++i) {
            lines << QStringLiteral("第%1行").arg(i + 1);
        }
        QVERIFY(kelvara::almanac::PrintMemo(lines.join('\n'), font));
        QVERIFY(seams_.notices.isEmpty());

        QProcess info;
        info.start("pdfinfo", {pdf});
        QVERIFY(info.waitForFinished());
        const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
        // A4 in points is about 595 × 842; the pattern accepts 841 or 842 with any decimals.
        QVERIFY2(infoText.contains(QRegularExpression(
                     "Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")),
                 qPrintable(infoText));
        const QRegularExpressionMatch pages =
            QRegularExpression("Pages:\\s+(\\d+)").match(infoText);
        QVERIFY(pages.hasMatch() && pages.captured(1).toInt() >= 2);

        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        QVERIFY(text.waitForFinished());
        // Shared glyphs may come back as Kangxi radicals (⽇ for 日): compare in NFKC.
        const QString printed = QString::fromUtf8(text.readAllStandardOutput())
                                    .normalized(QString::NormalizationForm_KC)
                                    .replace(QRegularExpression(" +"), " ");
        // Checks the first, second and last printed lines, the last being "第120行" on a later page.
        for (const QString& line : {lines[0], lines[1], lines.last()}) {
            QVERIFY2(printed.contains(line.normalized(QString::NormalizationForm_KC)),
                     qPrintable(line));
        }
        // No page header or footer text is printed.
        QVERIFY(!printed.contains("Page") && !printed.contains(" 1 of"));

        // The text starts at the 12.7 mm (36 pt) margins.
        QProcess box;
        // -bbox with -f 1 -l 1 lists the words of the first page with their boxes; the first match
        // is the first word printed.
        box.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
        QVERIFY(box.waitForFinished());
        const QRegularExpressionMatch word =
            QRegularExpression("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"")
                .match(QString::fromUtf8(box.readAllStandardOutput()));
        QVERIFY(word.hasMatch());
        // 12.7 mm is half an inch, 36 pt at 72 pt per inch; the left edge gets 1.5 pt of slack.
        QVERIFY2(qAbs(word.captured(1).toDouble() - 36.0) < 1.5, qPrintable(word.captured(1)));
        // The top of the first word's box may sit up to 4 pt below the 36 pt margin.
        QVERIFY2(word.captured(2).toDouble() >= 35.0 && word.captured(2).toDouble() < 40.0,
                 qPrintable(word.captured(2)));

        // A printer that cannot print: a notice, nothing printed.
        kelvara::ui::SetPrintToPdf("/nonexistent-kelvara/memo.pdf");
        QVERIFY(!kelvara::almanac::PrintMemo("text", font));
        QCOMPARE(seams_.notices.size(), 1);
        // The failure is reported as one notice and PrintMemo returns false.
        QVERIFY(seams_.notices[0].startsWith(QStringLiteral("打印失败")));
        kelvara::ui::SetPrintToPdf(program_pdf);
    }

    // Every test program prints to a PDF file from the start; one that turns that off and
    // prints ends with a message instead of reaching the machine's printer.
    void realPrinterIsForbidden() {
        const QFont font = kelvara::ui::MakeFont(kelvara::ui::Face::Song, 12);
        // Only in the child process started below: it clears the PDF path and prints. Reaching
        // QFAIL means the print call returned instead of ending the process.
        if (qEnvironmentVariableIsSet("KELVARA_PRINTER_PROBE")) {
            kelvara::ui::SetPrintToPdf(QString());
            kelvara::almanac::PrintMemo("text", font);
            QFAIL("printed with the printer forbidden");
        }
        const QString program_pdf = kelvara::ui::PrintToPdfPath();
        // The test program sets a PDF path from the start, so this print writes a file rather than
        // using a printer.
        QVERIFY(!program_pdf.isEmpty());
        QFile::remove(program_pdf);
        QVERIFY(kelvara::almanac::PrintMemo("text", font));
        QVERIFY(QFile::exists(program_pdf));

        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KELVARA_PRINTER_PROBE", "1");
        // The probe ends without cleaning up: its scratch directory goes with this one.
        QTemporaryDir scratch;
        // The child's temporary files go into scratch, which this process removes.
        env.insert("TMPDIR", scratch.path());
        // With stack and core dumps off, a child that ends abnormally stops quickly and writes no
        // dump.
        env.insert("QTEST_DISABLE_STACK_DUMP", "1");
        env.insert("QTEST_DISABLE_CORE_DUMP", "1");
        probe.setProcessEnvironment(env);
        probe.setProcessChannelMode(QProcess::MergedChannels);
        // Reruns this same test binary with only this function, in the probe environment.
        probe.start(QCoreApplication::applicationFilePath(), {"realPrinterIsForbidden"});
        QVERIFY(probe.waitForFinished(60000));
        const QString output = QString::fromUtf8(probe.readAll());
        // The child must crash or exit non-zero.
        QVERIFY2(probe.exitStatus() == QProcess::CrashExit || probe.exitCode() != 0,
                 qPrintable(output));
        // The child must print a message naming the real printer, and must not reach the QFAIL
        // text.
        QVERIFY2(output.contains("real printer") && !output.contains("printed with the printer"),
                 qPrintable(output));
    }

  private:
    // Used to build the expected date label in lookup.
    static QString Trimmed(const QString& s) { return s.trimmed(); }
};

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(AlmanacUiTest)
#include "almanac_ui_test.moc"
