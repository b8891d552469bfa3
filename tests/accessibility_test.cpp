// Every window as a screen reader sees it: opens each window, walks its accessible tree and
// fails on any control a user can work (button, check box, radio button, combo box, spin box,
// text box, list, table, tree, menu item, slider, tab) that has no name saying what it is.
//
// On Linux the accessibility bridge gives a combo box its current text as its name; what it is
// comes from the label that names it (QLabel::setBuddy, the "labelled by" relation). So a combo
// box counts as named when such a label exists, and any other control when its name is not
// empty.
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMetaEnum>
#include <QSet>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

#include "almanac/windows/BaziWin.h"
#include "almanac/windows/FormHuangdao.h"
#include "almanac/windows/FormOnther.h"
#include "almanac/windows/FrmJiDay.h"
#include "almanac/windows/FrmJihunDay.h"
#include "almanac/windows/FrmShengxiao.h"
#include "app/Application.h"
#include "app/BoyGirlTable.h"
#include "app/Uabout.h"
#include "app/Unt_Main.h"
#include "app/Unt_servers.h"
#include "calendar/windows/AnniversaryWin.h"
#include "calendar/windows/DateWin.h"
#include "calendar/windows/ExportWin.h"
#include "divination/windows/FrmQQhm.h"
#include "divination/windows/FrmWangming.h"
#include "divination/windows/Frm_SJcs.h"
#include "divination/windows/Frm_onther.h"
#include "ui/Fonts.h"
#include "ui/Seams.h"

// Creates one of the windows.
using Opener = std::function<QWidget*()>;
Q_DECLARE_METATYPE(Opener)

namespace {

bool IsInteractive(QAccessible::Role role) {
    switch (role) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::SpinBox:
        case QAccessible::EditableText:
        case QAccessible::List:
        case QAccessible::Table:
        case QAccessible::Tree:
        case QAccessible::MenuItem:
        case QAccessible::Slider:
        case QAccessible::PageTab:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::Dial:
            return true;
        default:
            return false;
    }
}

bool HasName(QAccessibleInterface* node) {
    if (node->role() == QAccessible::ComboBox) {
        for (const auto& [label, relation] : node->relations(QAccessible::Label)) {
            (void)relation;
            if (!label->text(QAccessible::Name).trimmed().isEmpty()) {
                return true;
            }
        }
        return false;
    }
    return !node->text(QAccessible::Name).trimmed().isEmpty();
}

QString Describe(QAccessibleInterface* node) {
    const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    const QString what = QString::fromLatin1(roles.valueToKey(node->role()));
    QString object = QStringLiteral("?");
    if (QObject* o = node->object()) {
        object = QString::fromLatin1(o->metaObject()->className());
        if (!o->objectName().isEmpty()) {
            object += QLatin1Char(' ') + o->objectName();
        }
    }
    return QStringLiteral("%1 (%2, value \"%3\")")
        .arg(object, what, node->text(QAccessible::Value).left(20));
}

// Walks the tree under `node` (submenus included) and collects the unnamed controls.
void Walk(QAccessibleInterface* node, QSet<QAccessible::Id>& seen, QStringList& unnamed,
          int depth = 0) {
    if (node == nullptr || depth > 40 || seen.contains(QAccessible::uniqueId(node))) {
        return;
    }
    seen.insert(QAccessible::uniqueId(node));
    if (node->state().invisible && node->role() != QAccessible::MenuItem &&
        node->role() != QAccessible::PopupMenu) {
        return;
    }
    if (IsInteractive(node->role()) && !HasName(node)) {
        unnamed << Describe(node);
    }
    for (int i = 0; i < node->childCount(); ++i) {
        Walk(node->child(i), seen, unnamed, depth + 1);
    }
}

class AccessibilityTest : public QObject {
    Q_OBJECT

    kelvara::ui::SeamRecorder recorder_;

  private slots:
    void initTestCase() {
        recorder_.today = QDate(2024, 5, 20);
        kelvara::ui::SetSeamRecorder(&recorder_);
    }
    void cleanupTestCase() { kelvara::ui::SetSeamRecorder(nullptr); }

    void everyControlHasAName_data() {
        QTest::addColumn<Opener>("open");
        const auto add = [](const char* name, Opener open) {
            QTest::newRow(name) << std::move(open);
        };
        add("main window", [] { return new TFrmmain; });
        add("perpetual calendar", [] { return new TFRM_Date; });
        add("daily almanac", [] { return new TFormHuangdao; });
        // These two are given their titles by whoever opens them.
        add("omens", [] {
            auto* w = new TFormOnther;
            w->setWindowTitle(QStringLiteral("打喷嚏占卜"));
            return w;
        });
        add("activity day", [] {
            auto* w = new TFrmJiDay;
            w->setWindowTitle(QStringLiteral("开市吉日"));
            return w;
        });
        add("wedding day", [] { return new TFrmJihunDay; });
        add("mobile number", [] { return new TFrm_SJcs; });
        add("QQ number", [] { return new TFrmQQhm; });
        add("more numbers", [] { return new TFrm_onther; });
        add("net name", [] { return new TFrmWangming; });
        add("customer service", [] { return new TFrm_servers; });
        add("about", [] { return new TAbout; });
        add("boy or girl", [] { return new TFrm_NanNv; });
        add("anniversaries", [] { return new TFrmAnniversary; });
        add("calendar export", [] { return new TFrmExport; });
        add("zodiac pairing", [] { return new TFrmShengxiao; });
        add("八字", [] { return new TFrmBazi; });
    }

    void everyControlHasAName() {
        QFETCH(Opener, open);
        std::unique_ptr<QWidget> window(open());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window.get());
        QVERIFY(root != nullptr);
        QVERIFY2(!root->text(QAccessible::Name).isEmpty(), "the window has no title");
        QSet<QAccessible::Id> seen;
        QStringList unnamed;
        Walk(root, seen, unnamed);
        // The menus of the menu bar are windows of their own.
        for (QMenu* menu : window->findChildren<QMenu*>()) {
            Walk(QAccessible::queryAccessibleInterface(menu), seen, unnamed);
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("controls without a name:\n  ") +
                                               unnamed.join(QStringLiteral("\n  "))));
    }
};

}  // namespace

int main(int argc, char** argv) {
    KelvaraApplication app(argc, argv);
    kelvara::ui::InstallFonts();
    AccessibilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "accessibility_test.moc"
