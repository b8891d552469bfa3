#include "divination/windows/NumberBox.h"

#include <QColor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include <string>

#include "text/Gbk.h"
#include "text/Trim.h"

namespace kelvara::ui {

namespace {

std::size_t GbkBytes(const QString& text) {
    return text::GbkByteLength(text.toStdString());
}

QString PrefixWithin(const QString& text, std::size_t max_bytes) {
    const std::string utf8 = text.toStdString();
    return QString::fromStdString(std::string(text::Utf8PrefixWithinGbkBytes(utf8, max_bytes)));
}

// Enforces the byte limit and the letter case on every edit the box validates. It remembers
// the last accepted text, so that an edit beyond the limit can be cut back to what was
// inserted rather than at the end of the box.
class GbkLimitValidator : public QValidator {
  public:
    GbkLimitValidator(QLineEdit* box, std::size_t max_bytes, bool upper_case)
        : QValidator(box), max_bytes_(max_bytes), upper_case_(upper_case), accepted_(box->text()) {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { accepted_ = t; });
    }

    State validate(QString& input, int& pos) const override {
        if (upper_case_) {
            for (QChar& c : input) {
                if (c >= u'a' && c <= u'z') {
                    c = QChar(c.unicode() - u'a' + u'A');
                }
            }
        }
        if (GbkBytes(input) <= max_bytes_) {
            return Acceptable;
        }
        // The edit replaced the middle of the accepted text: find the common head and tail.
        const QString& before = accepted_;
        qsizetype head = 0;
        while (head < before.size() && head < input.size() && before[head] == input[head]) {
            ++head;
        }
        qsizetype tail = 0;
        while (tail < before.size() - head && tail < input.size() - head &&
               before[before.size() - 1 - tail] == input[input.size() - 1 - tail]) {
            ++tail;
        }
        // Never split a surrogate pair.
        if (head > 0 && input[head - 1].isHighSurrogate()) {
            --head;
        }
        if (tail > 0 && input[input.size() - tail].isLowSurrogate()) {
            --tail;
        }
        const QString kept_head = input.left(head);
        const QString kept_tail = input.right(tail);
        const std::size_t fixed = GbkBytes(kept_head) + GbkBytes(kept_tail);
        if (fixed > max_bytes_) {
            input = PrefixWithin(input, max_bytes_);
            pos = static_cast<int>(std::min<qsizetype>(pos, input.size()));
            return Acceptable;
        }
        const QString inserted =
            PrefixWithin(input.mid(head, input.size() - head - tail), max_bytes_ - fixed);
        input = kept_head + inserted + kept_tail;
        pos = static_cast<int>(kept_head.size() + inserted.size());
        return Acceptable;
    }

  private:
    std::size_t max_bytes_;
    bool upper_case_;
    QString accepted_;
};

}  // namespace

bool IsEnterKey(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

bool DigitKeyPasses(const QKeyEvent& key) {
    const int code = key.key();
    if (IsEnterKey(key) || code == Qt::Key_Backspace || code == Qt::Key_Tab ||
        code == Qt::Key_Backtab) {
        return true;
    }
    const bool control = (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
    if (control && code >= Qt::Key_A && code <= Qt::Key_Z) {
        return false;  // Ctrl+letter types a control character
    }
    // The desktop's other copy, cut and paste keys (Ctrl+Insert, Shift+Delete, Shift+Insert,
    // the Copy/Cut/Paste keys) do nothing here either.
    if (key.matches(QKeySequence::Copy) || key.matches(QKeySequence::Cut) ||
        key.matches(QKeySequence::Paste)) {
        return false;
    }
    const QString text = key.text();
    const bool types_character =
        !text.isEmpty() && text[0].unicode() >= 0x20 && text[0].unicode() != 0x7f;
    if (!types_character) {
        return !control || text.isEmpty();
    }
    return !control && text.size() == 1 && text[0] >= u'0' && text[0] <= u'9';
}

void LimitBox(QLineEdit* box, std::size_t max_bytes, bool upper_case) {
    box->setValidator(new GbkLimitValidator(box, max_bytes, upper_case));
}

QString TrimmedText(const QLineEdit* box) {
    return QString::fromStdString(text::Trim(box->text().toStdString()));
}

void SetTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace kelvara::ui
