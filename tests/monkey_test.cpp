// Opens the window of every command of the main window in turn and sends it random clicks,
// keys and texts (GBK and non-GBK characters, emoji, very long pastes, empty fields) from a
// fixed seed. Passes when nothing crashes, nothing hangs and no file is written: neither
// beside the program and its data files nor in a temporary home directory.
//
// KELVARA_MONKEY_ACTIONS sets the actions per window (default 250), KELVARA_MONKEY_SEED the seed.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "app/Unt_Main.h"
#include "data/AnniversaryStore.h"
#include "data/ConnectionStrings.h"
#include "ui/Seams.h"

namespace {

int EnvInt(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Every file under a directory with its size and modification time.
QStringList Snapshot(const QString& root) {
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << QStringLiteral("%1 %2 %3")
                       .arg(info.filePath())
                       .arg(info.isDir() ? -1 : info.size())
                       .arg(info.isDir() ? 0 : info.lastModified().toMSecsSinceEpoch());
    }
    entries.sort();
    return entries;
}

// Types a text key by key, as a keyboard or an input method delivers it; unlike
// QTest::keyClicks it takes any character.
void TypeText(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QPointer<QWidget> alive(widget);
        QApplication::sendEvent(widget, &press);
        if (!alive) {
            return;
        }
        QApplication::sendEvent(widget, &release);
    }
}

class Monkey {
  public:
    explicit Monkey(unsigned seed) : random_(seed) {}

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Chance(int percent) { return Below(100) < percent; }

    // A text of up to `length` characters from a pool of ASCII, Chinese, GBK symbols and
    // characters GBK cannot encode.
    QString Text(int length) {
        static const QStringList pool = {
            "0",  "1",  "5", "9",  "a",      "Z",      "x",      " ",  "-",  "+",     "'",
            "\"", "|",  "#", "%s", "\t",     "张",     "三",     "小", "明", "佛",    "行",
            "。", "！", "①", "Ⅻ",  "⒛",      "Ω",      "ａ",     "９", "　", "😀",     "🎉",
            "𠀀", "한", "ع", "é",  "\u0301", "\uFFFD", "\u200B", "ß",  "€",  "\u0000"};
        QString text;
        const int n = Below(length + 1);
        for (int i = 0; i < n; ++i) {
            text += pool[Below(static_cast<int>(pool.size()))];
        }
        return text;
    }

    // One random action on a widget of the window.
    void Act(QWidget* window) {
        QList<QWidget*> targets;
        for (QWidget* child : window->findChildren<QWidget*>()) {
            if (child->isVisible() && child->isEnabled() && child->window() == window) {
                targets << child;
            }
        }
        if (targets.isEmpty()) {
            return;
        }
        QWidget* target = targets[Below(static_cast<int>(targets.size()))];
        const QPoint point(Below(std::max(1, target->width())),
                           Below(std::max(1, target->height())));
        switch (Below(8)) {
            case 0:
            case 1:
                QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, point);
                break;
            case 2:
                QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, point);
                break;
            case 3: {
                static const Qt::Key keys[] = {
                    Qt::Key_0,        Qt::Key_7,     Qt::Key_A,      Qt::Key_Space,
                    Qt::Key_Return,   Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Backspace,
                    Qt::Key_Delete,   Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Up,
                    Qt::Key_Down,     Qt::Key_Home,  Qt::Key_End,    Qt::Key_Tab,
                    Qt::Key_PageDown, Qt::Key_C,     Qt::Key_V,      Qt::Key_X};
                const Qt::KeyboardModifiers modifiers =
                    Chance(25) ? Qt::ControlModifier
                               : (Chance(15) ? Qt::ShiftModifier : Qt::NoModifier);
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus != nullptr && focus->window() == window ? focus : target,
                                keys[Below(static_cast<int>(std::size(keys)))], modifiers);
                break;
            }
            case 4:
                TypeText(target, Text(12));
                break;
            default:
                Type(target);
                break;
        }
    }

  private:
    // Text as pasted or typed into an input control: short, long or empty.
    void Type(QWidget* target) {
        const int length = Chance(10) ? 5000 : 30;
        if (auto* line = qobject_cast<QLineEdit*>(target)) {
            if (Chance(30)) {
                line->selectAll();
            }
            if (Chance(10)) {
                line->clear();
            } else {
                line->insert(Text(length));  // a paste
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(target)) {
            if (combo->isEditable() && Chance(60)) {
                combo->setEditText(Text(length));
            } else if (combo->count() > 0) {
                combo->setCurrentIndex(Below(combo->count()));
            }
        } else if (auto* edit = qobject_cast<QTextEdit*>(target)) {
            if (!edit->isReadOnly()) {
                edit->insertPlainText(Text(length));
            }
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(target)) {
            if (!plain->isReadOnly()) {
                plain->insertPlainText(Text(length));
            }
        } else {
            TypeText(target, Text(8));
        }
    }

    std::mt19937 random_;
};

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        kelvara::ui::SetSeamRecorder(&seams_);
        kelvara::data::SetProgramDirectoryForTesting(KELVARA_OUTPUT_DIR);
        // Closes popups and any window opened from inside a window under test, so that a
        // nested modal loop never waits for a user.
        connect(&guard_, &QTimer::timeout, this, [this] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
            }
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && !under_test_.contains(modal)) {
                ++nested_closed_;
                modal->close();
            }
        });
        guard_.start(20);
    }

    void EveryCommandWindow() {
        const int actions = EnvInt("KELVARA_MONKEY_ACTIONS", 250);
        const unsigned seed = static_cast<unsigned>(EnvInt("KELVARA_MONKEY_SEED", 20261212));
        Monkey monkey(seed);

        auto* main = new TFrmmain;
        Frmmain = main;
        main->show();
        QCoreApplication::processEvents();
        const QString program_dir = QStringLiteral(KELVARA_OUTPUT_DIR);
        const QString home = qEnvironmentVariable("HOME");
        const QStringList program_before = Snapshot(program_dir);
        const QStringList home_before = Snapshot(home);

        // One control per handler: the commands of the menus, the tabs and the banner.
        QList<QObject*> controls;
        QSet<QString> handlers;
        for (QObject* control : main->findChildren<QObject*>()) {
            const QString handler = control->property("onClick").toString();
            if (!handler.isEmpty() && !handlers.contains(handler)) {
                handlers.insert(handler);
                controls << control;
            }
        }
        QVERIFY(controls.size() > 20);

        int windows = 0;
        int total_actions = 0;
        QElapsedTimer clock;
        clock.start();
        // Drives a window until it closes (a random click may close it) or the command's
        // budget of actions is spent; returns whether it got any.
        int budget = 0;
        QSet<QString> classes;  // of the windows driven
        auto drive = [&](QWidget* window) {
            QPointer<QWidget> alive(window);
            under_test_ << window;
            ++windows;
            classes.insert(QString::fromLatin1(window->metaObject()->className()));
            for (int i = 0; budget > 0 && alive && alive->isVisible(); ++i, --budget) {
                monkey.Act(alive);
                ++total_actions;
                if (i % 20 == 0) {
                    QCoreApplication::processEvents();
                }
            }
            if (alive) {
                alive->close();
            }
            under_test_.removeAll(window);
        };

        for (QObject* control : controls) {
            const QString handler = control->property("onClick").toString();
            budget = actions;
            // A window closed early by its own close button is opened again.
            for (int opening = 0; opening < 10 && budget > 0; ++opening) {
                QSet<QWidget*> before;
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (w->isVisible()) {
                        before.insert(w);
                    }
                }
                bool armed = true;
                bool opened = false;
                QTimer::singleShot(0, this, [&] {
                    if (armed) {
                        if (QWidget* modal = QApplication::activeModalWidget()) {
                            opened = true;
                            drive(modal);
                        }
                    }
                });
                if (auto* action = qobject_cast<QAction*>(control)) {
                    action->trigger();
                } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                    button->click();
                }
                armed = false;
                // Modeless windows the command opened.
                // (Driving one may destroy another, so they are held by guarded pointers.)
                QList<QPointer<QWidget>> opened_windows;
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (w->isVisible() && !before.contains(w) &&
                        qobject_cast<QMenu*>(w) == nullptr) {
                        opened_windows << w;
                    }
                }
                for (const QPointer<QWidget>& w : opened_windows) {
                    if (w && w->isVisible()) {
                        opened = true;
                        drive(w);
                    }
                }
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QVERIFY2(main->isVisible() || seams_.quit_requests > 0, qPrintable(handler));
                if (!opened) {
                    break;  // a command without a window
                }
            }
        }

        // The date query bar with random texts.
        for (int i = 0; i < actions / 5; ++i) {
            for (const char* name : {"SYear", "SMonth", "Sday"}) {
                if (auto* box = main->findChild<QComboBox*>(QString::fromLatin1(name))) {
                    box->setEditText(monkey.Text(monkey.Chance(10) ? 3000 : 6));
                }
            }
            if (auto* query = main->findChild<QAbstractButton*>(QStringLiteral("RzButton58"))) {
                query->click();
            }
            QList<QPointer<QWidget>> shown;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w != main && w->isVisible() && qobject_cast<QMenu*>(w) == nullptr) {
                    shown << w;
                }
            }
            for (const QPointer<QWidget>& w : shown) {
                if (w) {
                    w->close();
                }
            }
            ++total_actions;
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        std::printf(
            "monkey: seed %u, %d commands, %d windows driven, %d actions, %d nested windows "
            "closed, %lld notices, %lld errors, %lld ms\n",
            seed, static_cast<int>(controls.size()), windows, total_actions, nested_closed_,
            static_cast<long long>(seams_.notices.size()),
            static_cast<long long>(seams_.errors.size()), static_cast<long long>(clock.elapsed()));
        QStringList kinds;  // the kinds of error reports seen, for the log
        for (const QString& error : seams_.errors) {
            const QString kind = error.left(40);
            if (!kinds.contains(kind)) {
                kinds << kind;
            }
        }
        for (const QString& kind : kinds) {
            std::printf("monkey: error report: %s\n", qPrintable(kind));
        }
        // Every window of the command table was reached.
        for (const char* name :
             {"TFRM_Date", "TFrm_SJcs", "TFrmQQhm", "TFrm_onther", "TFrmWangming", "TFormHuangdao",
              "TFrmJiDay", "TFrmJihunDay", "TFormOnther", "TFrm_servers", "TAbout", "TFrm_NanNv",
              "TFrmAnniversary", "TFrmExport"}) {
            QVERIFY2(classes.contains(QString::fromLatin1(name)), name);
        }
        QCOMPARE(Snapshot(program_dir), program_before);
        // The files a command may write: the anniversaries a random "保存" stored, the
        // user's own data, which must be whole and readable; the reminder settings with the
        // login entry, and the record of the reminders sent today.
        const QString own = home + QStringLiteral("/.local/share");
        const QString config = home + QStringLiteral("/.config");
        const QString state = home + QStringLiteral("/.local/state");
        const auto others = [&](QStringList entries) {
            entries.removeIf([&](const QString& entry) {
                const QString path = entry.section(QLatin1Char(' '), 0, 0);
                return path == home + QStringLiteral("/.local") || path == own ||
                       path.startsWith(own + QStringLiteral("/kelvara")) || path == config ||
                       path.startsWith(config + QStringLiteral("/kelvara")) ||
                       path == config + QStringLiteral("/autostart") ||
                       path == config + QStringLiteral("/autostart/kelvara-remind.desktop") ||
                       path == state || path.startsWith(state + QStringLiteral("/kelvara"));
            });
            return entries;
        };
        QCOMPARE(others(Snapshot(home)), others(home_before));
        QVERIFY_THROWS_NO_EXCEPTION(
            kelvara::data::AnniversaryStore(kelvara::data::DefaultAnniversaryPath()).List());
        delete main;
    }

  private:
    kelvara::ui::SeamRecorder seams_;
    QTimer guard_;
    QList<QWidget*> under_test_;
    int nested_closed_ = 0;
};

int main(int argc, char** argv) {
    // A home of its own, so that anything written there shows.
    QTemporaryDir home;
    if (!home.isValid()) {
        return 2;
    }
    qputenv("HOME", home.path().toUtf8());
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        qunsetenv(name);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A hang fails the run instead of waiting for the test driver's timeout.
    std::atomic<bool> done{false};
    const int limit = EnvInt("KELVARA_MONKEY_TIMEOUT", 300);
    std::thread watchdog([&done, limit] {
        for (int waited = 0; waited < limit * 10 && !done; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!done) {
            std::fprintf(stderr, "monkey: no progress after %d s, a window hangs\n", limit);
            std::_Exit(3);
        }
    });
    int result = 0;
    {
        QApplication app(argc, argv);
        MonkeyTest test;
        result = QTest::qExec(&test, argc, argv);
    }
    done = true;
    watchdog.join();
    return result;
}

#include "monkey_test.moc"
