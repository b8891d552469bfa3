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

#include "app/Application.h"
#include "tests/support/EveryWindow.h"
#include "ui/Fonts.h"
#include "ui/Seams.h"

// Creates one of the windows.
using Opener = kelvara::test::WindowOpener;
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
        kelvara::test::ForEveryWindow(add);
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
